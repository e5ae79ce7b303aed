/*
 * Checks the damage formula through full lines worked by hand, through single factors and flats in
 * isolation, and through lines sent to a qm-eval process. The formula tests start from exactState,
 * messyState or neutralState, change the fields under test and call calcDMG or calcDMGAll. A
 * result is B (flats, then terms) times P (one plus the bonuses) times DEF and RES times the crit
 * factor K. EXPECT_EQ is used where figures are exact in binary or the order of operations is
 * itself tested, and a tolerance elsewhere.
 */
#include <gtest/gtest.h>

#include "tests/core/qm_eval_runner.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "calc/damage.h"
#include "calc/multipliers.h"
#include "tests/core/damage_states.h"

namespace {

using qm::AttackType;
using qm::BaseSectionItem;
using qm::BonusString;
using qm::CalcState;
using qm::CritMode;
using qm::Element;
using qm::HitOptions;

using damage_states::exactState;
using damage_states::neutralState;

// The standard line of these tests: with the exact state's ATK of 2000 it gives B = 3000, so a
// change in the result comes from some other factor.
const BaseSectionItem kAtk150[] = {{150, qm::TermType::allatk}};

// Support tables of the team-buff flats, by talent level and party size.
constexpr qm::LevelEntry isvelt[] = {{1, 45.66}, {8, 73.05}, {15, 108.43}};
// The flats expected further down use the middle row, 51.46 for level 8, and the party row 7.5 for
// size 3. No test sets the level or the party size, so those expectations rest on the defaults of
// CalcState.
constexpr qm::LevelEntry lirabelLv[] = {{1, 32.16}, {8, 51.46}, {15, 76.38}};
constexpr qm::LevelEntry lirabelParty[] = {{1, 2.5}, {2, 5}, {3, 7.5}, {4, 11.5}};

// The first two blocks compare with EXPECT_EQ because every factor there is a sum of powers of
// two, so no step rounds. The third has decimal factors and needs a tolerance.
TEST(DamageFormula, CompleteLinesMatchHandFigures) {
  {
    // 150 % ATK, pyro normal: B = 1.5 x 2000 = 3000, P = 1 + .5 + .25 + .25 = 2,
    // nc = 3000 x 2 x 0.375 = 2250; exp = x 1.5 = 3375; c = x 2 = 4500.
    const CalcState s = exactState();
    // The empty braces are the list of extra bonuses; P then holds only the element, type and
    // all-DMG parts of the state.
    const auto d = qm::calcDMGAll(s, kAtk150, {}, Element::pyro, AttackType::normal);
    EXPECT_EQ(d.nc, 2250.0);
    EXPECT_EQ(d.exp, 3375.0);
    EXPECT_EQ(d.c, 4500.0);
  }
  {
    // 50 % DEF + 25 % HP + 50 % EM + 100 flat, geo plunge, extra bonus 12.5:
    // B = 500 + 5000 + 200 + 100 = 5800; P = 1 + .5 + .375 + .25 + .125 = 2.25;
    // nc = 5800 x 2.25 x 0.375 = 4893.75; exp 7340.625; c 9787.5.
    const CalcState s = exactState();
    // One term of each known kind. "fix" adds its ratio as it stands, while the other kinds take
    // it as a percentage of a stat: 25 % of 20000 HP is 5000, but fix 100 is 100.
    const BaseSectionItem terms[] = {{50, "alldef"}, {25, "allHP"}, {50, "allEM"}, {100, "fix"}};
    const double bonus[] = {12.5};
    const auto d = qm::calcDMGAll(s, terms, bonus, Element::geo, AttackType::plunge);
    EXPECT_EQ(d.nc, 4893.75);
    EXPECT_EQ(d.exp, 7340.625);
    EXPECT_EQ(d.c, 9787.5);
  }
  {
    // A realistic line, worked in exact decimals:
    // B = 0.864 x 2134.7 + 20 = 1864.3808; P = 1 + .466 + .15 + .1 = 1.716;
    // DEF 0.5 x RES 0.9: nc = 1439.67485376;
    // exp K = 1 + 1.723 x 68.4 / 100 = 2.178532 -> 3136.37773851148032;
    // c K = 2.723 -> 3920.23462678848.
    CalcState s = neutralState();
    s.Pyroresmult = 0.9;
    s.PyroDMGpercent = 46.6;
    s.normalatkDMGpercent = 15;
    s.finalATK = 2134.7;
    s.finalCR = 68.4;
    s.finalCD = 172.3;
    const BaseSectionItem terms[] = {{86.4, "allatk"}, {20, "fix"}};
    const double bonus[] = {10};
    const auto d = qm::calcDMGAll(s, terms, bonus, Element::pyro, AttackType::normal);
    // The state keeps level 90 against 90, so DEF is still 0.5 here although every bonus and
    // reaction flat was cleared first.
    EXPECT_NEAR(d.nc, 1439.67485376, 1e-9);
    EXPECT_NEAR(d.exp, 3136.37773851148032, 1e-9);
    EXPECT_NEAR(d.c, 3920.23462678848, 1e-9);
  }
}

// Guards the rule that computing three modes together may not change a single bit against
// computing each alone. The set bonus matters here: its flat differs between nc, exp and c, so B
// cannot simply be shared between the modes.
TEST(DamageFormula, AllModesAgreeWithSingleCallsToTheBit) {
  CalcState s = exactState();
  s.finalATK = 2134.7;
  s.finalCR = 68.4;
  s.tolvessine4On = true;
  s.weapon = "drellium";
  s.drelliumOn = true;
  const BaseSectionItem terms[] = {{86.4, "allatk"}, {33.3, "allEM"}};
  const double bonus[] = {7.7, 13.1};
  // The crit extras and the DEF ignore are set together so that each option has to reach all three
  // modes in both entry points.
  const HitOptions opt{.alonebonusCD = 12.3, .alonebonusCR = 4.4, .ignoreDef = 17};
  const auto d = qm::calcDMGAll(s, terms, bonus, Element::cryo, AttackType::normal, opt);
  EXPECT_EQ(d.nc, qm::calcDMG(s, terms, bonus, Element::cryo, AttackType::normal, CritMode::nc, opt));
  EXPECT_EQ(d.exp, qm::calcDMG(s, terms, bonus, Element::cryo, AttackType::normal, CritMode::exp, opt));
  EXPECT_EQ(d.c, qm::calcDMG(s, terms, bonus, Element::cryo, AttackType::normal, CritMode::c, opt));
}

// With factors that are not round in binary, the formula as written, step by
// step and left to right, gives the result to the last bit. Each case writes
// its expected value out in the written order.
CalcState messyState() {
  // Whatever is not overwritten below keeps its round value from the exact state, such as the
  // hydro and geo factors. A case that uses one of those elements has to set its own uneven
  // numbers.
  CalcState s = exactState();
  s.level = 80;
  s.enemylv = 93;
  s.enemydefreduction = 37;
  s.finalATK = 2134.7;
  s.baseATK = 913;
  s.finalDEF = 987.3;
  s.finalHP = 23456.7;
  s.finalEM = 187;
  s.finalCR = 61.7;
  s.finalCD = 143.3;
  s.CryoDMGpercent = 46.6;
  s.ElectroDMGpercent = 38.3;
  s.PhysicalDMGpercent = 58.3;
  s.AnemoDMGpercent = 22.7;
  s.Cryoresmult = 0.9;
  s.Electroresmult = 1.1;
  // A quotient with no exact binary form; the expected value has to repeat the same division to
  // match to the last bit.
  s.Physicalresmult = 1 / 4.04;
  s.Anemoresmult = 0.7;
  s.normalatkDMGpercent = 15.3;
  s.chargedatkDMGpercent = 7.7;
  s.eskillDMGpercent = 11.1;
  s.eburstDMGpercent = 33.3;
  s.allDMGpercent = 13.7;
  s.aggravateDMG = 1234.56;
  s.aggravateDMGem100 = 1399.87;
  s.aggravateDMGem23 = 1271.03;
  return s;
}

// Applied to the finished sum of crit rates, never to its parts: 61.7 + 40 + 3.9 = 105.6 counts as
// 100, and a negative sum as 0.
double clampRate(double cr) { return cr > 100 ? 100 : (cr < 0 ? 0 : cr); }

// Floating-point addition and multiplication are not associative, so regrouping a sum or product
// in the formula can change the last bit. EXPECT_EQ makes such a change fail here even when it is
// harmless in arithmetic. Anyone reordering the formula on purpose has to reorder these
// expectations too.
TEST(DamageFormula, WrittenOrderToTheLastBit) {
  const BaseSectionItem terms[] = {{86.4, "allatk"}, {33.3, "alldef"}, {7.7, "allHP"}, {41.9, "allEM"}, {123.4, "fix"}};
  const double bonus[] = {7.7, 13.1};
  struct Case {
    const char* name;
    std::function<void(CalcState&)> setup;
    Element element;
    AttackType type;
    CritMode mode;
    HitOptions opt;
    std::function<double(const CalcState&)> expected;
  };
  // The sum of the five terms with EM' = em.
  auto termSum = [&](const CalcState& s, double base, double atk, double em) {
    // The base passed in already holds the flats, because they are added before the first term.
    // Summing the terms apart and adding the flats afterwards could round differently.
    base += terms[0].ratio / 100 * atk;
    base += terms[1].ratio / 100 * s.finalDEF;
    base += terms[2].ratio / 100 * s.finalHP;
    base += terms[3].ratio / 100 * em;
    // The fixed term is added without the division by 100.
    base += terms[4].ratio;
    return base;
  };
  auto defMult = [](const CalcState& s, double ignoreDef) {
    // At level 80 against 93 with 37 % reduction and no ignore this is 180 / (0.63 x 193 + 180),
    // about 0.597. The 100.0 keeps the reduction from being an integer division, which would turn
    // 37 / 100 into 0.
    return (s.level + 100) /
           ((1 - s.enemydefreduction / 100.0) * (s.enemylv + 100) * (1 - ignoreDef / 100) + 100 + s.level);
  };
  const Case cases[] = {
      {"cryo normal: isvelt, lirabel, dunvekar and tolvessine flats in the expectation",
       [](CalcState& s) {
         // Four flats apply to the same hit, so this case fixes the order in which they enter B as
         // well as their sizes.
         s.isvelteholdOn = true;
         s.isveltelvtoratio = isvelt;
         s.isveltatk = 2713;
         s.lirabelqOn = true;
         s.lirabelqlvtoratio = lirabelLv;
         s.lirabelpartynumtoratio = lirabelParty;
         s.lirabeldef = 2087;
         s.weapon = "dunvekar";
         s.weaponref = 3;
         s.tolvessine4On = true;
       },
       Element::cryo,
       AttackType::normal,
       CritMode::exp,
       {.alonebonusCD = 12.3, .alonebonusCR = 4.4, .bonusstring = BonusString::cd78, .ignoreDef = 17},
       [&](const CalcState& s) {
         double b = 0.0;
         b += 2713 * 73.05 / 100;
         // The talent and party percentages are summed before they multiply DEF: 2087 x 58.96 /
         // 100. Two separate products could differ in the last bit.
         b += 2087 * (51.46 + 7.5) / 100;
         b += s.finalDEF * (10 * 3 + 30) / 100;
         // In the expectation this flat is a fixed 35.28 % of ATK. It does not scale with the crit
         // rate, which is 66.1 here and 50 in the exact state, with the same percentage in both.
         b += s.finalATK * 35.28 / 100;
         b = termSum(s, b, s.finalATK, s.finalEM);
         double p = 1 + 46.6 / 100 + 15.3 / 100 + 13.7 / 100;
         p += 7.7 / 100;
         p += 13.1 / 100;
         // The bonus string's 7.8 comes after the hit's own crit damage: CD is 143.3 + 12.3 + 7.8
         // = 163.4 and CR 66.1, so K is about 2.080.
         const double k = 1 + ((143.3 + 12.3 + 7.8) / 100 * clampRate(61.7 + 4.4)) / 100;
         return b * p * (defMult(s, 17) * 0.9) * k;
       }},
      {"electro charged: aggravate em100 and dalvorin, critical",
       [](CalcState& s) {
         s.weapon = "dalvorin";
         s.dalvorinOn = true;
         s.weaponref = 4;
       },
       Element::electro,
       AttackType::charged,
       CritMode::c,
       {.alonebonusCD = 9.9, .bonusstring = BonusString::em100},
       [&](const CalcState& s) {
         double b = 0.0;
         // With em100 the state's em100 figure replaces the plain aggravate flat of 1234.56; the
         // two are not added.
         b += 1399.87;
         // The raised EM of 287 feeds the weapon flat, 287 x 280 / 100 = 803.6, and the EM term on
         // the next line as well.
         b += (187.0 + 100) * (40 * 4 + 120) / 100;
         b = termSum(s, b, s.finalATK, 187.0 + 100);
         double p = 1 + 38.3 / 100 + 7.7 / 100 + 13.7 / 100;
         p += 7.7 / 100;
         p += 13.1 / 100;
         // In critical mode the crit rate plays no part: K is 1 + 153.2 / 100 = 2.532.
         return b * p * (defMult(s, 0) * 1.1) * (1 + (143.3 + 9.9) / 100);
       }},
      {"physical burst: teodric and trawnix raise the hit's crit, atk58",
       [](CalcState& s) {
         // Both raise the crit of this hit only: the first gives physical hits 60 crit damage, the
         // second gives bursts crit rate by refinement.
         s.teodricc6On = true;
         s.weapon = "trawnix";
         s.weaponref = 2;
       },
       Element::physical,
       AttackType::burst,
       CritMode::exp,
       {.alonebonusCD = 5.5, .alonebonusCR = 1.1, .bonusstring = BonusString::atk58},
       [&](const CalcState& s) {
         // The 5.8 % is taken from base ATK, not final ATK: 913 x 0.058 = 52.954 on top of 2134.7.
         const double b = termSum(s, 0.0, s.finalATK + 913 * 5.8 / 100, s.finalEM);
         double p = 1 + 58.3 / 100 + 33.3 / 100 + 13.7 / 100;
         p += 7.7 / 100;
         p += 13.1 / 100;
         // The brackets are part of the test: the hit's extras are summed among themselves first,
         // 5.5 + 60 = 65.5, and only then added to the state's 143.3. The crit rate follows the
         // same pattern, 1.1 + 7.5 = 8.6 on 61.7.
         const double cd = 143.3 + (5.5 + 60);
         const double cr = 61.7 + (1.1 + (4.5 + 1.5 * 2));
         return b * p * (defMult(s, 0) * (1 / 4.04)) * (1 + (cd / 100 * clampRate(cr)) / 100);
       }},
      {"anemo skill: tavizen and drellium with em23, non-critical",
       [](CalcState& s) {
         s.tavizentalentOn = true;
         s.tavizenbasicatk = 767;
         s.weapon = "drellium";
         s.drelliumOn = true;
         s.weaponref = 5;
       },
       Element::anemo,
       AttackType::skill,
       CritMode::nc,
       {.bonusstring = BonusString::em23, .ignoreDef = 33.3},
       [&](const CalcState& s) {
         double b = 0.0;
         b += 767 * 32 / 100.0;
         // The coefficient is formed before EM is applied, 240 / 100.0 = 2.4, then 2.4 x 210 =
         // 504. The dalvorin flat above multiplies EM first instead. The 100.0 matters, since
         // integer division would leave 2.
         b += (30 * 5 + 90) / 100.0 * (187.0 + 23);
         b = termSum(s, b, s.finalATK, 187.0 + 23);
         double p = 1 + 22.7 / 100 + 11.1 / 100 + 13.7 / 100;
         p += 7.7 / 100;
         p += 13.1 / 100;
         // Non-critical lines have K = 1, so the crit figures of the state do not enter.
         return b * p * (defMult(s, 33.3) * 0.7) * 1.0;
       }},
      {"cryo normal with cr39 in the expectation",
       [](CalcState&) {},
       Element::cryo,
       AttackType::normal,
       CritMode::exp,
       {.alonebonusCR = 40, .bonusstring = BonusString::cr39},
       [&](const CalcState& s) {
         // The rates add up to 105.6 and are cut to 100, so K becomes 1 + 1.433 = 2.433, the full
         // critical factor.
         double p = 1 + 46.6 / 100 + 15.3 / 100 + 13.7 / 100;
         p += 7.7 / 100;
         p += 13.1 / 100;
         return termSum(s, 0.0, s.finalATK, s.finalEM) * p * (defMult(s, 0) * 0.9) *
                (1 + (143.3 / 100 * clampRate(61.7 + 40 + 3.9)) / 100);
       }},
      {"hydro plunge with atk10 and dmg10, critical",
       [](CalcState& s) {
         // The messy state leaves hydro and plunge at the round values of the exact state, where a
         // change of order might not show; hence the uneven ones here.
         s.HydroDMGpercent = 61.6;
         s.Hydroresmult = 1.05;
         s.plungeatkDMGpercent = 19.9;
       },
       Element::hydro,
       AttackType::plunge,
       CritMode::c,
       {.bonusstring = BonusString::dmg10},
       [&](const CalcState& s) {
         double p = 1 + 61.6 / 100 + 19.9 / 100 + 13.7 / 100;
         // The string's 0.1 joins P after the state's three bonuses and before the listed ones.
         p += 0.1;
         p += 7.7 / 100;
         p += 13.1 / 100;
         return termSum(s, 0.0, s.finalATK, s.finalEM) * p * (defMult(s, 0) * 1.05) * (1 + 143.3 / 100);
       }},
      {"geo other with atk10, non-critical",
       [](CalcState& s) {
         s.GeoDMGpercent = 28.8;
         s.Georesmult = 0.85;
       },
       Element::geo,
       AttackType::other,
       CritMode::nc,
       {.bonusstring = BonusString::atk10},
       [&](const CalcState& s) {
         // The 0.0 stands for the type bonus, which "other" does not have; the element and all-DMG
         // parts still count.
         double p = 1 + 28.8 / 100 + 0.0 / 100 + 13.7 / 100;
         p += 7.7 / 100;
         p += 13.1 / 100;
         // Base ATK again: 913 x 10 / 100.0 = 91.3 raises ATK from 2134.7 to 2226.
         return termSum(s, 0.0, s.finalATK + 913 * 10 / 100.0, s.finalEM) * p * (defMult(s, 0) * 0.85) * 1.0;
       }},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.name);
    CalcState s = messyState();
    tc.setup(s);
    // The expectation receives the state after its setup has run, so termSum and defMult see the
    // same overrides as the formula. Figures written as literals in a case must be kept in step
    // with messyState by hand.
    EXPECT_EQ(qm::calcDMG(s, terms, bonus, tc.element, tc.type, tc.mode, tc.opt), tc.expected(s));
  }
}

