/*
 * Does the bookkeeping of the item list for layouts that only place items; an index out of range
 * yields null, which Qt relies on to find the end.
 */
#include "widgets/listlayout.h"

#include <QWidget>

namespace qm {

ListLayout::ListLayout(QWidget* parent) : QLayout(parent) { setContentsMargins(0, 0, 0, 0); }

ListLayout::~ListLayout() {
  for (QLayoutItem* item : items_) delete item;
}

void ListLayout::insertWidget(int index, QWidget* w) {
  addChildWidget(w);
  const auto at = index >= 0 && index < count() ? items_.begin() + index : items_.end();
  items_.insert(at, new QWidgetItemV2(w));
  invalidate();
}

QLayoutItem* ListLayout::itemAt(int i) const {
  return i >= 0 && i < count() ? items_[static_cast<std::size_t>(i)] : nullptr;
}

// Ownership passes to the caller: the destructor no longer sees the item.
QLayoutItem* ListLayout::takeAt(int i) {
  if (i < 0 || i >= count()) return nullptr;
  QLayoutItem* item = items_[static_cast<std::size_t>(i)];
  items_.erase(items_.begin() + i);
  return item;
}

}  // namespace qm
