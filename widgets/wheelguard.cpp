#include "widgets/wheelguard.h"

#include <cstdlib>

#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QScrollBar>
#include <QWheelEvent>

namespace qm {

namespace {

bool isValueControl(const QWidget* w) {
  // A scroll bar is how the wheel scrolls, never a value of the build.
  if (qobject_cast<const QScrollBar*>(w)) return false;
  return qobject_cast<const QAbstractSlider*>(w) || qobject_cast<const QComboBox*>(w) ||
         qobject_cast<const QAbstractSpinBox*>(w);
}

bool canScroll(const QAbstractScrollArea* area, Qt::Orientation o) {
  const QScrollBar* bar = o == Qt::Vertical ? area->verticalScrollBar() : area->horizontalScrollBar();
  return bar && bar->maximum() > bar->minimum();
}

}  // namespace

WheelGuard::WheelGuard(QObject* parent) : QObject(parent) { qApp->installEventFilter(this); }

WheelGuard::~WheelGuard() {
  if (qApp) qApp->removeEventFilter(this);
}

QWidget* WheelGuard::valueControl(QWidget* w) {
  for (; w && !w->isWindow(); w = w->parentWidget()) {
    if (isValueControl(w)) return w;
    // Inside a scroll area's viewport the area decides, not what holds it.
    if (qobject_cast<QAbstractScrollArea*>(w)) return nullptr;
  }
  return nullptr;
}

bool WheelGuard::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Polish) {
    // Qt gives a drop-down focus on a mere wheel turn; focus comes from a click or Tab here.
    if (auto* w = qobject_cast<QWidget*>(watched);
        w && isValueControl(w) && (w->focusPolicy() & Qt::WheelFocus) == Qt::WheelFocus)
      w->setFocusPolicy(Qt::StrongFocus);
    return false;
  }
  if (event->type() != QEvent::Wheel) return false;
  auto* w = qobject_cast<QWidget*>(watched);
  QWidget* control = valueControl(w);
  if (!control || control->hasFocus()) return false;
  return redirect(control, static_cast<QWheelEvent*>(event));
}

bool WheelGuard::redirect(QWidget* control, QWheelEvent* e) {
  const QPoint delta = e->angleDelta();
  const Qt::Orientation o =
      (std::abs(delta.x()) > std::abs(delta.y()) || e->modifiers() & Qt::AltModifier) ? Qt::Horizontal : Qt::Vertical;
  for (QWidget* p = control->parentWidget(); p; p = p->parentWidget()) {
    auto* area = qobject_cast<QAbstractScrollArea*>(p);
    if (!area || !canScroll(area, o)) continue;
    QWidget* vp = area->viewport();
    const QPointF global = e->globalPosition();
    QWheelEvent copy(vp->mapFromGlobal(global), global, e->pixelDelta(), delta, e->buttons(), e->modifiers(),
                     e->phase(), e->inverted(), e->source(), e->pointingDevice());
    QCoreApplication::sendEvent(vp, &copy);
    break;
  }
  return true;  // the control itself never sees it
}

}  // namespace qm