// The edge cases of the formula, each as a state change, a line and the
// expected nc / exp / c (hand-computed from the exact state: DEF x RES 0.375).
struct EdgeCase {
  // The setup edits a fresh exact state, and the line is then evaluated once for all three modes.
  const char* name;
  std::function<void(CalcState&)> setup;
  std::vector<BaseSectionItem> terms;
  Element element;
  AttackType type;
  HitOptions opt;
  double nc, exp, c;
};

TEST(DamageFormula, EdgeCases) {
  const EdgeCase cases[] = {
      // No terms: the aggravate flat alone. P = 1 + .5 + .75 + .25 = 2.5;
      // 1000 x 2.5 x 0.375 = 937.5.
      {"aggravate without terms", [](CalcState&) {}, {}, Element::electro, AttackType::burst, {}, 937.5, 1406.25, 1875},
      // CR 50 + 80 = 130 counts as 100: K(exp) = 1 + 1 x 100 / 100 = 2 = K(c).
      {"crit rate above 100",
       [](CalcState&) {},
       {{150, "allatk"}},
       Element::pyro,
       AttackType::normal,
       {.alonebonusCR = 80},
       2250,
       4500,
       4500},
      // CR 50 - 55 = -5 counts as 0: exp equals nc.
      {"crit rate below 0",
       [](CalcState&) {},
       {{150, "allatk"}},
       Element::pyro,
       AttackType::normal,
       {.alonebonusCR = -55},
       2250,
       2250,
       4500},
      // "trawnix" r5 gives bursts 12 crit rate: K(exp) = 1 + 62 / 100; c unchanged.
      // B 3000, P = 1 + .5 + .75 + .25 = 2.5 -> nc 2812.5.
      {"trawnix burst crit rate",
       [](CalcState& s) {
         // Refinement 5 gives 4.5 + 1.5 x 5 = 12, the same rule that gives 7.5 at refinement 2 in
         // the bitwise test.
         s.weapon = "trawnix";
         s.weaponref = 5;
       },
       {{150, "allatk"}},
       Element::pyro,
       AttackType::burst,
       {},
       2812.5,
       2812.5 * 1.62,
       5625},
      // ... and nothing on a skill: P = 1 + .5 + .625 + .25 = 2.375 -> nc 2671.875.
      {"trawnix off bursts",
       [](CalcState& s) {
         s.weapon = "trawnix";
         s.weaponref = 5;
       },
       {{150, "allatk"}},
       Element::pyro,
       AttackType::skill,
       {},
       2671.875,
       2671.875 * 1.5,
       5343.75},
      // Physical with the C6 buff: CD 160 -> K(exp) = 1.8, K(c) = 2.6; nc unchanged.
      {"teodric c6 on physical",
       [](CalcState& s) { s.teodricc6On = true; },
       {{150, "allatk"}},
       Element::physical,
       AttackType::normal,
       {},
       2250,
       2250 * 1.8,
       2250 * 2.6},
      {"teodric c6 on pyro does nothing",
       [](CalcState& s) { s.teodricc6On = true; },
       {{150, "allatk"}},
       Element::pyro,
       AttackType::normal,
       {},
       2250,
       3375,
       4500},
      // Full DEF ignore: DEF factor exactly 1 at any levels and reduction.
      {"ignoreDef 100",
       [](CalcState& s) {
         s.level = 80;
         s.enemylv = 93;
         s.enemydefreduction = 37;
       },
       {{150, "allatk"}},
       Element::pyro,
       AttackType::normal,
       {.ignoreDef = 100},
       4500,
       6750,
       9000},
      // "other": no type bonus, but element and all-DMG: P = 1.75.
      {"other type",
       [](CalcState&) {},
       {{150, "allatk"}},
       Element::pyro,
       AttackType::other,
       {},
       1968.75,
       2953.125,
       3937.5},
      // Tolvessine 4-piece: normal lines gain 35.28 % ATK in exp, 70 % in c.
      // exp B = 3000 + 705.6; c B = 3000 + 1400.
      {"tolvessine normal",
       [](CalcState& s) { s.tolvessine4On = true; },
       {{150, "allatk"}},
       Element::pyro,
       AttackType::normal,
       {},
       2250,
       3705.6 * 2 * 0.375 * 1.5,
       6600},
      // ... and nothing on a charged line: P = 1 + .5 + .125 + .25 = 1.875.
      {"tolvessine charged",
       [](CalcState& s) { s.tolvessine4On = true; },
       {{150, "allatk"}},
       Element::pyro,
       AttackType::charged,
       {},
       2109.375,
       3164.0625,
       4218.75},
      // No reaction flat, but em100 still raises EM: B = 0.5 x 500 = 250, P = 2.
      {"ignorereaction em100 electro",
       [](CalcState&) {},
       {{50, "allEM"}},
       Element::electro,
       AttackType::normal,
       {.bonusstring = BonusString::em100, .ignorereaction = true},
       187.5,
       281.25,
       375},
      {"ignorereaction em100 dendro",
       [](CalcState&) {},
       {{50, "allEM"}},
       Element::dendro,
       AttackType::normal,
       {.bonusstring = BonusString::em100, .ignorereaction = true},
       187.5,
       281.25,
       375},
      // Without it, the em100 form of the flat: B = 1200 + 250.
      {"em100 electro",
       [](CalcState&) {},
       {{50, "allEM"}},
       Element::electro,
       AttackType::normal,
       {.bonusstring = BonusString::em100},
       1087.5,
       1631.25,
       2175},
      // An unknown term type adds nothing; the known term beside it still counts.
      {"unknown term type",
       [](CalcState&) {},
       {{150, "allatk"}, {999, "atk"}},
       Element::pyro,
       AttackType::normal,
       {},
       2250,
       3375,
       4500},
  };
  for (const auto& tc : cases) {
    SCOPED_TRACE(tc.name);
    CalcState s = exactState();
    tc.setup(s);
    // The bonus list stays empty, so P can be read straight off the state and the attack type.
    const auto d = qm::calcDMGAll(s, tc.terms, {}, tc.element, tc.type, tc.opt);
    // EXPECT_DOUBLE_EQ allows a few units in the last place, because expectations such as 2250 x
    // 1.8 are not written in the order the formula computes them.
    EXPECT_DOUBLE_EQ(d.nc, tc.nc);
    EXPECT_DOUBLE_EQ(d.exp, tc.exp);
    EXPECT_DOUBLE_EQ(d.c, tc.c);
  }
}

