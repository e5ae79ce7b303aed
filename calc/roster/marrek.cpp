#include "calc/roster/parts.h"

namespace qm {
namespace {
namespace talents {

using namespace roster::talent;

// The skill's HP share and the burst's normal-attack bonus are written by the
// early lookups only.
void values(CalcState& s, TalentLevels l) {
  constexpr const auto& t = marrektalents;
  sharedHits<marrektalents>(s, l.na);
  s.marrekMoirevan1hitDMG = at(row(t, "Moirevan 1hit DMG"), l.e);
  s.marrekMoirevan2hitDMG = at(row(t, "Moirevan 2hit DMG"), l.e);
  s.marrekMoirevan3hitDMG = at(row(t, "Moirevan 3hit DMG"), l.e);
  s.marrekSaphrennaDMG = at(row(t, "Saphrenna DMG"), l.e);
  s.marrekPellanquinDMG = at(row(t, "Pellanquin DMG"), l.q);
}

}  // namespace talents

namespace early {

using namespace roster::talent;

// Read by the stat steps whoever is selected.
void values(CalcState& s) {
  s.marrekTalviqueDMGBonus = at(row(marrektalents, "Talvique DMG Bonus"), s.eskilllv);
  s.marrekOmbrisaNormalATKDMGBonus = at(row(marrektalents, "Ombrisa NormalATK DMG Bonus"), s.eburstlv);
}

}  // namespace early

namespace na {

using namespace roster::na;

BlockDesc marrek() {
  const HitString h{{1, 1, 1, 2, 1}, {}, phys};
  std::vector<LineDesc> plunges = plungeRows(phys);
  plunges[0].prefix("Physical");
  return BlockDesc("marrek", {TileDesc({hitCombo(h, true)}, lines(hitRows(h), charged2(phys), plunges))});
}

}  // namespace na
}  // namespace

QM_CHARACTER_PARTS(marrek) {
  parts.talents = talents::values;
  parts.earlyTalents = early::values;
  parts.normalAttack.push_back({place::kNormalAfterGap, na::marrek()});
}

}  // namespace qm
