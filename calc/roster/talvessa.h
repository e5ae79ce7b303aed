#pragma once
// Talvessa's amounts that her option texts and her stat rows both show,
// each written once.
#include "calc/state.h"
#include "calc/vocab.h"

namespace qm {

// Pallavine: Electro DMG by energy recharge above 100 %, in percent.
inline double talvessaPallavineElectroBonus(const CalcState& s) { return (s.finalER - 100) * 0.4; }

}  // namespace qm