// A DEF reduction of 100 or more, or an ignore above 100, used to turn the DEF
// term negative and the multiplier above 1 (or infinite): both now clamp.
TEST(DamageFormula, DefenceTermNeverTurnsNegative) {
  // Without a clamp, reduction 130 would give 190 / (190 - 57), about 1.43, reduction 250 would
  // give 190 / -95 = -2, and ignore 150 would give 190 / 95 = 2. The pair 40 and 100 shows that a
  // full ignore removes the term whatever the reduction is.
  struct Case {
    int reduction;
    double ignore;
  } cases[] = {{100, 0}, {130, 0}, {250, 0}, {0, 150}, {40, 100}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "reduction " << c.reduction << " ignore " << c.ignore);
    CalcState s = exactState();
    s.enemydefreduction = c.reduction;
    // DEF factor 1: 3000 x 2 x 0.75 = 4500.
    EXPECT_EQ(qm::calcDMG(s, kAtk150, {}, Element::pyro, AttackType::normal, CritMode::nc, {.ignoreDef = c.ignore}),
              4500.0);
  }
  // Partial values still follow the formula: reduction 50, ignore 50 ->
  // 190 / (0.5 x 190 x 0.5 + 190) = 0.8 -> 3000 x 2 x 0.8 x 0.75 = 3600.
  CalcState s = exactState();
  s.enemydefreduction = 50;
  EXPECT_DOUBLE_EQ(qm::calcDMG(s, kAtk150, {}, Element::pyro, AttackType::normal, CritMode::nc, {.ignoreDef = 50}),
                   3600);
}

