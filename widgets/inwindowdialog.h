#pragma once
// A modal dialog of the app's pages, drawn inside the window it opens over,
// on a dimmed layer that takes the click outside it (see DialogLayer). Open it
// as any QDialog (open(), exec(), show()); Escape or a click outside rejects
// it. While it shows, the keyboard stays in it: focus goes to its first
// control in view (to its first control, scrolled into view, when none is),
// Tab goes round its own controls, and the window's shortcuts wait.
// When it closes, or is deleted while it shows, the focus goes back to the
// control that opened it (see FocusReturn). The rest of a click begun before
// it showed (a double-click's second click) does nothing in it or beside it.
// Opened from another dialog, it closes and goes when that one is deleted.
// It is announced to assistive technology as a dialog named by its window
// title.
//
// Without a parent it is an ordinary dialog window.
#include <QDialog>
#include <QPointer>

#include "widgets/focusreturn.h"

namespace qm {

class DialogLayer;

class InWindowDialog : public QDialog {
  Q_OBJECT
 public:
  // `parent`: any widget of the window the dialog opens over.
  explicit InWindowDialog(QWidget* parent = nullptr);
  ~InWindowDialog() override;

  void setVisible(bool visible) override;

 protected:
  bool event(QEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  void focusFirstControl();
  // A scrolling area takes no focus of its own when it holds controls; one
  // that only shows something is named by the dialog.
  void settleScrollAreas();
  // Hands the focus back as the dialog goes, unless it is elsewhere already.
  void giveFocusBack();
  // Closes and deletes it: the dialog it was opened from is going.
  void closeWithOwner();
  void unguard();
  // The focus left it while it is the topmost dialog: back to its first control.
  void keepFocus();

  QPointer<DialogLayer> layer_;
  // Where the focus goes when it closes.
  FocusReturn return_;
  // The dialog it was opened from, if any.
  QPointer<QWidget> owner_;
};

}  // namespace qm
