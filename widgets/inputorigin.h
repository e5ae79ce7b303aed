#pragma once
// Where the user's input went, for the dialogs. The control a dialog opens
// from is the one the last click went to, or the focus after a key: a click
// on a picture that takes no focus leaves the focus where it was, elsewhere.
// And a click that began before a dialog showed is not the dialog's: the
// second click of a double-click on its opener lands on the dialog as a
// double-click event and a release, with no press of its own there.
#include <QList>
#include <QObject>
#include <QPointer>

class QWidget;

namespace qm {

class InputOrigin : public QObject {
  Q_OBJECT
 public:
  // The watcher of the application's input, made on first use; it goes with
  // the application.
  static InputOrigin& instance();

  // The control the latest input in `window` went to: the widget a button
  // went down on, or after a key the window's focus. Null when there was none.
  QWidget* lastTarget(const QWidget* window) const;

  // Until a button goes down inside `area` (a dialog, its dimmed layer), the
  // rest of a click begun elsewhere (a double-click event, a release) is
  // dropped there.
  void guard(QWidget* area);
  void unguard(QWidget* area);

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  explicit InputOrigin(QObject* parent);
  // The guarded area that holds `w`, else null.
  QWidget* guardedHolding(const QWidget* w) const;

  QPointer<QWidget> clicked_;
  bool keyLast_ = false;
  // One event goes to a widget and then up its parents: only its first
  // receiver counts. The last event seen, by its type and time.
  int lastType_ = 0;
  quint64 lastTime_ = 0;
  QList<QPointer<QWidget>> guarded_;
};

}  // namespace qm
