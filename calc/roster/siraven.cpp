#include "calc/roster/parts.h"

namespace qm {
namespace {
namespace talents {

using namespace roster::talent;

void values(CalcState& s, TalentLevels l) {
  constexpr const auto& t = siraventalents;
  sharedHits<siraventalents>(s, l.na);
  s.siravenChargedAimShootDMG = at(row(t, "ChargedAimShootDMG"), l.na);
  s.siravenSkevarroDMG = at(row(t, "Skevarro DMG"), l.na);
  s.siravenThrenvaleDMG = at(row(t, "Threnvale DMG"), l.e);
  s.siravenCassiveldtDMG = at(row(t, "Cassiveldt DMG"), l.q);
  s.siravenMarquelleDMG = at(row(t, "Marquelle DMG"), l.q);
}

}  // namespace talents

namespace na {

using namespace roster::na;

double siravenSpecialSkevarro(const S& s) { return 1.56 * s.siravenSkevarroDMG; }

BlockDesc siraven() {
  auto skevarro = [](LabelDesc title, StateNum ratio) {
    return damageLine(title, {{ratio, TermType::allHP}}, hydro, charged).amplify(Amplifier::vaporize);
  };
  return BlockDesc(
      "siraven",
      {TileDesc({skevarro(ratioTitle("Skevarro Damage", &S::siravenSkevarroDMG), &S::siravenSkevarroDMG)},
                lines(hitRows({{1, 1, 1, 1}, {}, phys}), aimShot(), plungeRows(phys),
                      hitLine("Charged Aim Shoot Damage", &S::siravenChargedAimShootDMG, hydro, charged)
                          .amplify(Amplifier::vaporize))),
       GapDesc(10),
       TileDesc({skevarro(numLabel("Special Skevarro Damage", &S::siravenSkevarroDMG, NumForm::plain, ":(",
                                   "% * 156%)"),
                          siravenSpecialSkevarro)})
           .when(&S::siravenc6On)});
}

}  // namespace na
}  // namespace

QM_CHARACTER_PARTS(siraven) {
  parts.talents = talents::values;
  parts.normalAttack.push_back({place::kNormalAfterGap, na::siraven()});
}

}  // namespace qm
