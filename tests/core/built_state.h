#pragma once
// States after the engine ran, as the started page holds them.
#include <string>
#include <string_view>

#include "calc/engine.h"
#include "calc/state.h"

namespace qmtest {

// `character` after the engine's first run, which also gives it its
// default weapon.
inline qm::CalcState builtFor(std::string_view character) {
  qm::CalcState s;
  s.character = std::string(character);
  qm::buildcalc(s);
  return s;
}

// The same after `change` (the user's choices) and a second run.
template <class Change>
qm::CalcState builtFor(std::string_view character, Change&& change) {
  qm::CalcState s = builtFor(character);
  change(s);
  qm::buildcalc(s);
  return s;
}

}  // namespace qmtest
