#pragma once
// Vorhun's amounts that his option texts and his stat rows both show, each
// written once.
#include "calc/state.h"
#include "calc/vocab.h"

namespace qm {

// Constellation 2: Electro DMG per stack, in percent.
inline Num vorhunC2ElectroBonus(const CalcState& s) { return 10 * static_cast<long long>(s.vorhunc2stack); }

}  // namespace qm
