#pragma once
// What-if analysis rows: how much the expected damage of a key attack grows
// when one stat is raised by a fixed step. Pure: numbers and texts only.
#include <optional>
#include <string>
#include <string_view>

#include "calc/damage.h"
#include "calc/state.h"

namespace qm {

// One pair of an analysis row: tr(statKey) + increment, a gap, then
// tr("DMG") + dmgSuffix.
struct GainPair {
  std::string_view statKey;    // translation key: "ATK", "Crit Rate", ...
  std::string_view increment;  // fixed text: "+10%", "+5.8%", ...
  bool secondary = false;      // the single-roll step, drawn in the on-error colour
  double gain = 0.0;           // percent
  std::string gainText;        // gainText(gain)
  std::string dmgSuffix;       // "+" + gainText + "%"; " -" for a gain that is not finite
};

// A pair with its texts made from the gain.
GainPair gainPair(std::string_view statKey, std::string_view increment, bool secondary, double gain);

struct AnalysisRow {
  GainPair first;
  std::optional<GainPair> second;  // absent for the damage-bonus row
};

// new / old x 100 - 100, as it falls: an old damage of 0 gives an infinite
// gain (or NaN when the new one is 0 as well).
double damageGain(double newDmg, double oldDmg);

// A gain in fixed-point notation with one decimal. A negative gain keeps its
// minus sign ("-0.4", also "-0.0"); NaN and infinities read "NaN", "Infinity"
// and "-Infinity", so the cell shows e.g. DMG+Infinity%.
std::string gainText(double gain);

AnalysisRow buildAtkAnalysis(const CalcState& s, Terms terms, Bonuses bonus, Element element, AttackType type,
                             double bonusCR = 0.0);
AnalysisRow buildCritAnalysis(const CalcState& s, Terms terms, Bonuses bonus, Element element, AttackType type,
                              double bonusCR = 0.0);
AnalysisRow buildCritDAnalysis(const CalcState& s, Terms terms, Bonuses bonus, Element element, AttackType type,
                               double bonusCR = 0.0);
AnalysisRow buildDmgAnalysis(const CalcState& s, Terms terms, Bonuses bonus, Element element, AttackType type,
                             double bonusCR = 0.0);
AnalysisRow buildEMAnalysis(const CalcState& s, Terms terms, Bonuses bonus, Element element, AttackType type);

}  // namespace qm
