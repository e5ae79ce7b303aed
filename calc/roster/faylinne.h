#pragma once
// Faylinne's amounts that her option texts and her stat rows both show,
// each written once.
#include <algorithm>

#include "calc/engine_stats.h"
#include "calc/state.h"
#include "calc/vocab.h"

namespace qm {

// Orravail: a quarter of the party's highest EM, rounded half away from
// zero, at most 250; the EM row adds it, her chip shows it.
inline int faylinneOrravailEm(const CalcState& s) {
  return std::min(steps::num::roundHalfAway(s.teamhighestEM * 0.25), 250);
}

// Constellation 4: her EM by the count of Seeds of Vrisholm.
inline Num faylinneC4Em(const CalcState& s) { return 20 * static_cast<long long>(s.faylinnec4num) + 80; }
// Constellation 2, first part: Burning, Bloom, Hyperbloom and Burgeon can
// crit, at this rate and this crit damage, in percent.
inline Num faylinneC2ReactionCritRate(const CalcState&) { return 20; }
inline Num faylinneC2ReactionCritDmg(const CalcState&) { return 100; }
// What those reactions' damage is multiplied by on average, and on a crit.
inline double faylinneC2ExpectedFactor(const CalcState& s) {
  return 1 + faylinneC2ReactionCritRate(s).v / 100 * (faylinneC2ReactionCritDmg(s).v / 100);
}
inline double faylinneC2CritFactor(const CalcState& s) { return 1 + faylinneC2ReactionCritDmg(s).v / 100; }
// Constellation 2, second part: the enemy's DEF, lowered by this many percent.
inline Num faylinneC2DefShred(const CalcState&) { return 30; }

}  // namespace qm
