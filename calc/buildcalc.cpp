#include "calc/engine.h"
#include "calc/engine_stats.h"
#include "calc/engine_steps.h"

namespace qm {

// One straight pass: each step reads only inputs, options, constant tables
// and what the steps before it wrote in this run.
void buildcalc(CalcState& s) {
  steps::characterChange(s);    // 1
  steps::clearKeepWeapon(s);    // 2
  steps::anyBuffFlag(s);        // 3
  steps::earlyTalentValues(s);  // 4
  steps::enemyDefReduction(s);  // 5
  const steps::RunKeys k = steps::runKeys(s);
  steps::energyRecharge(s, k);    // 6
  steps::hp(s, k);                // 7
  steps::def(s, k);               // 8
  steps::elementalMastery(s);     // 9
  steps::atk(s, k);               // 10
  steps::critRate(s, k);          // 11
  steps::critDmg(s, k);           // 12
  steps::shieldAndHealing(s, k);  // 13
  steps::attackTypeBonuses(s);    // 14
  steps::elementBonuses(s, k);    // 15
  steps::enemyRes(s);             // 16
  steps::talentValues(s);         // 17
  steps::reactions(s);            // 18
  steps::critModesAndHp(s);       // 19
  steps::weaponPassiveHits(s);    // 20
}

}  // namespace qm
