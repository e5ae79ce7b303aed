#include "calc/roster/parts.h"

namespace qm {
namespace {
namespace talents {

using namespace roster::talent;

// The burst's DEF-to-ATK share is written by the early lookups only.
void values(CalcState& s, TalentLevels l) {
  constexpr const auto& t = gummeltalents;
  sharedHits<gummeltalents>(s, l.na);
  s.gummelDorrakSkarneltComboSlashDMG = at(row(t, "Dorrak Skarnelt Combo Slash DMG"), l.na);
  s.gummelDorrakSkarneltFinalSlashDMG = at(row(t, "Dorrak Skarnelt Final Slash DMG"), l.na);
  s.gummelDavrellinSlashDMG = at(row(t, "Davrellin Slash DMG"), l.na);
  s.gummelBovarrekRuddhornBurstDMG = at(row(t, "Bovarrek:Ruddhorn Burst DMG"), l.e);
}

}  // namespace talents

namespace early {

using namespace roster::talent;

// Read by the stat steps whoever is selected.
void values(CalcState& s) {
  s.gummelVarrowmontWitnessGummelTheTerribleDEF2ATK = at(row(gummeltalents, "Varrowmont:Witness Gummel the Terrible DEF2ATK"), s.eburstlv);
}

}  // namespace early

namespace na {

using namespace roster::na;

// gummel's slashes add 35 % of DEF with the fourth talent.
double gummelDefShare(const S& s) { return s.gummeltalent4On ? 35.0 : 0.0; }

double gummelCritDamage(const S& s) { return s.gummelc6On ? 70.0 : 0.0; }

BlockDesc gummel() {
  const ElementRule E{geo, &S::gummelqOn, phys};
  auto slash = [&](std::string_view key, double S::*ratio) {
    return damageLine(ratioTitle(key, ratio), {{ratio, TermType::allatk}, {gummelDefShare, TermType::alldef}}, E,
                      charged)
        .critDamage(gummelCritDamage);
  };
  return BlockDesc("gummel", {TileDesc({slash("Dorrak Skarnelt Combo Slash", &S::gummelDorrakSkarneltComboSlashDMG),
                                        slash("Dorrak Skarnelt Final Slash", &S::gummelDorrakSkarneltFinalSlashDMG)},
                                       lines(slash("Davrellin Slash", &S::gummelDavrellinSlashDMG),
                                             hitRows({{1, 1, 2, 2}, {}, E}), plungeRows(E)))});
}

}  // namespace na
}  // namespace

QM_CHARACTER_PARTS(gummel) {
  parts.talents = talents::values;
  parts.earlyTalents = early::values;
  parts.normalAttack.push_back({place::kNormalAfterGap, na::gummel()});
}

}  // namespace qm
