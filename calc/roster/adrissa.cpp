#include "calc/roster/parts.h"

namespace qm {
namespace {
namespace talents {

using namespace roster::talent;

void values(CalcState& s, TalentLevels l) {
  constexpr const auto& t = adrissatalents;
  sharedHits<adrissatalents>(s, l.na);
  s.adrissaOstrellinDMG = at(row(t, "Ostrellin DMG"), l.e);
  s.adrissaTirrowenBurstDMG = at(row(t, "Tirrowen Burst DMG"), l.q);
  s.adrissaTirrowenFieldDMG = at(row(t, "Tirrowen Field DMG"), l.q);
  s.adrissaFieldActivationHealing = at(row(t, "Field Activation Healing"), l.q);
  s.adrissaFieldActivationHealingFix = at(row(t, "Field Activation Healing Fix"), l.q);
  s.adrissaContinuousRegeneration = at(row(t, "Continuous Regeneration"), l.q);
  s.adrissaContinuousRegenerationFix = at(row(t, "Continuous Regeneration Fix"), l.q);
}

}  // namespace talents

namespace na {

using namespace roster::na;

// adrissa's passive heals 15 % of ATK.
double adrissaHealing(const S& s) {
  return s.finalATK * 0.15 * (1 + s.HBpercent / 100 + s.healingreceivedpercent / 100);
}

BlockDesc adrissa() {
  const HitString h{{1, 1, 1, 1, 1}, {}, phys};
  return BlockDesc(
      "adrissa",
      {TileDesc({hitCombo(h)}, lines(hitRows(h), charged2(phys), plungeRows(phys))),
       singleLine(numLabel("Sellivar Healing", adrissaHealing, NumForm::twoFixed, ":", "(15%ATK)"), adrissaHealing,
                  Swatch{"green", 400, true})
           .when(&S::adrissatalent1On)
           .gap(0)});
}

}  // namespace na
}  // namespace

QM_CHARACTER_PARTS(adrissa) {
  parts.talents = talents::values;
  parts.normalAttack.push_back({place::kNormalAfterGap, na::adrissa()});
}

}  // namespace qm
