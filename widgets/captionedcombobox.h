#pragma once
// A drop-down that tells assistive technology what it sets as well as what it
// shows: "Main stat of Sands: ATK%", not "ATK%" alone, which is all Qt names a
// drop-down by on Linux (there a label is meant to come by a relation, and
// not every caption is painted beside its box). Qt 6.4's AT-SPI bridge sends
// no value for a drop-down, only its name again when the item changes.
#include <QComboBox>
#include <QString>
#include <QStringList>

namespace qm {

class CaptionedComboBox : public QComboBox {
  Q_OBJECT
 public:
  explicit CaptionedComboBox(QWidget* parent = nullptr);
  // What it sets, as a caption with its colon ("Main stat of Sands:",
  // "沙主属性："); kept when unchanged. A caption without a colon is told
  // with one, so that it never runs into the item.
  void setCaption(const QString& caption);
  // The caption and the items' texts at once, as a language switch changes
  // them: the name is told once, and only in the new language.
  void setTexts(const QString& caption, const QStringList& items);
  const QString& caption() const { return caption_; }
  // Shown, and told, where no item is current.
  void setPlaceholderText(const QString& text);
  // What assistive technology is told the box is: its caption, then what it
  // shows, the placeholder where no item is current.
  QString toldName() const;

  void showPopup() override;
  void hidePopup() override;

 signals:
  // The box told assistive technology its name anew itself (Qt tells it
  // when the current item or its text changes).
  void nameTold();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void tellName(const QString& before);

  QString caption_;
  bool watching_ = false;  // the open list's picks
  bool picking_ = false;   // the event in hand picks an item of the open list
};

}  // namespace qm
