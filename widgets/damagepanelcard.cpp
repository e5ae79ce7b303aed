/*
 * Shows the blocks that the current character selects, reusing widgets where it can. The built
 * selections form a list ordered by last use with the shown one in front; update() brings the
 * right entry there, then evaluates each block into its stored model and passes that to its
 * widget.
 */
#include "widgets/damagepanelcard.h"

#include <algorithm>

#include "widgets/damageblockwidget.h"
#include "widgets/texts.h"

namespace qm {

DamagePanelCard::DamagePanelCard(const PanelDesc& desc, const Translator& tr, QWidget* parent)
    : PanelCard(tr, desc.titleKey, parent), desc_(desc) {}

const std::vector<DamageBlockWidget*>& DamagePanelCard::blockViews() const {
  static const std::vector<DamageBlockWidget*> none;
  return built_.empty() ? none : built_.front().views;
}

void DamagePanelCard::update(const CalcState& s, int dmgScale) {
  const bool shown = desc_.shown(s);
  setShown(this, shown);
  if (!shown) return;
  retranslate();
  blocksFor(desc_, s.character, scratch_);
  bool again = false;  // the selection's widgets come back from hiding
  // Selections are equal when they list the same block descriptions, compared by address, in the
  // same order.
  if (built_.empty() || scratch_ != built_.front().blocks) {
    if (!built_.empty())
      for (DamageBlockWidget* w : built_.front().views) w->hide();
    auto kept = std::find_if(built_.begin(), built_.end(), [this](const Built& b) { return b.blocks == scratch_; });
    if (kept != built_.end()) {
      // Moves the kept entry to the front and the ones before it back by one: A B C D with C kept
      // becomes C A B D.
      std::rotate(built_.begin(), kept, kept + 1);
      again = true;
    } else {
      ++builds_;
      Built b;
      b.blocks = scratch_;
      b.models.assign(scratch_.size(), BlockView{});
      for (std::size_t i = 0; i < scratch_.size(); ++i) {
        b.views.push_back(new DamageBlockWidget(tr_, this));
        addWidget(b.views.back());
      }
      built_.insert(built_.begin(), std::move(b));
      // A seventh selection drops the least recently used one, never the entry just inserted in
      // front.
      if (built_.size() > kKeptSelections) {
        for (DamageBlockWidget* w : built_.back().views) delete w;
        built_.pop_back();
      }
    }
  }
  Built& b = built_.front();
  for (std::size_t i = 0; i < b.blocks.size(); ++i) {
    evaluateBlock(*b.blocks[i], s, b.models[i]);
    // Back as it is made: tiles in their first state, bars at their widths without a sweep.
    if (again) b.views[i]->resetTiles(b.models[i]);
    b.views[i]->update(b.models[i], dmgScale);
  }
  if (again)
    for (DamageBlockWidget* w : b.views) w->show();
}

}  // namespace qm
