#pragma once
// A modal dialog over a window stands out from the page behind it: the window
// is dimmed while the dialog shows, the dialog has a thin frame, and a dialog
// larger than the window is fitted inside it (its contents scroll). A click on
// the dimmed page closes the dialog without a result.
#include <QObject>

class QDialog;
class QWidget;

namespace qm {

class ModalBackdrop : public QObject {
  Q_OBJECT
 public:
  // Watches the whole application while it lives.
  explicit ModalBackdrop(QObject* parent = nullptr);
  ~ModalBackdrop() override;

  // The backdrop watching the application, else null.
  static ModalBackdrop* instance();

  // The margin a fitted dialog keeps from the window's edges.
  static constexpr int kInset = 24;
  // The dimming layer over `window` while a dialog shows over it, else null.
  static QWidget* scrimOf(const QWidget* window);
  // The frame drawn around `dialog`, else null.
  static QWidget* frameOf(const QWidget* dialog);
  // The window that takes the clicks outside `dialog` while it shows, else
  // null. It covers the whole main window under the dialog.
  static QWidget* outsideOf(const QDialog* dialog);
  // The topmost dialog shown over the window that holds `w`, else null.
  static QDialog* topDialogOver(const QWidget* w);

 signals:
  // A dialog was shown or hidden over `window` (the main window).
  void dialogsChanged(QWidget* window);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void shown(QDialog* dialog);
  void hidden(QDialog* dialog);
};

}  // namespace qm
