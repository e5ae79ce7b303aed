#include "calc/roster/parts.h"

namespace qm {
namespace {
namespace talents {

using namespace roster::talent;

void values(CalcState& s, TalentLevels l) {
  constexpr const auto& t = velniratalents;
  sharedHits<velniratalents>(s, l.na);
  s.velniraRuthmereDMG = at(row(t, "Ruthmere DMG"), l.e);
  s.velniraCandravalDMG = at(row(t, "Candraval DMG"), l.q);
  s.velniraCandravalLowHPDMG = at(row(t, "Candraval Low HP DMG"), l.q);
}

}  // namespace talents

namespace na {

using namespace roster::na;

BlockDesc velnira() {
  const ElementRule E{pyro, &S::velniraeOn, phys};
  return BlockDesc("velnira",
                   {TileDesc({hitLine("Charged Attack Damage", &S::ratioChargedAttackDMG, E, charged)
                                  .amplify(AmpDesc(Amplifier::vaporize, &S::velniraeOn).on(pyro))
                                  .amplify(AmpDesc(Amplifier::melt, &S::velniraeOn).on(pyro))},
                             lines(hitRows({{1, 1, 2, 2, 2, 2}, {}, E}), plungeRows(E)))});
}

}  // namespace na
}  // namespace

QM_CHARACTER_PARTS(velnira) {
  parts.talents = talents::values;
  parts.normalAttack.push_back({place::kNormalAfterGap, na::velnira()});
}

}  // namespace qm
