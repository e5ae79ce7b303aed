/*
 * Works out how many percent the expected damage grows when one stat goes up by a fixed step. Each
 * row builder names its steps; stepGain runs calcDMG with and without the step's bonus string,
 * damageGain turns the two results into a percentage, and gainPair adds the texts to show. The
 * functions keep no state of their own, so the rows can be built in any order.
 */
#include "calc/whatif.h"

#include <algorithm>
#include <cmath>

#include "calc/format.h"
#include "calc/multipliers.h"
#include "calc/roster.h"

namespace qm {

namespace {

// The step a pair describes: its label texts and the bonus string that adds it.
struct Step {
  // Both texts are views that end up in the GainPair without a copy, so they must outlive the row;
  // the string literals used below do.
  std::string_view statKey;
  std::string_view increment;
  BonusString bonus;
};

GainPair makePair(const Step& step, bool secondary, double gain) {
  return gainPair(step.statKey, step.increment, secondary, gain);
}

// Gain of one step: both calls in the expectation with the same crit bonus;
// `newBonus` replaces the bonus list of the raised call only.
double stepGain(const CalcState& s, Terms terms, Bonuses bonus, Bonuses newBonus, Element element, AttackType type,
                double bonusCR, BonusString step) {
  // This call and the next must differ only in the step and the bonus list. Any other difference
  // would be counted as part of the gain.
  const double raised = calcDMG(s, terms, newBonus, element, type, CritMode::exp,
                                {.alonebonusCD = 0.0, .alonebonusCR = bonusCR, .bonusstring = step});
  const double old =
      calcDMG(s, terms, bonus, element, type, CritMode::exp, {.alonebonusCD = 0.0, .alonebonusCR = bonusCR});
  return damageGain(raised, old);
}

// Both steps are measured against the same unraised damage, so the second gain does not build on
// the first. The bonus list is passed twice because these steps leave it unchanged.
AnalysisRow twoStepRow(const CalcState& s, Terms terms, Bonuses bonus, Element element, AttackType type, double bonusCR,
                       const Step& big, const Step& small) {
  return {makePair(big, false, stepGain(s, terms, bonus, bonus, element, type, bonusCR, big.bonus)),
          makePair(small, true, stepGain(s, terms, bonus, bonus, element, type, bonusCR, small.bonus))};
}

}  // namespace

GainPair gainPair(std::string_view statKey, std::string_view increment, bool secondary, double gain) {
  GainPair p;
  p.statKey = statKey;
  p.increment = increment;
  p.secondary = secondary;
  p.gain = gain;
  p.gainText = gainText(gain);
  // A gain that is not a number says nothing: the cell shows a dash.
  p.dmgSuffix = std::isfinite(gain) ? "+" + p.gainText + "%" : std::string(" -");
  return p;
}

// With 1250 against 1000 this is 1.25 * 100 - 100 = 25 percent.
double damageGain(double newDmg, double oldDmg) { return newDmg / oldDmg * 100 - 100; }

std::string gainText(double gain) {
  if (std::isnan(gain)) return "NaN";
  if (std::isinf(gain)) return gain < 0 ? "-Infinity" : "Infinity";
  // The sign is taken before rounding, so -0.04 reads "-0.0" rather than "0.0".
  return gain < 0 ? "-" + fmt::fixed(-gain, 1) : fmt::fixed(gain, 1);
}

AnalysisRow buildAtkAnalysis(const CalcState& s, Terms terms, Bonuses bonus, Element element, AttackType type,
                             double bonusCR) {
  return twoStepRow(s, terms, bonus, element, type, bonusCR, {"ATK", "+10%", BonusString::atk10},
                    {"ATK", "+5.8%", BonusString::atk58});
}

AnalysisRow buildCritAnalysis(const CalcState& s, Terms terms, Bonuses bonus, Element element, AttackType type,
                              double bonusCR) {
  return twoStepRow(s, terms, bonus, element, type, bonusCR, {"Crit Rate", "+10%", BonusString::cr10},
                    {"Crit Rate", "+3.9%", BonusString::cr39});
}

AnalysisRow buildCritDAnalysis(const CalcState& s, Terms terms, Bonuses bonus, Element element, AttackType type,
                               double bonusCR) {
  return twoStepRow(s, terms, bonus, element, type, bonusCR, {"Crit Damage", "+10%", BonusString::cd10},
                    {"Crit Damage", "+7.8%", BonusString::cd78});
}

AnalysisRow buildDmgAnalysis(const CalcState& s, Terms terms, Bonuses bonus, Element element, AttackType type,
                             double bonusCR) {
  const Step step{"Damage Bonus", "+10%", BonusString::dmg10};
  // There is no smaller step here, so `second` stays empty and must be tested before it is read.
  return {makePair(step, false, stepGain(s, terms, bonus, bonus, element, type, bonusCR, step.bonus)), std::nullopt};
}

AnalysisRow buildEMAnalysis(const CalcState& s, Terms terms, Bonuses bonus, Element element, AttackType type) {
  const Step big{"EM", "+100", BonusString::em100};
  const Step small{"EM", "+23", BonusString::em23};
  const CharacterParts* parts = characterParts(s.character);
  // Without a mastery bonus the list does not depend on EM, and the plain two-step row is enough.
  if (!parts || !parts->masteryBonus) return twoStepRow(s, terms, bonus, element, type, 0.0, big, small);
  // A damage bonus that grows with EM: the raised call recomputes it from the
  // raised EM.
  const double em = s.finalEM;
  // The one-element list takes the place of `bonus` in the raised call, while the old call still
  // gets `bonus`. With a final EM of 200 the two lists hold masteryBonus(300) and
  // masteryBonus(223).
  const double bigBonus[] = {parts->masteryBonus(em + 100)};
  const double smallBonus[] = {parts->masteryBonus(em + 23)};
  return {makePair(big, false, stepGain(s, terms, bonus, bigBonus, element, type, 0.0, big.bonus)),
          makePair(small, true, stepGain(s, terms, bonus, smallBonus, element, type, 0.0, small.bonus))};
}

}  // namespace qm
