#pragma once
// Kestrin's amounts that his option texts and his stat rows both show,
// each written once.
#include "calc/state.h"
#include "calc/vocab.h"

namespace qm {

// Pellacine: ATK in percent of base ATK with Pyro, crit rate with Cryo.
inline Num kestrinPellacineAtkPercent(const CalcState&) { return 30; }
inline Num kestrinPellacineCritRate(const CalcState&) { return 20; }

}  // namespace qm
