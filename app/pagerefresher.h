#pragma once
// The page's refresh: requests coalesce into one refresh per event-loop turn
// (a zero-length single-shot timer), which gives the page the theme of the
// state's character, runs buildcalc and updates every registered panel in
// order. The character is the page's source of truth; the theme follows it.
#include <map>
#include <string>
#include <vector>

#include "app/refreshscheduler.h"
#include "calc/state.h"

namespace qm {

class ThemeStore;

class PageRefresher final : public RefreshScheduler {
  Q_OBJECT
 public:
  PageRefresher(CalcState& state, ThemeStore& themes, QObject* parent = nullptr);
  ~PageRefresher() override;

  void requestRefresh() override;
  void addPanel(Panel* panel, QObject* lifetime = nullptr) override;
  void removePanel(Panel* panel) override;
  int refreshCount() const override { return refreshCount_; }

  // A refresh that no change of the user's asked for (a reply, the language).
  void scheduleRefresh();
  // Refreshes at once, outside the event loop.
  void refreshNow();

 signals:
  // Every requestRefresh: a change by the user.
  void changeRequested();

 private:
  CalcState& state_;
  ThemeStore& themes_;
  std::vector<Panel*> panels_;
  // The connections that remove a panel when its lifetime object goes.
  std::map<Panel*, QMetaObject::Connection> panelLifetimes_;
  void themeFollowsCharacter();

  bool refreshPending_ = false;
  int refreshCount_ = 0;
  // The character the theme was last set for.
  std::string themedCharacter_;
};

}  // namespace qm
