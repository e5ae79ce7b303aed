#pragma once
#include <QColor>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>

class QAbstractButton;
class QDialog;
class QLabel;

namespace qm {

// Notices at the foot of a page. A new notice replaces the one shown. The
// "×" action (white) hides the shown notice. While a modal dialog shows over
// the window, the notice stands above the dialog and its dimmed page.
class SnackBarHost : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kOneDay = 86400 * 1000;
  explicit SnackBarHost(QWidget* over);
  ~SnackBarHost() override;
  // The host of the page in view in the window that holds `w` (made on first use).
  static SnackBarHost* of(QWidget* w);
  void show(const QString& text, const QColor& background, int durationMs, bool closeAction);
  void hideCurrent();
  bool isShowing() const { return isVisible(); }
  QString text() const;
  // The page the notices show on.
  QWidget* page() const { return page_; }
  // The dialog the notice stands above, else null (it sits on the page).
  QDialog* floatsOver() const;
  // Puts the notices shown in `window` back on top, after a dialog showed or
  // hid there.
  static void restackOn(const QWidget* window);

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void place();
  // Sits on the page, or stands on the window above its dialogs.
  void restack();
  QPointer<QWidget> page_;
  // A widget: the dialog may be mid-destruction, no longer a QDialog.
  QPointer<QWidget> floatsOver_;
  QLabel* text_;
  QAbstractButton* close_;
  QTimer timer_;
};

}  // namespace qm