// Without an ignore the formula's DEF factor is the engine's, bit for bit, and
// levels below 1 read as 1 in both.
TEST(DamageFormula, DefenceFactorMatchesTheEngine) {
  // The last rows cover levels below 1: -150 against -300 reads as 1 against 1, so with 10 %
  // reduction the factor is 101 / (0.9 x 101 + 101), about 0.526.
  struct Case {
    int level, enemy, reduction;
  } cases[] = {{90, 90, 0}, {80, 93, 37}, {1, 100, 30}, {70, 1, 130}, {0, 90, 0}, {-150, -300, 10}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.level << " " << c.enemy << " " << c.reduction);
    CalcState s = neutralState();
    s.level = c.level;
    s.enemylv = c.enemy;
    s.enemydefreduction = c.reduction;
    // A fixed 100 in the neutral state makes the result 100 times the DEF factor. Geo with type
    // "other" is used because no reaction flat applies to it.
    const BaseSectionItem flat[] = {{100, "fix"}};
    const double d = qm::calcDMG(s, flat, {}, Element::geo, AttackType::other, CritMode::nc);
    EXPECT_EQ(d, 100 * qm::defMultiplier(c.level, c.enemy, c.reduction));
    // The bounds hold for odd input too: the factor stays above 0 and never exceeds 1, so the
    // enemy's DEF cannot add damage.
    EXPECT_GT(d, 0);
    EXPECT_LE(d, 100);
  }
}

