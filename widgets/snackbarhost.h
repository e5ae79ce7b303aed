#pragma once
#include <functional>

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
// the window, the notice stands above the dialog and its dimmed page, and
// the dialog moves up clear of it.
class SnackBarHost : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kOneDay = 86400 * 1000;
  // A white text button beside the "×": a click runs it, and the notice
  // stays until its "×" or its time; the button then reads `doneLabel`, if
  // given.
  struct Action {
    QString label;
    std::function<void()> run;
    QString doneLabel;
  };
  explicit SnackBarHost(QWidget* over);
  ~SnackBarHost() override;
  // The host of the page in view in the window that holds `w` (made on first use).
  static SnackBarHost* of(QWidget* w);
  // `source` names what showed the notice, for hideFrom and dismissed.
  void show(const QString& text, const QColor& background, int durationMs, bool closeAction, const QString& source = {},
            Action action = {});
  void hideCurrent();
  // Hides the shown notice if `source` showed it: a later success of an
  // action takes its own error away, and nothing else.
  void hideFrom(const QString& source);
  bool isShowing() const { return isVisible(); }
  QString text() const;
  // The page the notices show on.
  QWidget* page() const { return page_; }
  // The dialog the notice stands above, else null (it sits on the page).
  QDialog* floatsOver() const;
  // Where the notices shown in `window` are, in its coordinates; empty when
  // none shows.
  static QRect shownIn(const QWidget* window);
  // Puts the notices shown in `window` back on top, after a dialog showed or
  // hid there.
  static void restackOn(const QWidget* window);

 signals:
  // The user closed the shown notice with its "×".
  void dismissed(const QString& source);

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
  QAbstractButton* action_;
  QAbstractButton* close_;
  QTimer timer_;
  QString source_;
  std::function<void()> run_;
  QString doneLabel_;
};

}  // namespace qm
