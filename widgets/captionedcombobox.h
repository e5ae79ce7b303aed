#pragma once
// A drop-down that tells assistive technology what it sets as well as what it
// shows: "Main stat of Sands: ATK%", not "ATK%" alone, which is all Qt names a
// drop-down by on Linux (there a label is meant to come by a relation, and the
// page paints its captions apart from the boxes).
#include <QComboBox>
#include <QString>

namespace qm {

class CaptionedComboBox : public QComboBox {
  Q_OBJECT
 public:
  explicit CaptionedComboBox(QWidget* parent = nullptr);
  // What it sets, as a caption with its colon ("Main stat of Sands:",
  // "沙主属性："); kept when unchanged.
  void setCaption(const QString& caption);
  const QString& caption() const { return caption_; }
  // The caption, then the item shown: the name assistive technology gets.
  QString spokenName() const;

 private:
  QString caption_;
};

}  // namespace qm