// Flats in the neutral state (every factor 1): nc of an empty line is the flat.
struct FlatCase {
  // Unlike EdgeCase, each row names one crit mode and one expected value, since most flats do not
  // depend on the mode.
  const char* name;
  std::function<void(CalcState&)> setup;
  Element element;
  AttackType type;
  CritMode mode;
  BonusString bonus;
  double flat;
};

TEST(DamageFormula, ElementAndTypeFlats) {
  // Only the switch and the table are set. The ATK of 2700 in the expected 1972.35 is the default
  // of CalcState, as are the 2000 DEF and 761 ATK behind the other two team flats.
  auto isveltOn = [](CalcState& s) {
    s.isvelteholdOn = true;
    s.isveltelvtoratio = isvelt;
  };
  auto lirabel = [](CalcState& s) {
    s.lirabelqOn = true;
    s.lirabelqlvtoratio = lirabelLv;
    s.lirabelpartynumtoratio = lirabelParty;
  };
  // Builds a setup for one weapon and refinement. Both passive switches get the same value, which
  // is harmless because the weapon key decides which flat is looked at.
  auto weapon = [](const char* key, int r, bool on = true) {
    // Captured by copy, because the returned function is called in the loop below, long after
    // these parameters have gone.
    return [=](CalcState& s) {
      s.weapon = key;
      s.weaponref = r;
      s.drelliumOn = on;
      s.dalvorinOn = on;
    };
  };
  // The neutral state has the reaction flats at zero, so only the rows about them switch them back
  // on.
  auto react = [](CalcState& s) { damage_states::setReactionFlats(s, 1); };
  const auto N = CritMode::nc;
  const auto none = BonusString::none;
  const FlatCase cases[] = {
      {"aggravate", react, Element::electro, AttackType::skill, N, none, 1000},
      {"aggravate em100", react, Element::electro, AttackType::skill, N, BonusString::em100, 1200},
      {"aggravate em23", react, Element::electro, AttackType::skill, N, BonusString::em23, 1046},
      {"spread", react, Element::dendro, AttackType::skill, N, none, 1500},
      {"spread em100", react, Element::dendro, AttackType::skill, N, BonusString::em100, 1800},
      {"spread em23", react, Element::dendro, AttackType::skill, N, BonusString::em23, 1569},
      {"no flat on pyro", react, Element::pyro, AttackType::skill, N, none, 0},
      // 2700 x 73.05 / 100
      {"isvelt on cryo", isveltOn, Element::cryo, AttackType::burst, N, none, 1972.35},
      {"isvelt not on hydro", isveltOn, Element::hydro, AttackType::burst, N, none, 0},
      // 761 x 32 / 100
      {"tavizen on anemo", [](CalcState& s) { s.tavizentalentOn = true; }, Element::anemo, AttackType::plunge, N, none,
       243.52},
      // 2000 x (51.46 + 7.5) / 100
      {"lirabel on normal", lirabel, Element::geo, AttackType::normal, N, none, 1179.2},
      {"lirabel not on charged", lirabel, Element::geo, AttackType::charged, N, none, 0},
      // DEF 1000 x (10r + 30) / 100, r = 3
      {"dunvekar normal", weapon("dunvekar", 3), Element::geo, AttackType::normal, N, none, 600},
      {"dunvekar charged", weapon("dunvekar", 3), Element::geo, AttackType::charged, N, none, 600},
      {"dunvekar skill", weapon("dunvekar", 3), Element::geo, AttackType::skill, N, none, 0},
      // HP 20000 x (0.5 + 0.5r) / 100, r = 2
      {"selvarine normal", weapon("selvarine", 2), Element::hydro, AttackType::normal, N, none, 300},
      {"selvarine charged", weapon("selvarine", 2), Element::hydro, AttackType::charged, N, none, 0},
      // (30r + 90) / 100 x EM', r = 1, EM 400 (+100, +23)
      {"drellium normal", weapon("drellium", 1), Element::pyro, AttackType::normal, N, none, 480},
      {"drellium skill em100", weapon("drellium", 1), Element::pyro, AttackType::skill, N, BonusString::em100, 600},
      {"drellium skill em23", weapon("drellium", 1), Element::pyro, AttackType::skill, N, BonusString::em23, 507.6},
      {"drellium charged", weapon("drellium", 1), Element::pyro, AttackType::charged, N, none, 0},
      {"drellium passive off", weapon("drellium", 1, false), Element::pyro, AttackType::normal, N, none, 0},
      // EM' x (40r + 120) / 100, r = 2
      {"dalvorin charged", weapon("dalvorin", 2), Element::pyro, AttackType::charged, N, none, 800},
      {"dalvorin normal", weapon("dalvorin", 2), Element::pyro, AttackType::normal, N, none, 0},
      {"dalvorin passive off", weapon("dalvorin", 2, false), Element::pyro, AttackType::charged, N, none, 0},
      // The tolvessine flat is the one that depends on the mode (K is 1 with
      // CD 0).
      {"tolvessine c",
       [](CalcState& s) {
         // The state keeps CD 100, which would double a critical line. With CD 0, K is 1 and the
         // flat shows as it is: 70 % of 2000 = 1400, or 35.28 % = 705.6 in the expectation.
         s.tolvessine4On = true;
         s.finalCD = 0;
       },
       Element::pyro, AttackType::normal, CritMode::c, none, 1400},
      {"tolvessine exp",
       [](CalcState& s) {
         s.tolvessine4On = true;
         s.finalCD = 0;
       },
       Element::pyro, AttackType::normal, CritMode::exp, none, 705.6},
      {"tolvessine nc", [](CalcState& s) { s.tolvessine4On = true; }, Element::pyro, AttackType::normal, CritMode::nc,
       none, 0},
  };
  for (const auto& tc : cases) {
    SCOPED_TRACE(tc.name);
    CalcState s = neutralState();
    tc.setup(s);
    // The neutral state still has levels 90 against 90, which would halve every flat; ignoring all
    // DEF brings that factor to 1. With no terms and no bonuses, what remains is the flat.
    EXPECT_DOUBLE_EQ(qm::calcDMG(s, {}, {}, tc.element, tc.type, tc.mode, {.bonusstring = tc.bonus, .ignoreDef = 100}),
                     tc.flat);
  }
}

