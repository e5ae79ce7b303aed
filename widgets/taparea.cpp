#include "widgets/taparea.h"

#include <QMouseEvent>

namespace qm {

TapArea::TapArea(std::function<void()> onTap, QWidget* parent) : QWidget(parent), onTap_(std::move(onTap)) {}

void TapArea::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) onTap_();
}

}  // namespace qm
