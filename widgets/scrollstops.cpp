/*
 * Decides which widgets Tab can land on, scrolls a stop into view and shows focus rings over
 * panes. revealStop looks up from the stop for an ancestor with its own reveal and falls back to
 * revealInPanes, which scrolls the panes around the widget and calls scrollPanes if a floating
 * control still overlaps it. ringOnFocus attaches a watcher that calls showPaneRing on focus
 * changes; watcher and ring are children of the pane, die with it and are found again by object
 * name.
 */
#include "widgets/scrollstops.h"

#include <algorithm>

#include <QEvent>
#include <QPainter>
#include <QScrollBar>

#include "widgets/keyboardtap.h"

namespace qm {

namespace {

constexpr const char* kRingName = "qmPaneRing";

// Laid over its pane, as large, and let through every click.
class PaneRing : public QWidget {
 public:
  explicit PaneRing(QWidget* pane) : QWidget(pane) {
    setObjectName(kRingName);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setGeometry(pane->rect());
    // A child does not resize with its parent, so the ring follows the pane's resize events.
    pane->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (watched == parent() && e->type() == QEvent::Resize) setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, e);
  }
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    paintFocusRing(p, this, 4);
  }
};

constexpr const char* kRingWatchName = "qmPaneRingWatch";

class RingWatch : public QObject {
 public:
  explicit RingWatch(QWidget* pane) : QObject(pane) {
    setObjectName(kRingWatchName);
    pane->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut)
      showPaneRing(static_cast<QWidget*>(watched), e->type() == QEvent::FocusIn);
    return QObject::eventFilter(watched, e);
  }
};

}  // namespace

bool holdsControls(const QScrollArea* area) {
  if (!area->widget()) return false;
  for (const QWidget* w : area->widget()->findChildren<QWidget*>())
    if ((w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && w->isVisibleTo(area)) return true;
  return false;
}

bool isTabStop(const QWidget* w, const QWidget* top) {
  // A widget with a focus proxy hands its focus on, so it is no stop itself.
  return w->isVisibleTo(top) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && !w->focusProxy();
}

QWidget* nextStop(const QList<QWidget*>& round, const QWidget* from, bool next) {
  const qsizetype n = round.size();
  const qsizetype at = round.indexOf(from);
  for (qsizetype step = 1; step <= n; ++step) {
    // C++ keeps the sign in %, hence the added n: of 3 stops, one back from 0 is (-1 + 3) % 3 = 2.
    // An absent `from` starts at 0, or at n - 1 going back.
    const qsizetype i = at < 0 ? (next ? step - 1 : n - step) : ((at + (next ? step : -step)) % n + n) % n;
    if (round[i] != from) return round[i];
  }
  return nullptr;
}

void revealInPanes(QWidget* w, const QWidget* top, const QWidget* floating) {
  QScrollArea* outer = nullptr;
  // The inner pane first: the outer one then scrolls to where it put `w`.
  for (QWidget* p = w->parentWidget(); p && p != top; p = p->parentWidget()) {
    auto* area = qobject_cast<QScrollArea*>(p);
    if (!area || !area->widget()) continue;
    outer = area;
    area->ensureWidgetVisible(w);
    // Taller than the view, it is seen from its top, not around its middle.
    if (w->height() > area->viewport()->height())
      area->verticalScrollBar()->setValue(w->mapTo(area->widget(), QPoint(0, 0)).y());
  }
  if (!floating || !outer) return;
  constexpr int kGap = 8;
  const QWidget* base = outer->window();
  const QRect over = QRect(floating->mapTo(base, QPoint(0, 0)), floating->size()).adjusted(-kGap, -kGap, kGap, kGap);
  const QRect r(w->mapTo(base, QPoint(0, 0)), w->size());
  if (!r.intersects(over)) return;
  const int viewTop = outer->viewport()->mapTo(base, QPoint(0, 0)).y();
  // With `w` ending at row 539, `over` starting at 520 and 400 rows free above `w`, dy is min(20,
  // 400) = 20.
  if (const int dy = std::min(r.bottom() + 1 - over.top(), r.top() - viewTop); dy > 0) scrollPanes(w, dy, top);
}

void revealStop(QWidget* w) {
  // Within its window: a popup's parent is the control it pops up from.
  QWidget* window = w->window();
  // Steps up before testing, so `w` itself is not asked but its window is.
  for (QWidget* p = w; p != window;) {
    p = p->parentWidget();
    if (auto* part = dynamic_cast<RevealsStops*>(p)) return part->reveal(w);
  }
  revealInPanes(w, window);
}

void scrollPanes(const QWidget* w, int dy, const QWidget* top) {
  for (QWidget* p = w->parentWidget(); p && p != top && dy != 0; p = p->parentWidget()) {
    auto* area = qobject_cast<QScrollArea*>(p);
    if (!area || area->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff) continue;
    QScrollBar* bar = area->verticalScrollBar();
    const int before = bar->value();
    bar->setValue(before + dy);
    // The bar clamps to its range, so only the distance really moved is taken off: of 50, an inner
    // pane with 30 left leaves 20 to the next.
    dy -= bar->value() - before;
  }
}

void showPaneRing(QWidget* pane, bool on) {
  // Direct children only, or the ring of a pane nested inside would be taken for this one's.
  auto* ring = pane->findChild<QWidget*>(kRingName, Qt::FindDirectChildrenOnly);
  // Most panes never take the focus: the ring is made the first time one does.
  if (!ring && !on) return;
  if (!ring) ring = new PaneRing(pane);
  // Children added to the pane since the last time would otherwise lie over the ring.
  ring->raise();
  ring->setVisible(on);
}

void ringOnFocus(QWidget* pane) {
  if (pane->findChild<QObject*>(kRingWatchName, Qt::FindDirectChildrenOnly)) return;
  new RingWatch(pane);
  // A pane focused before the watch was installed has already had its FocusIn.
  if (pane->hasFocus()) showPaneRing(pane, true);
}

}  // namespace qm
