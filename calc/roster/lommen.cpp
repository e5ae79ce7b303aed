#include "calc/roster/parts.h"

namespace qm {
namespace {
namespace talents {

using namespace roster::talent;

void values(CalcState& s, TalentLevels l) {
  constexpr const auto& t = lommentalents;
  sharedHits<lommentalents>(s, l.na);
  s.lommenSovrandineDMG = at(row(t, "Sovrandine DMG"), l.e);
  s.lommenSovrandineHealing = at(row(t, "Sovrandine Healing"), l.e);
  s.lommenSovrandineHealingFix = at(row(t, "Sovrandine Healing Fix"), l.e);
  s.lommenNerrowinDMG = at(row(t, "Nerrowin DMG"), l.q);
  s.lommenPerridaneAbsorption = at(row(t, "Perridane Absorption"), l.q);
  s.lommenPerridaneAbsorptionFix = at(row(t, "Perridane Absorption Fix"), l.q);
  s.lommenPerridaneHealing = at(row(t, "Perridane Healing"), l.q);
  s.lommenPerridaneHealingFix = at(row(t, "Perridane Healing Fix"), l.q);
}

}  // namespace talents

namespace na {

using namespace roster::na;

BlockDesc lommen() {
  return BlockDesc("lommen",
                   {TileDesc({charged2(dendro)}, lines(hitRows({{1, 1, 1, 1}, {}, dendro}), plungeRows(dendro))),
                    GapDesc(10)});
}

}  // namespace na
}  // namespace

QM_CHARACTER_PARTS(lommen) {
  parts.talents = talents::values;
  parts.normalAttack.push_back({place::kNormalAfterGap, na::lommen()});
}

}  // namespace qm
