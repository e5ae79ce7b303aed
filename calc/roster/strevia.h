#pragma once
// Strevia's amounts that her option texts and her stat rows both show, each
// written once.
#include "calc/state.h"
#include "calc/vocab.h"

namespace qm {

// Merrovance: crit rate and energy recharge, in percent.
inline Num streviaMerrovanceCritRate(const CalcState&) { return 15; }
inline Num streviaMerrovanceEnergyRecharge(const CalcState&) { return 15; }
// Constellation 4: ATK, in percent of base ATK.
inline Num streviaC4AtkPercent(const CalcState&) { return 25; }
// Constellation 6: Electro DMG per stack, in percent.
inline Num streviaC6ElectroBonus(const CalcState& s) { return 6 * static_cast<long long>(s.streviac6stack); }

}  // namespace qm
