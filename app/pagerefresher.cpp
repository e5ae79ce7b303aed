#include "app/pagerefresher.h"

#include <algorithm>
#include <string>

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>

#include "app/themestore.h"
#include "calc/engine.h"
#include "calc/tables.h"

namespace qm {

PageRefresher::PageRefresher(CalcState& state, ThemeStore& themes, QObject* parent)
    : RefreshScheduler(parent), state_(state), themes_(themes), themedCharacter_(state.character) {}

PageRefresher::~PageRefresher() {
  // The frame's panels may be deleted after this object: none of them may
  // reach the panel list on its way out.
  for (auto& [panel, connection] : panelLifetimes_) disconnect(connection);
}

void PageRefresher::requestRefresh() {
  emit changeRequested();
  scheduleRefresh();
}

void PageRefresher::scheduleRefresh() {
  if (refreshPending_) return;
  refreshPending_ = true;
  QTimer::singleShot(0, this, &PageRefresher::refreshNow);
}

void PageRefresher::refreshNow() {
  refreshPending_ = false;
  themeFollowsCharacter();
  buildcalc(state_);
  emit refreshing();
  // A panel may add or remove panels while it refreshes.
  const std::vector<Panel*> panels = panels_;
  for (Panel* p : panels)
    if (std::find(panels_.begin(), panels_.end(), p) != panels_.end()) p->refresh(state_);
  ++refreshCount_;
  emit refreshed();
  // The page lays out now, before anything paints it: a paint already asked
  // for in this window (a dialog's, over the page) would come first, show
  // the new values in their old places and paint the page again after.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

void PageRefresher::themeFollowsCharacter() {
  const CharacterInfo* c = findCharacter(state_.character);
  // The plain theme of a stored index outside the roster stays until
  // another character is chosen.
  const bool keepPlain = themes_.current().fallback && state_.character == themedCharacter_;
  if (c && !keepPlain && themes_.currentIndex() != c->color) themes_.setTheme(c->color);
  themedCharacter_ = state_.character;
}

void PageRefresher::addPanel(Panel* panel, QObject* lifetime) {
  if (!panel || std::find(panels_.begin(), panels_.end(), panel) != panels_.end()) return;
  panels_.push_back(panel);
  if (lifetime)
    panelLifetimes_[panel] = connect(lifetime, &QObject::destroyed, this, [this, panel] { removePanel(panel); });
}

void PageRefresher::removePanel(Panel* panel) {
  panels_.erase(std::remove(panels_.begin(), panels_.end(), panel), panels_.end());
  if (auto it = panelLifetimes_.find(panel); it != panelLifetimes_.end()) {
    disconnect(it->second);
    panelLifetimes_.erase(it);
  }
}

}  // namespace qm
