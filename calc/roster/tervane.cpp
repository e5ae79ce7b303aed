#include "calc/roster/parts.h"

namespace qm {
namespace {
namespace talents {

using namespace roster::talent;

void values(CalcState& s, TalentLevels l) {
  constexpr const auto& t = tervanetalents;
  sharedHits<tervanetalents>(s, l.na);
  s.tervaneChargedAimShootDMG = at(row(t, "ChargedAimShootDMG"), l.na);
  s.tervaneGlissaraArrowDMG = at(row(t, "Glissara Arrow DMG"), l.na);
  s.tervaneGlissaraArrowBloomDMG = at(row(t, "Glissara Arrow Bloom DMG"), l.na);
  s.tervaneTrailOfTheSarrowinDMG = at(row(t, "Trail of the Sarrowin DMG"), l.e);
  s.tervaneTrailOfTheSarrowinHP = at(row(t, "Trail of the Sarrowin HP"), l.e);
  s.tervaneIlmarrowDMG = at(row(t, "Ilmarrow DMG"), l.q);
}

}  // namespace talents

namespace na {

using namespace roster::na;

BlockDesc tervane() {
  const std::vector<TermDesc> arrow{{&S::tervaneGlissaraArrowDMG, TermType::allatk}};
  const std::vector<TermDesc> bloom{{&S::tervaneGlissaraArrowBloomDMG, TermType::allatk}};
  return BlockDesc(
      "tervane",
      {TileDesc({hitLine("Charged Aim Shoot Damage", &S::tervaneChargedAimShootDMG, cryo, charged)
                     .amplify(Amplifier::melt, {}, 0)},
                lines(hitRows({{1, 1, 1, 1, 1, 1}, {}, phys}), aimShot(), plungeRows(phys))),
       TileDesc({hitLine("Glissara Arrow", &S::tervaneGlissaraArrowDMG, cryo, charged).amplify(Amplifier::melt)}),
       TileDesc({hitLine("Glissara Bloom", &S::tervaneGlissaraArrowBloomDMG, cryo, charged)
                     .withBonus({&S::quintarelDMGpercent})
                     .amplify(Amplifier::melt)}),
       TileDesc({loopLine(fixedTitle("Glissara Arrow All", ":"),
                          {HitDesc{arrow, {}, false, 1.0}, HitDesc{bloom, {&S::quintarelDMGpercent}, false, 1.0}},
                          cryo, charged)
                     .amplify(Amplifier::melt)})});
}

}  // namespace na
}  // namespace

QM_CHARACTER_PARTS(tervane) {
  parts.talents = talents::values;
  parts.normalAttack.push_back({place::kNormalBeforeGap, na::tervane()});
}

}  // namespace qm
