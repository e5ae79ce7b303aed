#include "widgets/inputorigin.h"

#include <QCoreApplication>
#include <QInputEvent>
#include <QWidget>

namespace qm {

InputOrigin::InputOrigin(QObject* parent) : QObject(parent) { parent->installEventFilter(this); }

InputOrigin& InputOrigin::instance() {
  static QPointer<InputOrigin> origin;
  if (!origin) origin = new InputOrigin(QCoreApplication::instance());
  return *origin;
}

QWidget* InputOrigin::lastTarget(const QWidget* window) const {
  if (!keyLast_ && clicked_ && clicked_->window() == window) return clicked_;
  return window->focusWidget();
}

void InputOrigin::guard(QWidget* area) {
  guarded_.removeAll(nullptr);
  if (!guarded_.contains(area)) guarded_.append(area);
}

void InputOrigin::unguard(QWidget* area) { guarded_.removeAll(area); }

QWidget* InputOrigin::guardedHolding(const QWidget* w) const {
  for (const QPointer<QWidget>& g : guarded_)
    if (g && (g == w || g->isAncestorOf(w))) return g;
  return nullptr;
}

bool InputOrigin::eventFilter(QObject* watched, QEvent* e) {
  switch (e->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease: {
      if (!watched->isWidgetType()) break;
      auto* w = static_cast<QWidget*>(watched);
      const quint64 time = static_cast<QInputEvent*>(e)->timestamp();
      // The same event handed on to a parent of the widget it went to.
      if (e->type() == lastType_ && time == lastTime_ && clicked_ && w->isAncestorOf(clicked_)) break;
      if (e->type() != QEvent::MouseButtonPress && guardedHolding(w)) return true;
      lastType_ = e->type();
      lastTime_ = time;
      clicked_ = w;
      keyLast_ = false;
      if (e->type() == QEvent::MouseButtonPress)
        for (QWidget* g = guardedHolding(w); g; g = guardedHolding(w)) unguard(g);
      break;
    }
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress:
      if (watched->isWidgetType()) keyLast_ = true;
      break;
    default: break;
  }
  return QObject::eventFilter(watched, e);
}

}  // namespace qm
