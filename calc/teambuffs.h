#pragma once
// Amounts of the party's buffs in the "Usual Buffs" tile, one function each:
// the stat rows, the enemy's RES, the chips and the damage card call them.
// The carried weapons' amounts are in weaponpassives.h, the sets' in
// setpassives.h. In percent unless said otherwise.
#include "calc/state.h"
#include "calc/vocab.h"

namespace qm {

// Elemental resonances.
inline Num pyroResonanceAtkPercent(const CalcState&) { return 25; }
inline Num hydroResonanceHpPercent(const CalcState&) { return 25; }
inline Num cryoResonanceCritRate(const CalcState&) { return 15; }
inline Num geoResonanceBonus(const CalcState&) { return 15; }
inline Num geoResonanceResShred(const CalcState&) { return 20; }
// EM: the first chip's, and what each of the two further chips adds to it.
inline Num dendroResonanceEm(const CalcState&) { return 50; }
inline Num dendroResonanceFirstExtraEm(const CalcState&) { return 20; }
inline Num dendroResonanceSecondExtraEm(const CalcState&) { return 30; }
inline Num dendroResonanceTotalEm(const CalcState& s) {
  return dendroResonanceEm(s).i + (s.dendro2p1On ? dendroResonanceFirstExtraEm(s).i : 0) +
         (s.dendro2p2On ? dendroResonanceSecondExtraEm(s).i : 0);
}

// The enemy's RES the party takes away, in points.
inline Num superconductResShred(const CalcState&) { return 40; }  // physical

}  // namespace qm
