#pragma once
// Zerevan's amounts that his option texts and his stat rows both show, each
// written once.
#include "calc/state.h"
#include "calc/vocab.h"

namespace qm {

// Constellation 2: EM per stack.
inline Num zerevanC2Em(const CalcState& s) { return 50 * static_cast<long long>(s.zerevanc2stack); }
// Constellation 4: Dendro DMG per stack, in percent.
inline Num zerevanC4DendroBonus(const CalcState& s) { return 10 * static_cast<long long>(s.zerevanc4stack); }
// Constellation 6: crit rate and crit damage, in percent.
inline Num zerevanC6CritRate(const CalcState&) { return 10; }
inline Num zerevanC6CritDmg(const CalcState&) { return 70; }

}  // namespace qm
