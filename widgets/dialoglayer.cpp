#include "widgets/dialoglayer.h"

#include <algorithm>
#include <utility>

#include <QDialog>
#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include "widgets/snackbarhost.h"

namespace qm {

namespace {

// The window a dialog opens over: a window of Qt's own dialogs stands for the
// window under it.
QWidget* rootOf(const QWidget* w) {
  QWidget* root = w->window();
  while (qobject_cast<QDialog*>(root) && root->parentWidget()) root = root->parentWidget()->window();
  return root;
}

}  // namespace

DialogLayer::DialogLayer(QWidget* window, QDialog* dialog) : QWidget(window), dialog_(dialog) {
  setObjectName(QStringLiteral("qmDialogLayer"));
  // Hidden until its dialog shows, also when the window shows meanwhile.
  hide();
  window->installEventFilter(this);
  if (dialog->parentWidget() == window) dialog->installEventFilter(this);
  connect(dialog, &QObject::destroyed, this, &QObject::deleteLater);
}

QDialog* DialogLayer::dialog() const { return qobject_cast<QDialog*>(dialog_.data()); }

QWidget* DialogLayer::inside() const {
  QWidget* d = dialog_.data();
  return d && !d->isWindow() && d->parentWidget() == parentWidget() ? d : nullptr;
}

void DialogLayer::cover() {
  setGeometry(parentWidget()->rect());
  raise();
  show();
  if (QWidget* d = inside()) {
    // The size it asks for, unless it still has the one it was given.
    if (d->size() != fitted_ || !natural_.isValid()) natural_ = d->size();
    d->raise();
    place();
  }
  update();
  SnackBarHost::restackOn(parentWidget());
}

void DialogLayer::uncover() {
  hide();
  // Qt repaints a child's place in the window when it is deleted, hidden or
  // not: a layer left covering the window would repaint all of the page.
  setGeometry(QRect());
  SnackBarHost::restackOn(parentWidget());
}

void DialogLayer::place() {
  QWidget* d = inside();
  if (!d || !natural_.isValid() || isHidden()) return;
  // Larger than the window: fitted inside it, never below what its layout needs.
  const QSize room = size() - QSize(2 * kInset, 2 * kInset);
  const QSize least = d->minimumSize().expandedTo(d->minimumSizeHint());
  auto fit = [&](int height) {
    const QSize fitted(std::min(natural_.width(), std::max(room.width(), least.width())),
                       std::min(natural_.height(), std::max(height, least.height())));
    return fitted.boundedTo(d->maximumSize()).expandedTo(d->minimumSize());
  };
  fitted_ = fit(room.height());
  QRect r(QPoint(std::max(0, (width() - fitted_.width()) / 2), std::max(0, (height() - fitted_.height()) / 2)),
          fitted_);
  // A notice at the foot of the window stays clear of the dialog: the dialog
  // moves up above it, and where there is not room enough, gets shorter.
  const QRect notice = SnackBarHost::shownIn(parentWidget());
  if (notice.isValid() && r.adjusted(0, 0, 0, kInset).intersects(notice)) {
    const int limit = notice.top() - kInset;
    fitted_ = fit(limit - kInset);
    r.setSize(fitted_);
    r.moveTop(std::max(0, std::min(r.top(), limit - fitted_.height())));
  }
  if (d->size() != fitted_) d->resize(fitted_);
  d->move(r.topLeft());
  update();
}

void DialogLayer::refitOver(const QWidget* window) {
  for (QObject* c : window->children())
    if (auto* layer = qobject_cast<DialogLayer*>(c)) layer->place();
}

void DialogLayer::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // The page behind at 32% black.
  p.fillRect(rect(), QColor(0, 0, 0, 82));
  if (QWidget* d = inside(); d && !d->isHidden()) {
    p.setPen(QColor::fromRgba(kFrameColour));
    p.drawRect(d->geometry().adjusted(-1, -1, 0, 0));
  }
}

void DialogLayer::mousePressEvent(QMouseEvent* e) {
  pressed_ = true;
  e->accept();
}

// A tap: the release closes the dialog, so nothing under the layer sees
// either half of the click.
void DialogLayer::mouseReleaseEvent(QMouseEvent* e) {
  e->accept();
  if (!std::exchange(pressed_, false) || !rect().contains(e->position().toPoint())) return;
  if (QDialog* d = dialog(); d && d->isVisible()) d->reject();
}

void DialogLayer::mouseDoubleClickEvent(QMouseEvent* e) { mousePressEvent(e); }

void DialogLayer::wheelEvent(QWheelEvent* e) { e->accept(); }

bool DialogLayer::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() != QEvent::Resize) return QWidget::eventFilter(watched, e);
  if (watched == parentWidget()) {
    if (!isHidden()) setGeometry(parentWidget()->rect());
    place();
  } else if (QWidget* d = inside(); d && watched == d && d->size() != fitted_) {
    // The dialog's own code gave it a new size: that is the one it asks for now.
    natural_ = d->size();
    if (!isHidden()) place();
  }
  return QWidget::eventFilter(watched, e);
}

DialogLayer* DialogLayer::of(const QWidget* dialog) {
  if (!dialog || !dialog->parentWidget()) return nullptr;
  for (QObject* c : rootOf(dialog->parentWidget())->children())
    if (auto* layer = qobject_cast<DialogLayer*>(c); layer && layer->dialog_ == dialog) return layer;
  return nullptr;
}

QList<DialogLayer*> DialogLayer::shownOver(const QWidget* w) {
  QList<DialogLayer*> shown;
  // A parent's children are in their stacking order, bottom first.
  for (QObject* c : rootOf(w)->children())
    if (auto* layer = qobject_cast<DialogLayer*>(c); layer && !layer->isHidden() && layer->dialog()) shown << layer;
  return shown;
}

QDialog* DialogLayer::topDialogOver(const QWidget* w) {
  const QList<DialogLayer*> shown = shownOver(w);
  return shown.isEmpty() ? nullptr : shown.last()->dialog();
}

}  // namespace qm
