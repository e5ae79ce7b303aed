#pragma once
// Where the focus goes back to when a modal dialog closes: the control that
// opened it (see InputOrigin), else, where that control is gone, hidden,
// disabled or takes no focus, the control nearest it that does: the one that
// shares the most of its parents with it, and of those the nearest in the
// tab order. Never a control under a dialog still shown over the window.
#include <QList>
#include <QPointer>
#include <QWidget>

namespace qm {

class FocusReturn {
 public:
  FocusReturn() = default;
  // The control opening a dialog in `window` now.
  static FocusReturn capture(QWidget* window);

  // Gives the focus back, unless no control of the window outside `closing`
  // (the dialog that goes) can take it.
  void restore(const QWidget* closing) const;
  // The control restore() gives the focus to, else null.
  QWidget* target(const QWidget* closing) const;

 private:
  QPointer<QWidget> window_;
  QPointer<QWidget> opener_;
  // The opener's parents, nearest first: where it was, once it is gone.
  QList<QPointer<QWidget>> parents_;
};

}  // namespace qm
