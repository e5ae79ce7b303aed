#pragma once
// The app's scroll behaviour: besides the wheel, a mouse drag scrolls the
// page and lists, as a finger does on a touch screen. A drag that starts on a
// slider, a field or selectable text belongs to that control. Any other drag
// that runs along an axis which an enclosing scroll area can scroll becomes a
// scroll of the nearest such area; a button it started on is not clicked.
// Drags along other axes go on as before (the page's swipe gesture).
#include <QObject>
#include <QPointF>
#include <QPointer>

class QAbstractButton;
class QAbstractScrollArea;
class QMouseEvent;
class QWidget;

namespace qm {

class DragScrollBehavior : public QObject {
  Q_OBJECT
 public:
  // Watches the whole application while it lives.
  explicit DragScrollBehavior(QObject* parent = nullptr);
  ~DragScrollBehavior() override;

  bool dragging() const { return area_ != nullptr; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool onPress(QWidget* w, QMouseEvent* e);
  bool onMove(QWidget* w, QMouseEvent* e);
  // Starts scrolling `area` when the drag so far runs along an axis it can scroll.
  bool tryStart(QAbstractScrollArea* area, const QPointF& now);
  void reset();

  const QEvent* press_ = nullptr;  // the press being followed (one delivery per widget)
  QPointF start_;                  // global position of the press
  QPointer<QWidget> receiver_;     // the widget the press was delivered to first
  QPointer<QAbstractButton> button_;
  bool blocked_ = false;  // the press landed on a control that owns drags
  QPointer<QAbstractScrollArea> area_;
  Qt::Orientation axis_ = Qt::Vertical;
  QPointF origin_;
  int originValue_ = 0;
};

}  // namespace qm