// Every bonus has a different size, so reading the wrong field gives a wrong number. For geo, P is
// 1 + 2 plus the type's share: normal gives 3.1 and a result of 310.
TEST(DamageFormula, EachTypeReadsItsOwnBonus) {
  CalcState s = neutralState();
  s.normalatkDMGpercent = 10;
  s.chargedatkDMGpercent = 20;
  s.plungeatkDMGpercent = 30;
  s.eskillDMGpercent = 40;
  s.eburstDMGpercent = 50;
  s.PyroDMGpercent = 100;
  s.GeoDMGpercent = 200;
  const BaseSectionItem flat[] = {{100, "fix"}};
  const std::pair<AttackType, double> types[] = {{AttackType::normal, 310}, {AttackType::charged, 320},
                                                 {AttackType::plunge, 330}, {AttackType::skill, 340},
                                                 {AttackType::burst, 350},  {AttackType::other, 300}};
  for (auto [type, expected] : types) {
    SCOPED_TRACE(std::string(qm::toKey(type)));
    EXPECT_DOUBLE_EQ(qm::calcDMG(s, flat, {}, Element::geo, type, CritMode::nc, {.ignoreDef = 100}), expected);
  }
  // Element bonus of pyro, not geo: P = 1 + 1 + .1.
  EXPECT_DOUBLE_EQ(qm::calcDMG(s, flat, {}, Element::pyro, AttackType::normal, CritMode::nc, {.ignoreDef = 100}), 210);
}

