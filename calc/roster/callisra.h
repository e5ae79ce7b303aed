#pragma once
// Callisra's amounts that her option texts and her stat rows both show,
// each written once.
#include "calc/state.h"
#include "calc/vocab.h"

namespace qm {

// Jestramel: Pyro DMG a stack, and at the stacks held; Lanthraven: Pyro DMG; in percent.
inline Num callisraJestramelStep(const CalcState&) { return 2; }
inline Num callisraJestramelPyroBonus(const CalcState& s) {
  return product(callisraJestramelStep(s).i, s.callisratalent1stack);
}
inline Num callisraLanthravenPyroBonus(const CalcState&) { return 25; }

}  // namespace qm
