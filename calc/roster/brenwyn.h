#pragma once
// Brenwyn's amounts that his option texts and his stat rows both show, each
// written once.
#include "calc/state.h"
#include "calc/vocab.h"

namespace qm {

// Toskavel: DEF per stack, in percent of base DEF, and at the stacks held.
inline Num brenwynToskavelDefStep(const CalcState&) { return 30; }
inline Num brenwynToskavelDefPercent(const CalcState& s) {
  return product(brenwynToskavelDefStep(s).i, s.brenwynToskavelstack);
}
// Constellation 1: Physical DMG, in percent.
inline Num brenwynC1PhysicalBonus(const CalcState&) { return 30; }

}  // namespace qm
