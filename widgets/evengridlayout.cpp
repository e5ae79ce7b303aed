/*
 * Lays the non-empty items out in equal cells, line by line. columnsAt picks the items per line
 * from the width, and doLayout turns that into a height and, when asked, into geometry;
 * heightForWidth and setGeometry share it so that they agree. Sizes are not kept here: shown and
 * cell ask the items afresh.
 */
#include "widgets/evengridlayout.h"

#include <algorithm>

namespace qm {

EvenGridLayout::EvenGridLayout(QWidget* parent, int hSpacing, int vSpacing)
    : ListLayout(parent), hSpace_(hSpacing), vSpace_(vSpacing) {}

std::vector<QLayoutItem*> EvenGridLayout::shown() const {
  std::vector<QLayoutItem*> out;
  for (QLayoutItem* item : items_)
    if (!item->isEmpty()) out.push_back(item);
  return out;
}

QSize EvenGridLayout::cell() const {
  QSize s(0, 0);
  for (QLayoutItem* item : shown()) s = s.expandedTo(item->sizeHint());
  return s;
}

int EvenGridLayout::columnsAt(int width) const {
  const int n = static_cast<int>(shown().size());
  if (n == 0) return 1;
  const QMargins m = contentsMargins();
  const int room = width - m.left() - m.right();
  // n cells have n - 1 gaps, so one gap is added before dividing: room 320, cells of 100 and gaps
  // of 10 give 330 / 110 = 3.
  const int fit = std::clamp((room + hSpace_) / std::max(1, cell().width() + hSpace_), 1, n);
  const int lines = (n + fit - 1) / fit;
  // Evens out the fewest possible lines: 6 items where 5 fit need 2 lines, so 3 go on each.
  return (n + lines - 1) / lines;
}

int EvenGridLayout::heightForWidth(int w) const { return doLayout(QRect(0, 0, w, 0), false); }

QSize EvenGridLayout::sizeHint() const {
  const int n = static_cast<int>(shown().size());
  const QSize c = cell();
  const QMargins m = contentsMargins();
  return {n * c.width() + std::max(0, n - 1) * hSpace_ + m.left() + m.right(), c.height() + m.top() + m.bottom()};
}

QSize EvenGridLayout::minimumSize() const {
  const QMargins m = contentsMargins();
  return cell() + QSize(m.left() + m.right(), m.top() + m.bottom());
}

void EvenGridLayout::setGeometry(const QRect& r) {
  QLayout::setGeometry(r);
  doLayout(r, true);
}

int EvenGridLayout::doLayout(const QRect& rect, bool apply) const {
  const std::vector<QLayoutItem*> items = shown();
  if (items.empty()) return 0;
  const QRect r = rect.marginsRemoved(contentsMargins());
  // columnsAt takes the margins off itself, so it gets the outer width, not r's.
  const int per = columnsAt(rect.width());
  const QSize c = cell();
  // A cell never wider than the room: a lone item in a narrow box shrinks.
  const int w = std::min(c.width(), std::max(1, r.width()));
  const int lines = (static_cast<int>(items.size()) + per - 1) / per;
  if (apply)
    for (std::size_t i = 0; i < items.size(); ++i) {
      const int col = static_cast<int>(i) % per, line = static_cast<int>(i) / per;
      items[i]->setGeometry(QRect(r.x() + col * (w + hSpace_), r.y() + line * (c.height() + vSpace_), w, c.height()));
    }
  const QMargins m = contentsMargins();
  return lines * c.height() + (lines - 1) * vSpace_ + m.top() + m.bottom();
}

}  // namespace qm
