#pragma once
#include <array>
#include <utility>

#include <QAbstractButton>
#include <QColor>

namespace qm {

// A rounded chip. A filter chip shows one bool and reports the new state; a
// choice chip shows whether its number is the chosen one and reports a tap;
// a display chip is drawn selected and changes nothing; an indicator is a
// display chip whose selected state the page sets. Its text is also its
// tooltip. The chip keeps no value: the page sets `selected` on every refresh.
// A text wider than the room wraps onto more lines. A chip whose state a tap
// sets (filter, choice) is checkable, checked while selected.
class Chip : public QAbstractButton {
  Q_OBJECT
 public:
  enum class Kind { filter, choice, display, indicator };
  explicit Chip(Kind kind, QWidget* parent = nullptr);
  Kind kind() const { return kind_; }
  bool setLabel(const QString& text);  // text and tooltip, when changed (then true)
  // What it sets where its text alone does not say ("Arrow flight time:"
  // before "0.3s"): assistive technology names it by the caption, then the text.
  void setCaption(const QString& caption);
  const QString& caption() const { return caption_; }
  // As Qt's setChecked: a checkable chip sends toggled; never activated.
  void setSelected(bool on);
  bool isSelected() const { return selected_; }
  // Selected colour (the theme's); unselected chips are grey 300 unless
  // given their own colour.
  void setAccent(const QColor& c);
  void setBase(const QColor& c);
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int w) const override;

 signals:
  // filter: the new state; choice: true; display and indicator: never.
  void activated(bool state);

 protected:
  void paintEvent(QPaintEvent* e) override;
  void changeEvent(QEvent* e) override;
  void nextCheckState() override {}

 private:
  // The text's measures, kept while the text and font stay the same: the
  // layouts ask for them many times in one pass, and each measure lays the
  // text out again.
  struct Measures {
    QString text;
    int oneLine = -1;  // -1: not measured yet
    int widestWord = -1;
    std::array<std::pair<int, int>, 4> wrapped{};  // room -> wrapped text height; room 0: none
    std::size_t next = 0;
  };
  const Measures& measures() const;
  int wrappedHeight(int room) const;
  mutable Measures m_;

  Kind kind_;
  QString caption_;
  bool selected_ = false;
  QColor accent_;
  QColor base_{0xE0E0E0};
};

}  // namespace qm
