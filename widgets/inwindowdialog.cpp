#include "widgets/inwindowdialog.h"

#include <algorithm>

#include <QEvent>
#include <QKeyEvent>
#include <QList>
#include <QPushButton>

#include "widgets/dialoglayer.h"

namespace qm {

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
}

InWindowDialog::~InWindowDialog() {
  if (layer_) layer_->uncover();
}

void InWindowDialog::setVisible(bool visible) {
  if (!layer_ || visible == !isHidden()) {
    QDialog::setVisible(visible);
    return;
  }
  if (visible) {
    opener_ = window()->focusWidget();
    if (!testAttribute(Qt::WA_Resized)) adjustSize();
    layer_->cover();
    QDialog::setVisible(true);
    focusFirstControl();
    return;
  }
  // Focus goes back before the dialog hides, or the window would hand it to
  // whatever control follows the dialog.
  if (QWidget* focused = window()->focusWidget(); focused && (focused == this || isAncestorOf(focused))) {
    if (opener_ && opener_->isVisible() && opener_->isEnabled() && !isAncestorOf(opener_))
      opener_->setFocus(Qt::OtherFocusReason);
    else
      focused->clearFocus();
  }
  QDialog::setVisible(false);
  layer_->uncover();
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
  for (QWidget* w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain())
    if (isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && w->isVisibleTo(this) &&
        w->isEnabled() && !w->focusProxy()) {
      w->setFocus(Qt::TabFocusReason);
      return;
    }
  // Nothing to tab to: the dialog itself takes the keys (Escape).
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

}  // namespace qm
