#include "calc/roster/parts.h"

namespace qm {
namespace {
namespace talents {

using namespace roster::talent;

void values(CalcState& s, TalentLevels l) {
  constexpr const auto& t = pipsatalents;
  sharedHits<pipsatalents>(s, l.na);
  s.pipsaPondroAttackDMG = at(row(t, "Pondro Attack DMG"), l.e);
  s.pipsaFurnivane1hitSwingDMG = at(row(t, "Furnivane 1hit Swing DMG"), l.q);
  s.pipsaFurnivane2hitSwingDMG = at(row(t, "Furnivane 2hit Swing DMG"), l.q);
  s.pipsaFurnivane3hitSwingDMG = at(row(t, "Furnivane 3hit Swing DMG"), l.q);
  s.pipsaFurnivaneDMG = at(row(t, "Furnivane DMG"), l.q);
}

}  // namespace talents

namespace na {

using namespace roster::na;

BlockDesc pipsa() {
  const HitString h{{1, 1, 2, 4, 1}, {}, phys};
  return BlockDesc(
      "pipsa", {TileDesc({hitCombo(h)}, lines(hitRows(h), charged2(phys), plungeRows(phys),
                                              fixedLine("Tallowin Damage", ":(75%)", 75.0, TermType::allatk, pyro, other)
                                                  .when(&S::pipsac2On)
                                                  .amplify(Amplifier::vaporize)))});
}

}  // namespace na
}  // namespace

QM_CHARACTER_PARTS(pipsa) {
  parts.talents = talents::values;
  parts.normalAttack.push_back({place::kNormalAfterGap, na::pipsa()});
}

}  // namespace qm
