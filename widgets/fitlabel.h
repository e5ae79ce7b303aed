#pragma once
#include <QLabel>
#include <QSize>

#include "widgets/texts.h"

namespace qm {

// A one-line label whose text scales down to fit its width, down to
// `minPixelSize` (never below kMinTextPx), then is cut short with "…". It
// asks for the width of its text at full size, but a narrow column squeezes
// it instead of growing wider.
class FitLabel : public QLabel {
  Q_OBJECT
 public:
  FitLabel(int pixelSize, int minPixelSize, bool selectable = true, QWidget* parent = nullptr);
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
  int fullPixelSize() const { return full_; }
  int minPixelSize() const { return min_; }
  // Picks the size for the current text and width; setTextIfChanged calls it.
  void refit();
  // Cut short with "…" (the whole text in the tool tip): even the smallest
  // size does not fit.
  bool isElided() const { return elided_; }
  // Before it is cut short, the text may break into lines as long as they
  // take no more than `maxHeight` (0: one line only); whoever places the
  // label gives it that height while wordWrap() is on.
  void setTwoLines(int maxHeight) {
    twoLinesHeight_ = maxHeight;
    refit();
  }

 protected:
  void resizeEvent(QResizeEvent* e) override;
  void paintEvent(QPaintEvent* e) override;

 private:
  QSize textSize(int pixelSize) const;
  int full_, min_;
  bool elided_ = false;
  int twoLinesHeight_ = 0;
};

}  // namespace qm
