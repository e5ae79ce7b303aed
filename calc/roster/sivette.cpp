#include "calc/roster/parts.h"

namespace qm {
namespace {
namespace talents {

using namespace roster::talent;

void values(CalcState& s, TalentLevels l) {
  constexpr const auto& t = sivettetalents;
  sharedHits<sivettetalents>(s, l.na);
  s.sivetteOrbenelArtKestaviDMG = at(row(t, "Orbenel Art: Kestavi DMG"), l.e);
  s.sivetteOrbenelArtDrevanniCuttingDMG = at(row(t, "Orbenel Art: Drevanni(Cutting) DMG"), l.q);
  s.sivetteOrbenelArtDrevanniBloomDMG = at(row(t, "Orbenel Art: Drevanni(Bloom) DMG"), l.q);
}

}  // namespace talents

namespace na {

using namespace roster::na;

BlockDesc sivette() {
  const ElementRule E{cryo, &S::sivetteInfusionOn, phys};
  return BlockDesc("sivette", {TileDesc({hitLine("Charged Attack Damage", &S::ratioChargedAttackDMG, E, charged)
                                             .closing("% ×3)")},
                                        lines(hitRows({{1, 1, 3, 1, 1}, {}, E}), plungeRows(E)))});
}

}  // namespace na
}  // namespace

QM_CHARACTER_PARTS(sivette) {
  parts.talents = talents::values;
  parts.normalAttack.push_back({place::kNormalBeforeGap, na::sivette()});
}

}  // namespace qm
