#pragma once
// Sivette's amounts that her option texts and her stat rows both show,
// each written once.
#include "calc/state.h"
#include "calc/vocab.h"

namespace qm {

// Shalmorren: Normal and Charged Attack DMG; Shivarell: Cryo DMG;
// constellation 6: Charged Attack DMG; in percent.
inline Num sivetteShalmorrenBonus(const CalcState&) { return 30; }
inline Num sivetteShivarellCryoBonus(const CalcState&) { return 18; }
inline Num sivetteC6ChargedBonus(const CalcState&) { return 298; }
// Constellation 4: the enemy's DEF, lowered by this many percent.
inline Num sivetteC4DefShred(const CalcState&) { return 30; }

}  // namespace qm
