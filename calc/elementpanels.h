#pragma once
// The elemental skill, elemental burst and elemental reactions damage panels
// as data (calc/damagelines.h), and the computed amounts their rows use.
#include "calc/damagelines.h"
#include "calc/state.h"

namespace qm {

const PanelDesc& skillPanel();
const PanelDesc& burstPanel();      // left out for four characters
const PanelDesc& reactionsPanel();  // the reaction damages the engine holds

// Whether the burst card is shown for the selected character.
bool hasBurstCard(const CalcState& s);

// (pct x stat / 100 + fix) x (1 + HBpercent / 100 + healingreceivedpercent / 100).
double healAmount(const CalcState& s, double pct, double stat, double fix);
// pct x stat / 100 + fix: no shield-strength factor.
double shieldAmount(double pct, double stat, double fix);

}  // namespace qm
