#include "widgets/snackbarhost.h"

#include <algorithm>

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

#include "widgets/texts.h"

namespace qm {

SnackBarHost::SnackBarHost(QWidget* over) : QWidget(over) {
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
  connect(close, &QToolButton::clicked, this, &SnackBarHost::hideCurrent);
  timer_.setSingleShot(true);
  connect(&timer_, &QTimer::timeout, this, &SnackBarHost::hideCurrent);
  over->installEventFilter(this);
  QWidget::hide();
}

SnackBarHost* SnackBarHost::of(QWidget* w) {
  QWidget* top = w->window();
  const auto hosts = top->findChildren<SnackBarHost*>(QStringLiteral("qmSnackBarHost"));
  // Pages stacked in one window each have a host; only the page in view is
  // visible, and a notice shown on a hidden page would wait there unseen.
  for (SnackBarHost* h : hosts)
    if (h->parentWidget()->isVisible()) return h;
  // Nothing in view yet (the window not shown): the host of the page holding w.
  for (SnackBarHost* h : hosts)
    if (h->parentWidget() == w || h->parentWidget()->isAncestorOf(w)) return h;
  if (!hosts.isEmpty()) return hosts.first();
  return new SnackBarHost(top);
}

void SnackBarHost::show(const QString& text, const QColor& background, int durationMs, bool closeAction) {
  text_->setText(text);
  setStyleSheet(QStringLiteral("#qmSnackBarHost{background:%1;border-radius:4px;}").arg(background.name()));
  close_->setVisible(closeAction);
  timer_.start(std::max(0, durationMs));
  place();
  QWidget::show();
  raise();
}

void SnackBarHost::hideCurrent() {
  timer_.stop();
  QWidget::hide();
}

QString SnackBarHost::text() const { return text_->text(); }

bool SnackBarHost::eventFilter(QObject* watched, QEvent* e) {
  if (watched == parentWidget() && e->type() == QEvent::Resize) place();
  return QWidget::eventFilter(watched, e);
}

void SnackBarHost::place() {
  QWidget* p = parentWidget();
  if (!p) return;
  const int w = std::min(p->width() - 16, 600);
  const int h = std::max(48, heightForWidth(w) > 0 ? heightForWidth(w) : sizeHint().height());
  setGeometry((p->width() - w) / 2, p->height() - h - 8, w, h);
}

}  // namespace qm
