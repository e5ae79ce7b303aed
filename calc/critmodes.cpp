#include "calc/engine_steps.h"

namespace qm::steps {
void critModesAndHp(CalcState&) {}
}  // namespace qm::steps
