#include "app/mainwindow.h"

#include <algorithm>

#include <QCloseEvent>
#include <QApplication>
#include <QScreen>
#include <QSettings>

#include "app/navigator.h"
#include "platform/windowmanager.h"

namespace qm {

namespace {
constexpr auto kGeometryKey = "window/geometry";
constexpr auto kMaximisedKey = "window/maximised";
}  // namespace

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent), navigator_(new Navigator(this)) {
  setWindowTitle("Quellmark");
  setCentralWidget(navigator_);
  resize(1280, 800);
}

QRect MainWindow::firstGeometry(const QRect& available) {
  // Four fifths of a large screen, 1280 x 800 on a middling one, the whole
  // area on a small one.
  const int w = std::min(available.width(), std::max(1280, available.width() * 4 / 5));
  const int h = std::min(available.height(), std::max(800, available.height() * 4 / 5));
  return {available.x() + (available.width() - w) / 2, available.y() + (available.height() - h) / 2, w, h};
}

void MainWindow::showWhereItWas() {
  const QSettings settings;
  const QByteArray saved = settings.value(kGeometryKey).toByteArray();
  if (!saved.isEmpty() && restoreGeometry(saved)) {
    if (settings.value(kMaximisedKey).toBool())
      platform::WindowManager::maximize(this);
    else
      show();
    return;
  }
  // First start: a size that fits the screen to come back to, maximised.
  const QScreen* screen = QApplication::primaryScreen();
  if (screen) setGeometry(firstGeometry(screen->availableGeometry()));
  platform::WindowManager::maximize(this);
}

bool MainWindow::writePlace(QSettings& settings) const {
  // A quit that closes no window first (the system's session end) keeps the
  // place it shows at.
  const bool shows = isVisible();
  if (!shows && placeAtClose_.isEmpty()) return false;
  settings.setValue(kGeometryKey, shows ? saveGeometry() : placeAtClose_);
  settings.setValue(kMaximisedKey, shows ? isMaximized() : maximisedAtClose_);
  return true;
}

void MainWindow::closeEvent(QCloseEvent* e) {
  // Kept for the end's store, the one that follows the last window's close.
  if (isVisible()) {
    placeAtClose_ = saveGeometry();
    maximisedAtClose_ = isMaximized();
  }
  QMainWindow::closeEvent(e);
}

}  // namespace qm
