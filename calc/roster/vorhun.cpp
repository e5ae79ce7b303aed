#include "calc/roster/parts.h"

namespace qm {
namespace {
namespace talents {

using namespace roster::talent;

// While the burst is on, hits 1 to 4 and the charged attack take their burst
// forms at the burst level; the fifth hit exists only in that form.
void values(CalcState& s, TalentLevels l) {
  constexpr const auto& t = vorhuntalents;
  if (s.vorhunqOn) {
    s.ratio1hitDMG = at(row(t, "Garmossa 1hitDMG"), l.q);
    s.ratio2hitDMG = at(row(t, "Garmossa 2hitDMG"), l.q);
    s.ratio3hitDMG = at(row(t, "Garmossa 3hitDMG"), l.q);
    s.ratio4hitDMG = at(row(t, "Garmossa 4hitDMG"), l.q);
    s.ratioChargedAttackDMG = at(row(t, "Garmossa ChargedAttackDMG"), l.q);
  } else {
    s.ratio1hitDMG = at(row(t, "1hitDMG"), l.na);
    s.ratio2hitDMG = at(row(t, "2hitDMG"), l.na);
    s.ratio3hitDMG = at(row(t, "3hitDMG"), l.na);
    s.ratio4hitDMG = at(row(t, "4hitDMG"), l.na);
    s.ratioChargedAttackDMG = at(row(t, "ChargedAttackDMG"), l.na);
  }
  s.ratio5hitDMG = at(row(t, "Garmossa 5hitDMG"), l.q);
  s.ratioPlungeDMG = at(row(t, "PlungeDMG"), l.na);
  s.ratioLPlungeDMG = at(row(t, "LPlungeDMG"), l.na);
  s.ratioHPlungeDMG = at(row(t, "HPlungeDMG"), l.na);
  s.vorhunVandrosselDMG = at(row(t, "Vandrossel DMG"), l.e);
  s.vorhunDreskalonDMG = at(row(t, "Dreskalon DMG"), l.e);
}

}  // namespace talents

namespace na {

using namespace roster::na;

// vorhun's hits add 150 % of EM during the burst with the fourth talent.
double vorhunEMShare(const S& s) { return s.vorhunqOn && s.vorhuntalent4On ? 150.0 : 0.0; }

BlockDesc vorhun() {
  // The burst swaps the string: five hits with the fourth twice, electro, the
  // reaction addition on hits 1 and the first 4 only; otherwise four physical
  // hits with the third twice and no reaction addition.
  const StateCond Q = &S::vorhunqOn;
  const ElementRule E{electro, Q, phys};
  const std::vector<TermDesc> em{{vorhunEMShare, TermType::allEM}};
  const HitString burst{{1, 1, 1, 2, 1}, em, E};
  const HitString plain{{1, 1, 2, 1}, em, E};
  const HitString plainCombo{{1, 1, 2, 1}, {}, E};
  std::vector<LineDesc> tail = plungeRows(E);
  tail[0].prefix("Physical");
  return BlockDesc(
      "vorhun",
      {TileDesc({hitCombo(burst, false, {false, true, true, false, true, true}).when(Q),
                 hitCombo(plainCombo, true).when(!Q)},
                lines(allWhen(hitRows(burst), Q), allWhen(hitRows(plain), !Q),
                      charged2(E).prefix("Physical"), tail)),
       GapDesc(10)});
}

}  // namespace na
}  // namespace

QM_CHARACTER_PARTS(vorhun) {
  parts.talents = talents::values;
  parts.normalAttack.push_back({place::kNormalAfterGap, na::vorhun()});
}

}  // namespace qm
