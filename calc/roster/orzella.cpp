#include "calc/roster/parts.h"

namespace qm {
namespace {
namespace talents {

using namespace roster::talent;

void values(CalcState& s, TalentLevels l) {
  constexpr const auto& t = orzellatalents;
  sharedHits<orzellatalents>(s, l.na);
  s.orzellaChargedAimShootDMG = at(row(t, "ChargedAimShootDMG"), l.na);
  s.orzellaNyxetsATKDMG = at(row(t, "Nyxet\u2019s ATK DMG"), l.e);
  s.orzellaNyxetsSummoningDMG = at(row(t, "Nyxet\u2019s Summoning DMG"), l.e);
  s.orzellaBrakmorrowDMG = at(row(t, "Brakmorrow DMG"), l.q);
}

}  // namespace talents

namespace na {

using namespace roster::na;

BlockDesc orzella() {
  const HitString h{{1, 1, 1, 1, 1}, {}, phys};
  return BlockDesc(
      "orzella",
      {TileDesc({hitCombo(h)},
                lines(hitRows(h), aimShot(), plungeRows(phys),
                      hitLine("Charged Aim Shoot Damage", &S::orzellaChargedAimShootDMG, electro, charged))),
       GapDesc(10),
       fixedLine("Nightwing eyes Joint attack DMG", ":(22%)", 22.0, TermType::allatk, phys, normal)
           .when(&S::orzellac1On)});
}

}  // namespace na
}  // namespace

QM_CHARACTER_PARTS(orzella) {
  parts.talents = talents::values;
  parts.normalAttack.push_back({place::kNormalAfterGap, na::orzella()});
}

}  // namespace qm
