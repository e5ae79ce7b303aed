#pragma once
// Karveth's amounts that his option texts and his stat rows both show,
// each written once.
#include "calc/state.h"
#include "calc/vocab.h"

namespace qm {

// Constellation 1: max HP, in percent of base HP.
inline Num karvethC1HpPercent(const CalcState&) { return 20; }

}  // namespace qm
