#include "calc/engine.h"
#include "calc/engine_steps.h"

namespace qm {

void buildcalc(CalcState& s) {
  // Steps 1 to 16 come here.
  steps::talentValues(s);
  steps::reactions(s);
  steps::critModesAndHp(s);
  steps::weaponPassiveHits(s);
}

}  // namespace qm
