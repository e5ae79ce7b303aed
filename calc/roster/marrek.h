#pragma once
// Marrek's amounts that his option texts and his stat rows both show,
// each written once.
#include "calc/state.h"
#include "calc/vocab.h"

namespace qm {

// Constellation 2: max HP with three Talvique stacks or more, in percent of base HP.
inline Num marrekC2HpPercent(const CalcState&) { return 50; }

}  // namespace qm
