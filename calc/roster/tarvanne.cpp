#include "calc/roster/parts.h"

namespace qm {
namespace {
namespace talents {

using namespace roster::talent;

void values(CalcState& s, TalentLevels l) {
  constexpr const auto& t = tarvannetalents;
  sharedHits<tarvannetalents>(s, l.na);
  s.tarvanneGhelvarinDMG = at(row(t, "Ghelvarin DMG"), l.e);
  s.tarvanneGhelvarinAbsorption = at(row(t, "Ghelvarin Absorption"), l.e);
  s.tarvanneGhelvarinAbsorptionFix = at(row(t, "Ghelvarin Absorption Fix"), l.e);
  s.tarvanneGhelvarinHealing = at(row(t, "Ghelvarin Healing"), l.e);
  s.tarvanneGhelvarinHealingFix = at(row(t, "Ghelvarin Healing Fix"), l.e);
  s.tarvanneBreskalonBurstDMG = at(row(t, "Breskalon Burst DMG"), l.q);
  s.tarvanneBreskalonSkillDMG = at(row(t, "Breskalon Skill DMG"), l.q);
  s.tarvanneBreskalonATKBonus = at(row(t, "Breskalon ATK Bonus"), l.q);
}

}  // namespace talents

namespace early {

using namespace roster::talent;

// Read by the stat steps whoever is selected.
void values(CalcState& s) {
  s.tarvanneBreskalonATKBonus = at(row(tarvannetalents, "Breskalon ATK Bonus"), s.eburstlv);
}

}  // namespace early
}  // namespace

QM_CHARACTER_PARTS(tarvanne) {
  parts.talents = talents::values;
  parts.earlyTalents = early::values;
  parts.normalAttack.push_back({place::kNormalAfterGap, roster::na::spinningBlock("tarvanne", ElementRule(Element::geo, &CalcState::tarvanneqOn, Element::physical))});
}

}  // namespace qm
