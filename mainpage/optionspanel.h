#pragma once
// The "Options Panel" card, the last card of column 3: the options the stat
// engine and the damage panels read beside the saved build, in tiles. The
// first tile, "Character" (open at first), holds the reaction chips, then the
// "Talents" and "Constellation" sections of the selected character; then
// "Weapon" (the equipped weapon's block) and "Artifact" (the chosen sets'
// chips), both open at first; then "Usual Buffs" and "Manual Adjusts" (closed
// at first) and, for the custom character only, its ratios (open).
#include <string_view>
#include <vector>

#include "app/panel.h"
#include "calc/options.h"
#include "widgets/expansiontile.h"
#include "widgets/panelcard.h"

namespace qm {

struct PageContext;
class OptionSectionView;
class ReactionChips;

class OptionsPanelCard : public PanelCard, public Panel {
  Q_OBJECT
 public:
  explicit OptionsPanelCard(PageContext& page, QWidget* parent = nullptr);
  void refresh(const CalcState& s) override;

  ExpansionTile* characterTile() const { return characterTile_; }
  QLabel* characterTitle() const { return characterTitle_; }
  ReactionChips* reactionChips() const { return chips_; }
  OptionSectionView* talents() const { return talents_; }
  OptionSectionView* constellations() const { return constellations_; }
  ExpansionTile* weaponTile() const { return weaponTile_; }
  OptionSectionView* weapon() const { return weapon_; }
  ExpansionTile* artifactTile() const { return artifactTile_; }
  OptionSectionView* artifact() const { return artifact_; }

  // A tile made from its table: the tile, its title and a view per section.
  struct TableTile {
    const opt::TileDef* def = nullptr;
    ExpansionTile* tile = nullptr;
    QLabel* title = nullptr;
    std::vector<OptionSectionView*> sections;
  };
  // The tile of this title key, its sections built; nullptr when the card
  // has none. The sections of a tile are built when it first opens.
  const TableTile* tile(std::string_view titleKey) const;

 private:
  ExpansionTile* characterTile_;
  QLabel* characterTitle_;
  ReactionChips* chips_;
  OptionSectionView* talents_;
  OptionSectionView* constellations_;
  ExpansionTile* weaponTile_;
  QLabel* weaponTitle_;
  OptionSectionView* weapon_;
  ExpansionTile* artifactTile_;
  QLabel* artifactTitle_;
  OptionSectionView* artifact_;
  PageContext& page_;
  std::vector<TableTile> tables_;
  void addTableTile(std::string_view titleKey, bool open);
  void buildSections(TableTile& t);
};

}  // namespace qm
