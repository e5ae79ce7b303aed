#include "calc/engine_steps.h"

namespace qm::steps {
void reactions(CalcState&) {}
}  // namespace qm::steps
