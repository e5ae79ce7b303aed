#pragma once
// Scrolling panes and the keyboard, on the page as in the dialogs. A pane
// that holds controls is no stop of its own: its controls take the keys and
// are scrolled into view as they take the focus. A pane that only shows
// something is a stop only where scrolling it by keys is all it is for; it
// then has a name and a ring.
#include <QList>
#include <QScrollArea>

class QWidget;

namespace qm {

// A pane whose window brings a stop into view as Tab moves the focus (see
// revealInPanes); QScrollArea's own would scroll it again, to other rules.
class ScrollPane : public QScrollArea {
 public:
  using QScrollArea::QScrollArea;

 protected:
  bool focusNextPrevChild(bool next) override { return QWidget::focusNextPrevChild(next); }
};

// Whether a control shown in the pane takes the focus by Tab.
bool holdsControls(const QScrollArea* area);
// Whether Tab may land on `w`, shown as far as `top`.
bool isTabStop(const QWidget* w, const QWidget* top);
// The stop one on from `from` along `round` (one back with `next` false),
// round from the last to the first. `from` may stand among them without
// being a stop (it lost the focus as it hid); from a widget not among them,
// the first (the last going back). Null when there is no other stop.
QWidget* nextStop(const QList<QWidget*>& round, const QWidget* from, bool next);
// Brings `w` into view, the one way for every window: scrolls each pane
// around `w` below `top`, the innermost first, until `w` is seen whole where
// the pane has the room for it, else from its top; then clear of `floating`
// (a control that floats over the panes), as far as its top stays in view.
void revealInPanes(QWidget* w, const QWidget* top = nullptr, const QWidget* floating = nullptr);
// A part of the window that brings its stops into view its own way as Tab
// lands on them (the page: clear of its floating button).
class RevealsStops {
 public:
  virtual ~RevealsStops() = default;
  virtual void reveal(QWidget* w) = 0;
};
// Brings the stop `w` into view as Tab brings it: the way of the nearest part
// around it in its window that has one of its own, else revealInPanes.
void revealStop(QWidget* w);
// Scrolls the panes around `w` below `top` that scroll up and down by `dy`,
// the innermost first, each as far as it goes.
void scrollPanes(const QWidget* w, int dy, const QWidget* top = nullptr);
// Shows or hides the focus ring over a pane: its content covers what the
// pane paints itself.
void showPaneRing(QWidget* pane, bool on);
// Shows the ring over `pane` whenever it has the focus, for a pane of no
// class of its own. Once is enough.
void ringOnFocus(QWidget* pane);

}  // namespace qm
