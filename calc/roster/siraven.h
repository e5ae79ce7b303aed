#pragma once
// Siraven's amounts that his option texts and his stat rows both show,
// each written once.
#include "calc/state.h"
#include "calc/vocab.h"

namespace qm {

// Vespillon: max HP by the party's count of element types (1 to 4), in
// percent of base HP.
inline Num siravenVespillonHpPercentAt(long long types) { return types < 4 ? 6 * types : 30; }
inline Num siravenVespillonHpPercent(const CalcState& s) { return siravenVespillonHpPercentAt(s.siraventalent1num); }
// Constellation 4: max HP per marked enemy, in percent of base HP; at the
// stacks held, and at the most stacks.
inline Num siravenC4HpStep(const CalcState&) { return 10; }
inline Num siravenC4HpPercent(const CalcState& s) { return product(siravenC4HpStep(s).i, s.siravenc4stack); }
inline Num siravenC4MaxHpPercent(const CalcState& s) { return product(siravenC4HpStep(s).i, 4); }

}  // namespace qm
