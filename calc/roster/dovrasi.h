#pragma once
// Dovrasi's amounts that her option texts and her stat rows both show,
// each written once.
#include "calc/state.h"
#include "calc/vocab.h"

namespace qm {

// Constellation 6: Hydro DMG, in percent.
inline Num dovrasiC6HydroBonus(const CalcState&) { return 40; }

}  // namespace qm
