#pragma once
// Tervane's amounts that her option texts and her stat rows both show,
// each written once.
#include "calc/state.h"
#include "calc/vocab.h"

namespace qm {

// Tessalune: crit rate; Quenvarda: Cryo DMG; in percent.
inline Num tervaneTessaluneCritRate(const CalcState&) { return 20; }
inline Num tervaneQuenvardaCryoBonus(const CalcState&) { return 20; }
// Constellation 1: the enemy's Cryo RES, lowered by this many points.
inline Num tervaneC1CryoResShred(const CalcState&) { return 15; }

}  // namespace qm
