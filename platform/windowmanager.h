#pragma once
// The desktop window manager: initialise, call back when the window is ready
// to show, maximise. Qt itself does the work on every desktop.
#include <functional>

class QWidget;

namespace qm::platform {

class WindowManager {
 public:
  static void ensureInitialized();
  // Calls back once the window can be shown (at once on desktop).
  static void waitUntilReadyToShow(QWidget* window, const std::function<void()>& ready);
  static void maximize(QWidget* window);
};

}  // namespace qm::platform
