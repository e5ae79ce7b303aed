#include "widgets/damagepanelcard.h"

#include "widgets/damageblockwidget.h"
#include "widgets/texts.h"

namespace qm {

DamagePanelCard::DamagePanelCard(const PanelDesc& desc, QWidget* parent)
    : PanelCard(desc.titleKey, parent), desc_(desc) {}

void DamagePanelCard::update(const CalcState& s, int dmgScale) {
  const bool shown = desc_.shown(s);
  setShown(this, shown);
  if (!shown) return;
  retranslate();
  blocksFor(desc_, s.character, scratch_);
  if (scratch_ != shown_) {
    for (DamageBlockWidget* w : views_) delete w;
    views_.clear();
    shown_ = scratch_;
    models_.assign(shown_.size(), BlockView{});
    for (std::size_t i = 0; i < shown_.size(); ++i) {
      views_.push_back(new DamageBlockWidget(this));
      addWidget(views_.back());
    }
  }
  for (std::size_t i = 0; i < shown_.size(); ++i) {
    evaluateBlock(*shown_[i], s, models_[i]);
    views_[i]->update(models_[i], dmgScale);
  }
}

}  // namespace qm
