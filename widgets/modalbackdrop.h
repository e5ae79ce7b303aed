#pragma once
// A modal dialog over a window stands out from the page behind it: the window
// is dimmed while the dialog shows, the dialog has a thin frame, and a dialog
// larger than the window is fitted inside it (its contents scroll).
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

  // The margin a fitted dialog keeps from the window's edges.
  static constexpr int kInset = 24;
  // The dimming layer over `window` while a dialog shows over it, else null.
  static QWidget* scrimOf(const QWidget* window);
  // The frame drawn around `dialog`, else null.
  static QWidget* frameOf(const QWidget* dialog);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void shown(QDialog* dialog);
  void hidden(QDialog* dialog);
};

}  // namespace qm
