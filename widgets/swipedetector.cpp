#include "widgets/swipedetector.h"

#include <QMouseEvent>
#include <QVBoxLayout>

namespace qm {

CustomGestureDetector::CustomGestureDetector(QWidget* child, std::vector<SwipeDirection> strokes,
                                             std::function<void(bool)> callback, QWidget* parent)
    : QWidget(parent), child_(child), sequence_(std::move(strokes), std::move(callback)) {
  setObjectName("swipeDetector");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  if (child_) layout->addWidget(child_);
}

// Presses that a child control accepts never arrive here, and neither do the
// moves of that drag: the control has the mouse until it is released.
void CustomGestureDetector::mousePressEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return QWidget::mousePressEvent(e);
  dragging_ = true;
  last_ = e->globalPosition();
  sequence_.panStart();
  e->accept();
}

void CustomGestureDetector::mouseMoveEvent(QMouseEvent* e) {
  if (!dragging_) return QWidget::mouseMoveEvent(e);
  QPointF now = e->globalPosition();
  QPointF d = now - last_;
  last_ = now;
  sequence_.panUpdate(d.x(), d.y());
  e->accept();
}

void CustomGestureDetector::mouseReleaseEvent(QMouseEvent* e) {
  if (!dragging_ || e->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(e);
  dragging_ = false;
  sequence_.panEnd();
  e->accept();
}

}  // namespace qm
