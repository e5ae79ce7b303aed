#pragma once
// Watches drags over a child view for a sequence of straight strokes. Only
// drags the child's controls leave alone reach it: a drag that starts on a
// slider, a field or a button belongs to that control.
#include <functional>
#include <vector>

#include <QPointF>
#include <QWidget>

#include "appcore/swipegesture.h"

namespace qm {

class CustomGestureDetector : public QWidget {
  Q_OBJECT
 public:
  // Takes `child` into its layout. The callback hears true when one drag
  // completes every stroke in order, false when a drag ends before that.
  CustomGestureDetector(QWidget* child, std::vector<SwipeDirection> strokes, std::function<void(bool)> callback,
                        QWidget* parent = nullptr);

  QWidget* child() const { return child_; }
  bool tracking() const { return sequence_.tracking(); }

 protected:
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;

 private:
  QWidget* child_;
  SwipeSequence sequence_;
  QPointF last_;
  bool dragging_ = false;
};

}  // namespace qm
