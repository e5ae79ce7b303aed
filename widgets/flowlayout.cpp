/*
 * Places the non-empty items left to right, starting a new run when the next one does not fit.
 * doLayout first fills the runs by minimum width, then shares out each run's spare width and
 * derives heights and positions; heightForWidth only measures with it, while setGeometry applies
 * the result. Measured heights stay in known_ until invalidate, so a setting that affects the
 * layout must call it.
 */
#include "widgets/flowlayout.h"

#include <algorithm>
#include <vector>

#include <QVariant>
#include <QWidget>

namespace qm {

FlowLayout::FlowLayout(QWidget* parent, int hSpacing, int vSpacing)
    : ListLayout(parent), hSpace_(hSpacing), vSpace_(vSpacing) {}

int FlowLayout::heightForWidth(int w) const {
  for (const auto& [width, height] : known_)
    if (width == w) return height;
  const int h = doLayout(QRect(0, 0, w, 0), false);
  known_[next_] = {w, h};
  // The slots are reused in turn, so a fifth width replaces the oldest.
  next_ = (next_ + 1) % known_.size();
  return h;
}

void FlowLayout::invalidate() {
  known_.fill({kNone, 0});
  ListLayout::invalidate();
}

QSize FlowLayout::sizeHint() const { return minimumSize(); }

QSize FlowLayout::minimumSize() const {
  QSize s;
  for (QLayoutItem* item : items_) s = s.expandedTo(item->minimumSize());
  const QMargins m = contentsMargins();
  return s + QSize(m.left() + m.right(), m.top() + m.bottom());
}

void FlowLayout::setGeometry(const QRect& r) {
  QLayout::setGeometry(r);
  doLayout(r, true);
}

int FlowLayout::doLayout(const QRect& rect, bool apply) const {
  const QRect r = rect.marginsRemoved(contentsMargins());
  const int room = std::max(0, r.width());
  struct Sized {
    QLayoutItem* item;
    int min, hint;  // widths, min <= hint <= room
  };
  struct Run {
    std::vector<Sized> items;
    int min = 0, hint = 0;  // sums with the spacing
  };
  std::vector<Run> runs(1);
  for (QLayoutItem* item : items_) {
    if (item->isEmpty()) continue;
    const int hint = std::min(item->sizeHint().width(), room);
    // The property is looked up by name: only where it matters.
    const bool shrinks = shrink_ && !(item->widget() && item->widget()->property(kWholeRun).toBool());
    // Without shrinking the minimum is the preferred width, so runs break on preferred widths.
    const int min = shrinks ? std::min(item->minimumSize().width(), hint) : hint;
    Run* run = &runs.back();
    const int gap = run->items.empty() ? 0 : hSpace_;
    // The first item of a run is taken without this test, so even zero room leaves no empty run
    // behind.
    if (!run->items.empty() && run->min + gap + min > room) {
      runs.emplace_back();
      run = &runs.back();
    }
    const int g = run->items.empty() ? 0 : hSpace_;
    run->items.push_back({item, min, hint});
    run->min += g + min;
    run->hint += g + hint;
  }
  int y = r.y();
  for (const Run& run : runs) {
    if (run.items.empty()) continue;
    // The room beyond the minimums goes to the items in proportion to what
    // they would still take.
    const int spare = std::min(room, run.hint) - run.min;
    const int want = run.hint - run.min;
    std::vector<QSize> sizes;
    int width = 0, height = 0;
    for (const Sized& s : run.items) {
      // Minimums 50 and 80, hints 100 and 200, room 200 and no spacing give spare 70 and want 170:
      // the widths become 50 + 20 and 80 + 49. Rounding down keeps the sum within the room.
      const int w = want > 0 ? s.min + static_cast<int>(static_cast<long long>(s.hint - s.min) * spare / want) : s.hint;
      const int h = s.item->hasHeightForWidth() ? s.item->heightForWidth(w) : s.item->sizeHint().height();
      sizes.emplace_back(w, h);
      width += (sizes.size() > 1 ? hSpace_ : 0) + w;
      height = std::max(height, h);
    }
    int x = r.x() + (centred_ ? std::max(0, room - width) / 2 : 0);
    for (std::size_t i = 0; i < run.items.size(); ++i) {
      const QSize& s = sizes[i];
      if (apply) run.items[i].item->setGeometry(QRect(QPoint(x, y + (height - s.height()) / 2), s));
      x += s.width() + hSpace_;
    }
    y += height + vSpace_;
  }
  // Takes back the gap added after the last run; with no items y has not moved.
  const int used = y - r.y() - (y > r.y() ? vSpace_ : 0);
  const QMargins m = contentsMargins();
  return used + m.top() + m.bottom();
}

}  // namespace qm
