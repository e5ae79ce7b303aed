#pragma once
// Artifact-set passives as data. Each set's passive is declared once, in
// calc/setpassives.cpp: the flat damage the damage formula and the panel
// analysis add, and its blocks of the option tile (opt::artifactSection).
//
// Adding a set: its row in artifactsets.def, its flags and stacks in
// variables.def, its entries in setpassives.cpp, and its stat rows where the
// panels list it.
#include <span>

#include "calc/damage.h"
#include "calc/ids.h"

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

}  // namespace qm
