#pragma once
#include <functional>

#include <QWidget>

class QKeyEvent;
class QMouseEvent;

namespace qm {

// A plain area that runs its action on a tap (a left-button release inside
// it); given a focus policy, also on Space or Enter, and it is a button to
// assistive technology (see keyboardtap.h).
class TapArea : public QWidget {
  Q_OBJECT
 public:
  explicit TapArea(std::function<void()> onTap, QWidget* parent = nullptr);
  void tap();

 protected:
  void mouseReleaseEvent(QMouseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  std::function<void()> onTap_;
};

}  // namespace qm
