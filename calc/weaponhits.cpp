// The extra physical hits of weapon passives, precomputed in the three
// critical modes.
#include "calc/critmodes.h"
#include "calc/engine_steps.h"
#include "calc/multipliers.h"
#include "calc/weaponpassives.h"

namespace qm::steps {

namespace {

// What every hit of a run shares.
struct HitContext {
  double atk;
  double physical;   // PhysicalDMGpercent
  double all;        // allDMGpercent
  double levelTerm;  // level + 100
  double defDenominator;
  double resmult;
  double crit;      // 1 + CRIT DMG / 100
  double expected;  // the expectation factor
};

HitContext context(const CalcState& s) {
  HitContext c;
  c.atk = s.finalATK;
  c.physical = s.PhysicalDMGpercent;
  c.all = s.allDMGpercent;
  // The DEF multiplier in its two halves, applied one after the other. The
  // enemy's DEF term is clamped at 0, so the denominator stays positive.
  c.levelTerm = defNumerator(s.level);
  c.defDenominator = defDenominator(enemyDefTerm(s.enemydefreduction), s.level, s.enemylv);
  c.resmult = s.Physicalresmult;
  c.crit = critFactor(s.finalCD);
  c.expected = expectedFactor(s.finalCR, s.finalCD);
  return c;
}

// One hit of share p (ATK percent / 100) whose damage bonus loses d percent.
// The products run left to right; the critical factor follows the ATK share.
void hit(const HitContext& h, double p, double d, double& nc, double& exp, double& c) {
  const double bonus = 1 + h.physical / 100 + h.all / 100 - d / 100;
  c = h.atk * p * h.crit * bonus * h.levelTerm / h.defDenominator * h.resmult;
  nc = h.atk * p * bonus * h.levelTerm / h.defDenominator * h.resmult;
  exp = nc * h.expected;
}

}  // namespace

void weaponPassiveHits(CalcState& s) {
  const HitContext h = context(s);
  for (const WeaponHit& w : weaponHits()) {
    if (!w.always && !is(s.weapon, w.weapon)) continue;
    hit(h, w.percent(s) / 100, w.lessBonus ? w.lessBonus(s) : 0.0, s.*w.nc, s.*w.exp, s.*w.c);
  }
}

}  // namespace qm::steps
