#include "widgets/modalbackdrop.h"

#include <algorithm>
#include <utility>

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QHash>
#include <QList>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QRegion>
#include <QTimer>
#include <QWindow>

namespace qm {

namespace {

const char* const kScrimName = "qmDialogScrim";
const char* const kFrameName = "qmDialogFrame";
// The dialogs a window's scrim is up for.
const char* const kShownProperty = "qmDialogsShown";

// A layer over the whole of its parent that takes no clicks.
class Overlay : public QWidget {
 public:
  Overlay(const char* name, QWidget* over) : QWidget(over) {
    setObjectName(name);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setGeometry(over->rect());
    over->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (watched == parentWidget() && e->type() == QEvent::Resize) setGeometry(parentWidget()->rect());
    return false;
  }
};

// The page behind a dialog, at 32% black.
class Scrim : public Overlay {
 public:
  explicit Scrim(QWidget* window) : Overlay(kScrimName, window) {}

 protected:
  void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), QColor(0, 0, 0, 82)); }
};

// A one-pixel line around the dialog, over its contents.
class Frame : public Overlay {
 public:
  explicit Frame(QDialog* dialog) : Overlay(kFrameName, dialog) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setPen(QColor(0x75, 0x75, 0x75));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
  }
  bool eventFilter(QObject* watched, QEvent* e) override {
    // Children made after the frame would stand over it.
    if (watched == parentWidget() && (e->type() == QEvent::ChildAdded || e->type() == QEvent::Show)) raise();
    return Overlay::eventFilter(watched, e);
  }
};

ModalBackdrop* g_instance = nullptr;
// The dialogs shown over a window, bottom first. Held as widgets: a dialog
// still sends events while its QWidget part is torn down, when it is no
// longer a QDialog, so each use casts with qobject_cast.
QList<QPointer<QWidget>> g_shown;

// The main window under `w`: the window of the first dialog's parent.
QWidget* rootOf(const QWidget* w) {
  QWidget* root = w->window();
  while (qobject_cast<QDialog*>(root) && root->parentWidget()) root = root->parentWidget()->window();
  return root;
}

// The dialogs shown under `d`, over the same main window, bottom first.
QList<QDialog*> shownBelow(const QDialog* d) {
  QList<QDialog*> below;
  const QWidget* root = rootOf(d);
  for (const QPointer<QWidget>& s : g_shown) {
    if (s == d) break;
    auto* shown = qobject_cast<QDialog*>(s.data());
    if (shown && shown->isVisible() && rootOf(shown) == root) below << shown;
  }
  return below;
}

