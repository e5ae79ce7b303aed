#include "calc/roster/parts.h"

namespace qm {
namespace {
namespace talents {

using namespace roster::talent;

void values(CalcState& s, TalentLevels l) {
  constexpr const auto& t = brunovtalents;
  sharedHits<brunovtalents>(s, l.na);
  s.brunovChargedAimShootDMG = at(row(t, "ChargedAimShootDMG"), l.na);
  s.brunovMarroskFlashDMG = at(row(t, "Marrosk Flash DMG"), l.na);
  s.brunovMarroskBurstDMG = at(row(t, "Marrosk Burst DMG"), l.na);
  s.brunovUlvemarStanceChangeDMG = at(row(t, "Ulvemar Stance Change DMG"), l.e);
  s.brunovUlvemar1hitDMG = at(row(t, "Ulvemar 1hitDMG"), l.e);
  s.brunovUlvemar2hitDMG = at(row(t, "Ulvemar 2hitDMG"), l.e);
  s.brunovUlvemar3hitDMG = at(row(t, "Ulvemar 3hitDMG"), l.e);
  s.brunovUlvemar4hitDMG = at(row(t, "Ulvemar 4hitDMG"), l.e);
  s.brunovUlvemar5hitDMG = at(row(t, "Ulvemar 5hitDMG"), l.e);
  s.brunovUlvemar6hitDMG = at(row(t, "Ulvemar 6hitDMG"), l.e);
  s.brunovUlvemarChargedAttackDMG = at(row(t, "Ulvemar ChargedAttackDMG"), l.e);
  s.brunovMarroskSlashDMG = at(row(t, "Marrosk Slash DMG"), l.e);
  s.brunovKarvelionMeleeDMG = at(row(t, "Karvelion Melee DMG"), l.q);
  s.brunovKarvelionRangedDMG = at(row(t, "Karvelion Ranged DMG"), l.q);
  s.brunovMarroskBlastDMG = at(row(t, "Marrosk Blast DMG"), l.q);
}

}  // namespace talents

namespace na {

using namespace roster::na;

BlockDesc brunov() {
  return BlockDesc(
      "brunov",
      {TileDesc({hitLine("Charged Aim Shoot Damage", &S::brunovChargedAimShootDMG, hydro, charged)},
                lines(hitRows({{1, 1, 1, 1, 1, 1}, {}, phys}), aimShot(), plungeRows(phys),
                      hitLine("Marrosk Flash Damage", &S::brunovMarroskFlashDMG, hydro, normal).closing("% × 3)"),
                      hitLine("Marrosk Burst Damage", &S::brunovMarroskBurstDMG, hydro, normal))),
       GapDesc(10)});
}

}  // namespace na
}  // namespace

QM_CHARACTER_PARTS(brunov) {
  parts.talents = talents::values;
  parts.normalAttack.push_back({place::kNormalAfterGap, na::brunov()});
}

}  // namespace qm
