#pragma once
// Quessa's amounts that her option texts and her stat rows both show,
// each written once.
#include "calc/state.h"
#include "calc/vocab.h"

namespace qm {

// Ostrevine: Elemental Skill DMG by EM; constellation 4: Electro DMG; in percent.
inline double quessaOstrevineBonus(const CalcState& s) { return 0.15 * s.finalEM; }
inline Num quessaC4ElectroBonus(const CalcState&) { return 20; }

}  // namespace qm
