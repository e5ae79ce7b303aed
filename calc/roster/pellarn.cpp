#include "calc/roster/parts.h"

namespace qm {
namespace {
namespace talents {

using namespace roster::talent;

void values(CalcState& s, TalentLevels l) {
  sharedHits<pellarntalents>(s, l.na);
  s.pellarnVessantheDMG = at(row(pellarntalents, "Vessanthe DMG"), l.e);
}

}  // namespace talents

namespace early {

using namespace roster::talent;

// Read by the stat steps whoever is selected.
void values(CalcState& s) {
  s.pellarnMalvorraneDMGBonus = at(row(pellarntalents, "Malvorrane DMG Bonus"), s.eburstlv);
}

}  // namespace early

namespace na {

using namespace roster::na;

BlockDesc pellarn() {
  const ElementRule E{anemo, &S::pellarnqOn, phys};
  return BlockDesc("pellarn", {TileDesc({hitLine("High Plunge Damage", &S::ratioHPlungeDMG, E, plunge)},
                                        lines(hitRows({{1, 1, 2, 2, 2, 2}, {}, E}), charged2(E),
                                              hitLine("Plunge Damage", &S::ratioPlungeDMG, E, plunge),
                                              hitLine("Low Plunge Damage", &S::ratioLPlungeDMG, E, plunge)))});
}

}  // namespace na
}  // namespace

QM_CHARACTER_PARTS(pellarn) {
  parts.talents = talents::values;
  parts.earlyTalents = early::values;
  parts.normalAttack.push_back({place::kNormalAfterGap, na::pellarn()});
}

}  // namespace qm
