#pragma once
// A modal dialog of the app's pages, drawn inside the window it opens over,
// on a dimmed layer that takes the click outside it (see DialogLayer). Open it
// as any QDialog (open(), exec(), show()); Escape or a click outside rejects
// it. It opens at its top, nothing in it scrolled. While it shows, the
// keyboard stays in it: focus goes to its first control seen whole (where
// none is, to the pane that scrolls them, named by the dialog's title), Tab
// goes round its own controls, each brought into view, and the window's
// shortcuts wait.
// When it closes, or is deleted while it shows, the focus goes back to the
// control that opened it (see FocusReturn). The rest of a click begun before
// it showed (a double-click's second click) does nothing in it or beside it.
// Opened from another dialog, it closes and goes when that one is deleted.
// It is announced to assistive technology as a dialog named by its window
// title.
//
// Without a parent it is an ordinary dialog window.
#include <QDialog>
#include <QList>
#include <QPointer>

#include "widgets/focusreturn.h"

class QScrollArea;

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
  bool focusNextPrevChild(bool next) override;

 private:
  void focusFirstControl();
  // A scrolling area takes no focus of its own when it holds controls; one
  // that only shows something is named by the dialog.
  void settleScrollAreas();
  // Names `pane` by the dialog's title, now and as the title changes, and
  // rings it while it has the focus.
  void titlePane(QScrollArea* pane);
  // Hands the focus back as the dialog goes, unless it is elsewhere already.
  void giveFocusBack();
  // Closes and deletes it: the dialog it was opened from is going.
  void closeWithOwner();
  void unguard();
  // The focus left it while it is the topmost dialog: back to its first control.
  void keepFocus(QWidget* old, QWidget* now);

  QPointer<DialogLayer> layer_;
  // Where the focus goes when it closes.
  FocusReturn return_;
  // The dialog it was opened from, if any.
  QPointer<QWidget> owner_;
  // The panes named by its title.
  QList<QPointer<QScrollArea>> titled_;
  // The pane that holds the focus for the controls it scrolls, none of them
  // seen whole: a stop until the focus goes on.
  QPointer<QScrollArea> heldBy_;
};

}  // namespace qm
