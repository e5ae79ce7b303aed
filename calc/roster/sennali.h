#pragma once
// Sennali's amounts that her option texts and her stat rows both show, each
// written once.
#include <algorithm>

#include "calc/state.h"
#include "calc/vocab.h"

namespace qm {

// Maurivelle: EM.
inline Num sennaliMaurivelleEm(const CalcState&) { return 100; }
// Constellation 6: crit rate and crit damage by max HP, in percent.
inline double sennaliC6CritRate(const CalcState& s) { return std::min(s.finalHP * 0.0006, 30.0); }
inline double sennaliC6CritDmg(const CalcState& s) { return std::min(s.finalHP * 0.0012, 60.0); }
// Constellation 2: the enemy's Hydro and Dendro RES, each lowered by this many points.
inline Num sennaliC2ResShred(const CalcState&) { return 35; }

}  // namespace qm
