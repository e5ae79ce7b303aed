#pragma once
// The dimmed page under a modal dialog: a child of the window the dialog opens
// over, covering all of it, above everything else in it. It takes every click
// and wheel turn outside the dialog: a click closes the dialog with no result
// and reaches nothing under it. A dialog drawn inside the window stands on top
// of its layer, centred, with a thin frame, and fitted inside the window when
// it is larger (its contents scroll); it keeps that place as the window
// resizes, and above a notice shown at the window's foot. A dialog opened from
// a dialog has a layer of its own over the first.
#include <QList>
#include <QPointer>
#include <QSize>
#include <QWidget>

class QDialog;

namespace qm {

class DialogLayer : public QWidget {
  Q_OBJECT
 public:
  // The margin a fitted dialog keeps from the window's edges.
  static constexpr int kInset = 24;
  // The line around a dialog drawn inside the window.
  static constexpr QRgb kFrameColour = 0xff757575;

  // A hidden layer over `window` for `dialog`, which is either a child of
  // `window` or a window of its own. It goes with the dialog.
  DialogLayer(QWidget* window, QDialog* dialog);

  // The dialog this layer is for, else null (gone, or being destroyed).
  QDialog* dialog() const;
  // Shows the layer over everything in its window, with a child dialog on
  // top, fitted and centred; notices shown on the window stay above.
  void cover();
  // Hides the layer.
  void uncover();

  // The layer of `dialog`, else null.
  static DialogLayer* of(const QWidget* dialog);
  // The layers shown over the window holding `w`, bottom first.
  static QList<DialogLayer*> shownOver(const QWidget* w);
  // The topmost dialog shown over the window holding `w`, else null.
  static QDialog* topDialogOver(const QWidget* w);
  // Places the dialogs shown in `window` again, after a notice there came,
  // went or moved.
  static void refitOver(const QWidget* window);

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  // The dialog's part of the window, when it is drawn inside it.
  QWidget* inside() const;
  // Fits a child dialog inside the window and centres it.
  void place();

  // A widget, not a QDialog: a dialog still sends events while its QWidget
  // part is torn down, when it is no longer a QDialog.
  QPointer<QWidget> dialog_;
  // The size the dialog asks for, and the size it was given.
  QSize natural_;
  QSize fitted_;
  bool pressed_ = false;
};

}  // namespace qm
