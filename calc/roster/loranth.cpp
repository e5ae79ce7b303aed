#include "calc/roster/parts.h"

namespace qm {
namespace {
namespace talents {

using namespace roster::talent;

void values(CalcState& s, TalentLevels l) {
  constexpr const auto& t = loranthtalents;
  sharedHits<loranthtalents>(s, l.na);
  s.loranthLanvesseSwordShalvarro1hitDMG = at(row(t, "Lanvesse Sword:Shalvarro 1hit DMG"), l.e);
  s.loranthLanvesseSwordShalvarro2hitDMG = at(row(t, "Lanvesse Sword:Shalvarro 2hit DMG"), l.e);
  s.loranthLanvesseSwordPellavornDMG = at(row(t, "Lanvesse Sword:Pellavorn DMG"), l.q);
}

}  // namespace talents

namespace na {

using namespace roster::na;

BlockDesc loranth() {
  const HitString h{{1, 1, 2, 1, 2}, {}, phys};
  return BlockDesc("loranth", {TileDesc({hitCombo(h)}, lines(hitRows(h), charged2(phys), plungeRows(phys)))});
}

}  // namespace na
}  // namespace

QM_CHARACTER_PARTS(loranth) {
  parts.talents = talents::values;
  parts.normalAttack.push_back({place::kNormalAfterGap, na::loranth()});
}

}  // namespace qm
