#pragma once
// Artifact-set passives as data. Each set's passive is declared once, in
// calc/setpassives.cpp: the flat damage the damage formula and the panel
// analysis add, and its blocks of the option tile (opt::artifactSection).
//
// Adding a set: its row in artifactsets.def, its flags and stacks in
// variables.def, its amounts below, its entries in setpassives.cpp, and its
// stat rows where the panels list it.
#include <algorithm>
#include <span>

#include "calc/damage.h"
#include "calc/ids.h"
#include "calc/vocab.h"

namespace qm {

// A flat part of hits of one attack type while the set's flag is on; it
// differs between the critical and the expected mode and is none without crit.
struct SetFlat {
  ArtifactSetId set;
  bool CalcState::*flag;
  AttackType type;
  double (*critical)(const CalcState&);
  double (*expected)(const CalcState&);
};

std::span<const SetFlat> setFlats();

// `base` plus the flats of the sets switched on for a hit of type t, in table
// order: the critical amount in mode c, the expected one in exp, none in nc.
double addSetFlats(const CalcState& s, AttackType t, CritMode m, double base);

// Amounts of the set passives, one function each: the stat rows, the option
// texts and the analysis call them. In percent (of the base stat for ATK, HP
// and DEF) unless said otherwise; a count is formed in 64 bits, so that any
// loaded count stays exact. A reaction row adds its amount / 100.
inline Num gorevantPhysicalBonus(const CalcState&) { return 25; }
inline Num torvalisAnemoBonus(const CalcState&) { return 15; }
// The enemy's Pyro, Electro, Hydro and Cryo RES the 4-piece takes away, a party buff.
inline Num torvalisResShred(const CalcState&) { return 40; }
inline Num sylvarenDendroBonus(const CalcState&) { return 15; }
// The enemy's Dendro RES the 4-piece takes away (also a party buff).
inline Num sylvarenResShred(const CalcState&) { return 30; }
inline Num gravolanGeoBonus(const CalcState&) { return 15; }
inline Num stalwenHpPercent(const CalcState&) { return 20; }
inline Num lumarraHpPercent(const CalcState&) { return 20; }
// Skill and burst DMG at the 4-piece's stack count.
inline Num lumarraBonus(const CalcState& s) { return 8 * static_cast<long long>(s.lumarra4num) + 10; }
inline Num stalwenShieldStrength(const CalcState&) { return 30; }
// The 4-piece's ATK, which only the party buff (stalwen4pOn) adds.
inline Num stalwenTeamAtkPercent(const CalcState&) { return 20; }
inline Num meteorelShieldStrength(const CalcState&) { return 35; }
inline Num meteorelNormalChargedBonus(const CalcState&) { return 40; }
inline Num skadrineCryoBonus(const CalcState&) { return 15; }
inline Num skadrineCritRate(const CalcState&) { return 20; }  // each of its two 4-piece switches
inline Num mellibrandEm(const CalcState&) { return 80; }
inline Num mellibrandChargedBonus(const CalcState&) { return 35; }
inline Num aurivaneEm(const CalcState&) { return 80; }
// The 4-piece at its stack count: ATK up and EM down by a stack each.
inline Num aurivaneAtkPercent(const CalcState& s) { return 14 * static_cast<long long>(s.aurivane4num); }
inline Num aurivaneStackEm(const CalcState& s) { return 150 - 50 * static_cast<long long>(s.aurivane4num); }
inline Num regalindBurstBonus(const CalcState&) { return 20; }
// The 4-piece's party ATK, on the wearer (regalind4On) or from a teammate (regalind4pOn).
inline Num regalindAtkPercent(const CalcState&) { return 20; }
inline Num valoraneAtkPercent(const CalcState&) { return 18; }
inline Num valoraneNormalBonus(const CalcState&) { return 35; }
inline Num amoretteHealingBonus(const CalcState&) { return 15; }
inline Num amoretteIncomingHealing(const CalcState&) { return 20; }
inline Num stormavalElectroBonus(const CalcState&) { return 15; }
// Superconduct, overloaded, electro-charged and hyperbloom; aggravate gets half.
inline Num stormavalReactionBonus(const CalcState&) { return 40; }
inline Num stormavalAggravateBonus(const CalcState&) { return 20; }
inline Num calmessorBonus(const CalcState&) { return 35; }
inline Num wistarelAtkPercent(const CalcState&) { return 18; }
inline Num wistarelBonus(const CalcState&) { return 50; }  // normal, charged and plunge
inline Num qadrenneAnemoBonus(const CalcState&) { return 15; }
inline Num qadrenneBonus(const CalcState&) { return 40; }  // normal, charged and plunge
inline Num ilvendryEm(const CalcState&) { return 80; }
// Bloom, hyperbloom and burgeon, a fraction as the reaction rows add it.
inline double ilvendryShare(const CalcState& s) { return 0.4 + 0.1 * s.ilvendry4stack; }
inline Num dolvenneHydroBonus(const CalcState&) { return 15; }
inline Num dolvenneNormalChargedBonus(const CalcState&) { return 30; }
inline Num oshavelleHydroBonus(const CalcState&) { return 15; }
// The 4-piece at 1, 2 or 3 stacks; none at any other count.
inline Num oshavelleAtkPercent(const CalcState& s) {
  static constexpr int kAtk[] = {0, 7, 16, 25};
  return s.oshavelle4stack >= 1 && s.oshavelle4stack <= 3 ? kAtk[s.oshavelle4stack] : 0;
}
inline Num oshavelleStackHydroBonus(const CalcState& s) {
  static constexpr int kHydro[] = {0, 4, 9, 15};
  return s.oshavelle4stack >= 1 && s.oshavelle4stack <= 3 ? kHydro[s.oshavelle4stack] : 0;
}
inline Num coravenneEnergyRecharge(const CalcState&) { return 20; }
// A quarter of the energy recharge `er`, at most 75.
inline double coravenneBurstBonus(double er) { return std::min(er / 4, 75.0); }
inline Num pyrelleStartBonus(const CalcState&) { return 15; }
// A 4-piece stack raises the 2-piece by this share of its starting value.
inline Num pyrelleStackPercent(const CalcState&) { return 50; }
// The 2-piece's Pyro DMG: a whole 15 without the 4-piece, with it the stacked
// double (15.0, 22.5, ...).
inline Num pyrelleBonus(const CalcState& s) {
  const double start = pyrelleStartBonus(s).v;
  if (!s.pyrelle4On) return pyrelleStartBonus(s);
  return Num(start + start * pyrelleStackPercent(s).v / 100 * s.pyrelle4stack);
}
inline Num pyrelleTransformBonus(const CalcState&) { return 40; }  // overloaded, burning, burgeon
inline Num pyrelleAmplifyBonus(const CalcState&) { return 15; }    // vaporize and melt
// 25, doubled at two stacks of the 4-piece.
inline Num ashvanePhysicalBonus(const CalcState& s) { return s.ashvane4On && s.ashvane4stack == 2 ? 50 : 25; }
inline Num ashvaneAtkPercent(const CalcState& s) { return 9 * static_cast<long long>(s.ashvane4stack); }
inline Num lustrovarDefPercent(const CalcState&) { return 30; }
inline Num lustrovarStep(const CalcState&) { return 6; }  // DEF and Geo DMG a stack
inline Num lustrovarBonus(const CalcState& s) { return lustrovarStep(s).i * static_cast<long long>(s.lustrovar4stack); }
inline Num tolvessineAtkPercent(const CalcState&) { return 18; }
inline Num tolvessineFlatPercent(const CalcState&) { return 70; }  // of ATK, on a normal attack's crit
inline Num roussaneAtkPercent(const CalcState&) { return 18; }
inline Num roussaneStackAtkPercent(const CalcState& s) { return 10 * static_cast<long long>(s.roussane4stack) + 8; }

}  // namespace qm
