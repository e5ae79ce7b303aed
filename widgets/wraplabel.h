#pragma once
#include <array>
#include <climits>

#include <QLabel>
#include <QString>

namespace qm {

// A word-wrapping label that remembers its heights for the last few widths
// while its text and font stay the same. The layouts around ask a wrapped
// label for its height many times in one pass, and its minimum height (which
// no layout item caches) on every pass; each answer lays the text out again.
class WrapLabel : public QLabel {
  Q_OBJECT
 public:
  WrapLabel(int pixelSize, bool selectable = true, QWidget* parent = nullptr);
  int heightForWidth(int w) const override;

 protected:
  void changeEvent(QEvent* e) override;

 private:
  struct Known {
    int width = INT_MIN, height = 0;  // INT_MIN: none
  };
  mutable QString measured_;  // the text the heights are for
  mutable Qt::TextInteractionFlags measuredFlags_;
  mutable std::array<Known, 4> known_{};
  mutable std::size_t next_ = 0;
};

// A plain label of one line that measures its text once for each new text:
// QLabel lays it out three times for its hints after every change, and the
// damage lines change most of their numbers on every refresh. Its hints are
// QLabel's; a selectable one (measured through its text document) leaves
// them to QLabel.
class OneLineLabel : public QLabel {
  Q_OBJECT
 public:
  OneLineLabel(int pixelSize, bool selectable = true, QWidget* parent = nullptr);
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void changeEvent(QEvent* e) override;

 private:
  bool measuresItself() const;
  mutable QString measured_;  // the text size_ is for
  mutable QSize size_;
  mutable bool valid_ = false;
};

}  // namespace qm
