#pragma once
// Dovrasi's amounts that her option texts and her stat rows both show,
// each written once.
#include "calc/state.h"
#include "calc/vocab.h"

namespace qm {

// Vossamere: during Lisvandre, the normal and charged attacks' share of max
// HP rises by this many percent of the healing bonus.
inline Num dovrasiVossamereHealingShare(const CalcState&) { return 15; }
// That rise, in percent points of max HP.
inline double dovrasiVossamereRise(const CalcState& s) { return dovrasiVossamereHealingShare(s).v / 100 * s.HBpercent; }

// Constellation 6: Hydro DMG, in percent.
inline Num dovrasiC6HydroBonus(const CalcState&) { return 40; }

}  // namespace qm
