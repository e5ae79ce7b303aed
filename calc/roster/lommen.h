#pragma once
// Lommen's amounts that her option texts and her stat rows both show,
// each written once.
#include "calc/state.h"
#include "calc/vocab.h"

namespace qm {

// Lammarine: Healing Bonus with the first part, Dendro DMG with the second, in percent.
inline Num lommenLammarineHealing(const CalcState&) { return 20; }
inline Num lommenLammarineDendroBonus(const CalcState&) { return 25; }
// Constellation 4: EM.
inline Num lommenC4Em(const CalcState&) { return 80; }

}  // namespace qm
