#pragma once
// A modal dialog of the app's pages, drawn inside the window it opens over,
// on a dimmed layer that takes the click outside it (see DialogLayer). Open it
// as any QDialog (open(), exec(), show()); Escape or a click outside rejects
// it. While it shows, the keyboard stays in it: focus goes to its first
// control, Tab goes round its own controls, and the window's shortcuts wait.
// When it closes, focus goes back to the control that had it before. It is
// announced to assistive technology as a dialog named by its window title.
//
// Without a parent it is an ordinary dialog window.
#include <QDialog>
#include <QPointer>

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

  QPointer<DialogLayer> layer_;
  // Had the focus when the dialog opened.
  QPointer<QWidget> opener_;
};

}  // namespace qm
