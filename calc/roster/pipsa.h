#pragma once
// Pipsa's amounts that her option texts and her stat rows both show,
// each written once.
#include "calc/state.h"
#include "calc/vocab.h"

namespace qm {

// Scovinne: ATK, in percent of base ATK.
inline Num pipsaScovinneAtkPercent(const CalcState&) { return 10; }
// Constellation 6: the party's Pyro DMG, in percent.
inline Num pipsaC6PyroBonus(const CalcState&) { return 15; }
// Constellation 1: the enemy's Pyro RES, lowered by this many points.
inline Num pipsaC1PyroResShred(const CalcState&) { return 15; }

}  // namespace qm
