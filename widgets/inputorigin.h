#pragma once
// Where the user's input went, for the dialogs. The control a dialog opens
// from is the one the last click went to, or the focus after a key: a click
// on a picture that takes no focus leaves the focus where it was, elsewhere.
// And a click that began before a dialog showed is not the dialog's: the
// second click of a double-click on its opener lands on the dialog as a
// double-click event and a release, with no press of its own there, or, when
// the pointer moved a little, as a press and a release. So a dialog drops
// every press that comes within the double-click interval of the press that
// opened it, wherever the pointer is (a triple-click too), and the rest of
// those clicks. They are dropped before Qt hands the focus to the control
// under the pointer.
// A control that takes the focus from outside the app's keys, clicks and own
// moves, as a screen reader gives it (the control's accessible focus action,
// Qt::OtherFocusReason), is brought into view as Tab brings it (revealStop).
#include <optional>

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
  // Whether the latest input was a key, not a click.
  bool lastWasKey() const { return keyLast_; }

  // Until a button goes down inside `area` (a dialog, its dimmed layer) later
  // than the double-click interval after the press that opened it, the rest
  // of a click begun elsewhere (a double-click event, a release) and every
  // press within that interval are dropped there.
  void guard(QWidget* area);
  void unguard(QWidget* area);

  // While one lives, the focus the app moves itself with
  // Qt::OtherFocusReason stays where the panes show it: no request from
  // outside.
  class OwnMove {
   public:
    OwnMove() { ++ownMoves_; }
    ~OwnMove() { --ownMoves_; }
    OwnMove(const OwnMove&) = delete;
    OwnMove& operator=(const OwnMove&) = delete;
  };

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  explicit InputOrigin(QObject* parent);
  struct Guard {
    QPointer<QWidget> area;
    // The press that opened it; none when a key did.
    std::optional<quint64> openedBy;
  };
  // The guarded area that holds `w`, else null.
  Guard* guardedHolding(const QWidget* w);
  // Whether a press at `time` on `w` is dropped; a press let through ends
  // the guards of the areas that hold `w`.
  bool dropsPress(const QWidget* w, quint64 time);
  // A press or double-click event as the window gets it, before Qt hands the
  // focus to the control under the pointer.
  bool dropsAtWindow(QObject* window, QEvent* e);

  QPointer<QWidget> clicked_;
  bool keyLast_ = false;
  // One event goes to a widget and then up its parents: only its first
  // receiver counts. The last event seen, by its type and time.
  int lastType_ = 0;
  quint64 lastTime_ = 0;
  // The latest press, by the time the window system gave it.
  std::optional<quint64> lastPress_;
  QList<Guard> guarded_;
  static inline int ownMoves_ = 0;
};

}  // namespace qm