// The main window under a modal dialog takes no clicks while the dialog
// shows (the platform drops them before any widget sees them). This window
// covers it and takes them instead: a tool window of the dialog's, so the
// dialog does not block it and a window manager stacks it as it stacks the
// dialog's own windows, above the dialog; the dialog shows and takes its
// clicks through a hole of its shape. It paints what is under it, since a
// window of its own is only see-through with a compositor.
class Outside : public QWidget {
 public:
  explicit Outside(QDialog* dialog)
      : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus),
        dialog_(dialog),
        root_(rootOf(dialog)) {
    setObjectName(QStringLiteral("qmDialogOutside"));
    setWindowTitle(dialog->windowTitle());
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_OpaquePaintEvent);
    connect(dialog, &QObject::destroyed, this, &QObject::deleteLater);
    create();
    windowHandle()->setTransientParent(dialog->windowHandle());
    repaintSoon_.setSingleShot(true);
    connect(&repaintSoon_, &QTimer::timeout, this, &Outside::takeSnapshot);
    watched_ << root_;
    for (QDialog* d : shownBelow(dialog)) watched_ << d;
    for (const QPointer<QWidget>& w : watched_) w->installEventFilter(this);
    dialog->installEventFilter(this);
    follow();
    takeSnapshot();
    // Shown once the dialog is on screen: a window manager stacks a window of
    // a dialog's it does not manage yet as a window of its own.
    dialogWindow_ = dialog->windowHandle();
    if (dialogWindow_ && dialogWindow_->isExposed())
      show();
    else if (dialogWindow_)
      dialogWindow_->installEventFilter(this);
  }
  ~Outside() override {
    for (const QPointer<QWidget>& w : watched_)
      if (w) w->removeEventFilter(this);
    if (dialog_) dialog_->removeEventFilter(this);
    if (dialogWindow_) dialogWindow_->removeEventFilter(this);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    // Until a snapshot of the new size is taken: the page's colour, dimmed.
    QPainter p(this);
    p.fillRect(rect(), palette().window());
    p.fillRect(rect(), QColor(0, 0, 0, 82));
    p.drawPixmap(0, 0, snapshot_);
  }
  void mousePressEvent(QMouseEvent* e) override {
    pressed_ = true;
    e->accept();
  }
  // A tap: the release closes the dialog, so nothing under the page sees
  // either half of the click.
  void mouseReleaseEvent(QMouseEvent* e) override {
    e->accept();
    if (!std::exchange(pressed_, false) || !rect().contains(e->position().toPoint())) return;
    if (QDialog* d = dialog(); d && d->isVisible()) d->reject();
  }
  void mouseDoubleClickEvent(QMouseEvent* e) override { mousePressEvent(e); }
  void wheelEvent(QWheelEvent* e) override { e->accept(); }
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (watched == dialogWindow_) {
      if (e->type() == QEvent::Expose && dialogWindow_->isExposed() && dialog_ && dialog_->isVisible()) {
        dialogWindow_->removeEventFilter(this);
        show();
      }
      return false;
    }
    if (watched == dialog_) {
      if (e->type() == QEvent::Move || e->type() == QEvent::Resize) cutHole();
      return false;
    }
    switch (e->type()) {
      case QEvent::UpdateRequest:
      case QEvent::Resize:
        if (watched == root_) follow();
        if (!grabbing_) repaintSoon_.start(0);
        break;
      case QEvent::Move:
        if (watched == root_) follow();
        break;
      default: break;
    }
    return false;
  }

 private:
  void follow() {
    if (!root_) return;
    const QRect r(root_->mapToGlobal(QPoint(0, 0)), root_->size());
    if (r != geometry()) setGeometry(r);
    cutHole();
  }
  // The dialog, with its window manager's frame, shows through.
  void cutHole() {
    if (!dialog_) return;
    const QRect hole = dialog_->frameGeometry().translated(-geometry().topLeft());
    const QRegion shape = QRegion(rect()) - QRegion(hole);
    if (shape != mask()) setMask(shape);
  }
  // The page and the dialogs under this one, as they show now.
  void takeSnapshot() {
    if (!root_) return;
    grabbing_ = true;
    QPixmap shot = root_->grab();
    {
      QPainter p(&shot);
      const QPoint origin = root_->mapToGlobal(QPoint(0, 0));
      for (const QPointer<QWidget>& w : watched_)
        if (w && w != root_ && w->isVisible()) p.drawPixmap(w->mapToGlobal(QPoint(0, 0)) - origin, w->grab());
    }
    grabbing_ = false;
    snapshot_ = shot;
    update();
  }

  QDialog* dialog() const { return qobject_cast<QDialog*>(dialog_.data()); }

  // A widget, not a QDialog: see g_shown.
  QPointer<QWidget> dialog_;
  QPointer<QWindow> dialogWindow_;
  QPointer<QWidget> root_;
  QList<QPointer<QWidget>> watched_;
  QPixmap snapshot_;
  QTimer repaintSoon_;
  bool pressed_ = false;
  bool grabbing_ = false;
};

QHash<const QDialog*, QPointer<Outside>> g_outside;

bool isModalOverAWindow(const QDialog* d) {
  return d->isWindow() && d->windowModality() != Qt::NonModal && d->parentWidget() &&
         d->parentWidget()->window()->isVisible();
}

}  // namespace

ModalBackdrop::ModalBackdrop(QObject* parent) : QObject(parent) {
  qApp->installEventFilter(this);
  g_instance = this;
}

