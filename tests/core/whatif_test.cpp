#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "calc/multipliers.h"
#include "calc/whatif.h"
#include "tests/core/damage_states.h"

namespace {

using qm::AnalysisRow;
using qm::AttackType;
using qm::BaseSectionItem;
using qm::CalcState;
using qm::Element;

// Every factor 1 but DEF (0.5) and crit (CR 50, CD 100: K = 1.5 in the
// expectation); ATK 2000 on base 1000, EM 400.
qm::CalcState analysisState() { return damage_states::neutralState(); }

const BaseSectionItem kAtk[] = {{150, "allatk"}};
const BaseSectionItem kEm[] = {{100, "allEM"}};

struct RowCase {
  const char* name;
  AnalysisRow (*build)(const CalcState&, qm::Terms, qm::Bonuses, Element, AttackType, double);
  double bonusCR;
  const char* firstLabel;
  const char* firstInc;
  const char* firstGain;
  const char* secondInc;  // nullptr: no second pair
  const char* secondGain;
};

TEST(WhatIfRows, GainsOfEachStep) {
  const RowCase cases[] = {
      // B 3000 -> 3150 (+10 % of base ATK) and 3087 (+58).
      {"atk", qm::buildAtkAnalysis, 0, "ATK", "+10%", "5.0", "+5.8%", "2.9"},
      // K 1.5 -> 1 + 60 / 100 and 1 + 53.9 / 100.
      {"crit rate", qm::buildCritAnalysis, 0, "Crit Rate", "+10%", "6.7", "+3.9%", "2.6"},
      // K 1.5 -> 1 + 1.1 x 50 / 100 and 1 + 1.078 x 50 / 100.
      {"crit damage", qm::buildCritDAnalysis, 0, "Crit Damage", "+10%", "3.3", "+7.8%", "2.6"},
      // P 1 -> 1.1.
      {"damage bonus", qm::buildDmgAnalysis, 0, "Damage Bonus", "+10%", "10.0", nullptr, nullptr},
      // bonusCR 45 brings CR to 95: K 1.95 -> 2 (capped) and 1.989.
      {"crit rate near cap", qm::buildCritAnalysis, 45, "Crit Rate", "+10%", "2.6", "+3.9%", "2.0"},
      // Already at 100: the cap leaves nothing to gain.
      {"crit rate at cap", qm::buildCritAnalysis, 50, "Crit Rate", "+10%", "0.0", "+3.9%", "0.0"},
  };
  const CalcState s = analysisState();
  for (const auto& tc : cases) {
    SCOPED_TRACE(tc.name);
    const AnalysisRow row = tc.build(s, qm::Terms(kAtk), {}, Element::pyro, AttackType::normal, tc.bonusCR);
    EXPECT_EQ(row.first.statKey, tc.firstLabel);
    EXPECT_EQ(row.first.increment, tc.firstInc);
    EXPECT_EQ(row.first.gainText, tc.firstGain);
    EXPECT_EQ(row.first.dmgSuffix, std::string("+") + tc.firstGain + "%");
    EXPECT_FALSE(row.first.secondary);
    ASSERT_EQ(row.second.has_value(), tc.secondInc != nullptr);
    if (!row.second) continue;
    EXPECT_EQ(row.second->statKey, tc.firstLabel);
    EXPECT_EQ(row.second->increment, tc.secondInc);
    EXPECT_EQ(row.second->gainText, tc.secondGain);
    EXPECT_TRUE(row.second->secondary);
  }
}

TEST(WhatIfRows, CritRateAboveCapFromTheStateAlone) {
  CalcState s = analysisState();
  s.finalCR = 130;
  const AnalysisRow row = qm::buildCritAnalysis(s, kAtk, {}, Element::pyro, AttackType::normal);
  EXPECT_EQ(row.first.gain, 0.0);
  EXPECT_EQ(row.first.gainText, "0.0");
  EXPECT_EQ(row.second->gainText, "0.0");
}

TEST(WhatIfRows, EmRow) {
  CalcState s = analysisState();
  // EM 400 -> 500 and 423 on a 100 % EM skill.
  AnalysisRow row = qm::buildEMAnalysis(s, kEm, {}, Element::geo, AttackType::skill);
  EXPECT_EQ(row.first.statKey, "EM");
  EXPECT_EQ(row.first.increment, "+100");
  EXPECT_EQ(row.first.gainText, "25.0");
  EXPECT_EQ(row.second->increment, "+23");
  EXPECT_EQ(row.second->gainText, "5.8");

  // The EM row ignores crit bonuses: a capped crit rate changes nothing.
  s.finalCR = 200;
  EXPECT_EQ(qm::buildEMAnalysis(s, kEm, {}, Element::geo, AttackType::skill).first.gainText, "25.0");
}

// For "zerevan" the raised call takes the one bonus [min(EM' x 0.1, 100)] in
// place of the given list, which the dialog passes as [min(EM x 0.1, 100)].
TEST(WhatIfRows, ZerevanRecomputesItsEmBonus) {
  struct Case {
    int em;
    const char* big;
    const char* small;
  } cases[] = {
      // EM 900: old B 900, P 1.9; +100: B 1000, P 2.0 (at the cap) -> 2000 / 1710;
      // +23: B 923, P 1.923 -> 1774.929 / 1710.
      {900, "17.0", "3.8"},
      // EM 950: old B 950, P 1.95; +100: B 1050, P 2.0 -> 2100 / 1852.5;
      // +23: B 973, P 1.973 -> 1919.729 / 1852.5.
      {950, "13.4", "3.6"},
      // EM 977: +23 reaches the cap exactly; EM 1000: both capped, P unchanged.
      {977, "11.5", "3.5"},
      {1000, "10.0", "2.3"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.em);
    CalcState s = analysisState();
    s.character = "zerevan";
    s.finalEM = c.em;
    const double given[] = {std::fmin(c.em * 0.1, 100.0)};
    const AnalysisRow row = qm::buildEMAnalysis(s, kEm, given, Element::dendro, AttackType::skill);
    EXPECT_EQ(row.first.gainText, c.big);
    EXPECT_EQ(row.second->gainText, c.small);
  }
  // Any other character keeps the given list: EM 900 -> 1000 is +11.1 %.
  CalcState s = analysisState();
  s.finalEM = 900;
  const double given[] = {90};
  EXPECT_EQ(qm::buildEMAnalysis(s, kEm, given, Element::dendro, AttackType::skill).first.gainText, "11.1");
}

// The gain falls as the division gives it and is written in fixed-point
// notation; a loss keeps its minus sign. No old damage gives a gain that is
// not finite: its cell shows a dash, never "NaN" or "Infinity".
TEST(WhatIfRows, GainsWithoutOldDamageOrBelowZero) {
  const CalcState s = analysisState();
  // No terms and no flat: 0 / 0.
  AnalysisRow row = qm::buildAtkAnalysis(s, {}, {}, Element::pyro, AttackType::normal);
  EXPECT_TRUE(std::isnan(row.first.gain));
  EXPECT_EQ(row.first.gainText, "NaN");
  EXPECT_EQ(row.first.dmgSuffix, " -");
  EXPECT_EQ(row.second->dmgSuffix, " -");

  // EM 0 on an EM line: the old damage is 0, the raised one is not.
  CalcState em0 = analysisState();
  em0.finalEM = 0;
  row = qm::buildEMAnalysis(em0, kEm, {}, Element::geo, AttackType::skill);
  EXPECT_TRUE(std::isinf(row.first.gain));
  EXPECT_EQ(row.first.dmgSuffix, " -");
  EXPECT_EQ(row.second->dmgSuffix, " -");

  // A negative base: B -1000 -> -850 with +10 % of base ATK: -15 %.
  const BaseSectionItem negative[] = {{-4000, "fix"}, {150, "allatk"}};
  row = qm::buildAtkAnalysis(s, negative, {}, Element::pyro, AttackType::normal);
  EXPECT_EQ(row.first.gainText, "-15.0");
  EXPECT_EQ(row.first.dmgSuffix, "+-15.0%");

  constexpr double inf = std::numeric_limits<double>::infinity();
  constexpr double nan = std::numeric_limits<double>::quiet_NaN();
  const struct {
    double gain;
    const char* text;
  } texts[] = {{12.34, "12.3"},   {12.25, "12.3"}, {0.0, "0.0"},      {-0.4, "-0.4"},      {-0.04, "-0.0"},
               {-12.25, "-12.3"}, {nan, "NaN"},    {inf, "Infinity"}, {-inf, "-Infinity"}, {0.15, "0.1"}};
  for (const auto& t : texts) EXPECT_EQ(qm::gainText(t.gain), t.text) << t.gain;

  EXPECT_EQ(qm::damageGain(5, 0), inf);
  EXPECT_EQ(qm::damageGain(-5, 0), -inf);
  EXPECT_TRUE(std::isnan(qm::damageGain(0, 0)));
  EXPECT_TRUE(std::isnan(qm::damageGain(inf, inf)));
  EXPECT_EQ(qm::damageGain(110, 100), 110.0 / 100 * 100 - 100);
  EXPECT_EQ(qm::damageGain(100, 100), 0.0);
}

TEST(WhatIfRows, EnemyResToMultiplier) {
  struct Case {
    int res;
    double mult;
  } cases[] = {{-140, 1.7},    {-20, 1.1}, {-1, 1.005},      {0, 1.0},   {10, 0.9}, {75, 0.25},
               {76, 1 / 4.04}, {100, 0.2}, {799, 1 / 32.96}, {800, 0.0}, {999, 0.0}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(qm::resMultiplier(c.res), c.mult) << c.res;
}

}  // namespace
