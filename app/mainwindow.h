#pragma once
// The app's one window: the navigator with the main page as its first page.
#include <QMainWindow>

namespace qm {

class HomePageState;
class Navigator;

class MainWindow : public QMainWindow {
  Q_OBJECT
 public:
  explicit MainWindow(QWidget* parent = nullptr);
  Navigator* navigator() const { return navigator_; }

 private:
  Navigator* navigator_;
};

}  // namespace qm
