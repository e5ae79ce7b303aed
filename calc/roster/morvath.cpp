#include "calc/roster/parts.h"

namespace qm {
namespace {
namespace talents {

using namespace roster::talent;

void values(CalcState& s, TalentLevels l) {
  constexpr const auto& t = morvathtalents;
  sharedHits<morvathtalents>(s, l.na);
  s.morvathKervalithPressDMG = at(row(t, "Kervalith Press DMG"), l.e);
  s.morvathKervalithHoldDMG = at(row(t, "Kervalith Hold DMG"), l.e);
  s.morvathResonanceDMG = at(row(t, "Resonance DMG"), l.e);
  s.morvathShieldBaseAbsorption = at(row(t, "Shield Base Absorption"), l.e);
  s.morvathAdditionalShieldAbsorption = at(row(t, "Additional Shield Absorption"), l.e);
  s.morvathVorgannisDMG = at(row(t, "Vorgannis DMG"), l.q);
}

}  // namespace talents

namespace na {

using namespace roster::na;

BlockDesc morvath() {
  // Every hit adds a share of max HP, not shown in the titles.
  const std::vector<TermDesc> hp{{&S::morvathHPratio, TermType::allHP}};
  const HitString h{{1, 1, 1, 1, 4, 1}, hp, phys};
  return BlockDesc(
      "morvath",
      {TileDesc({hitCombo(h)},
                lines(hitRows(h),
                      hitLine("Charged Attack Damage", &S::ratioChargedAttackDMG, phys, charged).withTerm(hp[0]),
                      plungeRows(phys, hp)))});
}

}  // namespace na
}  // namespace

QM_CHARACTER_PARTS(morvath) {
  parts.talents = talents::values;
  parts.normalAttack.push_back({place::kNormalAfterGap, na::morvath()});
}

}  // namespace qm
