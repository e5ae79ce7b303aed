#include "calc/roster/parts.h"

namespace qm {
namespace {
namespace talents {

using namespace roster::talent;

void values(CalcState& s, TalentLevels l) {
  constexpr const auto& t = brenwyntalents;
  sharedHits<brenwyntalents>(s, l.na);
  // This table names its cyclic charged attack "Spinning".
  s.ratioChargedAttackCyclicDMG = at(row(t, "ChargedAttackSpinningDMG"), l.na);
  s.brenwynSkellunePressDMG = at(row(t, "Skellune Press DMG"), l.e);
  s.brenwynSkelluneHoldDMG = at(row(t, "Skellune Hold DMG"), l.e);
  s.brenwynTiskavereDMG = at(row(t, "Tiskavere DMG"), l.e);
  s.brenwynSkelluneRESDecrease = at(row(t, "Skellune RES Decrease"), l.e);
  s.brenwynKoldreviaDMG = at(row(t, "Koldrevia DMG"), l.q);
  s.brenwynBrannvelSwordBaseDMG = at(row(t, "Brannvel Sword Base DMG"), l.q);
  s.brenwynBrannvelSwordPerStackDMG = at(row(t, "Brannvel Sword Per Stack DMG"), l.q);
}

}  // namespace talents

namespace early {

using namespace roster::talent;

// Read by the stat steps whoever is selected.
void values(CalcState& s) {
  s.brenwynSkelluneRESDecrease = at(row(brenwyntalents, "Skellune RES Decrease"), s.eskilllv);
}

}  // namespace early

namespace na {

using namespace roster::na;

BlockDesc brenwyn() {
  const HitString h{{1, 1, 2, 1, 2}, {}, phys};
  return BlockDesc(
      "brenwyn",
      {TileDesc({hitCombo(h)},
                lines(hitRows(h),
                      hitLine("Charged Attack Spinning Damage", &S::ratioChargedAttackCyclicDMG, phys, charged),
                      hitLine("Charged Attack Final Damage", &S::ratioChargedAttackFinalDMG, phys, charged),
                      plungeRows(phys)))});
}

}  // namespace na
}  // namespace

QM_CHARACTER_PARTS(brenwyn) {
  parts.talents = talents::values;
  parts.earlyTalents = early::values;
  parts.normalAttack.push_back({place::kNormalAfterGap, na::brenwyn()});
}

}  // namespace qm
