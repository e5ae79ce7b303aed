#pragma once
// Adrissa's amounts that her option texts and her stat rows both show,
// each written once.
#include "calc/state.h"
#include "calc/vocab.h"

namespace qm {

// Sellivar: a normal attack may heal this many percent of her ATK.
inline Num adrissaSellivarAtkShare(const CalcState&) { return 15; }
// Constellation 1: Ostrellin's DMG bonus, in percent.
inline Num adrissaC1OstrellinBonus(const CalcState&) { return 40; }
// That bonus while the constellation is on.
inline double adrissaOstrellinBonus(const CalcState& s) { return s.adrissac1On ? adrissaC1OstrellinBonus(s).v : 0.0; }

// Constellation 4: the enemy's Anemo RES, lowered by this many points.
inline Num adrissaC4AnemoResShred(const CalcState&) { return 40; }

}  // namespace qm