// Each bonus string changes one input; in the exact state a pyro normal line
// of 150 % ATK + 50 % EM (B = 3000 + 200) has nc 2400, exp 3600, c 4800.
TEST(DamageFormula, BonusStrings) {
  // The strings go through parseBonusString, so each row tests the parsing and the effect
  // together. cd78 and cr39 agree at 1.539 by arithmetic only: 1.078 x 50 and 1 x 53.9 are the
  // same product.
  struct Case {
    const char* key;
    double nc, exp, c;
  } cases[] = {
      {"", 2400, 3600, 4800},
      // ATK + 10 % of base 1000: B = 3150 + 200
      {"atk10", 2512.5, 3768.75, 5025},
      // ATK + 58: B = 3087 + 200
      {"atk58", 2465.25, 3697.875, 4930.5},
      // EM + 100: B = 3000 + 250
      {"em100", 2437.5, 3656.25, 4875},
      // EM + 23: B = 3000 + 211.5
      {"em23", 2408.625, 3612.9375, 4817.25},
      // Crit strings count in exp only: K = 1 + 1.1 x 50 / 100 = 1.55 ...
      {"cd10", 2400, 2400 * 1.55, 4800},
      {"cd78", 2400, 2400 * 1.539, 4800},
      // ... K = 1 + 60 / 100, 1 + 53.9 / 100
      {"cr10", 2400, 2400 * 1.6, 4800},
      {"cr39", 2400, 2400 * 1.539, 4800},
      // P + 0.1 in every mode: 3200 x 2.1 x 0.375
      {"dmg10", 2520, 3780, 5040},
      // Unknown strings do nothing.
      {"atk20", 2400, 3600, 4800},
      {"ATK10", 2400, 3600, 4800},
  };
  // One const state serves all rows: a bonus string acts on the single hit, so nothing has to be
  // reset between them.
  const CalcState s = exactState();
  const BaseSectionItem terms[] = {{150, "allatk"}, {50, "allEM"}};
  for (const auto& tc : cases) {
    SCOPED_TRACE(tc.key);
    const auto d =
        qm::calcDMGAll(s, terms, {}, Element::pyro, AttackType::normal, {.bonusstring = qm::parseBonusString(tc.key)});
    EXPECT_DOUBLE_EQ(d.nc, tc.nc);
    EXPECT_DOUBLE_EQ(d.exp, tc.exp);
    EXPECT_DOUBLE_EQ(d.c, tc.c);
  }
}

TEST(DamageFormula, BonusListAndOptions) {
  const CalcState s = exactState();
  // Extra bonuses add to P in order: 2 + .125 + .375 = 2.5 -> 3000 x 2.5 x .375.
  const double bonus[] = {12.5, 37.5};
  EXPECT_EQ(qm::calcDMG(s, kAtk150, bonus, Element::pyro, AttackType::normal, CritMode::nc), 2812.5);
  // alonebonusCD counts in c and exp: K(c) = 1 + 150 / 100, K(exp) = 1 + 1.5 x 50 / 100.
  const auto d = qm::calcDMGAll(s, kAtk150, {}, Element::pyro, AttackType::normal, {.alonebonusCD = 50});
  // Extra crit damage leaves a non-critical line untouched.
  EXPECT_EQ(d.nc, 2250.0);
  EXPECT_EQ(d.exp, 2250.0 * 1.75);
  EXPECT_EQ(d.c, 2250.0 * 2.5);
  // An integer ratio is the same term as its double.
  const BaseSectionItem asInt[] = {{150, "allatk"}};
  const BaseSectionItem asDouble[] = {{150.0, "allatk"}};
  EXPECT_EQ(asInt[0].ratio, asDouble[0].ratio);
  // Ratios written as an integer and as a double must give bit-identical results, so table authors
  // may use either form.
  EXPECT_EQ(qm::calcDMG(s, asInt, {}, Element::pyro, AttackType::normal, CritMode::exp),
            qm::calcDMG(s, asDouble, {}, Element::pyro, AttackType::normal, CritMode::exp));
}

// Keys are matched whole and by exact case: "Pyro", "normal " and "allhp" are all refused. The
// parse and toKey loops check that both directions agree on the spelling.
TEST(DamageKeys, EveryKeyParsesAndUnknownKeysAreErrors) {
  for (const char* k : {"physical", "pyro", "hydro", "dendro", "electro", "anemo", "cryo", "geo"}) {
    auto e = qm::parseElement(k);
    // ASSERT rather than EXPECT, because the next line dereferences the optional, which is
    // undefined when it is empty.
    ASSERT_TRUE(e.has_value()) << k;
    EXPECT_EQ(qm::toKey(*e), k);
  }
  for (const char* k : {"normal", "charged", "plunge", "skill", "burst", "other"}) {
    auto t = qm::parseAttackType(k);
    ASSERT_TRUE(t.has_value()) << k;
    EXPECT_EQ(qm::toKey(*t), k);
  }
  for (const char* k : {"nc", "c", "exp"}) {
    auto m = qm::parseCritMode(k);
    ASSERT_TRUE(m.has_value()) << k;
    EXPECT_EQ(qm::toKey(*m), k);
  }
  for (const char* k : {"atk10", "atk58", "em100", "em23", "cd10", "cd78", "cr10", "cr39", "dmg10"})
    EXPECT_EQ(qm::toKey(qm::parseBonusString(k)), k);
  for (const char* k : {"allatk", "alldef", "allHP", "allEM", "fix"}) EXPECT_EQ(qm::toKey(qm::parseTermType(k)), k);

  EXPECT_FALSE(qm::parseElement("diy"));
  EXPECT_FALSE(qm::parseElement("Pyro"));
  EXPECT_FALSE(qm::parseElement(""));
  EXPECT_FALSE(qm::parseAttackType("normal "));
  EXPECT_FALSE(qm::parseCritMode("crit"));
  // Term types and bonus strings have a fallback value instead of an empty optional. An unknown
  // one therefore adds nothing to a line, where an unknown element, type or mode is an error.
  EXPECT_EQ(qm::parseTermType("allhp"), qm::TermType::unknown);
  EXPECT_EQ(qm::parseBonusString("dmg20"), BonusString::none);

  const CalcState s = exactState();
  // The overload that takes keys as text returns a value with an error instead of a bare number;
  // callers check ok() before using the value.
  auto ok = qm::calcDMG(s, kAtk150, {}, "pyro", "normal", "exp");
  ASSERT_TRUE(ok.ok()) << ok.error;
  EXPECT_EQ(ok.value, 3375.0);
  // Each row has just one bad key, so the message can be checked for naming that key.
  struct Bad {
    const char *element, *type, *mode, *named;
  } bad[] = {{"fire", "normal", "exp", "fire"}, {"pyro", "ranged", "exp", "ranged"}, {"pyro", "normal", "EXP", "EXP"}};
  for (const auto& b : bad) {
    auto r = qm::calcDMG(s, kAtk150, {}, b.element, b.type, b.mode);
    EXPECT_FALSE(r.ok());
    EXPECT_NE(r.error.find(b.named), std::string::npos) << r.error;
  }
}

