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

// Amounts of single characters' lines, defined in their own files (the
// character is the name's first word) and declared here for the tests.

// The purification lines: the pyro-count bonus (0 for no entry), the mastery
// bonus and the mastery crit rate.
double faylinnePyroCountBonus(const CalcState& s);
double faylinneMasteryBonus(const CalcState& s);
double faylinneMasteryCritRate(const CalcState& s);

// finalEM x 0.1, at most 100 (the projection and every burst instance).
double zerevanMasteryBonus(const CalcState& s);
// The instances of the whole burst: 4, 6, 8 or 10 for 0 to 3 projections; 0 otherwise.
int zerevanBurstInstances(const CalcState& s);

// The burst lines: crit rate 10 and crit damage 15 per stack with C6, else 0.
double karvethBurstCritRate(const CalcState& s);
double karvethBurstCritDamage(const CalcState& s);

// The burst bonus: 4 per stack with C2, else 0 (no entry).
double kestrinBurstBonus(const CalcState& s);

}  // namespace qm
