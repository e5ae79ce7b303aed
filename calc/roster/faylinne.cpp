#include "calc/roster/parts.h"

namespace qm {
namespace {
namespace talents {

using namespace roster::talent;

void values(CalcState& s, TalentLevels l) {
  constexpr const auto& t = faylinnetalents;
  sharedHits<faylinnetalents>(s, l.na);
  s.faylinneIstravennePressDMG = at(row(t, "Istravenne Press DMG"), l.e);
  s.faylinneIstravenneHoldDMG = at(row(t, "Istravenne Hold DMG"), l.e);
  s.faylinneDunsvariPurificationATKDMG = at(row(t, "Dunsvari Purification ATK DMG"), l.e);
  s.faylinneDunsvariPurificationEMDMG = at(row(t, "Dunsvari Purification EM DMG"), l.e);
  s.faylinneMendrasil1PyroDMGBonus = at(row(t, "Mendrasil 1 Pyro DMG Bonus"), l.q);
  s.faylinneMendrasil2PyroDMGBonus = at(row(t, "Mendrasil 2 Pyro DMG Bonus"), l.q);
}

}  // namespace talents

namespace na {

using namespace roster::na;

BlockDesc faylinne() {
  return BlockDesc("faylinne",
                   {TileDesc({charged2(dendro)}, lines(hitRows({{1, 1, 1, 1}, {}, dendro}), plungeRows(dendro))),
                    GapDesc(10)});
}

}  // namespace na
}  // namespace

QM_CHARACTER_PARTS(faylinne) {
  parts.talents = talents::values;
  parts.normalAttack.push_back({place::kNormalAfterGap, na::faylinne()});
}

}  // namespace qm