ModalBackdrop::~ModalBackdrop() {
  qApp->removeEventFilter(this);
  if (g_instance == this) g_instance = nullptr;
  for (const QPointer<Outside>& o : std::as_const(g_outside)) delete o.data();
  g_outside.clear();
  g_shown.clear();
}

ModalBackdrop* ModalBackdrop::instance() { return g_instance; }

QWidget* ModalBackdrop::scrimOf(const QWidget* window) {
  auto* s = window->findChild<QWidget*>(kScrimName, Qt::FindDirectChildrenOnly);
  return s && !s->isHidden() ? s : nullptr;
}

QWidget* ModalBackdrop::frameOf(const QWidget* dialog) {
  return dialog->findChild<QWidget*>(kFrameName, Qt::FindDirectChildrenOnly);
}

QWidget* ModalBackdrop::outsideOf(const QDialog* dialog) {
  Outside* o = g_outside.value(dialog);
  return o && o->isVisible() ? o : nullptr;
}

QDialog* ModalBackdrop::topDialogOver(const QWidget* w) {
  const QWidget* root = rootOf(w);
  for (auto it = g_shown.crbegin(); it != g_shown.crend(); ++it)
    if (auto* d = qobject_cast<QDialog*>(it->data()); d && d->isVisible() && rootOf(d) == root) return d;
  return nullptr;
}

bool ModalBackdrop::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Show || event->type() == QEvent::Hide) {
    if (auto* d = qobject_cast<QDialog*>(watched); d && d->isWindow()) {
      if (event->type() == QEvent::Show)
        shown(d);
      else
        hidden(d);
    }
  }
  return QObject::eventFilter(watched, event);
}

void ModalBackdrop::shown(QDialog* d) {
  if (!isModalOverAWindow(d) || d->property(kShownProperty).toBool()) return;
  d->setProperty(kShownProperty, true);
  QWidget* window = d->parentWidget()->window();

  // Larger than the window: fitted inside it. Either way centred over it,
  // with the dimmed page showing around it.
  const QSize room = window->size() - QSize(2 * kInset, 2 * kInset);
  const QSize fitted(std::min(d->width(), std::max(room.width(), d->minimumWidth())),
                     std::min(d->height(), std::max(room.height(), d->minimumHeight())));
  if (fitted != d->size()) d->resize(fitted);
  const QPoint centre = window->mapToGlobal(window->rect().center());
  d->move(centre - QPoint(d->width() / 2, d->height() / 2));

  if (!frameOf(d)) new Frame(d);
  frameOf(d)->raise();
  frameOf(d)->show();

  auto* scrim = window->findChild<QWidget*>(kScrimName, Qt::FindDirectChildrenOnly);
  if (!scrim) scrim = new Scrim(window);
  scrim->setProperty(kShownProperty, scrim->property(kShownProperty).toInt() + 1);
  scrim->setGeometry(window->rect());
  scrim->raise();
  scrim->show();

  g_shown.removeAll(d);
  g_shown.append(d);
  if (Outside* old = g_outside.take(d)) old->deleteLater();
  auto* outside = new Outside(d);
  g_outside.insert(d, outside);
  emit dialogsChanged(rootOf(d));
}

void ModalBackdrop::hidden(QDialog* d) {
  if (!d->property(kShownProperty).toBool()) return;
  d->setProperty(kShownProperty, false);
  QWidget* window = d->parentWidget() ? d->parentWidget()->window() : nullptr;
  if (!window) return;
  if (auto* scrim = window->findChild<QWidget*>(kScrimName, Qt::FindDirectChildrenOnly)) {
    const int left = std::max(0, scrim->property(kShownProperty).toInt() - 1);
    scrim->setProperty(kShownProperty, left);
    if (left == 0) scrim->hide();
  }
  g_shown.removeAll(d);
  g_shown.removeAll(nullptr);
  if (Outside* o = g_outside.take(d)) {
    o->hide();
    o->deleteLater();
  }
  emit dialogsChanged(rootOf(d));
}

}  // namespace qm
