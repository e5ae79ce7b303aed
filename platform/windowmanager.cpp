/*
 * Runs the ready callback before waitUntilReadyToShow() returns; a null window or an empty
 * callback is passed over.
 */
#include "platform/windowmanager.h"

#include <QWidget>

namespace qm::platform {

void WindowManager::ensureInitialized() {}

void WindowManager::waitUntilReadyToShow(QWidget* window, const std::function<void()>& ready) {
  if (window && ready) ready();
}

void WindowManager::maximize(QWidget* window) {
  if (window) window->showMaximized();
}

}  // namespace qm::platform
