#pragma once
// Morvath's amounts that his option texts and his stat rows both show,
// each written once.
#include "calc/state.h"
#include "calc/vocab.h"

namespace qm {

// Dunhallow: the enemy's RES, each lowered by this many points. Quivarel:
// shield strength per stack, and at the stacks held, in percent.
inline Num morvathDunhallowResShred(const CalcState&) { return 20; }
inline Num morvathQuivarelShieldStep(const CalcState&) { return 5; }
inline Num morvathQuivarelShield(const CalcState& s) {
  return product(morvathQuivarelShieldStep(s).i, s.morvathQuivarelstack);
}

}  // namespace qm
