#pragma once
#include <vector>

#include "calc/damagelines.h"
#include "widgets/panelcard.h"

namespace qm {

class DamageBlockWidget;

// A panel card that shows the blocks of the selected character. Blocks are
// built the first time a selection shows them and updated in place
// otherwise; the widgets of the last few selections stay, hidden, so that
// switching back shows them again without making them anew. The card hides
// while the panel's condition fails.
class DamagePanelCard : public PanelCard {
  Q_OBJECT
 public:
  DamagePanelCard(const PanelDesc& desc, const Translator& tr, QWidget* parent = nullptr);
  void update(const CalcState& s, int dmgScale);
  // The widgets of the blocks shown now.
  const std::vector<DamageBlockWidget*>& blockViews() const;
  // How many times a selection's widgets were made (tests, benchmarks).
  int buildCount() const { return builds_; }

  // How many selections keep their widgets.
  static constexpr std::size_t kKeptSelections = 6;

 private:
  struct Built {
    std::vector<const BlockDesc*> blocks;
    std::vector<BlockView> models;
    std::vector<DamageBlockWidget*> views;
  };
  const PanelDesc& desc_;
  std::vector<Built> built_;               // the shown selection first, then by last use
  std::vector<const BlockDesc*> scratch_;  // this refresh's blocks, before they are compared
  int builds_ = 0;
};

}  // namespace qm
