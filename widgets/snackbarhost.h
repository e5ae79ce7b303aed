#pragma once
#include <QColor>
#include <QString>
#include <QTimer>
#include <QWidget>

class QAbstractButton;
class QLabel;

namespace qm {

// Notices at the foot of a window. A new notice replaces the one shown. The
// "×" action (white) hides the shown notice.
class SnackBarHost : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kOneDay = 86400 * 1000;
  explicit SnackBarHost(QWidget* over);
  // The host of the page in view in the window that holds `w` (made on first use).
  static SnackBarHost* of(QWidget* w);
  void show(const QString& text, const QColor& background, int durationMs, bool closeAction);
  void hideCurrent();
  bool isShowing() const { return isVisible(); }
  QString text() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void place();
  QLabel* text_;
  QAbstractButton* close_;
  QTimer timer_;
};

}  // namespace qm
