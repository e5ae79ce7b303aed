#include "calc/roster/parts.h"

namespace qm {
namespace {
namespace talents {

using namespace roster::talent;

void values(CalcState& s, TalentLevels l) {
  constexpr const auto& t = tamseltalents;
  sharedHits<tamseltalents>(s, l.na);
  s.tamselChargedAimShootDMG = at(row(t, "ChargedAimShootDMG"), l.na);
  s.tamselTannavelDMG = at(row(t, "Tannavel DMG"), l.na);
  s.tamselAmbrisolArrowDMG = at(row(t, "Ambrisol Arrow DMG"), l.na);
  s.tamselMorrelquinMineDMG = at(row(t, "Morrelquin Mine DMG"), l.e);
  s.tamselKestrovarShaftDMG = at(row(t, "Kestrovar Shaft DMG"), l.q);
  s.tamselSecondaryKestrovarShaftDMG = at(row(t, "Secondary Kestrovar Shaft DMG"), l.q);
}

}  // namespace talents

namespace na {

using namespace roster::na;

double tamselCritRate(const S& s) { return s.tamselc1On ? 15.0 : 0.0; }

BlockDesc tamsel() {
  auto dendroShot = [](LineDesc l) { return l.critRate(tamselCritRate); };
  return BlockDesc(
      "tamsel",
      {TileDesc({dendroShot(hitLine("Charged Aim Shoot Damage", &S::tamselChargedAimShootDMG, dendro, charged))},
                lines(hitRows({{1, 1, 2, 1}, {}, phys}), aimShot(), plungeRows(phys))),
       GapDesc(10), dendroShot(hitLine("Tannavel DMG", &S::tamselTannavelDMG, dendro, charged)),
       dendroShot(hitLine("Ambrisol Arrow DMG", &S::tamselAmbrisolArrowDMG, dendro, charged).closing("%) ×4")),
       dendroShot(fixedLine("Ambrisol Arrow DMG", ":(150%)", 150.0, TermType::allatk, dendro, charged))
           .when(&S::tamselc6On)
           .gap(0)});
}

}  // namespace na
}  // namespace

QM_CHARACTER_PARTS(tamsel) {
  parts.talents = talents::values;
  parts.normalAttack.push_back({place::kNormalAfterGap, na::tamsel()});
}

}  // namespace qm
