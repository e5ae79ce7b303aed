#include "calc/engine.h"

namespace qm {

void artifactstatcontrol(CalcState& s, std::string_view slot, std::string_view key) {
  (void)s;
  (void)slot;
  (void)key;
}

}  // namespace qm
