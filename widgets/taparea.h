#pragma once
#include <functional>

#include <QWidget>

class QMouseEvent;

namespace qm {

// A plain area that runs its action on a tap (a left-button release inside it).
class TapArea : public QWidget {
 public:
  explicit TapArea(std::function<void()> onTap, QWidget* parent = nullptr);

 protected:
  void mouseReleaseEvent(QMouseEvent* e) override;

 private:
  std::function<void()> onTap_;
};

}  // namespace qm
