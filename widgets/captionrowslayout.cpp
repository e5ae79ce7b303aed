/*
 * Lays out caption and control pairs, either in two columns or stacked, and picks one form for all
 * rows from the width alone. Measuring and placing share one walk over the items: heightForWidth
 * runs it without moving anything, setGeometry runs it to apply, so the height promised is the
 * height used. Items are read in pairs, so they must be added through addRow.
 */
#include "widgets/captionrowslayout.h"

#include <algorithm>

#include <QWidget>

namespace qm {

namespace {
constexpr int kCaptionGap = 10;    // between a caption and its control, side by side
constexpr int kStackGap = 2;       // between a caption and the control under it
constexpr int kControlCap = 1000;  // a control without a maximum width
}  // namespace

CaptionRowsLayout::CaptionRowsLayout(int rowSpacing, int controlMin)
    : rowSpacing_(rowSpacing), controlMin_(controlMin) {}

void CaptionRowsLayout::addRow(QWidget* caption, QWidget* control) {
  addWidget(caption);
  addWidget(control);
}

// Empty captions don't widen the column; with none to show it is 0.
int CaptionRowsLayout::captionColumn() const {
  int w = 0;
  for (std::size_t i = 0; i + 1 < items_.size(); i += 2)
    if (!items_[i]->isEmpty())
      w = std::max(w, std::min(items_[i]->sizeHint().width(), items_[i]->maximumSize().width()));
  return w;
}

bool CaptionRowsLayout::sideBySide(int width) const { return captionColumn() + kCaptionGap + controlMin_ <= width; }

QSize CaptionRowsLayout::sizeHint() const {
  int control = 0;
  // Without the cap, a control with no maximum width would ask for Qt's huge default.
  for (std::size_t i = 1; i < items_.size(); i += 2)
    control = std::max(control, std::min(items_[i]->maximumSize().width(), kControlCap));
  const int w = captionColumn() + kCaptionGap + std::max(control, controlMin_);
  return {w, heightForWidth(w)};
}

// Width of the widest single item, not of a row, since a narrow box can stack; the height is then
// that of this width.
QSize CaptionRowsLayout::minimumSize() const {
  int w = 0;
  for (QLayoutItem* i : items_) w = std::max(w, i->minimumSize().width());
  return {w, heightForWidth(w)};
}

void CaptionRowsLayout::setGeometry(const QRect& r) {
  QLayout::setGeometry(r);
  place(r, true);
}

int CaptionRowsLayout::place(const QRect& r, bool apply) const {
  const int room = std::max(0, r.width());
  const bool side = sideBySide(room);
  const int captionW = captionColumn();
  int y = r.y();
  bool first = true;
  for (std::size_t i = 0; i + 1 < items_.size(); i += 2) {
    QLayoutItem* caption = items_[i];
    QLayoutItem* control = items_[i + 1];
    // A row with both halves empty takes neither height nor spacing.
    if (caption->isEmpty() && control->isEmpty()) continue;
    if (!first) y += rowSpacing_;
    first = false;
    const int controlMax = std::min(control->maximumSize().width(), kControlCap);
    const int captionH = caption->sizeHint().height();
    const int controlH = control->sizeHint().height();
    if (side) {
      // With room 400, captions 120 and a control maximum of 200, the control gets min(200, 270) =
      // 200 and the row starts at (400 - 120 - 10 - 200) / 2 = 35.
      const int controlW = std::min(controlMax, room - captionW - kCaptionGap);
      const int x = r.x() + (room - captionW - kCaptionGap - controlW) / 2;
      const int h = std::max(captionH, controlH);
      if (apply) {
        caption->setGeometry(QRect(x, y + (h - captionH) / 2, captionW, captionH));
        control->setGeometry(QRect(x + captionW + kCaptionGap, y + (h - controlH) / 2, controlW, controlH));
      }
      y += h;
    } else {
      const int captionOwnW = std::min(caption->sizeHint().width(), room);
      const int controlW = std::min(controlMax, room);
      if (apply) {
        caption->setGeometry(QRect(r.x() + (room - captionOwnW) / 2, y, captionOwnW, captionH));
        control->setGeometry(QRect(r.x() + (room - controlW) / 2, y + captionH + kStackGap, controlW, controlH));
      }
      y += captionH + kStackGap + controlH;
    }
  }
  return y - r.y();
}

}  // namespace qm
