#include "widgets/fitlabel.h"

#include <algorithm>

#include <QFontMetrics>
#include <QPainter>

namespace qm {

FitLabel::FitLabel(int pixelSize, int minPixelSize, bool selectable, QWidget* parent)
    : QLabel(parent), full_(pixelSize), min_(std::min(pixelSize, std::max(minPixelSize, kMinTextPx))) {
  QFont f = font();
  f.setPixelSize(full_);
  setFont(f);
  if (selectable) setTextInteractionFlags(Qt::TextSelectableByMouse);
}

QSize FitLabel::textSize(int pixelSize) const {
  QFont f = font();
  f.setPixelSize(pixelSize);
  const QFontMetrics fm(f);
  const QMargins m = contentsMargins();
  // One spare pixel: the advance of a text can fall short of its ink.
  return {fm.horizontalAdvance(text()) + 1 + m.left() + m.right() + 2 * margin(),
          fm.height() + m.top() + m.bottom() + 2 * margin()};
}

// Both hints are taken at fixed sizes, so a refit never changes the layout.
QSize FitLabel::sizeHint() const { return textSize(full_); }
QSize FitLabel::minimumSizeHint() const { return {textSize(min_).width(), textSize(full_).height()}; }

void FitLabel::refit() {
  if (width() <= 0) return;  // not laid out yet: the resize will come
  auto fitsOneLine = [this](int px) { return textSize(px).width() <= width(); };
  // Two lines (where allowed) within the height allowed, no word wider than the label.
  auto fitsTwoLines = [this](int px) {
    QFont f = font();
    f.setPixelSize(px);
    const QRect r = QFontMetrics(f).boundingRect(QRect(0, 0, width(), 10000), Qt::TextWordWrap, text());
    return r.width() <= width() && r.height() <= twoLinesHeight_;
  };
  int px = full_;
  while (px > min_ && !fitsOneLine(px)) --px;
  bool wrap = false;
  if (!fitsOneLine(px) && twoLinesHeight_ > 0) {
    for (int p = full_; p >= min_ && !wrap; --p)
      if (fitsTwoLines(p)) {
        px = p;
        wrap = true;
      }
  }
  if (wordWrap() != wrap) setWordWrap(wrap);
  // Still too long at the smallest size: cut short with "…", whole in the tool tip.
  const bool elide = !wrap && !fitsOneLine(px);
  if (elide != elided_ || (elide && toolTip() != text())) {
    elided_ = elide;
    setToolTip(elide ? text() : QString());
    update();
  }
  if (font().pixelSize() == px) return;
  QFont f = font();
  f.setPixelSize(px);
  setFont(f);
}

void FitLabel::paintEvent(QPaintEvent* e) {
  if (!elided_) {
    QLabel::paintEvent(e);
    return;
  }
  QPainter p(this);
  p.setPen(palette().color(foregroundRole()));
  const QRect r = contentsRect().marginsRemoved(QMargins(margin(), margin(), margin(), margin()));
  p.drawText(r, static_cast<int>(alignment()), fontMetrics().elidedText(text(), Qt::ElideRight, r.width()));
}

void FitLabel::resizeEvent(QResizeEvent* e) {
  QLabel::resizeEvent(e);
  refit();
}

}  // namespace qm
