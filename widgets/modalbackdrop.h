#pragma once
// Qt's own modal dialogs (a confirmation, a file dialog) stay modal windows of
// their own, over the window they open from, which is dimmed by a
// DialogLayer as under the app's own dialogs. Qt keeps every click and key
// from the window while one shows (a click beside the dialog does nothing),
// and the window refuses to close, also when asked by a call: it would go
// while the dialog still waits, and the dialog's action run after it. The
// window hands its activation back to the dialog. When the dialog closes,
// the focus goes back as after the app's own dialogs (see FocusReturn).
#include <QHash>
#include <QObject>
#include <QPointer>

#include "widgets/focusreturn.h"

class QDialog;
class QWidget;

namespace qm {

class DialogLayer;

class ModalBackdrop : public QObject {
  Q_OBJECT
 public:
  // Watches the whole application while it lives.
  explicit ModalBackdrop(QObject* parent = nullptr);
  ~ModalBackdrop() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void shown(QDialog* dialog);
  void hidden(QObject* dialog);

  struct Shown {
    QPointer<DialogLayer> layer;
    QPointer<QWidget> window;
    FocusReturn focus;
  };
  // Keyed by the dialog, which may be mid-destruction when it hides.
  QHash<QObject*, Shown> shown_;
};

}  // namespace qm
