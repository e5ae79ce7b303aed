#include "calc/roster/parts.h"

namespace qm {
namespace {
namespace talents {

using namespace roster::talent;

void values(CalcState& s, TalentLevels l) {
  constexpr const auto& t = streviatalents;
  sharedHits<streviatalents>(s, l.na);
  s.streviaTauvrinDMG = at(row(t, "Tauvrin DMG"), l.e);
  s.streviaOrriskalSlashingDMG = at(row(t, "Orriskal Slashing DMG"), l.e);
  s.streviaVoskardeDMG = at(row(t, "Voskarde DMG"), l.e);
  s.streviaVendrassilFirstAttackDMG = at(row(t, "Vendrassil First Attack DMG"), l.q);
  s.streviaVendrassilConsecutiveSlashDMG = at(row(t, "Vendrassil Consecutive Slash DMG"), l.q);
  s.streviaVendrassilLastAttackDMG = at(row(t, "Vendrassil Last Attack DMG"), l.q);
}

}  // namespace talents

namespace na {

using namespace roster::na;

BlockDesc strevia() {
  const ElementRule S_{electro, &S::streviatalent1On, phys};
  return BlockDesc("strevia",
                   {TileDesc({charged2(S_)}, lines(hitRows({{1, 1, 1, 1, 1}, {}, S_}), plungeRows(S_))), GapDesc(10)});
}

}  // namespace na
}  // namespace

QM_CHARACTER_PARTS(strevia) {
  parts.talents = talents::values;
  parts.normalAttack.push_back({place::kNormalAfterGap, na::strevia()});
}

}  // namespace qm
