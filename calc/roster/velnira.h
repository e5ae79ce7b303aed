#pragma once
// Velnira's amounts that her option texts and her stat rows both show,
// each written once.
#include "calc/state.h"
#include "calc/vocab.h"

namespace qm {

// Corravine: Pyro DMG below half HP; constellation 6: crit rate; in percent.
inline Num velniraCorravinePyroBonus(const CalcState&) { return 33; }
inline Num velniraC6CritRate(const CalcState&) { return 100; }

}  // namespace qm
