#pragma once
// The operations of the stat engine.
#include <string_view>

#include "calc/state.h"

namespace qm {

// Recomputes every derived value of the state in its fixed order of steps.
void buildcalc(CalcState& s);

// Selects a weapon: stores the key, loads its base ATK curve and sub stat,
// and sets its passive flags. Never fails; an unknown key loads nothing.
void weaponstatcontrol(CalcState& s, std::string_view key);

// Stores a set key in slot "A" or "B" (any other slot stores nothing), then
// recomputes every set flag from the two slots.
void artifactstatcontrol(CalcState& s, std::string_view slot, std::string_view key);

}  // namespace qm
