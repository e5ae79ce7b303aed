#include "calc/engine.h"

namespace qm {

void weaponstatcontrol(CalcState& s, std::string_view key) {
  s.weapon = std::string(key);
}

}  // namespace qm
