#pragma once
// The app's one window: the navigator with the main page as its first page.
#include <QByteArray>
#include <QMainWindow>

class QSettings;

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
  // The size, place and maximised state for the next start, as they were
  // when it closed, or are while it shows: written to `settings` for the
  // end's one store. False when there is none to keep (it never showed).
  bool writePlace(QSettings& settings) const;

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  Navigator* navigator_;
  QByteArray placeAtClose_;
  bool maximisedAtClose_ = false;
};

}  // namespace qm
