#include "app/mainwindow.h"

#include "app/navigator.h"

namespace qm {

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent), navigator_(new Navigator(this)) {
  setWindowTitle("Quellmark");
  setCentralWidget(navigator_);
  resize(1280, 800);
}

}  // namespace qm
