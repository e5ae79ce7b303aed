#pragma once
// The later steps of buildcalc, each in its own file.
#include "calc/state.h"

namespace qm::steps {

void talentValues(CalcState& s);       // step 17
void reactions(CalcState& s);          // step 18
void critModesAndHp(CalcState& s);     // step 19
void weaponPassiveHits(CalcState& s);  // step 20

}  // namespace qm::steps
