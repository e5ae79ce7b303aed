#include "widgets/modalbackdrop.h"

#include <utility>

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QTimer>

#include "widgets/dialoglayer.h"
#include "widgets/inputorigin.h"

namespace qm {

ModalBackdrop::ModalBackdrop(QObject* parent) : QObject(parent) {
  qApp->installEventFilter(this);
  // From the start: the click that opens the first dialog is seen too.
  InputOrigin::instance();
}

ModalBackdrop::~ModalBackdrop() {
  qApp->removeEventFilter(this);
  for (const Shown& s : std::as_const(shown_))
    if (s.layer) s.layer->deleteLater();
}

bool ModalBackdrop::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::Show:
      if (auto* d = qobject_cast<QDialog*>(watched); d && d->isWindow()) shown(d);
      break;
    case QEvent::Hide:
      if (shown_.contains(watched)) hidden(watched);
      break;
    case QEvent::Close:
      // Qt refuses a close request of the window system while the dialog
      // blocks the window; this refuses a call's too. The window would go
      // while its dialog waits, and the dialog's action run after it.
      for (const Shown& s : std::as_const(shown_))
        if (s.window == watched && s.layer && s.layer->dialog()) {
          event->ignore();
          return true;
        }
      break;
    case QEvent::WindowActivate:
      // Modal: the window under the dialog hands its activation back.
      for (const Shown& s : std::as_const(shown_))
        if (s.window == watched && s.layer)
          QTimer::singleShot(0, s.layer, [layer = s.layer] {
            if (QDialog* d = layer ? layer->dialog() : nullptr; d && d->isVisible()) d->activateWindow();
          });
      break;
    default: break;
  }
  return QObject::eventFilter(watched, event);
}

void ModalBackdrop::shown(QDialog* d) {
  if (d->windowModality() == Qt::NonModal || !d->parentWidget() || shown_.contains(d)) return;
  QWidget* window = d->parentWidget()->window();
  // Over another of Qt's dialogs, Qt's own modality is enough.
  if (qobject_cast<QDialog*>(window) || !window->isVisible()) return;
  Shown s;
  s.window = window;
  s.focus = FocusReturn::capture(window);
  s.layer = new DialogLayer(window, d);
  s.layer->cover();
  shown_.insert(d, s);
  // The rest of the click that opened it is not for it.
  InputOrigin::instance().guard(d);
}

void ModalBackdrop::hidden(QObject* dialog) {
  const Shown s = shown_.take(dialog);
  if (s.layer) {
    s.layer->uncover();
    s.layer->deleteLater();
  }
  if (dialog->isWidgetType()) InputOrigin::instance().unguard(static_cast<QWidget*>(dialog));
  if (QWidget* back = s.focus.target(nullptr)) {
    back->activateWindow();
    back->setFocus(Qt::ActiveWindowFocusReason);
  }
}

}  // namespace qm
