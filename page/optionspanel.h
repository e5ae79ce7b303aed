#pragma once
// The "Options Panel" card, the last card of column 3: the options the stat
// engine and the damage panels read beside the saved build, in tiles. The
// first tile, "Character" (open at first), holds the reaction chips, then the
// "Talents" and "Constellation" sections of the selected character; then
// "Weapon" (the equipped weapon's block) and "Artifact" (the chosen sets'
// chips), both open at first.
#include "app/panel.h"
#include "page/kit.h"

namespace qm {

class HomePageState;
class OptionSectionView;
class ReactionChips;

class OptionsPanelCard : public PanelCard, public Panel {
  Q_OBJECT
 public:
  explicit OptionsPanelCard(HomePageState& page, QWidget* parent = nullptr);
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
};

}  // namespace qm
