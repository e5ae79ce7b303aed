#pragma once
// A drop-down that tells assistive technology what it sets: named by its
// caption ("Main stat of Sands"), its item shown as its value ("ATK%"). Qt
// names a drop-down by its value alone on Linux (there a label is meant to
// come by a relation, and the page paints its captions apart from the boxes).
#include <QComboBox>
#include <QString>

namespace qm {

class CaptionedComboBox : public QComboBox {
  Q_OBJECT
 public:
  explicit CaptionedComboBox(QWidget* parent = nullptr);
  // What it sets, as a caption with its colon ("Main stat of Sands:",
  // "沙主属性："); its name is the caption's words. Kept when unchanged.
  void setCaption(const QString& caption);
  const QString& caption() const { return caption_; }

 private:
  QString caption_;
};

}  // namespace qm