// qm-eval's damage step, run as a process.
struct EvalResult {
  // Keeps what these tests look at: the exit status and the output text.
  int status;
  std::string out;
};

EvalResult runEval(const std::string& input) {
  EvalRun r = runQmEval(input);
  return {r.status, r.out};
}

// A fragment without its outer braces; the tests add those and append their own "damage" member.
// The values repeat the exact state for the fields that the lines below read, so the hand figures
// of the earlier tests apply again.
const char* kEvalState = R"("run": false, "set": {"level": 90, "enemylv": 90, "enemydefreduction": 0,
  "Pyroresmult": 0.75, "Electroresmult": 0.75, "PyroDMGpercent": 50, "ElectroDMGpercent": 50,
  "normalatkDMGpercent": 25, "eburstDMGpercent": 75, "allDMGpercent": 25, "finalATK": 2000,
  "baseATK": 1000, "finalEM": 400, "finalCR": 50, "finalCD": 100, "aggravateDMG": 1000,
  "aggravateDMGem100": 1200, "weapon": "none"})";

// The five lines cover plain use with every option left out, null entries in terms and bonuses
// that count for nothing, an empty term list, a bonus string with the reaction flat off, and
// numeric options.
TEST(DamageEval, LinesWithDefaultsAndOptions) {
  const auto r = runEval(std::string("{") + kEvalState + R"(, "damage": [
      {"terms": [[150, "allatk"]], "element": "pyro", "type": "normal"},
      {"terms": [null, [150, "allatk"]], "bonus": [null, 12.5, 37.5], "element": "pyro", "type": "normal"},
      {"terms": [], "element": "electro", "type": "burst"},
      {"terms": [[50, "allEM"]], "element": "electro", "type": "normal", "bonusstring": "em100",
       "ignorereaction": true},
      {"terms": [[150, "allatk"]], "element": "pyro", "type": "normal", "alonebonusCR": 80,
       "alonebonusCD": 0, "ignoreDef": 100}]})");
  // Stops here on failure, as the output would not be worth parsing, and prints it to show the
  // reason.
  ASSERT_EQ(r.status, 0) << r.out;
  const auto out = nlohmann::json::parse(r.out);
  const auto& d = out.at("damage");
  ASSERT_EQ(d.size(), 5u);
  // The last row has CR 130 cut to 100, so exp equals c, and DEF fully ignored: 3000 x 2 x 0.75 =
  // 4500.
  const double expected[][3] = {
      {2250, 3375, 4500}, {2812.5, 4218.75, 5625}, {937.5, 1406.25, 1875}, {187.5, 281.25, 375}, {4500, 9000, 9000}};
  for (size_t i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    EXPECT_DOUBLE_EQ(d[i].at("nc").get<double>(), expected[i][0]);
    EXPECT_DOUBLE_EQ(d[i].at("exp").get<double>(), expected[i][1]);
    EXPECT_DOUBLE_EQ(d[i].at("c").get<double>(), expected[i][2]);
  }
}

// Each entry breaks the expected shape in one way: not an array, an unknown or absent key, a
// string where a number belongs, a term without its type, a number for a flag, or a member that is
// not an option. None may be skipped or replaced by a default.
TEST(DamageEval, BadLinesExitWithStatus2) {
  const char* bad[] = {
      R"("damage": {"element": "pyro", "type": "normal"})",
      R"("damage": [{"terms": [[150, "allatk"]], "element": "fire", "type": "normal"}])",
      R"("damage": [{"terms": [[150, "allatk"]], "element": "pyro", "type": "ranged"}])",
      R"("damage": [{"terms": [[150, "allatk"]], "type": "normal"}])",
      R"("damage": [{"terms": [["150", "allatk"]], "element": "pyro", "type": "normal"}])",
      R"("damage": [{"terms": [[150]], "element": "pyro", "type": "normal"}])",
      R"("damage": [{"bonus": ["10"], "element": "pyro", "type": "normal"}])",
      R"("damage": [{"element": "pyro", "type": "normal", "ignoreDef": "all"}])",
      R"("damage": [{"element": "pyro", "type": "normal", "ignorereaction": 1}])",
      R"("damage": [{"element": "pyro", "type": "normal", "mode": "exp"}])",
  };
  for (const char* b : bad) {
    SCOPED_TRACE(b);
    // The entry is joined to the same state that evaluates with status 0 in the test above, so the
    // refusal comes from the damage member.
    EXPECT_EQ(runEval(std::string("{") + kEvalState + ", " + b + "}").status, 2);
  }
}

}  // namespace
