#include "calc/roster/parts.h"

namespace qm {
namespace {
namespace talents {

using namespace roster::talent;

void values(CalcState& s, TalentLevels l) {
  constexpr const auto& t = sennalitalents;
  sharedHits<sennalitalents>(s, l.na);
  s.sennaliDanceofSulvadrinDMG = at(row(t, "Dance of Sulvadrin DMG"), l.e);
  s.sennaliTrevolante1HitDMG = at(row(t, "Trevolante 1Hit DMG"), l.e);
  s.sennaliTrevolante2HitDMG = at(row(t, "Trevolante 2Hit DMG"), l.e);
  s.sennaliLumastra1HitDMG = at(row(t, "Lumastra 1Hit DMG"), l.e);
  s.sennaliLumastra2HitDMG = at(row(t, "Lumastra 2Hit DMG"), l.e);
  s.sennaliPhalvineDMG = at(row(t, "Phalvine DMG"), l.e);
  s.sennaliOndrevaleDMG = at(row(t, "Ondrevale DMG"), l.e);
  s.sennaliDanceofKormessaDMG = at(row(t, "Dance of Kormessa DMG"), l.q);
  s.sennaliEskaluneDMG = at(row(t, "Eskalune DMG"), l.q);
}

}  // namespace talents

namespace na {

using namespace roster::na;

BlockDesc sennali() {
  std::vector<LineDesc> plunges = plungeRows(phys);
  plunges[0].prefix("Physical");
  return BlockDesc("sennali",
                   {TileDesc({charged2(phys)}, lines(hitRows({{1, 1, 1}, {}, phys}), plunges)), GapDesc(10)});
}

}  // namespace na
}  // namespace

QM_CHARACTER_PARTS(sennali) {
  parts.talents = talents::values;
  parts.normalAttack.push_back({place::kNormalAfterGap, na::sennali()});
}

}  // namespace qm
