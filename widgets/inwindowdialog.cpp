#include "widgets/inwindowdialog.h"

#include <algorithm>

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QList>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>

#include "widgets/dialoglayer.h"
#include "widgets/inputorigin.h"
#include "widgets/scrollstops.h"

namespace qm {

namespace {

// The part of `w` that shows in `dialog`: its rectangle cut by each parent's,
// in the dialog's coordinates.
QRect shownPart(const QWidget* w, const QWidget* dialog) {
  QRect r(w->mapTo(dialog, QPoint(0, 0)), w->size());
  for (const QWidget* p = w->parentWidget(); p && p != dialog; p = p->parentWidget())
    r &= QRect(p->mapTo(dialog, QPoint(0, 0)), p->size());
  return r & dialog->rect();
}

// The outermost pane around `w` in `dialog`.
QScrollArea* outerPane(const QWidget* w, const QWidget* dialog) {
  QScrollArea* pane = nullptr;
  for (QWidget* p = w->parentWidget(); p && p != dialog; p = p->parentWidget())
    if (auto* area = qobject_cast<QScrollArea*>(p); area && area->widget()) pane = area;
  return pane;
}

}  // namespace

// A sub-window is a child of the window that Tab does not leave.
InWindowDialog::InWindowDialog(QWidget* parent)
    : QDialog(parent ? parent->window() : nullptr, parent ? Qt::SubWindow : Qt::Dialog) {
  if (!parent) return;
  // A window paints its own background; a child only when asked to.
  setAutoFillBackground(true);
  // Its focus is set here, not by QDialog, which would hand a focus event to
  // the page's control.
  setAttribute(Qt::WA_ShowWithoutActivating);
  // Hidden until opened, also when the window shows meanwhile.
  QDialog::setVisible(false);
  layer_ = new DialogLayer(parentWidget(), this);
  // The shell starts the watcher with the app; without it, it starts here,
  // for the dialogs after this one.
  InputOrigin::instance();
  // Opened from a dialog, it is no child of it: it goes with it all the same.
  for (QWidget* w = parent; w && !owner_; w = w->parentWidget())
    if (qobject_cast<QDialog*>(w)) owner_ = w;
  if (owner_) connect(owner_, &QObject::destroyed, this, &InWindowDialog::closeWithOwner);
}

InWindowDialog::~InWindowDialog() {
  if (!layer_) return;
  // The dialogs opened from this one close first, handing the focus back to it.
  for (InWindowDialog* d : parentWidget()->findChildren<InWindowDialog*>(Qt::FindDirectChildrenOnly))
    if (d->owner_ == this) d->closeWithOwner();
  if (isVisible()) giveFocusBack();
  unguard();
  layer_->uncover();
}

void InWindowDialog::closeWithOwner() {
  if (isVisible()) reject();
  deleteLater();
}

void InWindowDialog::setVisible(bool visible) {
  if (!layer_ || visible == !isHidden()) {
    QDialog::setVisible(visible);
    return;
  }
  if (visible) {
    return_ = FocusReturn::capture(window());
    if (!testAttribute(Qt::WA_Resized)) adjustSize();
    layer_->cover();
    QDialog::setVisible(true);
    // The rest of the click that opened it is not for it.
    InputOrigin::instance().guard(this);
    InputOrigin::instance().guard(layer_);
    settleScrollAreas();
    focusFirstControl();
    connect(qApp, &QApplication::focusChanged, this, &InWindowDialog::keepFocus, Qt::UniqueConnection);
    return;
  }
  disconnect(qApp, &QApplication::focusChanged, this, &InWindowDialog::keepFocus);
  // Focus goes back before the dialog hides, or the window would hand it to
  // whatever control follows the dialog.
  giveFocusBack();
  QDialog::setVisible(false);
  unguard();
  layer_->uncover();
}

void InWindowDialog::giveFocusBack() {
  QWidget* focused = window()->focusWidget();
  // The focus is elsewhere already (in a dialog opened over this one).
  if (focused && focused != this && !isAncestorOf(focused)) return;
  return_.restore(this);
  // Nothing outside takes it: it goes nowhere rather than under the layer.
  if (focused && focused == window()->focusWidget()) focused->clearFocus();
}

void InWindowDialog::unguard() {
  InputOrigin::instance().unguard(this);
  InputOrigin::instance().unguard(layer_);
}

void InWindowDialog::keepFocus(QWidget* old, QWidget* now) {
  // The pane held the focus for its controls; gone on to one, it is no stop.
  if (heldBy_ && old == heldBy_ && now && now != heldBy_) {
    heldBy_->setFocusPolicy(Qt::NoFocus);
    heldBy_ = nullptr;
  }
  // Checked once the change is over: a control deleted or hidden hands the
  // focus on in steps.
  QTimer::singleShot(0, this, [this] {
    if (!isVisible() || DialogLayer::topDialogOver(this) != this) return;
    const QWidget* f = window()->focusWidget();
    if (!f || !(f == this || isAncestorOf(f))) focusFirstControl();
  });
}

void InWindowDialog::settleScrollAreas() {
  for (QScrollArea* area : findChildren<QScrollArea*>()) {
    if (!area->widget() || area->focusPolicy() == Qt::NoFocus) continue;
    if (holdsControls(area)) {
      // Its controls take the keys, and scroll into view as they take the focus.
      area->setFocusPolicy(Qt::NoFocus);
    } else if (area->accessibleName().isEmpty() || titled_.contains(area)) {
      // Only the keys scroll what it shows: a stop named by the dialog.
      titlePane(area);
    } else {
      ringOnFocus(area);  // a stop with a name of its own
    }
  }
}

void InWindowDialog::titlePane(QScrollArea* pane) {
  if (!titled_.contains(pane)) titled_.append(pane);
  pane->setAccessibleName(windowTitle());
  ringOnFocus(pane);
}

void InWindowDialog::focusFirstControl() {
  // As a dialog window does: without a default button, the first button
  // that may be one takes Enter.
  const QList<QPushButton*> buttons = findChildren<QPushButton*>();
  if (std::none_of(buttons.begin(), buttons.end(), [](const QPushButton* b) { return b->isDefault(); }))
    for (QWidget* w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain())
      if (auto* b = qobject_cast<QPushButton*>(w);
          b && isAncestorOf(b) && b->autoDefault() && b->focusPolicy() != Qt::NoFocus) {
        b->setDefault(true);
        break;
      }
  // The first control seen whole, nothing scrolled. Where none is, the pane
  // that scrolls them takes the keys, to scroll it, and Tab goes on to them;
  // a list that only scrolls where there is no control.
  QWidget* hidden = nullptr;
  QWidget* list = nullptr;
  for (QWidget* w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain()) {
    if (!isAncestorOf(w) || !isTabStop(w, this) || w == heldBy_) continue;
    if (qobject_cast<QScrollArea*>(w)) {
      if (!list) list = w;
    } else if (shownPart(w, this) == QRect(w->mapTo(this, QPoint(0, 0)), w->size())) {
      w->setFocus(Qt::TabFocusReason);
      return;
    } else if (!hidden) {
      hidden = w;
    }
  }
  if (QScrollArea* pane = hidden ? outerPane(hidden, this) : nullptr) {
    titlePane(pane);
    pane->setFocusPolicy(Qt::TabFocus);
    heldBy_ = pane;
    pane->setFocus(Qt::TabFocusReason);
    return;
  }
  if (list) {
    list->setFocus(Qt::TabFocusReason);
    return;
  }
  // Nothing to tab to: the dialog itself takes the keys (Escape).
  const InputOrigin::OwnMove own;
  setFocus(Qt::OtherFocusReason);
}

bool InWindowDialog::event(QEvent* e) {
  switch (e->type()) {
    case QEvent::ShortcutOverride:
      // Modal: a key pressed in the dialog is the dialog's, never a shortcut
      // of the page behind it (the drawer's Escape).
      if (layer_) {
        e->accept();
        return true;
      }
      break;
    case QEvent::WindowTitleChange:
      // A child is named by its accessible name only, not its window title.
      if (layer_) setAccessibleName(windowTitle());
      for (QScrollArea* pane : titled_)
        if (pane) pane->setAccessibleName(windowTitle());
      break;
    default: break;
  }
  return QDialog::event(e);
}

void InWindowDialog::keyPressEvent(QKeyEvent* e) {
  // A Tab with nowhere to go inside the dialog would go on to the window,
  // which would hand the focus to the page.
  if (layer_ && (e->key() == Qt::Key_Tab || e->key() == Qt::Key_Backtab) &&
      !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
    e->accept();
    return;
  }
  QDialog::keyPressEvent(e);
}

bool InWindowDialog::focusNextPrevChild(bool next) {
  if (!QDialog::focusNextPrevChild(next)) return false;
  // The stop it lands on is brought into view as on the page.
  if (QWidget* f = focusWidget(); f && isAncestorOf(f)) revealInPanes(f, this);
  return true;
}

}  // namespace qm
