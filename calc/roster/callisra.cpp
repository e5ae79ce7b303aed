#include "calc/roster/parts.h"

namespace qm {
namespace {
namespace talents {

using namespace roster::talent;

void values(CalcState& s, TalentLevels l) {
  constexpr const auto& t = callisratalents;
  sharedHits<callisratalents>(s, l.na);
  s.callisraChargedAimShootDMG = at(row(t, "ChargedAimShootDMG"), l.na);
  s.callisraLoskavarDMG = at(row(t, "LoskavarDMG"), l.na);
  s.callisraDorriselBonus = at(row(t, "Dorrisel Bonus"), l.e);
  s.callisraZolvarrenDMG = at(row(t, "Zolvarren DMG"), l.q);
  s.callisraCalivarreDMG = at(row(t, "Calivarre DMG"), l.q);
}

}  // namespace talents

namespace na {

using namespace roster::na;

BlockDesc callisra() {
  return BlockDesc("callisra",
                   {TileDesc({hitLine("Charged Aim Shoot Damage", &S::callisraChargedAimShootDMG, pyro, charged)},
                             lines(hitRows({{2, 1, 1, 2, 1}, {}, phys}), aimShot(), plungeRows(phys))),
                    GapDesc(10),
                    hitLine("Loskavar", &S::callisraLoskavarDMG, pyro, charged).closing("% ×3)").gap(0)});
}

}  // namespace na
}  // namespace

QM_CHARACTER_PARTS(callisra) {
  parts.talents = talents::values;
  parts.normalAttack.push_back({place::kNormalBeforeGap, na::callisra()});
}

}  // namespace qm
