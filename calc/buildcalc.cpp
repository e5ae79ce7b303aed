#include "calc/engine.h"

namespace qm {

void buildcalc(CalcState& s) {
  (void)s;
}

}  // namespace qm
