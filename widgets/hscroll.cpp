#include "widgets/hscroll.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QEvent>
#include <QScrollBar>

#include "widgets/scrollstops.h"

namespace qm {

namespace {

// A pane to assistive technology, named by what it shows.
class HScrollAccessible : public QAccessibleWidget {
 public:
  explicit HScrollAccessible(HScroll* pane) : QAccessibleWidget(pane, QAccessible::Pane) {}
  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
      return static_cast<const HScroll*>(widget())->name();
    return QAccessibleWidget::text(t);
  }
};

QAccessibleInterface* accessibleHScroll(const QString&, QObject* object) {
  if (auto* pane = qobject_cast<HScroll*>(object)) return new HScrollAccessible(pane);
  return nullptr;
}

}  // namespace

HScroll::HScroll(QWidget* content, QWidget* parent) : QScrollArea(parent) {
  [[maybe_unused]] static const bool announced = (QAccessible::installFactory(accessibleHScroll), true);
  setFrameShape(QFrame::NoFrame);
  setFocusPolicy(Qt::NoFocus);
  setWidget(content);
  setWidgetResizable(true);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  // Transparent over the card; setWidget turned the content's fill on.
  setAutoFillBackground(false);
  viewport()->setAutoFillBackground(false);
  content->setAutoFillBackground(false);
  // A style sheet costs a parse and a style of its own per bar, and most rows
  // never overflow: a bar takes its thin look when it first has a range,
  // before the scroll area lays it out (that follows the range change later).
  connect(horizontalScrollBar(), &QScrollBar::rangeChanged, this, [this](int min, int max) {
    if (max > min && horizontalScrollBar()->styleSheet().isEmpty())
      horizontalScrollBar()->setStyleSheet(
          QStringLiteral("QScrollBar:horizontal{height:6px;background:transparent;margin:0;border:none;}"
                         "QScrollBar::handle:horizontal{background:rgba(0,0,0,90);border-radius:3px;min-width:24px;}"
                         "QScrollBar::add-line:horizontal,QScrollBar::sub-line:horizontal{width:0;border:none;}"
                         "QScrollBar::add-page:horizontal,QScrollBar::sub-page:horizontal{background:transparent;}"));
    settleStop();
  });
  content->installEventFilter(this);
  horizontalScrollBar()->installEventFilter(this);
}

void HScroll::setBarShown(bool on) {
  const Qt::ScrollBarPolicy policy = on ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff;
  if (horizontalScrollBarPolicy() == policy) return;
  setHorizontalScrollBarPolicy(policy);
  settleStop();
}

QString HScroll::name() const { return name_ ? name_() : QString(); }

void HScroll::settleStop() {
  // Tab only: a click on the bars is no reason to take the keys.
  const QScrollBar* bar = horizontalScrollBar();
  const bool scrolls = horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff && bar->maximum() > bar->minimum();
  const Qt::FocusPolicy policy = scrolls ? Qt::TabFocus : Qt::NoFocus;
  if (focusPolicy() != policy) setFocusPolicy(policy);
}

void HScroll::focusInEvent(QFocusEvent* e) {
  QScrollArea::focusInEvent(e);
  showPaneRing(this, true);
}

void HScroll::focusOutEvent(QFocusEvent* e) {
  QScrollArea::focusOutEvent(e);
  showPaneRing(this, false);
}

QSize HScroll::sizeHint() const {
  const QWidget* w = widget();
  const int h = w ? w->sizeHint().height() : 0;
  const int bar = horizontalScrollBar()->isVisible() ? horizontalScrollBar()->sizeHint().height() : 0;
  return {w ? w->sizeHint().width() : 0, h + bar};
}

QSize HScroll::minimumSizeHint() const { return {0, sizeHint().height()}; }

bool HScroll::eventFilter(QObject* watched, QEvent* e) {
  // The content's height or the bar's presence changed: our height follows.
  if (e->type() == QEvent::LayoutRequest || e->type() == QEvent::Show || e->type() == QEvent::Hide) {
    const int h = sizeHint().height();
    if (h != height() || minimumHeight() != h) {
      setFixedHeight(h);
      updateGeometry();
    }
  }
  return QScrollArea::eventFilter(watched, e);
}

}  // namespace qm
