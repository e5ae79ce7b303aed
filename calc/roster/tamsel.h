#pragma once
// Tamsel's amounts that her option texts and her stat rows both show,
// each written once.
#include "calc/state.h"
#include "calc/vocab.h"

namespace qm {

// Perrivant: EM. Constellation 2: Dendro DMG, in percent. Constellation 4:
// the party's EM with its first and its second part.
inline Num tamselPerrivantEm(const CalcState&) { return 50; }
inline Num tamselC2DendroBonus(const CalcState&) { return 20; }
inline Num tamselC4Em(const CalcState&) { return 60; }
// Ambreveld: the DMG bonus each point of EM gives, in percent.
inline Num tamselAmbreveldPerEm(const CalcState&) { return 0.06; }

}  // namespace qm
