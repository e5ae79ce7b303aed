#include "widgets/focusreturn.h"

#include <algorithm>

#include <QDialog>
#include <QHash>

#include "widgets/dialoglayer.h"
#include "widgets/inputorigin.h"
#include "widgets/scrollstops.h"

namespace qm {

namespace {

bool holds(const QWidget* area, const QWidget* w) { return area && (area == w || area->isAncestorOf(w)); }

}  // namespace

FocusReturn FocusReturn::capture(QWidget* window) {
  FocusReturn r;
  r.window_ = window;
  r.opener_ = InputOrigin::instance().lastTarget(window);
  // Opened over another dialog by no input of its own (a reply that came):
  // the focus goes back to where it was in that dialog.
  if (const QDialog* below = DialogLayer::topDialogOver(window);
      below && !below->isWindow() && !holds(below, r.opener_))
    if (QWidget* f = window->focusWidget(); f && holds(below, f)) r.opener_ = f;
  for (QWidget* p = r.opener_ ? r.opener_->parentWidget() : nullptr; p; p = p->parentWidget()) {
    r.parents_.append(p);
    if (p == window) break;
  }
  return r;
}

QWidget* FocusReturn::target(const QWidget* closing) const {
  QWidget* window = window_;
  if (!window) return nullptr;
  // Under a dialog still shown in the window, only its own controls.
  const QWidget* scope = window;
  const QList<DialogLayer*> shown = DialogLayer::shownOver(window);
  for (auto it = shown.crbegin(); it != shown.crend(); ++it)
    if (QDialog* d = (*it)->dialog(); d && d != closing && !d->isWindow() && !holds(closing, d)) {
      scope = d;
      break;
    }
  auto takes = [&](const QWidget* w) {
    return w->window() == window && holds(scope, w) && !holds(closing, w) && w->isVisible() && w->isEnabled() &&
           (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && !w->focusProxy();
  };

  QWidget* from = opener_;
  for (qsizetype i = 0; !from && i < parents_.size(); ++i) from = parents_[i];
  if (!from || from->window() != window) from = window;
  if (takes(from)) return from;

  // How near a control is: the first of `from`'s parents it shares, then its
  // steps from `from` in the tab order, either way round.
  QHash<const QWidget*, int> level;
  int depth = 0;
  for (const QWidget* p = from; p; p = p->parentWidget()) level.insert(p, depth++);
  auto shared = [&](const QWidget* w) {
    for (; w; w = w->parentWidget())
      if (auto it = level.constFind(w); it != level.constEnd()) return *it;
    return depth;
  };
  QList<QWidget*> chain;
  for (QWidget* w = from->nextInFocusChain(); w && w != from; w = w->nextInFocusChain()) chain.append(w);
  QWidget* best = nullptr;
  int bestLevel = depth + 1;
  qsizetype bestSteps = 0;
  const qsizetype n = chain.size() + 1;
  for (qsizetype i = 0; i < chain.size(); ++i) {
    QWidget* w = chain[i];
    if (!takes(w)) continue;
    const int l = shared(w);
    const qsizetype steps = std::min(i + 1, n - i - 1);
    if (l < bestLevel || (l == bestLevel && steps < bestSteps)) {
      best = w;
      bestLevel = l;
      bestSteps = steps;
    }
  }
  return best;
}

void FocusReturn::restore(const QWidget* closing) const {
  QWidget* w = target(closing);
  if (!w) return;
  {
    const InputOrigin::OwnMove own;
    w->setFocus(Qt::OtherFocusReason);
  }
  // A control in a scrolling list is seen where the focus is.
  revealInPanes(w, window_);
}

}  // namespace qm
