#pragma once
// What-if analysis rows: how much the expected damage of a key attack grows
// when one stat is raised by a fixed step. Pure: numbers and texts only.
#include <optional>
#include <string>
#include <string_view>

#include "calc/damage.h"
#include "calc/state.h"

namespace qm {

// Shown in place of a gain that has no value: the old damage is 0 or either
// damage is not a finite number. The DMG cell then reads tr("DMG") + " -".
inline constexpr std::string_view kNoGain = "-";

// One pair of an analysis row: tr(statKey) + increment, a gap, then
// tr("DMG") + dmgSuffix.
struct GainPair {
  std::string_view statKey;    // translation key: "ATK", "Crit Rate", ...
  std::string_view increment;  // fixed text: "+10%", "+5.8%", ...
  bool secondary = false;      // the single-roll step, drawn in the on-error colour
  double gain = 0.0;           // percent; NaN when it has no value
  std::string gainText;        // one decimal, or kNoGain
  std::string dmgSuffix;       // "+" + gainText + "%", or " " + kNoGain
};

struct AnalysisRow {
  GainPair first;
  std::optional<GainPair> second;  // absent for the damage-bonus row
};

// new / old x 100 - 100; NaN when old is 0 or either value is not finite.
double damageGain(double newDmg, double oldDmg);

AnalysisRow buildAtkAnalysis(const CalcState& s, Terms terms, Bonuses bonus, Element element,
                             AttackType type, double bonusCR = 0.0);
AnalysisRow buildCritAnalysis(const CalcState& s, Terms terms, Bonuses bonus, Element element,
                              AttackType type, double bonusCR = 0.0);
AnalysisRow buildCritDAnalysis(const CalcState& s, Terms terms, Bonuses bonus, Element element,
                               AttackType type, double bonusCR = 0.0);
AnalysisRow buildDmgAnalysis(const CalcState& s, Terms terms, Bonuses bonus, Element element,
                             AttackType type, double bonusCR = 0.0);
AnalysisRow buildEMAnalysis(const CalcState& s, Terms terms, Bonuses bonus, Element element,
                            AttackType type);

// Enemy RES in whole percent -> damage multiplier; the stat engine's rule.
double enemyresvtores(int res);

}  // namespace qm
