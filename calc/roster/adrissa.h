#pragma once
// Adrissa's amounts that her option texts and her stat rows both show,
// each written once.
#include "calc/state.h"
#include "calc/vocab.h"

namespace qm {

// Constellation 4: the enemy's Anemo RES, lowered by this many points.
inline Num adrissaC4AnemoResShred(const CalcState&) { return 40; }

}  // namespace qm
