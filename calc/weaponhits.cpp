#include "calc/engine_steps.h"

namespace qm::steps {
void weaponPassiveHits(CalcState&) {}
}  // namespace qm::steps
