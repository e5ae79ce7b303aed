#pragma once
// Tarvanne's amounts that her option texts and her stat rows both show,
// each written once.
#include "calc/state.h"
#include "calc/vocab.h"

namespace qm {

// Constellation 2: Charged Attack DMG, in percent.
inline Num tarvanneC2ChargedBonus(const CalcState&) { return 15; }
// Constellation 6: the more of DEF that Breskalon adds as ATK, in percent.
inline Num tarvanneC6DefShare(const CalcState&) { return 50; }

}  // namespace qm
