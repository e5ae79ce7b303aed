#include "calc/roster/parts.h"

namespace qm {
namespace {
namespace talents {

using namespace roster::talent;

void values(CalcState& s, TalentLevels l) {
  constexpr const auto& t = zerevantalents;
  sharedHits<zerevantalents>(s, l.na);
  s.zerevanOmbrevastRushATKDMG = at(row(t, "Ombrevast Rush ATK DMG"), l.e);
  s.zerevanOmbrevastRushEMDMG = at(row(t, "Ombrevast Rush EM DMG"), l.e);
  s.zerevanPellisandATKDMG = at(row(t, "Pellisand ATK DMG"), l.e);
  s.zerevanPellisandEMDMG = at(row(t, "Pellisand EM DMG"), l.e);
  s.zerevanQuorindelInstanceATKDMG = at(row(t, "Quorindel Instance ATK DMG"), l.q);
  s.zerevanQuorindelInstanceEMDMG = at(row(t, "Quorindel Instance EM DMG"), l.q);
}

}  // namespace talents

namespace na {

using namespace roster::na;

bool zerevanHasCaldimir(const S& s) { return s.zerevanCaldimircount >= 1; }

BlockDesc zerevan() {
  const ElementRule Z{dendro, zerevanHasCaldimir, phys};
  return BlockDesc("zerevan", {TileDesc({charged2(Z).closing("% ×2)")},
                                        lines(hitRows({{1, 1, 2, 1, 1}, {}, Z}), plungeRows(Z))),
                               GapDesc(10)});
}

}  // namespace na
}  // namespace

QM_CHARACTER_PARTS(zerevan) {
  parts.talents = talents::values;
  parts.normalAttack.push_back({place::kNormalAfterGap, na::zerevan()});
}

}  // namespace qm
