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

  // The window's place the first time it opens on a screen with this
  // available area: 1280 x 800 or more where that fits, centred, inside it.
  static QRect firstGeometry(const QRect& available);
  // Shows the window where it was when it last closed (maximised or not), or
  // the first time at firstGeometry, maximised.
  void showWhereItWas();
  // Keeps the size, place and maximised state for the next start.
  void saveWindowState() const;

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  Navigator* navigator_;
};

}  // namespace qm
