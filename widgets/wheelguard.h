#pragma once
// The wheel belongs to the page while the user scrolls: a slider, drop-down
// or spin box takes it only once it has focus (clicked or tabbed to). A wheel
// over an unfocused control scrolls the nearest enclosing area that can
// scroll that way, or does nothing, so a scroll never changes the build.
#include <QObject>

class QWidget;
class QWheelEvent;

namespace qm {

class WheelGuard : public QObject {
  Q_OBJECT
 public:
  // Watches the whole application while it lives.
  explicit WheelGuard(QObject* parent = nullptr);
  ~WheelGuard() override;

  // The value control `w` belongs to (itself or an ancestor), or null.
  static QWidget* valueControl(QWidget* w);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool redirect(QWidget* control, QWheelEvent* e);
};

}  // namespace qm
