#include "widgets/scrollbehavior.h"

#include <cmath>

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextEdit>

namespace qm {

namespace {

// The scroll area whose viewport `w` is, or nullptr.
QAbstractScrollArea* areaOfViewport(QWidget* w) {
  auto* area = w ? qobject_cast<QAbstractScrollArea*>(w->parentWidget()) : nullptr;
  return area && area->viewport() == w ? area : nullptr;
}

// Text areas keep the drag for selecting text.
bool isTextArea(const QAbstractScrollArea* a) {
  return qobject_cast<const QTextEdit*>(a) || qobject_cast<const QPlainTextEdit*>(a);
}

// Controls whose drag is their own: moving a value, selecting text, picking.
bool ownsDrags(QWidget* w) {
  if (qobject_cast<QAbstractSlider*>(w) || qobject_cast<QLineEdit*>(w) || qobject_cast<QAbstractSpinBox*>(w) ||
      qobject_cast<QComboBox*>(w))
    return true;
  if (auto* l = qobject_cast<QLabel*>(w)) return l->textInteractionFlags() & Qt::TextSelectableByMouse;
  if (auto* a = areaOfViewport(w)) return isTextArea(a);
  return false;
}

QScrollBar* barOf(QAbstractScrollArea* a, Qt::Orientation axis) {
  return axis == Qt::Vertical ? a->verticalScrollBar() : a->horizontalScrollBar();
}

}  // namespace

DragScrollBehavior::DragScrollBehavior(QObject* parent) : QObject(parent) {
  if (qApp) qApp->installEventFilter(this);
}

DragScrollBehavior::~DragScrollBehavior() {
  if (qApp) qApp->removeEventFilter(this);
}

void DragScrollBehavior::reset() {
  press_ = nullptr;
  receiver_ = nullptr;
  button_ = nullptr;
  blocked_ = false;
  area_ = nullptr;
}

bool DragScrollBehavior::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type t = event->type();
  if (t != QEvent::MouseButtonPress && t != QEvent::MouseMove && t != QEvent::MouseButtonRelease) return false;
  if (!watched->isWidgetType()) return false;
  auto* w = static_cast<QWidget*>(watched);
  auto* e = static_cast<QMouseEvent*>(event);
  if (t == QEvent::MouseButtonPress) return onPress(w, e);
  if (t == QEvent::MouseMove) return onMove(w, e);
  // Release: the drag ends; the release itself goes on to whoever has the press.
  if (e->button() == Qt::LeftButton) reset();
  return false;
}

bool DragScrollBehavior::onPress(QWidget* w, QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) {
    reset();
    return false;
  }
  // A press travels up the parents that ignore it; only its first stop counts.
  if (press_ == e && receiver_) return false;
  reset();
  press_ = e;
  start_ = e->globalPosition();
  receiver_ = w;
  for (QWidget* p = w; p; p = p->parentWidget()) {
    if (ownsDrags(p)) {
      blocked_ = true;
      break;
    }
    if (!button_)
      if (auto* b = qobject_cast<QAbstractButton*>(p)) button_ = b;
    if (p->isWindow()) break;
  }
  return false;
}

bool DragScrollBehavior::tryStart(QAbstractScrollArea* area, const QPointF& now) {
  if (!area || isTextArea(area)) return false;
  const QPointF d = now - start_;
  const int slop = QApplication::startDragDistance();
  Qt::Orientation axis;
  if (std::abs(d.y()) >= std::abs(d.x()) && std::abs(d.y()) > slop)
    axis = Qt::Vertical;
  else if (std::abs(d.x()) > std::abs(d.y()) && std::abs(d.x()) > slop)
    axis = Qt::Horizontal;
  else
    return false;
  QScrollBar* bar = barOf(area, axis);
  if (!bar || bar->maximum() <= bar->minimum()) return false;
  area_ = area;
  axis_ = axis;
  origin_ = now;
  originValue_ = bar->value();
  return true;
}

bool DragScrollBehavior::onMove(QWidget* w, QMouseEvent* e) {
  if (!(e->buttons() & Qt::LeftButton) || !receiver_ || blocked_) return false;
  // The moves of a press come first to the widget that got the press; act
  // there, before a parent (such as a swipe detector) takes them.
  if (w != receiver_) return false;
  const QPointF now = e->globalPosition();
  if (!area_) {
    for (QWidget* p = w; p && !area_; p = p->parentWidget()) {
      if (auto* a = areaOfViewport(p)) tryStart(a, now);
      if (p->isWindow()) break;
    }
    if (!area_) return false;
    if (button_) button_->setDown(false);  // a drag is no click
  }
  const QPointF d = now - origin_;
  const double delta = axis_ == Qt::Vertical ? d.y() : d.x();
  barOf(area_, axis_)->setValue(originValue_ - static_cast<int>(std::lround(delta)));
  return true;
}

}  // namespace qm
