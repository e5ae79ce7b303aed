#include "widgets/snackbarhost.h"

#include <algorithm>
#include <utility>

#include <QDialog>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QList>
#include <QToolButton>

#include "widgets/dialoglayer.h"
#include "widgets/texts.h"

namespace qm {

namespace {
constexpr int kRadius = 4;
// Every host, in the order made: one over dialogs is no child of its page.
QList<SnackBarHost*> g_hosts;
}  // namespace

SnackBarHost::SnackBarHost(QWidget* over) : QWidget(over), page_(over) {
  g_hosts.append(this);
  setObjectName(QStringLiteral("qmSnackBarHost"));
  setAttribute(Qt::WA_StyledBackground, true);
  auto* h = new QHBoxLayout(this);
  h->setContentsMargins(16, 8, 8, 8);
  text_ = makeText(15, false, this);
  text_->setWordWrap(true);
  setTextColor(text_, Qt::white);
  h->addWidget(text_, 1);
  auto* close = new QToolButton(this);
  close->setText(QStringLiteral("\u00D7"));
  close->setAutoRaise(true);
  close->setStyleSheet(QStringLiteral("QToolButton{color:white;font-size:20px;border:none;}"));
  close->setCursor(Qt::PointingHandCursor);
  h->addWidget(close);
  close_ = close;
  connect(close, &QToolButton::clicked, this, [this] {
    hideCurrent();
    emit dismissed(source_);
  });
  auto* action = new QToolButton(this);
  action->setAutoRaise(true);
  action->setStyleSheet(QStringLiteral("QToolButton{color:white;font-size:15px;font-weight:700;border:none;}"));
  action->setCursor(Qt::PointingHandCursor);
  action->hide();
  // Before the "×", made after it: the "×" stays the first button child.
  h->insertWidget(h->indexOf(close), action);
  action_ = action;
  connect(action, &QToolButton::clicked, this, [this] {
    // The notice may be one the user needs again (a text to copy once more):
    // only its "×" closes it.
    if (!doneLabel_.isEmpty()) action_->setText(doneLabel_);
    if (run_) run_();
  });
  timer_.setSingleShot(true);
  connect(&timer_, &QTimer::timeout, this, &SnackBarHost::hideCurrent);
  over->installEventFilter(this);
  // Over dialogs it is no child of its page: it goes with it.
  connect(over, &QObject::destroyed, this, [this, over] {
    if (parentWidget() != over) delete this;
  });
  QWidget::hide();
}

SnackBarHost::~SnackBarHost() { g_hosts.removeAll(this); }

SnackBarHost* SnackBarHost::of(QWidget* w) {
  QWidget* top = w->window();
  // A dialog's own notices show on the page under it.
  while (qobject_cast<QDialog*>(top) && top->parentWidget()) top = top->parentWidget()->window();
  QList<SnackBarHost*> hosts;
  for (SnackBarHost* h : std::as_const(g_hosts))
    if (h->page_ && h->page_->window() == top) hosts << h;
  // Pages stacked in one window each have a host; only the page in view is
  // visible, and a notice shown on a hidden page would wait there unseen.
  for (SnackBarHost* h : hosts)
    if (h->page_->isVisible()) return h;
  // Nothing in view yet (the window not shown): the host of the page holding w.
  for (SnackBarHost* h : hosts)
    if (h->page_ == w || h->page_->isAncestorOf(w)) return h;
  if (!hosts.isEmpty()) return hosts.first();
  return new SnackBarHost(top);
}

void SnackBarHost::show(const QString& text, const QColor& background, int durationMs, bool closeAction,
                        const QString& source, Action action) {
  text_->setText(text);
  source_ = source;
  run_ = std::move(action.run);
  doneLabel_ = action.doneLabel;
  action_->setText(action.label);
  action_->setVisible(!action.label.isEmpty());
  setStyleSheet(
      QStringLiteral("#qmSnackBarHost{background:%1;border-radius:%2px;}").arg(background.name()).arg(kRadius));
  close_->setVisible(closeAction);
  timer_.start(std::max(0, durationMs));
  restack();
}

void SnackBarHost::hideCurrent() {
  timer_.stop();
  const bool shown = isVisible();
  QWidget::hide();
  if (shown && page_) DialogLayer::refitOver(page_->window());
}

void SnackBarHost::hideFrom(const QString& source) {
  if (!source.isEmpty() && source == source_) hideCurrent();
}

void SnackBarHost::restack() {
  if (!page_) return;
  QDialog* over = DialogLayer::topDialogOver(page_);
  // Above the dialogs it is a child of the window: the dialogs and their
  // layers are, and would cover a notice drawn on the page.
  QWidget* parent = over ? page_->window() : page_.data();
  if (parentWidget() != parent) {
    QWidget::hide();
    setParent(parent);
  }
  floatsOver_ = over;
  QWidget::show();
  place();
  raise();
}

void SnackBarHost::restackOn(const QWidget* window) {
  for (SnackBarHost* h : std::as_const(g_hosts))
    if (h->page_ && h->page_->window() == window && h->isVisible()) h->restack();
}

QRect SnackBarHost::shownIn(const QWidget* window) {
  QRect shown;
  for (const SnackBarHost* h : std::as_const(g_hosts))
    if (h->page_ && h->page_->window() == window && h->isVisible())
      shown |= QRect(h->mapTo(window, QPoint(0, 0)), h->size());
  return shown;
}

QDialog* SnackBarHost::floatsOver() const { return qobject_cast<QDialog*>(floatsOver_.data()); }

QString SnackBarHost::text() const { return text_->text(); }

bool SnackBarHost::eventFilter(QObject* watched, QEvent* e) {
  if (watched == page_ && e->type() == QEvent::Resize && isVisible()) place();
  return QWidget::eventFilter(watched, e);
}

void SnackBarHost::place() {
  QWidget* p = page_;
  if (!p) return;
  const int w = std::min(p->width() - 16, 600);
  const int h = std::max(48, heightForWidth(w) > 0 ? heightForWidth(w) : sizeHint().height());
  QRect r((p->width() - w) / 2, p->height() - h - 8, w, h);
  if (parentWidget() != p) r.moveTopLeft(p->mapTo(parentWidget(), r.topLeft()));
  setGeometry(r);
  if (isVisible()) DialogLayer::refitOver(window());
}

}  // namespace qm
