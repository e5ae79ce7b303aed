#pragma once
// Loranth's amounts that his option texts and his stat rows both show,
// each written once.
#include "calc/state.h"
#include "calc/vocab.h"

namespace qm {

// Thessavel: Hydro DMG, in percent.
inline Num loranthThessavelHydroBonus(const CalcState&) { return 20; }
// Constellation 2: the enemy's Hydro RES, lowered by this many points.
inline Num loranthC2HydroResShred(const CalcState&) { return 15; }

}  // namespace qm
