#include "widgets/modalbackdrop.h"

#include <algorithm>

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QPainter>
#include <QPointer>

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

bool isModalOverAWindow(const QDialog* d) {
  return d->isWindow() && d->windowModality() != Qt::NonModal && d->parentWidget() &&
         d->parentWidget()->window()->isVisible();
}

}  // namespace

ModalBackdrop::ModalBackdrop(QObject* parent) : QObject(parent) { qApp->installEventFilter(this); }

ModalBackdrop::~ModalBackdrop() { qApp->removeEventFilter(this); }

QWidget* ModalBackdrop::scrimOf(const QWidget* window) {
  auto* s = window->findChild<QWidget*>(kScrimName, Qt::FindDirectChildrenOnly);
  return s && !s->isHidden() ? s : nullptr;
}

QWidget* ModalBackdrop::frameOf(const QWidget* dialog) {
  return dialog->findChild<QWidget*>(kFrameName, Qt::FindDirectChildrenOnly);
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
}

}  // namespace qm
