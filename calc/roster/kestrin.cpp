#include "calc/roster/parts.h"

namespace qm {
namespace {
namespace talents {

using namespace roster::talent;

void values(CalcState& s, TalentLevels l) {
  constexpr const auto& t = kestrintalents;
  sharedHits<kestrintalents>(s, l.na);
  s.kestrinTirrasolGaleRefrainDMG = at(row(t, "Tirrasol: Gale Refrain DMG"), l.e);
  s.kestrinSkivvarMalverreDMG = at(row(t, "Skivvar: Malverre DMG"), l.e);
  s.kestrinSkivvarOrrantelDMG = at(row(t, "Skivvar: Orrantel DMG"), l.e);
  s.kestrinBellamornFivefoldRiteDMG = at(row(t, "Bellamorn: Fivefold Rite DMG"), l.q);
}

}  // namespace talents

namespace na {

using namespace roster::na;

BlockDesc kestrin() {
  return BlockDesc("kestrin",
                   {TileDesc({charged2(anemo)}, lines(hitRows({{1, 1, 2}, {}, anemo}), plungeRows(anemo))),
                    GapDesc(10)});
}

}  // namespace na
}  // namespace

QM_CHARACTER_PARTS(kestrin) {
  parts.talents = talents::values;
  parts.normalAttack.push_back({place::kNormalAfterGap, na::kestrin()});
}

}  // namespace qm
