#include "widgets/listlayout.h"

namespace qm {

ListLayout::ListLayout(QWidget* parent) : QLayout(parent) { setContentsMargins(0, 0, 0, 0); }

ListLayout::~ListLayout() {
  for (QLayoutItem* item : items_) delete item;
}

QLayoutItem* ListLayout::itemAt(int i) const {
  return i >= 0 && i < count() ? items_[static_cast<std::size_t>(i)] : nullptr;
}

QLayoutItem* ListLayout::takeAt(int i) {
  if (i < 0 || i >= count()) return nullptr;
  QLayoutItem* item = items_[static_cast<std::size_t>(i)];
  items_.erase(items_.begin() + i);
  return item;
}

}  // namespace qm
