/*
 * Watches the application's events to remember which widget the last accepted click went to and
 * whether a key came after it, so that a dialog can tell its opener. The same filter discards
 * presses, double-clicks and releases that belong to the click which opened a guarded area. It
 * does so at two levels: at the native window, before the focus moves, and again at the widget. A
 * dialog guards itself and its layer as it opens and unguards both as it closes.
 */
#include "widgets/inputorigin.h"

#include <QApplication>
#include <QFocusEvent>
#include <QInputEvent>
#include <QMouseEvent>
#include <QStyleHints>
#include <QWidget>
#include <QWindow>

#include "widgets/scrollstops.h"

namespace qm {

InputOrigin::InputOrigin(QObject* parent) : QObject(parent) { parent->installEventFilter(this); }

InputOrigin& InputOrigin::instance() {
  static QPointer<InputOrigin> origin;
  // The application owns the watcher, so the QPointer turns null when the application goes, and a
  // later call makes a new one.
  if (!origin) origin = new InputOrigin(QCoreApplication::instance());
  return *origin;
}

QWidget* InputOrigin::lastTarget(const QWidget* window) const {
  if (!keyLast_ && clicked_ && clicked_->window() == window) return clicked_;
  return window->focusWidget();
}

void InputOrigin::guard(QWidget* area) {
  guarded_.removeIf([area](const Guard& g) { return !g.area || g.area == area; });
  guarded_.append({area, keyLast_ ? std::nullopt : lastPress_});
}

void InputOrigin::unguard(QWidget* area) {
  guarded_.removeIf([area](const Guard& g) { return !g.area || g.area == area; });
}

InputOrigin::Guard* InputOrigin::guardedHolding(const QWidget* w) {
  for (Guard& g : guarded_)
    if (g.area && (g.area == w || g.area->isAncestorOf(w))) return &g;
  return nullptr;
}

bool InputOrigin::dropsPress(const QWidget* w, quint64 time) {
  const auto interval = static_cast<quint64>(QGuiApplication::styleHints()->mouseDoubleClickInterval());
  // Guarded areas can nest, so a press let through ends their guards one by one; a pass either
  // returns or removes a guard, which ends the loop. With an interval of 400 ms and an opening
  // press at 1000, a press at 1300 is dropped and one at 1500 ends the guard.
  for (Guard* g = guardedHolding(w); g; g = guardedHolding(w)) {
    // A second or third click of the one that opened it, moved or not.
    if (g->openedBy && time >= *g->openedBy && time - *g->openedBy <= interval) return true;
    unguard(g->area);
  }
  return false;
}

bool InputOrigin::dropsAtWindow(QObject* window, QEvent* e) {
  auto* me = static_cast<QMouseEvent*>(e);
  if (QWidget::mouseGrabber() || QApplication::activePopupWidget()) return false;
  QWidget* top = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->windowHandle() == window) top = w;
  if (!top) return false;
  QWidget* w = top->childAt(me->position().toPoint());
  if (!w) w = top;
  if (e->type() == QEvent::MouseButtonDblClick) return guardedHolding(w) != nullptr;
  return dropsPress(w, me->timestamp());
}

bool InputOrigin::eventFilter(QObject* watched, QEvent* e) {
  switch (e->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease: {
      // Dropped here, the window never hands the focus to the control
      // under the pointer.
      if (watched->isWindowType()) {
        if (e->type() != QEvent::MouseButtonRelease && dropsAtWindow(watched, e)) return true;
        break;
      }
      if (!watched->isWidgetType()) break;
      auto* w = static_cast<QWidget*>(watched);
      const quint64 time = static_cast<QInputEvent*>(e)->timestamp();
      // The same event handed on to a parent of the widget it went to.
      if (e->type() == lastType_ && time == lastTime_ && clicked_ && w->isAncestorOf(clicked_)) break;
      if (e->type() == QEvent::MouseButtonPress) {
        if (dropsPress(w, time)) return true;
        // A dropped press is not recorded, so it can't pass for the opener of the next dialog.
        lastPress_ = time;
      } else if (guardedHolding(w)) {
        return true;
      }
      lastType_ = e->type();
      lastTime_ = time;
      clicked_ = w;
      keyLast_ = false;
      break;
    }
    case QEvent::FocusIn:
      // Given for no click, Tab or window change: assistive technology asked
      // for it, unless the app moves it itself.
      if (static_cast<QFocusEvent*>(e)->reason() == Qt::OtherFocusReason && ownMoves_ == 0 && watched->isWidgetType() &&
          static_cast<QWidget*>(watched)->hasFocus())
        revealStop(static_cast<QWidget*>(watched));
      break;
    // Qt offers a key as ShortcutOverride before a shortcut may take it, so keys that end as
    // shortcuts count too.
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress:
      if (watched->isWidgetType()) keyLast_ = true;
      break;
    default: break;
  }
  return QObject::eventFilter(watched, e);
}

}  // namespace qm
