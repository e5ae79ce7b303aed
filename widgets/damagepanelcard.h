#pragma once
#include <vector>

#include "calc/damagelines.h"
#include "widgets/panelcard.h"

namespace qm {

class DamageBlockWidget;

// A panel card that shows the blocks of the selected character. Blocks are
// built when the selection changes and updated in place otherwise; the card
// hides while the panel's condition fails.
class DamagePanelCard : public PanelCard {
  Q_OBJECT
 public:
  explicit DamagePanelCard(const PanelDesc& desc, QWidget* parent = nullptr);
  void update(const CalcState& s, int dmgScale);
  const std::vector<DamageBlockWidget*>& blockViews() const { return views_; }

 private:
  const PanelDesc& desc_;
  std::vector<const BlockDesc*> shown_;
  std::vector<const BlockDesc*> scratch_;  // this refresh's blocks, before they are compared
  std::vector<BlockView> models_;
  std::vector<DamageBlockWidget*> views_;
};

}  // namespace qm
