// Steps 1 to 16 of the stat engine: the character change and its default
// weapon, the any-buff flag, early talent values, the enemy DEF reduction,
// the base stats, critical stats, shield and healing, DMG bonuses, enemy RES,
// and the shared RES and DEF multipliers.
//
// Most rows are checked by the change they make: a state is run once with the
// row's condition off and once with it on, and the difference is compared
// with the row's amount, so the checks hold whatever the constant tables say.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "calc/engine.h"
#include "calc/equipment.h"
#include "calc/multipliers.h"
#include "calc/state.h"
#include "calc/tables.h"
#include "calc/talents.h"
#include "tests/core/built_state.h"

namespace {

using qm::CalcState;
namespace mainstat = qm::mainstat;
using Change = std::function<void(CalcState&)>;

// The two ends of the int range stand in for the extreme numbers a loaded build can hold. They are
// fed to inputs where a plain int sum would overflow, such as an enemy DEF input of kIntMax with
// both bonuses on, which has to end at kIntMax.
constexpr int kIntMax = std::numeric_limits<int>::max();
constexpr int kIntMin = std::numeric_limits<int>::min();

// A state after its first run, with `character` selected and its default
// weapon in place.
CalcState started(std::string_view character = "tervane") { return qmtest::builtFor(character); }

// Takes the state by value, so the caller's copy keeps its inputs and can serve as the base for
// many runs. The change is applied before buildcalc, which means the returned state holds results
// that match the changed inputs.
CalcState run(CalcState s, const Change& change) {
  change(s);
  qm::buildcalc(s);
  return s;
}

// What `change` adds to `out` on top of `base`.
template <class T>
double gain(const CalcState& base, T CalcState::*out, const Change& change) {
  // The base is run again with an empty change and not read as it stands. Callers edit a base
  // after its last run, for example through setFinalHP, so its stored results can be stale, and
  // both sides must have gone through a run with their final inputs.
  const CalcState before = run(base, [](CalcState&) {});
  // Both values are cast before the subtraction because T may be int or double. A negative result
  // is meaningful: a change that switches a row off gives minus the row's amount.
  return static_cast<double>(run(base, change).*out) - static_cast<double>(before.*out);
}

// One row of a sum: what a change adds to one value.
struct Row {
  // Printed when the row fails. The rows of a list share one loop, so this text is what tells a
  // maintainer which of them broke.
  const char* what;
  Change change;
  double expected;
};

// Each row starts from the same base, so rows do not build on one another and their order is free.
// A row that needs several toggles or stacks must set them itself. The tolerance of 1e-9 covers
// the last digits lost when two large sums are subtracted.
template <class T>
void expectGains(const CalcState& base, T CalcState::*out, const std::vector<Row>& rows) {
  for (const Row& r : rows) EXPECT_NEAR(gain(base, out, r.change), r.expected, 1e-9) << r.what;
}

// Gives the state exactly `target` max HP from the Flower's flat HP sub stat.
// Valid while nothing adds a fraction of base HP (character level 40 or below,
// no HP% source), which the callers ensure.
void setFinalHP(CalcState& s, int target) {
  // Measures what the rest of the build gives, then fills the gap to the target. The weapon and
  // level must be set before the call, since their HP is part of what is measured. The state
  // itself is left uncalculated; the caller's next run applies the new stat.
  s.stat1hpOn = true;
  s.stat1hp = 0;
  // A copy is probed so that s carries only the input change, not results from a run with the stat
  // at 0.
  CalcState probe = s;
  qm::buildcalc(probe);
  // Truncating the measured HP means a fraction stays on top of the target. With 12345.6 HP from
  // other sources and a target of 30000, the stat becomes 17655 and the final HP 30000.6, so the
  // target is reached and passed by less than 1.
  s.stat1hp = target - static_cast<int>(probe.finalHP);
}

// Looks up the expected amount in the same talent tables the engine uses, so the tests check how a
// value is applied and not the number itself. A missing entry is reported here and gives 0.0,
// because a fatal gtest assertion cannot be used in a function that returns a value.
double talent(std::string_view character, std::string_view entry, int level) {
  const std::optional<double> v = qm::talentValue(character, entry, level);
  EXPECT_TRUE(v.has_value()) << character << " / " << entry;
  return v.value_or(0.0);
}

// ---- Character change and default weapon ---------------------------------------

TEST(EngineFrame, FirstRunSelectsTheStartCharactersDefaultWeapon) {
  // Built directly and not through started(), since the point is the first run of a fresh state,
  // before any character has been recorded.
  CalcState s;
  ASSERT_TRUE(s.hollisantOn);  // a start value that selecting any other weapon clears
  // Writing the name alone does not count as the user's choice: on a first run the recorded
  // character differs from the selected one, so the default weapon replaces it.
  s.weapon = "umbrisk";
  qm::buildcalc(s);
  EXPECT_EQ(s.weapon, "quintarel");
  EXPECT_EQ(s.prevcharacter, "tervane");
  // The name alone would not prove a full selection. The cleared hollisantOn, the set quintarelOn
  // and the base ATK show that the weapon's own options and stats were changed along with it.
  EXPECT_FALSE(s.keepweaponOnce);
  EXPECT_FALSE(s.hollisantOn);
  EXPECT_TRUE(s.quintarelOn);
  EXPECT_EQ(s.weaponbaseATK, 532);  // its base ATK at level 80
}

// One run inside a sequence. The same state passes through the visits of a sequence in order, so
// the expected weapon depends on the visits before it and rows cannot be moved around freely.
struct Visit {
  const char* character;
  // An empty string is told apart by its first character, which is the terminator, so this must
  // never be a null pointer.
  const char* pickBefore;  // a weapon the user picks before this run, or ""
  bool keepweaponOnce;     // set by a load before this run
  const char* weapon;      // after the run
  // Stays at the previous name after a visit to diy, which is how a later return to that character
  // is recognised as no change.
  const char* prev;        // prevcharacter after the run
};

// The weapon is replaced when the selected character differs from prevcharacter. In the first
// sequence diy leaves prevcharacter at tervane, so going back to tervane is no change and umbrisk
// stays. In the second, pellarn is compared with tervane and gets its own default, calvoran.
TEST(EngineFrame, DefaultWeaponFollowsCharacterChangesOnly) {
  const std::vector<std::vector<Visit>> sequences = {
      // The custom character has no default weapon and is never recorded.
      {{"tervane", "", false, "quintarel", "tervane"},
       {"diy", "umbrisk", false, "umbrisk", "tervane"},
       {"tervane", "", false, "umbrisk", "tervane"}},
      {{"tervane", "", false, "quintarel", "tervane"},
       {"diy", "", false, "quintarel", "tervane"},
       {"pellarn", "", false, "calvoran", "pellarn"}},
      // A picked weapon stays while the character stays.
      {{"tervane", "", false, "quintarel", "tervane"},
       {"sivette", "", false, "caldrisse", "sivette"},
       {"sivette", "umbrisk", false, "umbrisk", "sivette"},
       {"sivette", "", false, "umbrisk", "sivette"}},
      // After a load the loaded weapon survives once; the next change replaces it.
      {{"tervane", "", false, "quintarel", "tervane"},
       {"callisra", "tessarin", true, "tessarin", "callisra"},
       {"callisra", "", false, "tessarin", "callisra"},
       {"sivette", "", false, "caldrisse", "sivette"}},
      // A load that keeps the character keeps its weapon as well.
      {{"tervane", "", false, "quintarel", "tervane"},
       {"tervane", "umbrisk", true, "umbrisk", "tervane"},
       {"tervane", "", false, "umbrisk", "tervane"}},
  };
  // A new state for each sequence keeps prevcharacter and the weapon of one sequence out of the
  // next.
  for (size_t i = 0; i < sequences.size(); ++i) {
    CalcState s;
    for (size_t j = 0; j < sequences[i].size(); ++j) {
      const Visit& v = sequences[i][j];
      SCOPED_TRACE(testing::Message() << "sequence " << i << " visit " << j << " " << v.character);
      // The character is set before the pick and the run comes last, in the order a user would
      // act: the run then sees a new character and a picked weapon together and has to decide
      // which one wins.
      s.character = v.character;
      if (*v.pickBefore) qm::weaponstatcontrol(s, v.pickBefore);
      // Written on each visit, also when false, so the flag seen by the run comes from the row and
      // not from an earlier visit.
      s.keepweaponOnce = v.keepweaponOnce;
      qm::buildcalc(s);
      EXPECT_EQ(s.weapon, v.weapon);
      EXPECT_EQ(s.prevcharacter, v.prev);
      // Checked after each visit because the flag is good for one run only. If it stayed set, the
      // next change of character would keep the old weapon, and the last visit of the fourth
      // sequence would end with tessarin in place of caldrisse.
      EXPECT_FALSE(s.keepweaponOnce);
    }
  }
}

// velnira and morvath share a default weapon, so the weapon's name cannot show whether the change
// of character selected it again. A toggle that a selection clears is used as the marker instead.
TEST(EngineFrame, SameDefaultWeaponIsSelectedAgainOnAChange) {
  CalcState s = started("velnira");
  ASSERT_EQ(s.weapon, "cindravel");
  s.quintarelOn = true;  // cleared by any selection of another weapon
  s.character = "morvath";
  qm::buildcalc(s);
  EXPECT_EQ(s.weapon, "cindravel");
  EXPECT_FALSE(s.quintarelOn);
  EXPECT_EQ(s.prevcharacter, "morvath");
}

// ---- Any-buff flag, early talent values, enemy DEF reduction -------------------

TEST(EngineFrame, AnyBuffFlagSkipsTheSelectedCharactersOwnEffect) {
  // The toggle is a pointer to member, so one loop can switch on a different field of the state
  // for each case.
  struct Case {
    bool CalcState::*toggle;
    const char* character;
    bool expected;
  };
  // olmveridanOn does not count while lommen is selected and talvessaeOn does not count while
  // talvessa is, yet each counts for another character. The first four cases pair these two
  // outcomes, so a flag that is stuck at one value fails.
  const Case cases[] = {
      {&CalcState::olmveridanOn, "lommen", false},   {&CalcState::olmveridanOn, "tervane", true},
      {&CalcState::talvessaeOn, "talvessa", false},  {&CalcState::talvessaeOn, "lommen", true},
      {&CalcState::superconductOn, "tervane", true}, {&CalcState::dendro2p2On, "tervane", true},
      {&CalcState::corvaignebuffOn, "diy", true},    {&CalcState::manualresdebuffOn, "sivette", true},
      {&CalcState::sivettec4On, "sivette", false},  // a character option, not a team buff
  };
  // The flag has to be off before a toggle is tried; if the start state raised it by itself, the
  // cases that expect true would pass without testing anything.
  EXPECT_FALSE(started().anyteambuffOn);
  for (const Case& c : cases) {
    const CalcState s = run(started(c.character), [&](CalcState& x) { x.*c.toggle = true; });
    EXPECT_EQ(s.anyteambuffOn, c.expected) << c.character;
  }
}

// Changes a talent level between two runs of one state. The ATK row uses a value written earlier
// in the same run; if it read the one left by the run before, the ATK gain would be 0.
TEST(EngineFrame, EarlyTalentValuesFollowTheTalentLevelsInTheSameRun) {
  CalcState s = started("tarvanne");
  s.tarvanneqOn = true;
  // c6 is switched off so that the expected ATK change can be written from the talent value alone.
  s.tarvannec6On = false;
  s.eburstlv = 1;
  qm::buildcalc(s);
  // Copied out now, because the next run writes bonusATK again in the same state.
  const double before = s.bonusATK;
  s.eburstlv = 10;
  qm::buildcalc(s);
  const double t1 = talent("tarvanne", "Breskalon ATK Bonus", 1);
  const double t10 = talent("tarvanne", "Breskalon ATK Bonus", 10);
  // Guards the check below: with equal values at levels 1 and 10, a stale value could not be told
  // from a fresh one.
  ASSERT_NE(t1, t10);
  EXPECT_EQ(s.tarvanneBreskalonATKBonus, t10);
  // The row gives a percentage of final DEF. Final DEF may be read after the second run, since the
  // burst level is the only input that differs and the expected change relies on it leaving DEF as
  // it was.
  EXPECT_NEAR(s.bonusATK - before, (t10 - t1) * s.finalDEF / 100, 1e-9);

  // The other six are written whatever the selected character.
  EXPECT_EQ(s.gummelVarrowmontWitnessGummelTheTerribleDEF2ATK,
            talent("gummel", "Varrowmont:Witness Gummel the Terrible DEF2ATK", 10));
  // Entries read with the burst level use 10, which was set above; the others use the skill level
  // the state started with. Comparing with both levels shows that each value follows its own
  // talent.
  EXPECT_EQ(s.pellarnMalvorraneDMGBonus, talent("pellarn", "Malvorrane DMG Bonus", 10));
  EXPECT_EQ(s.marrekTalviqueDMGBonus, talent("marrek", "Talvique DMG Bonus", s.eskilllv));
  EXPECT_EQ(s.marrekOmbrisaNormalATKDMGBonus, talent("marrek", "Ombrisa NormalATK DMG Bonus", 10));
  EXPECT_EQ(s.talvessaSolthranebuff, talent("talvessa", "solthranebuff", s.eskilllv));
  EXPECT_EQ(s.brenwynSkelluneRESDecrease, talent("brenwyn", "Skellune RES Decrease", s.eskilllv));
}

// The reduction is the entered number plus 30 for each bonus that counts. The sivette bonus needs
// her to be selected, while the faylinne one works for any character, which is why the same input
// and toggles give 70 for sivette and 40 for tervane.
TEST(EngineFrame, EnemyDefReductionSumsTheInputAndBothBonuses) {
  struct Case {
    int input;
    const char* character;
    bool sivettec4, faylinnec2;
    int expected;
  };
  // From the first row: 10 + 30 + 30 = 70. The third gives 100 + 60 = 160, so the sum is not cut
  // at 100 here; the DEF term does that later. With kIntMax the bonuses would overflow an int, and
  // the result must stay at kIntMax.
  const Case cases[] = {
      {10, "sivette", true, true, 70},           {10, "tervane", true, true, 40},  {100, "sivette", true, true, 160},
      {0, "sivette", false, false, 0},           {25, "sivette", true, false, 55}, {25, "tervane", false, true, 55},
      {kIntMax, "sivette", true, true, kIntMax},  // a loaded value saturates
  };
  for (const Case& c : cases) {
    const CalcState s = run(started(c.character), [&](CalcState& x) {
      x.enemydefinput = c.input;
      x.sivettec4On = c.sivettec4;
      x.faylinneconstellation2On1 = c.faylinnec2;
    });
    // The message names the input and the character but not the two toggles, so rows that share
    // both of these can be told apart only by their expected value.
    EXPECT_EQ(s.enemydefreduction, c.expected) << c.input << " " << c.character;
  }
}

// ---- Energy Recharge, HP, DEF --------------------------------------------------

TEST(EngineStats, EnergyRechargeBaseAndRows) {
  EXPECT_EQ(run(started("talvessa"), [](CalcState& x) { x.level = 90; }).baseER, 132.0);
  EXPECT_EQ(run(started("talvessa"), [](CalcState& x) { x.level = 50; }).baseER, 108.0);
  EXPECT_EQ(started("callisra").baseER, 100.0);

  // A shared base with refinement 1 and a base Energy Recharge of 100. It is passed by const
  // reference to each gain, so no row can alter it for the next.
  const CalcState t = started();
  // The row is 5r + 25: 50 at refinement 5 and, in the next line, 30 at refinement 1. The comma
  // joins both assignments into a single statement, and both take effect before the run.
  EXPECT_EQ(gain(t, &CalcState::finalER, [](CalcState& x) { x.ossadelOn2 = true, x.weaponref = 5; }), 50);
  EXPECT_EQ(gain(t, &CalcState::finalER, [](CalcState& x) { x.ossadelOn2 = true; }), 30);
  EXPECT_EQ(gain(t, &CalcState::finalER, [](CalcState& x) { x.coravenne2On = true; }), 20);
  // streviatalent4On starts true; it counts for strevia only.
  EXPECT_EQ(gain(t, &CalcState::finalER, [](CalcState& x) { x.character = "strevia", x.keepweaponOnce = true; }), 15);
  // The toggle is on in the base here, so switching it off has to take 15 away. Together with the
  // row before, this shows the bonus depends on both the character and the toggle.
  EXPECT_EQ(gain(started("strevia"), &CalcState::finalER, [](CalcState& x) { x.streviatalent4On = false; }), -15);
  // A sub stat value without its toggle is kept in the state but adds nothing. The next line sets
  // both and gains the full 6.5.
  EXPECT_EQ(gain(t, &CalcState::finalER, [](CalcState& x) { x.stat4ERpercent = 6.5; }), 0);
  EXPECT_EQ(gain(t, &CalcState::finalER, [](CalcState& x) { x.stat4ERpercent = 6.5, x.stat4ERpercentOn = true; }), 6.5);

  // The Sands' Energy Recharge main stat counts only under code 5.
  const CalcState atkSands = run(t, [](CalcState& x) { x.slv = 1; });
  // The table percentage is filled in whichever main stat is chosen, while the field ending in
  // value holds it only when the code matches. Sums must therefore read the second field; reading
  // the first would count a stat the piece does not have.
  EXPECT_EQ(atkSands.a3ERpercent, 10.0);
  EXPECT_EQ(atkSands.a3ERpercentvalue, 0.0);
  const CalcState erSands = run(t, [](CalcState& x) { x.slv = 1, x.artifact3mainstatcat = mainstat::kEnergyRecharge; });
  EXPECT_EQ(erSands.a3ERpercentvalue, 10.0);
  // Base 100 plus the 10 of a Sands at level 1, which shows that the selected main stat reaches
  // the final sum.
  EXPECT_EQ(erSands.finalER, 110.0);
}

TEST(EngineStats, HpRowsScaleBaseHp) {
  // Siraven's rows are percentages of base HP. Three element types give 3 × 6 = 18 %, but four
  // give 30 %, not 24 %, so the fourth is a case of its own and the step cannot be written as a
  // plain product.
  const CalcState siraven = started("siraven");
  const double baseHP = siraven.baseHP;
  // siraventalent1num starts at 1, so the rows are compared with 0 element types.
  const CalcState none = run(siraven, [](CalcState& x) { x.siraventalent1num = 0; });
  // The base has 0 element types, so each row sets the count it needs and its expected amount
  // includes that part. The c4 row, for example, is 30 % for four types plus 2 × 10 % for its
  // stacks, 50 % in all.
  expectGains(
      none, &CalcState::bonusHP,
      {
          {"one element type", [](CalcState& x) { x.siraventalent1num = 1; }, 1 * 6 / 100.0 * baseHP},
          {"three element types", [](CalcState& x) { x.siraventalent1num = 3; }, 3 * 6 / 100.0 * baseHP},
          {"four element types: 30 %, not 24 %", [](CalcState& x) { x.siraventalent1num = 4; }, 0.3 * baseHP},
          {"c4 two stacks", [](CalcState& x) { x.siraventalent1num = 4, x.siravenc4On = true, x.siravenc4stack = 2; },
           0.3 * baseHP + 2 * 10 / 100.0 * baseHP},
          {"hydro resonance", [](CalcState& x) { x.siraventalent1num = 4, x.hydro2On = true; },
           0.3 * baseHP + 0.25 * baseHP},
      });

  // The marrek bonus has a threshold: 2 stacks add nothing and 3 stacks add half of base HP at
  // once. Both changes turn the same option on, so the stack count alone makes the difference.
  const CalcState marrek = started("marrek");
  const Change stacks2 = [](CalcState& x) { x.marrekc2On = true, x.marrekTalviquestack = 2; };
  const Change stacks3 = [](CalcState& x) { x.marrekc2On = true, x.marrekTalviquestack = 3; };
  // The stack count is set to 0 in the base, so that the start value of the state cannot hide a
  // gain.
  EXPECT_EQ(gain(run(marrek, [](CalcState& x) { x.marrekTalviquestack = 0; }), &CalcState::bonusHP, stacks2), 0);
  EXPECT_NEAR(gain(run(marrek, [](CalcState& x) { x.marrekTalviquestack = 0; }), &CalcState::bonusHP, stacks3),
              0.5 * marrek.baseHP, 1e-9);

  // Flat HP on the Flower counts; its HP% value is base HP × percent / 100.
  const CalcState t = started();
  // A flat amount is added as it is, without any scaling, so the gain equals the entered number
  // exactly.
  EXPECT_EQ(gain(t, &CalcState::finalHP, [](CalcState& x) { x.stat1hpOn = true, x.stat1hp = 299; }), 299);
  const CalcState pct = run(t, [](CalcState& x) { x.stat2hppercentOn = true, x.stat2hppercent = 5.8; });
  // An exact comparison works only while this expression multiplies and divides in the same order
  // as the engine. Writing it as 5.8 / 100 * baseHP could change the last bit and fail.
  EXPECT_EQ(pct.stat2hppercentvalue, t.baseHP * 5.8 / 100);
  // With the toggle off the derived value has to be 0 even though the percentage is still filled
  // in.
  EXPECT_EQ(run(t, [](CalcState& x) { x.stat2hppercent = 5.8; }).stat2hppercentvalue, 0.0);
}

TEST(EngineStats, DefRowsScaleBaseDef) {
  const CalcState t = started();
  // Read once from the base: the amounts are shares of base DEF and no row is meant to change it.
  // It is an int, so each expected amount divides by 100.0 to keep the fraction.
  const int baseDEF = t.baseDEF;
  // Amounts with a refinement or stacks are worked out in the rows: dunvekar gives 7r + 21, so 42
  // % at refinement 3, and brannoch gives 4.5 + 1.5r per stack, so 6 % at refinement 1 and 24 %
  // for 4 stacks. Toskavel is tested with tervane to show that it needs no particular character.
  expectGains(
      t, &CalcState::finalDEF,
      {
          {"lustrovar 4-piece, 3 stacks", [](CalcState& x) { x.lustrovar4On = true, x.lustrovar4stack = 3; },
           baseDEF * 6 * 3 / 100.0},
          {"toskavel 2 stacks, any character",
           [](CalcState& x) { x.brenwynToskavelOn = true, x.brenwynToskavelstack = 2; }, baseDEF * 30 * 2 / 100.0},
          {"dunvekar r3", [](CalcState& x) { x.weapon = "dunvekar", x.weaponref = 3; }, baseDEF * 42 / 100.0},
          {"brannoch r1, 4 stacks", [](CalcState& x) { x.weapon = "brannoch", x.brannochstack = 4; },
           baseDEF * (6.0 * 4) / 100.0},
          {"tobrask skill", [](CalcState& x) { x.tobrasktalentOn = true; }, baseDEF * 25 / 100.0},
          {"manual DEF%", [](CalcState& x) { x.manualdefpercentOn = true, x.manualdefpercent = 37; },
           baseDEF * 37 / 100.0},
      });

  // A weapon without a DEF% sub stat reads 0 in both values.
  EXPECT_EQ(t.weapondefpercent, 0.0);
  // The percentage and the amount derived from it are both checked, because sums read the second
  // one and a leftover from another weapon would show up there.
  EXPECT_EQ(t.weapondefpercentvalue, 0.0);
}

// ---- Elemental Mastery ---------------------------------------------------------

TEST(EngineStats, FaylinneShareRoundsHalvesUpAndIsCapped) {
  // teamEM is the manual input the share is taken from, and share is the whole number expected
  // after rounding and the cap.
  struct Case {
    int teamEM;
    int share;
  };
  // 248.5 -> 249, 249.5 -> 250, 250.75 -> 251 capped at 250; negative halves away from zero.
  const Case cases[] = {{994, 249}, {998, 250}, {1003, 250}, {800, 200}, {2, 1}, {-2, -1}, {-6, -2}};
  // The share is a quarter of the team's highest EM. Small inputs show the rounding: 2 gives 0.5,
  // which becomes 1, and -6 gives -1.5, which becomes -2. Rounding with floor(x + 0.5) would give
  // -1 for the second.
  for (const Case& c : cases) {
    const CalcState s = run(started("faylinne"), [&](CalcState& x) {
      // Turning the self option off makes the manual number the source; otherwise the highest EM
      // would be taken from faylinne's own stats and the cases would have no effect.
      x.faylinnetalent1selfEMOn = false;
      x.faylinnetalent1manualEM = c.teamEM;
    });
    EXPECT_EQ(s.teamhighestEM, c.teamEM);
    EXPECT_EQ(s.faylinnetalent1EM, c.share) << c.teamEM;
    // The share is a separate term of the final sum and not part of bonusEM. Keeping it apart is
    // what stops it from raising the EM it is computed from.
    EXPECT_EQ(s.finalEM, s.baseEM + s.bonusEM + c.share);
  }
  // Each of the three conditions is needed.
  const Change manual = [](CalcState& x) { x.faylinnetalent1selfEMOn = false, x.faylinnetalent1manualEM = 1000; };
  // With 1000 EM the share would reach its cap of 250, so a 0 here can come only from the missing
  // condition. The character, the burst toggle and the talent toggle are taken away one at a time.
  EXPECT_EQ(run(started("tervane"), manual).faylinnetalent1EM, 0);
  EXPECT_EQ(run(started("faylinne"), [&](CalcState& x) { manual(x), x.faylinneqOn = false; }).faylinnetalent1EM, 0);
  EXPECT_EQ(run(started("faylinne"), [&](CalcState& x) { manual(x), x.faylinnetalent1On = false; }).faylinnetalent1EM,
            0);

  // From her own EM the share never feeds itself.
  const CalcState self = run(started("faylinne"), [](CalcState& x) { x.manualEMOn = true, x.manualEM = 600; });
  // The highest EM must equal base plus bonus without the share. If it were read from final EM,
  // each new run would start from a larger number and the result would grow from run to run.
  EXPECT_EQ(self.teamhighestEM, self.baseEM + self.bonusEM);
  // Adding 0.5 and taking the floor matches rounding halves away from zero only for values of 0
  // and above, which holds here because 600 is added to her EM.
  EXPECT_EQ(self.faylinnetalent1EM, std::min(static_cast<int>(std::floor(self.teamhighestEM * 0.25 + 0.5)), 250));
}

TEST(EngineStats, ElementalMasteryRows) {
  const CalcState t = started();
  // Some worked amounts: tarrisel at refinement 2 gives 60 × 2 + 180 = 300, and somnivel at
  // refinement 1 with 3 members gives (8 + 24) × 2 = 64, so one member is not counted. Aurivane
  // falls from 150 with 0 members to 0 with 3. The first dendro extras do nothing until the
  // resonance itself is on.
  expectGains(t, &CalcState::finalEM,
              {
                  {"dendro resonance extras without the resonance",
                   [](CalcState& x) { x.dendro2p1On = x.dendro2p2On = true; }, 0},
                  {"dendro resonance with both extras",
                   [](CalcState& x) { x.dendro2On = x.dendro2p1On = x.dendro2p2On = true; }, 100},
                  {"aurivane 4-piece, 0 members", [](CalcState& x) { x.aurivane4On = true, x.aurivane4num = 0; }, 150},
                  {"aurivane 4-piece, 3 members", [](CalcState& x) { x.aurivane4On = true, x.aurivane4num = 3; }, 0},
                  {"halveric buff r5", [](CalcState& x) { x.halvericbuffOn = true, x.halvericref = 5; }, 200},
                  {"tarrisel EM mode r2",
                   [](CalcState& x) { x.weapon = "tarrisel", x.tarriselmode = 3, x.weaponref = 2; }, 300},
                  {"tarrisel ATK mode", [](CalcState& x) { x.weapon = "tarrisel", x.tarriselmode = 1; }, 0},
                  {"somnivel r1, 3 members", [](CalcState& x) { x.weapon = "somnivel", x.somnivelstack = 3; }, 64},
                  {"negative manual EM", [](CalcState& x) { x.manualEMOn = true, x.manualEM = -75; }, -75},
                  {"sennali talent with another character", [](CalcState& x) { x.sennalitalent1On = true; }, 0},
                  {"Sands EM main stat", [](CalcState& x) { x.artifact3mainstatcat = mainstat::kEm; }, 187},
              });

  // Goblet and Circlet read their own rarity and level.
  const CalcState pieces = run(t, [](CalcState& x) {
    // The Sands is set to rarity 4 and level 1 and the Circlet to rarity 4 and level 8, while the
    // Goblet keeps its start values. The three table results differ, so a piece that read the
    // rarity or level of another would be caught.
    x.sstar = 4, x.slv = 1, x.artifact4mainstatcat = mainstat::kEm, x.artifact5mainstatcat = mainstat::kEm, x.cstar = 4,
    x.clv = 8;
  });
  EXPECT_EQ(pieces.a3EM, 32);
  // The Sands keeps its own main stat code, so its EM from the table is present but is not
  // counted. The other two carry the EM code and count in full.
  EXPECT_EQ(pieces.a3EMvalue, 0);
  EXPECT_EQ(pieces.a4EM, 187);
  EXPECT_EQ(pieces.a4EMvalue, 187);
  EXPECT_EQ(pieces.a5EMvalue, 82);
}

TEST(EngineStats, VedrossinRowsRoundEachOnTheirOwn) {
  // r = 1, 3 stacks, max HP just above 30000: 30000 × 0.12 × 3 / 100 = 108,
  // and the toggle's row 30000 × 0.2 / 100 = 60.
  CalcState s = started();
  s.level = 40;  // no ascension fraction of base HP
  // The weapon has to be in place before setFinalHP measures the build, because its own HP row is
  // part of the maximum HP that the EM rows are computed from.
  s.weapon = "vedrossin";
  s.vedrossinstack = 3;
  // With the toggle off the state has the stack row only, which lets the two rows be measured one
  // after the other.
  s.vedrossinOn = false;
  setFinalHP(s, 30000);  // the weapon's own HP row leaves a fraction above it
  // setFinalHP leaves the state uncalculated, so an empty change is used to get its results.
  const CalcState on = run(s, [](CalcState&) {});
  // Checks the premise of the numbers below: less than 1 HP above 30000 moves 108 by at most
  // 0.0036 and 60 by 0.002, so both rows still round to whole 108 and 60.
  ASSERT_GE(on.finalHP, 30000);
  ASSERT_LT(on.finalHP, 30001);
  // Each row is isolated by a difference: the first against 0 stacks, the next by turning the
  // toggle on over the stacks. Since final EM is the sum of the two rounded rows, neither result
  // depends on the fraction of the other.
  EXPECT_EQ(on.finalEM - run(s, [](CalcState& x) { x.vedrossinstack = 0; }).finalEM, 108);
  EXPECT_EQ(run(s, [](CalcState& x) { x.vedrossinOn = true; }).finalEM - on.finalEM, 60);
}

// ---- ATK -----------------------------------------------------------------------

TEST(EngineStats, AtkRowsOfWeaponsSetsAndBuffs) {
  const CalcState t = started();
  const int baseATK = t.baseATK;
  // Percent amounts use base ATK from before the change, so a row also fails if its change moves
  // base ATK. When both buffs are on, the larger refinement alone counts in 5r + 15: refinements 1
  // and 5 give 40 %, and 3 and 2 give 30 %. The holgar row is a flat amount, 500 × 76 / 100 = 380,
  // independent of the selected character's base ATK.
  expectGains(
      t, &CalcState::bonusATK,
      {
          {"tessarin r1, 3 stacks: 30 %", [](CalcState& x) { x.weapon = "tessarin", x.tessarinstack = 3; },
           baseATK * 30.0 / 100},
          {"tessarin r1, 4 stacks: 48 %, not 40 %", [](CalcState& x) { x.weapon = "tessarin", x.tessarinstack = 4; },
           baseATK * 48 / 100.0},
          {"halveric buff alone uses its own refinement",
           [](CalcState& x) { x.halvericbuffOn = true, x.halvericref = 1, x.corvaigneref = 5; }, baseATK * 20 / 100.0},
          {"corvaigne buff alone uses its own refinement",
           [](CalcState& x) { x.corvaignebuffOn = true, x.halvericref = 5, x.corvaigneref = 2; }, baseATK * 25 / 100.0},
          {"both buffs: the larger refinement",
           [](CalcState& x) { x.halvericbuffOn = x.corvaignebuffOn = true, x.halvericref = 1, x.corvaigneref = 5; },
           baseATK * 40 / 100.0},
          {"both buffs do not add up",
           [](CalcState& x) { x.halvericbuffOn = x.corvaignebuffOn = true, x.halvericref = 3, x.corvaigneref = 2; },
           baseATK * 30 / 100.0},
          {"oshavelle 4-piece, 0 stacks", [](CalcState& x) { x.oshavelle4On = true, x.oshavelle4stack = 0; }, 0},
          {"oshavelle 4-piece, 2 stacks", [](CalcState& x) { x.oshavelle4On = true, x.oshavelle4stack = 2; },
           baseATK * 16 / 100.0},
          {"roussane 4-piece, 0 stacks still 8 %", [](CalcState& x) { x.roussane4On = true, x.roussane4stack = 0; },
           baseATK * 8 / 100.0},
          {"Plume flat ATK sub stat does not count", [](CalcState& x) { x.stat2atkOn = true, x.stat2atk = 33; }, 0},
          {"Sands flat ATK sub stat counts", [](CalcState& x) { x.stat3atkOn = true, x.stat3atk = 33; }, 33},
          {"holgar burst with c1", [](CalcState& x) { x.holgarqOn = x.holgarc1On = true, x.holgarqlv = 1; },
           500 * (56 + 20) / 100.0},
          {"merrivane r1, 3 stacks", [](CalcState& x) { x.merrivaneOn = true, x.merrivanestack = 3; },
           baseATK * 12 / 100.0 * 3},
          {"orthevan r2, 5 stacks, shielded", [](CalcState& x) { x.weapon = "orthevan", x.weaponref = 2; },
           baseATK * 5 * 5 * 2 / 100.0},
          {"stralmont r1, 5 stacks, no shield",
           [](CalcState& x) { x.weapon = "stralmont", x.stralmontshieldOn = false; }, baseATK * 4 * 5 / 100.0},
      });

  // Manual base ATK is part of base ATK, so the percent rows follow it.
  const CalcState manual = run(t, [](CalcState& x) { x.manualbasicatkOn = true, x.manualbasicatk = 100; });
  // The manual amount goes into base ATK itself and not into the flat bonus, so it is multiplied
  // by each percentage as well.
  EXPECT_EQ(manual.baseATK, baseATK + 100);
  EXPECT_EQ(manual.stat1atkpercentvalue, 0.0);
  // The percentage may be read from the unchanged state, since manual base ATK raises the amount
  // it is applied to and not the percentage.
  EXPECT_NEAR(manual.weaponatkpercentvalue, (baseATK + 100) * t.weaponatkpercent / 100, 1e-9);
}

TEST(EngineStats, OssadelAtkFollowsEnergyRechargeWithItsCap) {
  // ossadelOn alone (r = 1): (ER - 100) × 28 / 100 % of base ATK, capped at 80 %.
  const CalcState t = started();
  // The input is the bonus and not the total, because the character already has 100 Energy
  // Recharge before it is added.
  struct Case {
    int manualER;  // finalER = 100 + this
    double percent;
  };
  // A bonus of 200 gives (300 - 100) × 0.28 = 56 %. With 300 the formula gives 84 %, which is cut
  // to 80 %. With -50 the result is -14 %, so the row has an upper limit but no lower one at 0.
  const Case cases[] = {{200, 56}, {300, 80}, {0, 0}, {-50, -14}};
  for (const Case& c : cases) {
    const Change er = [&](CalcState& x) { x.manualERpercentOn = true, x.manualERpercent = c.manualER; };
    // The Energy Recharge is part of the base, so turning ossadelOn on is the only difference and
    // the gain is the row alone.
    const CalcState base = run(t, er);
    EXPECT_NEAR(gain(base, &CalcState::bonusATK, [](CalcState& x) { x.ossadelOn = true; }),
                t.baseATK / 100.0 * c.percent, 1e-9)
        << c.manualER;
  }
}

// Tests both sides of the limit on one state: first with so much HP that the talent's amount
// exceeds four times base ATK, then with little HP, where the plain share of maximum HP applies.
TEST(EngineStats, VelniraAtkIsCappedAtFourTimesBaseAtk) {
  CalcState s = started("velnira");
  s.velniraeOn = true;
  s.stat1hpOn = true;
  s.stat1hp = 2000000;
  const CalcState big = run(s, [](CalcState&) {});
  // The same state without the skill. Other rows that depend on HP are in both sums and cancel out
  // in the difference.
  const CalcState off = run(s, [](CalcState& x) { x.velniraeOn = false; });
  EXPECT_NEAR(big.bonusATK - off.bonusATK, 4.0 * big.baseATK, 1e-6);

  // The flat HP is removed again while the skill stays on, so the second half differs from the
  // first in nothing but the HP.
  s.stat1hp = 0;
  const CalcState small = run(s, [](CalcState&) {});
  const CalcState smallOff = run(s, [](CalcState& x) { x.velniraeOn = false; });
  // Read from s, whose skill level is the one both runs used, since run works on copies and leaves
  // it unchanged.
  const double t = talent("velnira", "ivoressa atk increase", s.eskilllv);
  // Final HP is taken from the state with the skill on, which is the HP the amount was computed
  // from.
  EXPECT_NEAR(small.bonusATK - smallOff.bonusATK, small.finalHP * t / 100, 1e-9);
}

// ---- CRIT, shield and healing ---------------------------------------------------

TEST(EngineStats, CritRateAndDmgEdges) {
  const CalcState dovrasi = started("dovrasi");
  EXPECT_EQ(dovrasi.baseCR, 5.0);
  // The final rate is the plain sum of base and bonus. For dovrasi the bonus is large and
  // negative, so this also holds below 0, with no clamp in the stored value.
  EXPECT_EQ(dovrasi.finalCR, dovrasi.baseCR + dovrasi.bonusCRpercent);
  EXPECT_LT(dovrasi.finalCR, 0.0);  // stored unclamped
  // diy has no default weapon, so this change of character keeps the weapon in place and the
  // comparison shows the character's effect alone.
  EXPECT_EQ(gain(started(), &CalcState::finalCR, [](CalcState& x) { x.character = "diy"; }), 0);

  const CalcState t = started();
  // The second check makes sure the total really passes 100, so the exact gain of 100 shows that
  // the stored rate has no upper clamp either.
  EXPECT_EQ(gain(t, &CalcState::finalCR, [](CalcState& x) { x.velnirac6On = true; }), 100);
  EXPECT_GT(run(t, [](CalcState& x) { x.velnirac6On = true; }).finalCR, 100);
  // The c6 option depends on the two skill toggles: 40 with both, and 0 when it is on alone, as
  // the check after this one shows.
  EXPECT_EQ(gain(t, &CalcState::finalCD, [](CalcState& x) { x.tobraskc6On = x.tobraske1On = x.tobraske3On = true; }),
            40);
  EXPECT_EQ(gain(t, &CalcState::finalCD, [](CalcState& x) { x.tobraskc6On = true; }), 0);

  // Trawnix raises the rate of bursts only. Its amount is kept in a field of its own, 12 at
  // refinement 5, and the general rate must stay the same, or normal attacks would gain it too.
  const CalcState trawnix = run(t, [](CalcState& x) { x.weapon = "trawnix", x.weaponref = 5; });
  EXPECT_EQ(trawnix.trawnixburstCRpercent, 12.0);
  EXPECT_EQ(trawnix.finalCR, t.finalCR);
  EXPECT_EQ(t.trawnixburstCRpercent, 0.0);
}

// The rate is 0.6 for each 1000 HP and the damage twice that: 10000 HP gives 6 and 12, 40000 gives
// 24 and 48. At 50000 the amounts reach their limits of 30 and 60, so 60000 gives no more.
TEST(EngineStats, SennaliC6ScalesWithMaxHpUpToItsCaps) {
  struct Case {
    int finalHP;
    double cr, cd;
  };
  const Case cases[] = {{40000, 24, 48}, {60000, 30, 60}, {50000, 30, 60}, {10000, 6, 12}};
  for (const Case& c : cases) {
    CalcState s = started("sennali");
    // Selected through weaponstatcontrol and not by name, so the stats of the old weapon go as
    // well. The character is already recorded at this point, which is why later runs keep this
    // weapon.
    qm::weaponstatcontrol(s, "quintarel");  // a weapon without an HP row
    s.level = 40;                           // her ascension HP% starts at 50
    setFinalHP(s, c.finalHP);
    const CalcState off = run(s, [](CalcState&) {});
    // Must hit the target exactly, since a leftover fraction of HP would be scaled into the
    // expected amounts and break the 1e-9 tolerance.
    ASSERT_EQ(off.finalHP, c.finalHP);
    const CalcState on = run(s, [](CalcState& x) { x.sennalic6On = true; });
    EXPECT_NEAR(on.finalCR - off.finalCR, c.cr, 1e-9) << c.finalHP;
    EXPECT_NEAR(on.finalCD - off.finalCD, c.cd, 1e-9) << c.finalHP;
    // Only for sennali herself.
    EXPECT_EQ(run(s, [](CalcState& x) { x.sennalic6On = true, x.character = "diy"; }).finalCD,
              run(s, [](CalcState& x) { x.character = "diy"; }).finalCD);
  }
}

// Runs each code on the start character and checks all three outcomes, so a code that filled two
// of them would fail. Code 2 belongs to another stat and 99 to none, and both must leave the three
// at 0.
TEST(EngineStats, CircletCodeSelectsOneOfCritRateCritDmgHealing) {
  struct Case {
    int code;
    bool cr, cd, hb;
  };
  const Case cases[] = {{5, true, false, false},
                        {6, false, true, false},
                        {7, false, false, true},
                        {2, false, false, false},
                        {99, false, false, false}};
  for (const Case& c : cases) {
    const CalcState s = run(started(), [&](CalcState& x) { x.artifact5mainstatcat = c.code; });
    // These three come from the rarity and level alone and stay the same for each code; only the
    // values below follow the choice.
    EXPECT_EQ(s.a5CRpercent, 31.1);
    EXPECT_EQ(s.a5CDpercent, 62.2);
    EXPECT_EQ(s.a5HBpercent, 35.9);
    EXPECT_EQ(s.a5CRpercentvalue, c.cr ? 31.1 : 0.0) << c.code;
    EXPECT_EQ(s.a5CDpercentvalue, c.cd ? 62.2 : 0.0) << c.code;
    // Compares the complete healing sum, which works because the start character with its default
    // weapon has no other source of healing bonus.
    EXPECT_EQ(s.HBpercent, c.hb ? 35.9 : 0.0) << c.code;
  }
}

// Switches on all sources at once and checks the total, then takes the character away. The drop
// from 125 to 100 is the morvath row, 5 for each of its 5 stacks.
TEST(EngineStats, ShieldStrengthAndHealingSums) {
  const CalcState all = run(started("morvath"), [](CalcState& x) {
    x.geo2On = x.stalwen4On = x.meteorel2On = x.morvatheOn = true;
    x.weapon = "stralmont";
    x.weaponref = 1;
    x.morvathQuivarelstack = 5;
  });
  // Stralmont at refinement 1 gives 20 of the 125 and the morvath stacks 25; the other toggles
  // make up the remaining 80.
  EXPECT_EQ(all.shieldstrengthpercent, 125.0);
  // The morvath row counts only while he is selected.
  EXPECT_EQ(run(all, [](CalcState& x) { x.character = "diy"; }).shieldstrengthpercent, 100.0);
  EXPECT_EQ(started().shieldstrengthpercent, 0.0);

  const CalcState t = started();
  // The two amorette options go to different sums: the 2-piece adds 15 to the healing given and
  // the 4-piece 20 to the healing received. Turning both on together would show one leaking into
  // the other.
  const CalcState amorette = run(t, [](CalcState& x) { x.amorette2On = x.amorette4On = true; });
  EXPECT_EQ(amorette.HBpercent, t.HBpercent + 15);
  EXPECT_EQ(amorette.healingreceivedpercent, 20.0);
  EXPECT_EQ(t.healingreceivedpercent, 0.0);
  // keepweaponOnce holds the old weapon through the change of character. Without it dovrasi's
  // default weapon would be selected and the difference could include more than the character's
  // own healing bonus.
  EXPECT_EQ(gain(t, &CalcState::HBpercent, [](CalcState& x) { x.character = "dovrasi", x.keepweaponOnce = true; }),
            25.0);
  EXPECT_EQ(run(t, [](CalcState& x) { x.weapon = "selvarine", x.weaponref = 3; }).HBpercent, 15.0);
}

// ---- DMG bonuses ---------------------------------------------------------------

TEST(EngineBonus, QuintarelBonusFallsWithStacks) {
  // Each case runs on its own started state at refinement 1, and on decides whether the stacks
  // count at all.
  struct Case {
    bool on;
    int stacks;
    double expected;
  };
  // At refinement 1 the amount is 8 for each step below 5 stacks, with a limit of 24: 3 stacks
  // give 2 × 8 = 16 and 5 give 0. One stack would be 4 × 8 = 32 and is cut to 24, the same as 2
  // stacks.
  const Case cases[] = {{true, 1, 24.0}, {true, 2, 24.0}, {true, 3, 16.0},
                        {true, 4, 8.0},  {true, 5, 0.0},  {false, 1, 0.0}};
  for (const Case& c : cases) {
    const CalcState s = run(started(), [&](CalcState& x) { x.quintarelOn2 = c.on, x.quintarelstack = c.stacks; });
    EXPECT_EQ(s.quintarelDMGpercent, c.expected) << c.on << " " << c.stacks;
  }
}

// Checks damage bonuses by attack type, with a character in each case because some rows depend on
// the character's weapon type, burst energy or own talent. The valorane rows cover four weapon
// types: sword and claymore gain 35, bow and catalyst nothing.
TEST(EngineBonus, AttackTypeRows) {
  struct Case {
    const char* what;
    const char* character;
    // Points to the sum the row must reach, so the same toggle can be checked on two sums, as
    // corradin is: 40 on normal attacks and -10 on charged ones.
    double CalcState::*out;
    Change change;
    double expected;
  };
  // Adds 150 to a base of 100, for a total of 250. It is shared so that a case can add its own
  // toggle after it.
  const Change er250 = [](CalcState& x) { x.manualERpercentOn = true, x.manualERpercent = 150; };
  // Coravenne gives a quarter of Energy Recharge: 250 gives 62.5, and 320 would give 80 but stops
  // at 75. The skorvane steps are 12, 24 and then 40 for the third stack, not 36. Somnivel gives
  // 30 with 1 member and 0 with 4. Tamsel gains 48 from 800 EM but 60 from 1200, where a straight
  // increase would give 72.
  const Case cases[] = {
      {"valorane 4-piece, sword", "sivette", &CalcState::normalatkDMGpercent,
       [](CalcState& x) { x.valorane4On = true; }, 35},
      {"valorane 4-piece, claymore", "brenwyn", &CalcState::normalatkDMGpercent,
       [](CalcState& x) { x.valorane4On = true; }, 35},
      {"valorane 4-piece, bow", "tervane", &CalcState::normalatkDMGpercent, [](CalcState& x) { x.valorane4On = true; },
       0},
      {"valorane 4-piece, catalyst", "quessa", &CalcState::normalatkDMGpercent,
       [](CalcState& x) { x.valorane4On = true; }, 0},
      {"skorvane r1, 1 stack", "diy", &CalcState::normalatkDMGpercent,
       [](CalcState& x) { x.skorvaneOn2 = true, x.skorvanestack = 1; }, 12},
      {"skorvane r1, 2 stacks", "diy", &CalcState::normalatkDMGpercent,
       [](CalcState& x) { x.skorvaneOn2 = true, x.skorvanestack = 2; }, 24},
      {"skorvane r1, 3 stacks", "diy", &CalcState::normalatkDMGpercent,
       [](CalcState& x) { x.skorvaneOn2 = true, x.skorvanestack = 3; }, 40},
      {"corradin on normal", "diy", &CalcState::normalatkDMGpercent, [](CalcState& x) { x.corradinOn = true; }, 40},
      {"corradin on charged", "diy", &CalcState::chargedatkDMGpercent, [](CalcState& x) { x.corradinOn = true; }, -10},
      {"qassareth r1, 10 stacks", "diy", &CalcState::normalatkDMGpercent, [](CalcState& x) { x.weapon = "qassareth"; },
       (3.6 + 1.2) * 10},
      {"coravenne, ER 250", "diy", &CalcState::eburstDMGpercent, [&](CalcState& x) { er250(x), x.coravenne4On = true; },
       62.5},
      {"coravenne, ER 320", "diy", &CalcState::eburstDMGpercent,
       [](CalcState& x) { x.manualERpercentOn = x.coravenne4On = true, x.manualERpercent = 220; }, 75},
      {"tamsel EM 800, charged", "tamsel", &CalcState::chargedatkDMGpercent,
       [](CalcState& x) { x.manualEMOn = true, x.manualEM = 800; }, 48},
      {"tamsel EM 1200, burst", "tamsel", &CalcState::eburstDMGpercent,
       [](CalcState& x) { x.manualEMOn = true, x.manualEM = 1200; }, 60},
      {"talvessa skill for another character", "sivette", &CalcState::eburstDMGpercent,
       [](CalcState& x) { x.talvessaeOn = true, x.talvessaelv = 9; }, 80 * 0.3},
      {"talvessa skill for herself", "talvessa", &CalcState::eburstDMGpercent,
       [](CalcState& x) { x.talvessaeOn = true; }, 0},
      {"somnivel r1, 4 members", "diy", &CalcState::allDMGpercent,
       [](CalcState& x) { x.weapon = "somnivel", x.somnivelstack = 4; }, 0},
      {"somnivel r1, 1 member", "diy", &CalcState::allDMGpercent,
       [](CalcState& x) { x.weapon = "somnivel", x.somnivelstack = 1; }, 30},
      {"astrel burst at 10", "diy", &CalcState::allDMGpercent,
       [](CalcState& x) { x.astrelqOn = true, x.astrelqlv = 10; }, 60},
      {"pellarn skill bonus needs no toggle", "pellarn", &CalcState::eskillDMGpercent,
       [](CalcState& x) { x.pellarntalent4DMGpercent = 45; }, 45},
      {"lumarra 4-piece, 4 members, skill", "diy", &CalcState::eskillDMGpercent,
       [](CalcState& x) { x.lumarra4On = true, x.lumarra4num = 4; }, 42},
      {"quessa skill from EM", "quessa", &CalcState::eskillDMGpercent,
       [](CalcState& x) { x.manualEMOn = true, x.manualEM = 100; }, 15},
  };
  // Starts a new state for each case, so toggles and default weapons do not carry over from one
  // case to the next.
  for (const Case& c : cases) EXPECT_NEAR(gain(started(c.character), c.out, c.change), c.expected, 1e-9) << c.what;

  // The talvessa burst bonus uses her own buff instead.
  const CalcState talvessa = started("talvessa");
  // Her own buff value is multiplied by 90, where the skill toggle for another character uses that
  // character's burst energy, as in the 80 × 0.3 row. The toggle adds nothing for her, so the two
  // cannot be counted twice.
  EXPECT_NEAR(talvessa.eburstDMGpercent, 90 * talvessa.talvessaSolthranebuff, 1e-9);
}

// The bonus is 0.5 for each 1000 HP: 30000 gives 15, and 50000 would give 25 but is cut to 8 × 2 +
// 4 = 20. One case lies below the limit and one above it.
TEST(EngineBonus, EsmervaneAllDmgIsCapped) {
  struct Case {
    int finalHP;
    double expected;
  };
  const Case cases[] = {{30000, 15.0}, {50000, 20.0}};  // r = 2, cap 8r + 4
  for (const Case& c : cases) {
    CalcState s = started("diy");
    s.level = 40;
    // The HP is set with the old weapon in place, and the gain then selects esmervane by name. The
    // expected numbers hold only while that leaves maximum HP at the target.
    setFinalHP(s, c.finalHP);
    EXPECT_NEAR(gain(s, &CalcState::allDMGpercent, [](CalcState& x) { x.weapon = "esmervane", x.weaponref = 2; }),
                c.expected, 1e-9)
        << c.finalHP;
  }
}

TEST(EngineBonus, ElementRowsAndGobletParts) {
  // Goblet code 6: only Pyro gets the Goblet part; every element holds the value.
  const CalcState pyro = run(started(), [](CalcState& x) { x.artifact4mainstatcat = mainstat::kPyro; });
  // Table values differ by element: 58.3 for Physical and 46.6 for the others checked here. They
  // are filled in for each element, but the value that is added to a sum is set for the chosen one
  // alone.
  EXPECT_EQ(pyro.a4PyroDMGpercentvalue, 46.6);
  EXPECT_EQ(pyro.a4CryoDMGpercentvalue, 0.0);
  EXPECT_EQ(pyro.a4PhysicalDMGpercent, 58.3);
  EXPECT_EQ(pyro.a4DendroDMGpercent, 46.6);
  EXPECT_EQ(pyro.a4PhysicalDMGpercentvalue, 0.0);
  // An ATK Goblet must leave the added part at 0 for each of the eight damage types, or an element
  // bonus would appear next to the ATK bonus.
  const CalcState atkGoblet = run(started(), [](CalcState& x) { x.artifact4mainstatcat = mainstat::kAtk; });
  for (double v :
       {atkGoblet.a4PhysicalDMGpercentvalue, atkGoblet.a4PyroDMGpercentvalue, atkGoblet.a4HydroDMGpercentvalue,
        atkGoblet.a4CryoDMGpercentvalue, atkGoblet.a4ElectroDMGpercentvalue, atkGoblet.a4AnemoDMGpercentvalue,
        atkGoblet.a4GeoDMGpercentvalue, atkGoblet.a4DendroDMGpercentvalue})
    EXPECT_EQ(v, 0.0);

  // The same layout as the attack type cases, but out points to the sum of one element, which lets
  // a row be checked on the element it raises and on one it must leave alone.
  struct Case {
    const char* what;
    const char* character;
    double CalcState::*out;
    Change change;
    double expected;
  };
  // Stacked sets are switched on together with their 2-piece part, so the amounts hold both:
  // ashvane gives 25 with 1 stack and 25 + 25 = 50 with 2, and pyrelle gives 15 + 3 × 7.5 = 37.5.
  // The emblem raises only the element of the selected character, so it does nothing for diy.
  const Case cases[] = {
      {"talvessa, 150 more ER", "talvessa", &CalcState::ElectroDMGpercent,
       [](CalcState& x) { x.manualERpercentOn = true, x.manualERpercent = 150; }, 60},
      {"tamsel c2 after a change of character", "diy", &CalcState::DendroDMGpercent,
       [](CalcState& x) { x.tamselc2On = true; }, 20},
      {"emblem, own element, 2 stacks", "tervane", &CalcState::CryoDMGpercent,
       [](CalcState& x) { x.caldrisseOn2 = true, x.caldrissestack = 2; }, 16},
      {"emblem, other element", "tervane", &CalcState::PyroDMGpercent,
       [](CalcState& x) { x.caldrisseOn2 = true, x.caldrissestack = 2; }, 0},
      {"emblem, custom character", "diy", &CalcState::CryoDMGpercent, [](CalcState& x) { x.caldrisseOn2 = true; }, 0},
      {"ryndalt, not for Anemo", "diy", &CalcState::AnemoDMGpercent, [](CalcState& x) { x.ryndaltOn = true; }, 0},
      {"ryndalt, Pyro", "diy", &CalcState::PyroDMGpercent, [](CalcState& x) { x.ryndaltOn = true; }, 32},
      {"ashvane 4-piece, 2 stacks", "diy", &CalcState::PhysicalDMGpercent,
       [](CalcState& x) { x.ashvane2On = x.ashvane4On = true, x.ashvane4stack = 2; }, 50},
      {"ashvane 4-piece, 1 stack", "diy", &CalcState::PhysicalDMGpercent,
       [](CalcState& x) { x.ashvane2On = x.ashvane4On = true, x.ashvane4stack = 1; }, 25},
      {"pyrelle 4-piece, 3 stacks", "diy", &CalcState::PyroDMGpercent,
       [](CalcState& x) { x.pyrelle2On = x.pyrelle4On = true, x.pyrelle4stack = 3; }, 37.5},
      {"oshavelle 4-piece, 3 stacks", "diy", &CalcState::HydroDMGpercent,
       [](CalcState& x) { x.oshavelle4On = true, x.oshavelle4stack = 3; }, 15},
      {"tavizen burst at 1", "diy", &CalcState::AnemoDMGpercent,
       [](CalcState& x) { x.tavizenqOn = true, x.tavizenqlv = 1; }, 18},
      {"kirovane r1 on every element but Physical", "diy", &CalcState::GeoDMGpercent,
       [](CalcState& x) { x.weapon = "kirovane"; }, 12},
  };
  for (const Case& c : cases) EXPECT_NEAR(gain(started(c.character), c.out, c.change), c.expected, 1e-9) << c.what;

  // Hydro ascension from the per-character table.
  EXPECT_EQ(run(started("brunov"), [](CalcState& x) { x.level = 50; }).clevelHydroDMGpercent, 7.2);
  // The bonus is 0 at level 40 and 7.2 at level 50, so it starts after the level range that
  // setFinalHP also relies on. A character without this ascension stat reads 0 at its start level.
  EXPECT_EQ(run(started("brunov"), [](CalcState& x) { x.level = 40; }).clevelHydroDMGpercent, 0.0);
  EXPECT_EQ(started("tervane").clevelHydroDMGpercent, 0.0);
  EXPECT_EQ(started().weaponDendroDMGpercent, 0.0);
}

// ---- Enemy RES and the multipliers ----------------------------------------------

TEST(EngineMultipliers, ResRuleBoundaries) {
  struct Case {
    int res;
    double expected;
  };
  // Below 0 the result is 1 - res / 200, from 0 to 75 it is 1 - res / 100, and above that 1 / (1 +
  // 4 × res / 100): 76 gives 1 / 4.04. The last two agree at 75, where both give 0.25. From 800 on
  // the result drops to exactly 0. The int limits need the arithmetic done in double.
  const Case cases[] = {
      {-20, 1.1}, {-1, 1.005},      {0, 1.0},   {10, 0.9},  {75, 0.25},     {76, 1 / 4.04},
      {100, 0.2}, {799, 1 / 32.96}, {800, 0.0}, {999, 0.0}, {kIntMax, 0.0}, {kIntMin, 1.0 + 2147483648.0 / 200},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(qm::resMultiplier(c.res), c.expected) << c.res;
}

// Checks (level + 100) / ((enemy level + 100) × term + level + 100), where the term is 1 -
// reduction / 100 and does not go below 0.
TEST(EngineMultipliers, DefMultiplierStaysFiniteForAnyReduction) {
  struct Case {
    int level, enemyLevel, reduction;
    double expected;
  };
  // With both levels at 90 and a reduction of 30: 190 / (190 × 0.7 + 190) = 190 / 323. A reduction
  // of 100 or more removes the enemy's part and leaves 1. A negative reduction raises the term,
  // -100 giving 2. An enemy level of kIntMin is read as 1 and counts as 101.
  const Case cases[] = {
      {90, 90, 0, 0.5},
      {90, 90, 30, 190.0 / 323},
      {90, 90, 100, 1.0},
      {90, 90, 160, 1.0},   // the enemy's DEF term stops at 0
      {20, 100, 160, 1.0},  // would divide by zero without the clamp
      {1, 100, 0, 101.0 / 301},
      {1, 100, 130, 1.0},
      {90, 90, -100, 190.0 / (2 * 190 + 190)},
      {-500, 100, 0, 101.0 / 301},  // levels below 1 read as 1
      {90, kIntMin, 0, 190.0 / (101 + 190)},
  };
  for (const Case& c : cases) {
    const double m = qm::defMultiplier(c.level, c.enemyLevel, c.reduction);
    EXPECT_DOUBLE_EQ(m, c.expected) << c.level << " " << c.enemyLevel << " " << c.reduction;
  }
  // The limit is in the term itself, so other code that calls enemyDefTerm gets the same lower
  // bound as the multiplier.
  EXPECT_EQ(qm::enemyDefTerm(160), 0.0);
  EXPECT_DOUBLE_EQ(qm::enemyDefTerm(30), 0.7);
  // With all three arguments at an end of the int range, adding 100 or changing the sign in int
  // would overflow; the result has to be a normal number even so.
  EXPECT_TRUE(std::isfinite(qm::defMultiplier(kIntMax, kIntMax, kIntMin)));
}

TEST(EngineEnemy, ResistancesAfterReductions) {
  struct Case {
    const char* what;
    const char* character;
    int enemytype;
    Change change;
    // The resistances expected after the reductions, listed in the order in which they are checked
    // below, which differs from the usual order of the elements.
    int physical, pyro, hydro, dendro, electro, anemo, cryo, geo;
  };
  // Reductions add up and may go below 0: from 10, morvathe takes 20 from all eight and torvalis
  // 40 more from Pyro, Hydro, Electro and Cryo, which gives -50 there and -10 elsewhere. The pipsa
  // row turns on five options that each lower different elements, so a toggle wired to the wrong
  // one shows up.
  const Case cases[] = {
      {"no reduction", "tervane", 1, [](CalcState&) {}, 10, 10, 10, 10, 10, 10, 10, 10},
      {"morvathe and torvalis", "tervane", 1, [](CalcState& x) { x.morvatheOn = x.torvalisOn = true; }, -10, -50, -50,
       -10, -50, -10, -50, -10},
      {"superconduct on physical 70", "tervane", 2, [](CalcState& x) { x.superconductOn = true; }, 30, 10, 10, 10, 10,
       10, 10, 10},
      {"manual 25 on all eight", "tervane", 1, [](CalcState& x) { x.manualresdebuffOn = true, x.manualresdebuff = 25; },
       -15, -15, -15, -15, -15, -15, -15, -15},
      {"sennali c2 for another character", "tervane", 1, [](CalcState& x) { x.sennalic2resOn = true; }, 10, 10, 10, 10,
       10, 10, 10, 10},
      {"sennali c2 for herself", "sennali", 1, [](CalcState& x) { x.sennalic2resOn = true; }, 10, 10, -25, -25, 10, 10,
       10, 10},
      {"options without a character condition", "pipsa", 1,
       [](CalcState& x) { x.adrissac4resOn = x.tervanec1On = x.pipsac1On = x.geo2On = x.sylvaren4On = true; }, 10, -5,
       10, -20, 10, -30, -5, -10},
      {"isvelt burst at 10", "diy", 1, [](CalcState& x) { x.isveltqOn = true, x.isveltqlv = 10; }, -5, 10, 10, 10, 10,
       10, -5, 10},
      {"unknown enemy type reads type 1", "diy", 151, [](CalcState&) {}, 10, 10, 10, 10, 10, 10, 10, 10},
  };
  for (const Case& c : cases) {
    const CalcState s = run(started(c.character), [&](CalcState& x) {
      // The enemy type is set before the case's own change, so a change could still replace it,
      // and both are in place when the run looks up the resistances.
      x.enemytype = c.enemytype;
      c.change(x);
    });
    SCOPED_TRACE(c.what);
    EXPECT_EQ(s.enemyPhysicalres, c.physical);
    EXPECT_EQ(s.enemyPyrores, c.pyro);
    EXPECT_EQ(s.enemyHydrores, c.hydro);
    EXPECT_EQ(s.enemyDendrores, c.dendro);
    EXPECT_EQ(s.enemyElectrores, c.electro);
    EXPECT_EQ(s.enemyAnemores, c.anemo);
    EXPECT_EQ(s.enemyCryores, c.cryo);
    EXPECT_EQ(s.enemyGeores, c.geo);
    // The multiplier must come from the reduced resistance of the same run. A multiplier computed
    // before the reductions would still match the case without any reduction but fail the others.
    EXPECT_EQ(s.Pyroresmult, qm::resMultiplier(c.pyro));
    EXPECT_EQ(s.Cryoresmult, qm::resMultiplier(c.cryo));
    EXPECT_EQ(s.Physicalresmult, qm::resMultiplier(c.physical));
  }
}

// The custom character is selected to show that this option works without brenwyn, with the talent
// value taken at the state's own skill level.
TEST(EngineEnemy, BrenwynReductionIsTruncatedAndNeedsNoCharacter) {
  const CalcState s = run(started("diy"), [](CalcState& x) { x.brenwyneresdebuffOn = true; });
  const double decrease = talent("brenwyn", "Skellune RES Decrease", s.eskilllv);
  // The cast drops the fraction, since resistances are whole numbers. Rounding to the nearest
  // would differ by 1 when the fraction is a half or more.
  const int whole = static_cast<int>(decrease);
  EXPECT_EQ(s.enemyPhysicalres, 10 - whole);
  EXPECT_EQ(s.enemyCryores, 10 - whole);
  // Pyro is the control: this reduction is for Physical and Cryo only.
  EXPECT_EQ(s.enemyPyrores, 10);
}

// ---- Every row of every sum ------------------------------------------------------
//
// Each row is turned on in one state and off in an otherwise equal one, at
// refinements 1 and 5, and the difference is compared with the row's amount.
// A row that names a character adds nothing for another one; a row that names
// a weapon adds nothing once another weapon is selected.

using Read = std::function<double(const CalcState&)>;
using Amount = std::function<double(const CalcState&)>;  // read from the state with the row on

// Turns a pointer to an int or double member into one function type, so rows about EM, HP or
// percentages can stand in the same list.
template <class T>
Read value(T CalcState::*out) {
  return [out](const CalcState& s) { return static_cast<double>(s.*out); };
}
// For amounts that do not depend on the state. Because each row is run at refinements 1 and 5, a
// fixed amount also claims that the weapon refinement has no influence on it.
Amount fixed(double v) {
  return [v](const CalcState&) { return v; };
}
// p % of base ATK (base DEF, base HP), the integer product formed first.
Amount ofBaseATK(std::function<int(int)> p) {
  // The percentage is a function of the refinement, so one row gives its own expected amount at
  // each refinement. The base stat is read from the calculated state and not captured when the row
  // is built.
  return [p](const CalcState& s) { return s.baseATK * p(s.weaponref) / 100.0; };
}
Amount ofBaseDEF(std::function<int(int)> p) {
  return [p](const CalcState& s) { return s.baseDEF * p(s.weaponref) / 100.0; };
}
Amount ofBaseHP(std::function<int(int)> p) {
  return [p](const CalcState& s) { return s.baseHP * p(s.weaponref) / 100.0; };
}
// An amount of the refinement alone.
Amount byRef(std::function<double(int)> f) {
  return [f](const CalcState& s) { return f(s.weaponref); };
}

// Refinement amounts that many rows share.
const Amount threeR9 = byRef([](int r) { return 3 * r + 9; });
// Gives 20 at refinement 1 and 40 at refinement 5.
const Amount fiveR15 = byRef([](int r) { return 5 * r + 15; });
// Gives 24 at refinement 1 and 48 at refinement 5.
const Amount sixR18 = byRef([](int r) { return 6 * r + 18; });

// Describes one contribution to one sum in a form that rowGain can turn on and off. A weapon that
// feeds several sums needs one row for each, since read names a single sum.
struct SumRow {
  std::string what;
  const char* character;    // selected in both states
  Read read;                // the sum the row adds to
  // When it is set, both states get the setup and the toggle is the only difference. Without it
  // the off state gets no setup, so the gain covers everything that the setup brings.
  bool CalcState::*toggle;  // nullptr: `setup` alone turns the row on
  Change setup;             // weapon, stacks and options the row needs
  Amount amount;
  // A nullptr makes no claim, so the second check is skipped. A row whose effect depends on the
  // selected character should name another one here, or that condition stays untested.
  const char* otherCharacter;  // a row that names a character: no gain there
};

const Change kNothing = [](CalcState&) {};

// The row's gain at refinement r for `character`; `then` runs on both states
// after the row's own changes.
double rowGain(const SumRow& row, const char* character, int r, const Change& then, double* amount) {
  // The on state is copied from the off state after the refinement is set, so they start out equal
  // and differ only in what the row does to them.
  CalcState off = started(character);
  off.weaponref = r;
  CalcState on = off;
  if (row.toggle) {
    // The setup goes to the off state too, because stacks, weapons and side options are conditions
    // of the row and not its effect. For tovrenna the weapon is in hand in both states and its
    // equipped stats cancel.
    row.setup(off);
    // Set after the setup and not left at its start value, since some toggles, such as
    // streviatalent4On, start as true and would make the gain 0.
    off.*row.toggle = false;
    on.*row.toggle = true;
  }
  row.setup(on);
  // Runs after the setup, so it can replace what the setup chose. This is how expectRows swaps the
  // weapon of a weapon row while it keeps the row's stacks and toggles.
  then(off);
  then(on);
  qm::buildcalc(off);
  qm::buildcalc(on);
  // The amount is taken from the calculated on state. Vintara shows why: it raises maximum HP and
  // then gives ATK from that raised HP, so the off state would give too small an amount.
  if (amount) *amount = row.amount(on);
  return row.read(on) - row.read(off);
}

// Checks each row up to three ways at both refinements: the amount itself, no gain for the other
// character, and no gain once another weapon is held. Two refinements are enough to fix the slope
// and the start of an amount that grows evenly with r.
void expectRows(const std::vector<SumRow>& rows) {
  const Change otherWeapon = [](CalcState& x) { x.weapon = "wendrick"; };  // no row names it
  for (const SumRow& row : rows) {
    CalcState probe = started(row.character);
    row.setup(probe);
    // A row counts as a weapon row when its setup changes the weapon, so rows need no separate
    // mark. A row about a weapon's toggle alone, without selecting the weapon, is left out,
    // because it is meant to work for any weapon.
    const bool weaponRow = probe.weapon != started(row.character).weapon;
    for (int r : {1, 5}) {
      double amount = 0;
      const double gained = rowGain(row, row.character, r, kNothing, &amount);
      EXPECT_NEAR(gained, amount, 1e-9) << row.what << ", r " << r;
      if (row.otherCharacter) {
        // Compared exactly with 0: both states go through the same sums with the same numbers when
        // the row does not apply, so no rounding difference can arise.
        EXPECT_EQ(rowGain(row, row.otherCharacter, r, kNothing, nullptr), 0)
            << row.what << " for " << row.otherCharacter;
      }
      if (weaponRow) {
        // The rest of the setup is still applied, which shows that stacks or options left over
        // from the weapon add nothing once it is gone.
        EXPECT_EQ(rowGain(row, row.character, r, otherWeapon, nullptr), 0) << row.what << ", other weapon";
      }
    }
  }
}

TEST(EngineRows, EnergyRechargeHpAndDef) {
  using S = CalcState;
  // The stack rows leave other options at their start values. Siraven's element types, for
  // example, add HP as well, but equally in both states, so only the 3 × 10 % of c4 remains in the
  // difference.
  expectRows({
      {"ER: manual", "diy", value(&S::bonusERpercent), &S::manualERpercentOn, [](S& x) { x.manualERpercent = 12; },
       fixed(12), nullptr},
      {"ER: ossadel 2", "diy", value(&S::bonusERpercent), &S::ossadelOn2, kNothing,
       byRef([](int r) { return 5 * r + 25; }), nullptr},
      {"ER: strevia talent", "strevia", value(&S::bonusERpercent), &S::streviatalent4On, kNothing, fixed(15), "diy"},

      {"HP: vintara", "diy", value(&S::bonusHP), &S::vintaraOn, kNothing,
       [](const S& s) { return (5 * s.weaponref + 15) / 100.0 * s.baseHP; }, nullptr},
      {"HP: stalwen 2-piece", "diy", value(&S::bonusHP), &S::stalwen2On, kNothing,
       [](const S& s) { return 0.2 * s.baseHP; }, nullptr},
      {"HP: lumarra 2-piece", "diy", value(&S::bonusHP), &S::lumarra2On, kNothing,
       [](const S& s) { return 0.2 * s.baseHP; }, nullptr},
      {"HP: cindravel", "diy", value(&S::bonusHP), nullptr, [](S& x) { x.weapon = "cindravel"; },
       [](const S& s) { return (5 * s.weaponref + 15) / 100.0 * s.baseHP; }, nullptr},
      {"HP: lumivesk", "diy", value(&S::bonusHP), nullptr, [](S& x) { x.weapon = "lumivesk"; },
       ofBaseHP([](int r) { return 4 * r + 12; }), nullptr},
      {"HP: vedrossin", "diy", value(&S::bonusHP), nullptr, [](S& x) { x.weapon = "vedrossin"; },
       [](const S& s) { return (5 * s.weaponref + 15) / 100.0 * s.baseHP; }, nullptr},
      {"HP: tovrenna 3", "diy", value(&S::bonusHP), &S::tovrennaOn3, [](S& x) { x.weapon = "tovrenna"; },
       [](const S& s) { return (8 * s.weaponref + 24) / 100.0 * s.baseHP; }, nullptr},
      {"HP: karveth c1", "karveth", value(&S::bonusHP), &S::karvethc1On, kNothing,
       [](const S& s) { return 0.2 * s.baseHP; }, "diy"},
      {"HP: marrek c2, 3 stacks", "marrek", value(&S::bonusHP), &S::marrekc2On, [](S& x) { x.marrekTalviquestack = 3; },
       [](const S& s) { return 0.5 * s.baseHP; }, "diy"},
      {"HP: siraven c4, 3 stacks", "siraven", value(&S::bonusHP), &S::siravenc4On, [](S& x) { x.siravenc4stack = 3; },
       [](const S& s) { return 3 * 10 / 100.0 * s.baseHP; }, "diy"},
      {"HP: manual", "diy", value(&S::bonusHP), &S::manualhppercentOn, [](S& x) { x.manualhppercent = 37; },
       ofBaseHP([](int) { return 37; }), nullptr},

      {"DEF: tovarisk", "diy", value(&S::bonusDEF), &S::tovariskOn, kNothing,
       ofBaseDEF([](int r) { return 4 * r + 12; }), nullptr},
      {"DEF: dunvekar", "diy", value(&S::bonusDEF), nullptr, [](S& x) { x.weapon = "dunvekar"; },
       ofBaseDEF([](int r) { return 7 * r + 21; }), nullptr},
      {"DEF: brannoch, 3 stacks", "diy", value(&S::bonusDEF), nullptr,
       [](S& x) { x.weapon = "brannoch", x.brannochstack = 3; },
       [](const S& s) { return s.baseDEF * ((4.5 + 1.5 * s.weaponref) * 3) / 100.0; }, nullptr},
      {"DEF: lustrovar 2-piece", "diy", value(&S::bonusDEF), &S::lustrovar2On, kNothing,
       ofBaseDEF([](int) { return 30; }), nullptr},
      {"DEF: tobrask skill at 15", "diy", value(&S::bonusDEF), &S::tobraske1On, [](S& x) { x.tobraskelv = 15; },
       fixed(490), nullptr},
  });
}

TEST(EngineRows, ElementalMastery) {
  using S = CalcState;
  const Read em = value(&S::bonusEM);
  // The halveric row sets its own refinement to 3 and expects a fixed 150. Since it runs at weapon
  // refinements 1 and 5, it also proves that the buff ignores the refinement of the equipped
  // weapon. The same holds for the corvaigne rows in the other lists.
  expectRows({
      {"mellibrand 2-piece", "diy", em, &S::mellibrand2On, kNothing, fixed(80), nullptr},
      {"tamsel talent", "tamsel", em, &S::tamseltalent1On, kNothing, fixed(50), "diy"},
      {"manual", "diy", em, &S::manualEMOn, [](S& x) { x.manualEM = 120; }, fixed(120), nullptr},
      {"halveric buff", "diy", em, &S::halvericbuffOn, [](S& x) { x.halvericref = 3; }, fixed(150), nullptr},
      {"aurivane 2-piece", "diy", em, &S::aurivane2On, kNothing, fixed(80), nullptr},
      {"ilvendry 2-piece", "diy", em, &S::ilvendry2On, kNothing, fixed(80), nullptr},
      {"aurivane 4-piece, 1 member", "diy", em, &S::aurivane4On, [](S& x) { x.aurivane4num = 1; }, fixed(100), nullptr},
      {"tamsel c4, first", "diy", em, &S::tamselc4On1, kNothing, fixed(60), nullptr},
      {"tamsel c4, second", "diy", em, &S::tamselc4On2, kNothing, fixed(60), nullptr},
      {"sennali talent", "sennali", em, &S::sennalitalent1On, kNothing, fixed(100), "diy"},
      {"tarrisel EM mode", "diy", em, nullptr, [](S& x) { x.weapon = "tarrisel", x.tarriselmode = 3; },
       byRef([](int r) { return 60 * r + 180; }), nullptr},
      {"vorhun burst", "vorhun", em, &S::vorhunqOn, kNothing, fixed(100), "diy"},
      {"somnivel, 3 members", "diy", em, nullptr, [](S& x) { x.weapon = "somnivel", x.somnivelstack = 3; },
       byRef([](int r) { return (8 * r + 24) * 2; }), nullptr},
      {"faylinne c4, 2 members", "faylinne", em, &S::faylinnec4On, [](S& x) { x.faylinnec4num = 2; }, fixed(120),
       "diy"},
      {"zerevan c2, 3 stacks", "zerevan", em, &S::zerevanc2On, [](S& x) { x.zerevanc2stack = 3; }, fixed(150), "diy"},
      {"lommen c4", "lommen", em, &S::lommenc4On, kNothing, fixed(80), "diy"},
  });
}

TEST(EngineRows, Atk) {
  using S = CalcState;
  const Read atk = value(&S::bonusATK);
  // Marguth shows how equipped and passive parts are split: one row selects the weapon with its
  // passive off and expects 5r + 15, the other keeps the weapon in both states and toggles the
  // passive for 10r + 30. Rows based on HP, DEF or EM read the final stat of the on state, not the
  // base stat.
  expectRows({
      {"umbrisk", "diy", atk, &S::umbriskOn, kNothing, ofBaseATK([](int r) { return 9 * r + 27; }), nullptr},
      {"tovarisk", "diy", atk, &S::tovariskOn, kNothing, ofBaseATK([](int r) { return 4 * r + 12; }), nullptr},
      {"tovarisk 2", "diy", atk, &S::tovariskOn2, kNothing, ofBaseATK([](int r) { return 6 * r + 18; }), nullptr},
      {"pyro resonance", "diy", atk, &S::pyro2On, kNothing, ofBaseATK([](int) { return 25; }), nullptr},
      {"stalwen 4-piece buff", "diy", atk, &S::stalwen4pOn, kNothing, ofBaseATK([](int) { return 20; }), nullptr},
      {"regalind 4-piece buff", "diy", atk, &S::regalind4pOn, kNothing, ofBaseATK([](int) { return 20; }), nullptr},
      {"valorane 2-piece", "diy", atk, &S::valorane2On, kNothing, ofBaseATK([](int) { return 18; }), nullptr},
      {"wistarel 2-piece", "diy", atk, &S::wistarel2On, kNothing, ofBaseATK([](int) { return 18; }), nullptr},
      {"tolvessine 2-piece", "diy", atk, &S::tolvessine2On, kNothing, ofBaseATK([](int) { return 18; }), nullptr},
      {"roussane 2-piece", "diy", atk, &S::roussane2On, kNothing, ofBaseATK([](int) { return 18; }), nullptr},
      {"roussane 4-piece, 2 stacks", "diy", atk, &S::roussane4On, [](S& x) { x.roussane4stack = 2; },
       ofBaseATK([](int) { return 28; }), nullptr},
      {"brannoch, 2 stacks", "diy", atk, nullptr, [](S& x) { x.weapon = "brannoch", x.brannochstack = 2; },
       [](const S& s) { return s.baseATK * ((4.5 + 1.5 * s.weaponref) * 2) / 100.0; }, nullptr},
      {"regalind 4-piece", "diy", atk, &S::regalind4On, kNothing, ofBaseATK([](int) { return 20; }), nullptr},
      {"tellavoss", "diy", atk, &S::tellavossOn, kNothing, ofBaseATK([](int) { return 48; }), nullptr},
      {"corvessa skill at 1", "diy", atk, &S::corvessaeOn, [](S& x) { x.corvessabasicatk = 1000, x.corvessaelv = 1; },
       fixed(1000 * 42.96 / 100), nullptr},
      {"manual flat", "diy", atk, &S::manualatkOn, [](S& x) { x.manualatk = 50; }, fixed(50), nullptr},
      {"manual percent", "diy", atk, &S::manualatkpercentOn, [](S& x) { x.manualatkpercent = 15; },
       ofBaseATK([](int) { return 15; }), nullptr},
      {"calvoran, 2 stacks", "diy", atk, &S::calvoranOn, [](S& x) { x.calvoranstack = 2; },
       [](const S& s) { return s.baseATK * (2.5 + 0.7 * s.weaponref) / 100 * 2; }, nullptr},
      {"skorvane", "diy", atk, &S::skorvaneOn, kNothing, ofBaseATK([](int r) { return 5 * r + 15; }), nullptr},
      {"vintara, from max HP", "diy", atk, &S::vintaraOn, kNothing,
       [](const S& s) { return s.finalHP * (0.9 + 0.3 * s.weaponref) / 100; }, nullptr},
      {"cindravel, from max HP", "diy", atk, &S::lowHPOn, [](S& x) { x.weapon = "cindravel"; },
       [](const S& s) { return s.finalHP * (0.8 + 0.2 * s.weaponref) / 100; }, nullptr},
      {"tarrisel ATK mode", "diy", atk, nullptr, [](S& x) { x.weapon = "tarrisel", x.tarriselmode = 1; },
       ofBaseATK([](int r) { return 15 * r + 45; }), nullptr},
      {"hollisant equipped", "diy", atk, nullptr, [](S& x) { x.weapon = "hollisant"; },
       ofBaseATK([](int r) { return 4 * r + 12; }), nullptr},
      {"hollisant passive", "diy", atk, &S::hollisantOn, kNothing, ofBaseATK([](int r) { return 5 * r + 15; }),
       nullptr},
      {"ashvane 4-piece, 2 stacks", "diy", atk, &S::ashvane4On, [](S& x) { x.ashvane4stack = 2; },
       ofBaseATK([](int) { return 18; }), nullptr},
      {"marguth equipped", "diy", atk, nullptr, [](S& x) { x.weapon = "marguth", x.marguthOn = false; },
       ofBaseATK([](int r) { return 5 * r + 15; }), nullptr},
      {"marguth passive", "diy", atk, &S::marguthOn, [](S& x) { x.weapon = "marguth"; },
       ofBaseATK([](int r) { return 10 * r + 30; }), nullptr},
      {"grevalis, 3 stacks, no shield", "diy", atk, nullptr,
       [](S& x) { x.weapon = "grevalis", x.orthevanstack = 3, x.orthevanshieldOn = false; },
       [](const S& s) { return s.baseATK * (s.weaponref + 3) * 3 / 100.0; }, nullptr},
      {"gummel burst", "gummel", atk, &S::gummelqOn, kNothing,
       [](const S& s) { return s.finalDEF * s.gummelVarrowmontWitnessGummelTheTerribleDEF2ATK / 100; }, "diy"},
      {"pipsa talent", "pipsa", atk, &S::pipsatalent4On, kNothing, ofBaseATK([](int) { return 10; }), "diy"},
      {"corvaigne buff", "diy", atk, &S::corvaignebuffOn, [](S& x) { x.corvaigneref = 2, x.halvericref = 1; },
       ofBaseATK([](int) { return 25; }), nullptr},
      {"aurivane 4-piece, 2 members", "diy", atk, &S::aurivane4On, [](S& x) { x.aurivane4num = 2; },
       ofBaseATK([](int) { return 28; }), nullptr},
      {"sahvrenne, 2 stacks", "diy", atk, nullptr, [](S& x) { x.weapon = "sahvrenne", x.sahvrennestack = 2; },
       [](const S& s) {
         // The EM share has a fixed part and a part for each stack: at refinement 1 that is 52 %
         // plus 2 × 28 %, so 108 % of final EM, and at refinement 5 it is 104 % plus 2 × 56 %, so
         // 216 %.
         const int r = s.weaponref;
         return ((13 * r + 39) * s.finalEM + (7 * r + 21) * s.finalEM * 2) / 100.0;
       },
       nullptr},
      {"nocterre", "diy", atk, nullptr, [](S& x) { x.weapon = "nocterre"; },
       [](const S& s) { return (6 * s.weaponref + 18) * s.finalEM / 100.0; }, nullptr},
      {"strevia c4", "strevia", atk, &S::streviac4On, kNothing, ofBaseATK([](int) { return 25; }), "diy"},
      {"kestrin pyro", "kestrin", atk, &S::kestrinPyroOn, kNothing, ofBaseATK([](int) { return 30; }), "diy"},
      {"tovrenna first", "diy", atk, &S::tovrennaOn, [](S& x) { x.weapon = "tovrenna"; },
       ofBaseATK([](int r) { return 5 * r + 15; }), nullptr},
      {"tovrenna second", "diy", atk, &S::tovrennaOn2, [](S& x) { x.weapon = "tovrenna"; },
       ofBaseATK([](int r) { return 5 * r + 15; }), nullptr},
  });
}

TEST(EngineRows, CritShieldAndHealing) {
  using S = CalcState;
  const Read cr = value(&S::bonusCRpercent);
  const Read cd = value(&S::bonusCDpercent);
  const Read hb = value(&S::HBpercent);
  // The tobrask rows switch the skill toggles on in both states and toggle c6 alone, so the
  // bonuses of the skills themselves cancel and 10 with one skill and 40 with both remain.
  // Zerevan's c6 has two rows because it feeds both sums, 10 for the rate and 70 for the damage.
  expectRows({
      {"CR: tervane talent", "tervane", cr, &S::tervanetalent1On, kNothing, fixed(20), "sivette"},
      {"CR: aubrevin", "diy", cr, &S::aubrevinOn, kNothing, byRef([](int r) { return r + 3; }), nullptr},
      {"CR: aurimel", "diy", cr, &S::aurimelOn, kNothing, byRef([](int r) { return 2 * r + 6; }), nullptr},
      {"CR: skadrine 4-piece", "diy", cr, &S::skadrine4On, kNothing, fixed(20), nullptr},
      {"CR: skadrine 4-piece, second", "diy", cr, &S::skadrine4On2, kNothing, fixed(20), nullptr},
      {"CR: cryo resonance", "diy", cr, &S::cryo2On, kNothing, fixed(15), nullptr},
      {"CR: manual", "diy", cr, &S::manualCRpercentOn, [](S& x) { x.manualCRpercent = 7; }, fixed(7), nullptr},
      {"CR: velnira c6", "diy", cr, &S::velnirac6On, kNothing, fixed(100), nullptr},
      {"CR: solvendry", "diy", cr, nullptr, [](S& x) { x.weapon = "solvendry"; },
       byRef([](int r) { return 10.5 + 3.5 * r; }), nullptr},
      {"CR: strevia talent", "strevia", cr, &S::streviatalent4On, kNothing, fixed(15), "diy"},
      {"CR: kestrin cryo", "kestrin", cr, &S::kestrinCryoOn, kNothing, fixed(20), "diy"},
      {"CR: drellium", "diy", cr, nullptr, [](S& x) { x.weapon = "drellium"; }, byRef([](int r) { return r + 3; }),
       nullptr},
      {"CR: zerevan c6", "zerevan", cr, &S::zerevanc6On, kNothing, fixed(10), "diy"},

      {"CD: aerlith", "diy", cd, &S::aerlithOn, kNothing, byRef([](int r) { return 5 * r + 15; }), nullptr},
      {"CD: corvessa c6", "diy", cd, &S::corvessac6On, kNothing, fixed(60), nullptr},
      {"CD: tobrask c6 with the skill", "diy", cd, &S::tobraskc6On, [](S& x) { x.tobraske1On = true; }, fixed(10),
       nullptr},
      {"CD: tobrask c6 with both skills", "diy", cd, &S::tobraskc6On,
       [](S& x) { x.tobraske1On = x.tobraske3On = true; }, fixed(40), nullptr},
      {"CD: tavizen c6", "diy", cd, &S::tavizenc6On, kNothing, fixed(40), nullptr},
      {"CD: manual", "diy", cd, &S::manualCDpercentOn, [](S& x) { x.manualCDpercent = 22; }, fixed(22), nullptr},
      {"CD: zerevan c6", "zerevan", cd, &S::zerevanc6On, kNothing, fixed(70), "diy"},

      {"HB: nacrelle 2-piece", "diy", hb, &S::nacrelle2On, kNothing, fixed(15), nullptr},
      {"HB: selvarine", "diy", hb, nullptr, [](S& x) { x.weapon = "selvarine"; },
       byRef([](int r) { return 7.5 + 2.5 * r; }), nullptr},
      {"HB: amorette 2-piece", "diy", hb, &S::amorette2On, kNothing, fixed(15), nullptr},
      {"HB: lommen talent", "lommen", hb, &S::lommentalent1On, kNothing, fixed(20), "diy"},
      {"shield: stralmont", "diy", value(&S::shieldstrengthpercent), nullptr, [](S& x) { x.weapon = "stralmont"; },
       byRef([](int r) { return 5 * r + 15; }), nullptr},
  });
}

TEST(EngineRows, AttackTypeBonuses) {
  using S = CalcState;
  const Read na = value(&S::normalatkDMGpercent);
  const Read ca = value(&S::chargedatkDMGpercent);
  const Read pa = value(&S::plungeatkDMGpercent);
  const Read sk = value(&S::eskillDMGpercent);
  const Read bu = value(&S::eburstDMGpercent);
  const Read all = value(&S::allDMGpercent);
  // Shared by the normal, charged and plunging rows, since the pellarn burst adds the same talent
  // value to all three. It is read from the state because the value follows the talent level.
  const auto pellarnQ = [](const S& s) { return s.pellarnMalvorraneDMGBonus; };
  // Kelvarro has no toggle in its rows, so each is compared with the old weapon and the passive
  // row holds the total: 8r + 24 on normal attacks, twice the 4r + 12 without it. Lumarra gives 10
  // + 8 per member, so 26 for 2. Mirethal adds to all damage at 3 stacks only, and its fixed(0)
  // row guards the case of 2.
  expectRows({
      {"normal: quintarel", "diy", na, &S::quintarelOn, kNothing, threeR9, nullptr},
      {"normal: quintarel stacks", "diy", na, &S::quintarelOn2, [](S& x) { x.quintarelstack = 2; },
       byRef([](int r) { return (2 * r + 6) * 2; }), nullptr},
      {"normal: corradin", "diy", na, &S::corradinOn, kNothing, byRef([](int r) { return 10 * r + 30; }), nullptr},
      {"normal: wistarel 4-piece", "diy", na, &S::wistarel4On, kNothing, fixed(50), nullptr},
      {"normal: qadrenne 4-piece", "diy", na, &S::qadrenne4On, kNothing, fixed(40), nullptr},
      {"normal: sivette talent", "sivette", na, &S::sivettetalent1On, kNothing, fixed(30), "diy"},
      {"normal: quorlane", "diy", na, &S::quorlaneOn, kNothing, fiveR15, nullptr},
      {"normal: isvelte hold", "diy", na, &S::isvelteholdOn, kNothing, fixed(15), nullptr},
      {"normal: lirabel c2", "diy", na, &S::lirabelc2On, kNothing, fixed(15), nullptr},
      {"normal: meteorel 4-piece", "diy", na, &S::meteorel4On, kNothing, fixed(40), nullptr},
      {"normal: pellarn burst", "pellarn", na, &S::pellarnqOn, kNothing, pellarnQ, "diy"},
      {"normal: kelvarro", "diy", na, nullptr, [](S& x) { x.weapon = "kelvarro", x.kelvarroOn = false; },
       byRef([](int r) { return 4 * r + 12; }), nullptr},
      {"normal: kelvarro passive", "diy", na, nullptr, [](S& x) { x.weapon = "kelvarro", x.kelvarroOn = true; },
       byRef([](int r) { return 8 * r + 24; }), nullptr},
      {"normal: albrisse", "diy", na, nullptr, [](S& x) { x.weapon = "albrisse"; }, sixR18, nullptr},
      {"normal: kirovane, 2 stacks", "diy", na, nullptr, [](S& x) { x.weapon = "kirovane", x.kirovanestack = 2; },
       byRef([](int r) { return (5 * r + 15) * 2; }), nullptr},
      {"normal: marrek burst", "marrek", na, &S::marrekqOn, kNothing,
       [](const S& s) { return s.marrekOmbrisaNormalATKDMGBonus; }, "diy"},
      {"normal: dolvenne 4-piece", "diy", na, &S::dolvenne4On, kNothing, fixed(30), nullptr},
      {"normal: corvaigne buff", "diy", na, &S::corvaignebuffOn, [](S& x) { x.corvaigneref = 3; }, fixed(24), nullptr},
      {"normal: kottrel", "diy", na, nullptr, [](S& x) { x.weapon = "kottrel"; },
       byRef([](int r) { return 6 * r + 30; }), nullptr},
      {"normal: qassareth, 2 stacks", "diy", na, nullptr, [](S& x) { x.weapon = "qassareth", x.qassarethstack = 2; },
       byRef([](int r) { return (3.6 + 1.2 * r) * 2; }), nullptr},

      {"charged: wistarel 4-piece", "diy", ca, &S::wistarel4On, kNothing, fixed(50), nullptr},
      {"charged: qadrenne 4-piece", "diy", ca, &S::qadrenne4On, kNothing, fixed(40), nullptr},
      {"charged: quintarel", "diy", ca, &S::quintarelOn, kNothing, threeR9, nullptr},
      {"charged: quintarel stacks", "diy", ca, &S::quintarelOn2, [](S& x) { x.quintarelstack = 3; },
       byRef([](int r) { return (2 * r + 6) * 3; }), nullptr},
      {"charged: sivette talent", "sivette", ca, &S::sivettetalent1On, kNothing, fixed(30), "diy"},
      {"charged: sivette c6", "sivette", ca, &S::sivettec6On, kNothing, fixed(298), "diy"},
      {"charged: mellibrand 4-piece", "diy", ca, &S::mellibrand4On, kNothing, fixed(35), nullptr},
      {"charged: quorlane", "diy", ca, &S::quorlaneOn, kNothing, fiveR15, nullptr},
      {"charged: isvelte hold", "diy", ca, &S::isvelteholdOn, kNothing, fixed(15), nullptr},
      {"charged: meteorel 4-piece", "diy", ca, &S::meteorel4On, kNothing, fixed(40), nullptr},
      {"charged: dolvenne 4-piece", "diy", ca, &S::dolvenne4On, kNothing, fixed(30), nullptr},
      {"charged: pellarn burst", "pellarn", ca, &S::pellarnqOn, kNothing, pellarnQ, "diy"},
      {"charged: kelvarro", "diy", ca, nullptr, [](S& x) { x.weapon = "kelvarro", x.kelvarroOn = false; }, threeR9,
       nullptr},
      {"charged: kelvarro passive", "diy", ca, nullptr, [](S& x) { x.weapon = "kelvarro", x.kelvarroOn = true; },
       sixR18, nullptr},
      {"charged: corvaigne buff", "diy", ca, &S::corvaignebuffOn, [](S& x) { x.corvaigneref = 1; }, fixed(16), nullptr},
      {"charged: kottrel", "diy", ca, nullptr, [](S& x) { x.weapon = "kottrel"; },
       byRef([](int r) { return 6 * r + 30; }), nullptr},
      {"charged: tarvanne c2", "tarvanne", ca, &S::tarvannec2On, kNothing, fixed(15), "diy"},

      {"plunge: wistarel 4-piece", "diy", pa, &S::wistarel4On, kNothing, fixed(50), nullptr},
      {"plunge: qadrenne 4-piece", "diy", pa, &S::qadrenne4On, kNothing, fixed(40), nullptr},
      {"plunge: isvelte hold", "diy", pa, &S::isvelteholdOn, kNothing, fixed(15), nullptr},
      {"plunge: pellarn burst", "pellarn", pa, &S::pellarnqOn, kNothing, pellarnQ, "diy"},
      {"plunge: corvaigne buff", "diy", pa, &S::corvaignebuffOn, [](S& x) { x.corvaigneref = 5; }, fixed(32), nullptr},

      {"skill: isvelte press", "diy", sk, &S::isveltepressOn, kNothing, fixed(15), nullptr},
      {"skill: tessarin", "diy", sk, nullptr, [](S& x) { x.weapon = "tessarin"; }, threeR9, nullptr},
      {"skill: mirethal, 2 stacks", "diy", sk, nullptr, [](S& x) { x.weapon = "mirethal", x.mirethalstack = 2; },
       byRef([](int r) { return (3 * r + 9) * 2; }), nullptr},
      {"skill: nimbrel", "diy", sk, nullptr, [](S& x) { x.weapon = "nimbrel"; }, sixR18, nullptr},
      {"skill: lumarra 4-piece, 2 members", "diy", sk, &S::lumarra4On, [](S& x) { x.lumarra4num = 2; }, fixed(26),
       nullptr},

      {"burst: regalind 2-piece", "diy", bu, &S::regalind2On, kNothing, fixed(20), nullptr},
      {"burst: trawnix", "diy", bu, nullptr, [](S& x) { x.weapon = "trawnix"; },
       byRef([](int r) { return 4 * r + 12; }), nullptr},
      {"burst: tessarin", "diy", bu, nullptr, [](S& x) { x.weapon = "tessarin"; }, threeR9, nullptr},
      {"burst: talvessa skill, by burst energy", "tervane", bu, &S::talvessaeOn, [](S& x) { x.talvessaelv = 9; },
       [](const S& s) { return qm::findCharacter(s.character)->energy * 0.3; }, "talvessa"},
      {"burst: pescarel", "diy", bu, nullptr, [](S& x) { x.weapon = "pescarel"; }, threeR9, nullptr},
      {"burst: isvelte press", "diy", bu, &S::isveltepressOn, kNothing, fixed(15), nullptr},
      {"burst: nimbrel", "diy", bu, nullptr, [](S& x) { x.weapon = "nimbrel"; }, sixR18, nullptr},
      {"burst: lumarra 4-piece, 0 members", "diy", bu, &S::lumarra4On, [](S& x) { x.lumarra4num = 0; }, fixed(10),
       nullptr},

      {"all: astrel burst at 12", "diy", all, &S::astrelqOn, [](S& x) { x.astrelqlv = 12; }, fixed(60), nullptr},
      {"all: calmessor 4-piece", "diy", all, &S::calmessor4On, kNothing, fixed(35), nullptr},
      {"all: calvoran 2", "diy", all, &S::calvoranOn2, kNothing, threeR9, nullptr},
      {"all: ferrogast", "diy", all, &S::ferrogastOn, kNothing, byRef([](int r) { return 4 * r + 16; }), nullptr},
      {"all: manual", "diy", all, &S::manualDMGpercentOn, [](S& x) { x.manualDMGpercent = 20; }, fixed(20), nullptr},
      {"all: aulderon", "diy", all, nullptr, [](S& x) { x.weapon = "aulderon"; },
       byRef([](int r) { return 2 * r + 6; }), nullptr},
      {"all: sorvaline, 2 stacks", "diy", all, nullptr, [](S& x) { x.weapon = "sorvaline", x.sorvalinestack = 2; },
       byRef([](int r) { return (2 * r + 6) * 2; }), nullptr},
      {"all: aurenthe", "diy", all, nullptr, [](S& x) { x.weapon = "aurenthe"; }, threeR9, nullptr},
      {"all: lissander, 3 stacks", "diy", all, nullptr, [](S& x) { x.weapon = "lissander", x.lissanderstack = 3; },
       byRef([](int r) { return (r + 5) * 3; }), nullptr},
      {"all: geo resonance", "diy", all, &S::geo2On, kNothing, fixed(15), nullptr},
      {"all: pellarn burst", "pellarn", all, &S::pellarnqOn, [](S& x) { x.pellarntalent1DMGpercent = 25; }, fixed(25),
       "diy"},
      {"all: mirethal, 3 stacks", "diy", all, nullptr, [](S& x) { x.weapon = "mirethal", x.mirethalstack = 3; },
       threeR9, nullptr},
      {"all: mirethal, 2 stacks", "diy", all, nullptr, [](S& x) { x.weapon = "mirethal", x.mirethalstack = 2; },
       fixed(0), nullptr},
      {"all: tarrisel DMG mode", "diy", all, nullptr, [](S& x) { x.weapon = "tarrisel", x.tarriselmode = 2; },
       byRef([](int r) { return 12 * r + 36; }), nullptr},
      {"all: lumivesk", "diy", all, nullptr, [](S& x) { x.weapon = "lumivesk"; }, fiveR15, nullptr},
      {"all: siraven talent", "siraven", all, &S::siraventalent4On, [](S& x) { x.siraventalent4DMGpercent = 12.5; },
       fixed(12.5), "diy"},
      {"all: corvaigne", "diy", all, nullptr, [](S& x) { x.weapon = "corvaigne"; },
       byRef([](int r) { return 7.5 + 2.5 * r; }), nullptr},
      {"all: garrowin, 2 stacks", "diy", all, nullptr, [](S& x) { x.weapon = "garrowin", x.garrowinstack = 2; },
       byRef([](int r) { return (4.5 + 1.5 * r) * 2; }), nullptr},
      {"all: somnivel, 2 members", "diy", all, nullptr, [](S& x) { x.weapon = "somnivel", x.somnivelstack = 2; },
       byRef([](int r) { return (4 * r + 6) * 2; }), nullptr},
      {"all: tolvenic", "diy", all, &S::tolvenicOn, kNothing, threeR9, nullptr},
      {"all: rumbrecht", "diy", all, nullptr, [](S& x) { x.weapon = "rumbrecht"; },
       byRef([](int r) { return 4 * r + 16; }), nullptr},
  });
}

TEST(EngineRows, ElementBonuses) {
  using S = CalcState;
  // One reader for each damage type, named so that the rows and the loop at the end can use them.
  // Physical stays out of that loop because the three effects there do not reach it.
  const Read phys = value(&S::PhysicalDMGpercent);
  const Read pyro = value(&S::PyroDMGpercent);
  const Read hydro = value(&S::HydroDMGpercent);
  const Read cryo = value(&S::CryoDMGpercent);
  const Read electro = value(&S::ElectroDMGpercent);
  const Read anemo = value(&S::AnemoDMGpercent);
  const Read geo = value(&S::GeoDMGpercent);
  const Read dendro = value(&S::DendroDMGpercent);
  // Kept as named changes because kirovane is needed both for the Physical row that expects
  // nothing and for the seven elements.
  const Change kirovane = [](S& x) { x.weapon = "kirovane"; };
  const Change dalvorin = [](S& x) { x.weapon = "dalvorin"; };
  // Not const, since the rows for the seven elements are appended below before the list is
  // checked. Ryndalt gives 0.04 per point of ryndalem, so 500 gives 20 and 800 gives 32, and its
  // rows with fixed(0) show that Geo and Dendro are left out. Oshavelle's steps are uneven: 4,
  // then 9 for 2 stacks.
  std::vector<SumRow> rows = {
      {"Physical: ashvane 2-piece", "diy", phys, &S::ashvane2On, kNothing, fixed(25), nullptr},
      {"Physical: brenwyn c1", "brenwyn", phys, &S::brenwync1On, kNothing, fixed(30), "diy"},
      {"Physical: gorevant 2-piece", "diy", phys, &S::gorevant2On, kNothing, fixed(25), nullptr},
      {"Physical: teodric, 3", "diy", phys, &S::teodricsOn, [](S& x) { x.teodricscount = 3; }, fixed(30), nullptr},
      {"Physical: no caldrisse passive", "diy", phys, &S::caldrisseOn, kNothing, fixed(0), nullptr},
      {"Physical: no kirovane", "diy", phys, nullptr, kirovane, fixed(0), nullptr},

      {"Pyro: callisra talent stacks", "callisra", pyro, &S::callisratalent4On,
       [](S& x) { x.callisratalent1stack = 4; }, fixed(4), "diy"},
      {"Pyro: callisra burst", "callisra", pyro, &S::callisraLanthravenOn, kNothing, fixed(25), "diy"},
      {"Pyro: pyrelle 2-piece", "diy", pyro, &S::pyrelle2On, [](S& x) { x.pyrelle4On = false; }, fixed(15), nullptr},
      {"Pyro: velnira low HP", "velnira", pyro, &S::lowHPOn, kNothing, fixed(33), "diy"},
      {"Pyro: pipsa c6", "pipsa", pyro, &S::pipsac6On, kNothing, fixed(15), "diy"},
      {"Pyro: emblem, 1 stack", "callisra", pyro, &S::caldrisseOn2, [](S& x) { x.caldrissestack = 1; },
       byRef([](int r) { return 2 * r + 6; }), "tervane"},

      {"Hydro: ryndalt", "diy", hydro, &S::ryndaltOn, [](S& x) { x.ryndalem = 500; }, fixed(20), nullptr},
      {"Hydro: dolvenne 2-piece", "diy", hydro, &S::dolvenne2On, kNothing, fixed(15), nullptr},
      {"Hydro: oshavelle 2-piece", "diy", hydro, &S::oshavelle2On, kNothing, fixed(15), nullptr},
      {"Hydro: oshavelle 4-piece, 1 stack", "diy", hydro, &S::oshavelle4On, [](S& x) { x.oshavelle4stack = 1; },
       fixed(4), nullptr},
      {"Hydro: oshavelle 4-piece, 2 stacks", "diy", hydro, &S::oshavelle4On, [](S& x) { x.oshavelle4stack = 2; },
       fixed(9), nullptr},
      {"Hydro: loranth talent", "loranth", hydro, &S::loranthtalent4On, kNothing, fixed(20), "diy"},
      {"Hydro: dovrasi c6", "dovrasi", hydro, &S::dovrasic6On, kNothing, fixed(40), "diy"},
      {"Hydro: emblem, 3 stacks", "dovrasi", hydro, &S::caldrisseOn2, [](S& x) { x.caldrissestack = 3; },
       byRef([](int r) { return 7 * r + 21; }), "tervane"},

      {"Cryo: skadrine 2-piece", "diy", cryo, &S::skadrine2On, kNothing, fixed(15), nullptr},
      {"Cryo: ryndalt", "diy", cryo, &S::ryndaltOn, [](S& x) { x.ryndalem = 800; }, fixed(32), nullptr},
      {"Cryo: tervane talent", "tervane", cryo, &S::tervanetalent4On, kNothing, fixed(20), "sivette"},
      {"Cryo: sivette talent", "sivette", cryo, &S::sivettetalent4On, kNothing, fixed(18), "tervane"},
      {"Cryo: isvelt burst", "diy", cryo, &S::isveltqOn, kNothing, fixed(15), nullptr},

      {"Electro: ryndalt", "diy", electro, &S::ryndaltOn, [](S& x) { x.ryndalem = 250; }, fixed(10), nullptr},
      {"Electro: stormaval 2-piece", "diy", electro, &S::stormaval2On, kNothing, fixed(15), nullptr},
      {"Electro: quessa c4", "quessa", electro, &S::quessac4On, kNothing, fixed(20), "diy"},
      {"Electro: vorhun c2, 2 stacks", "vorhun", electro, &S::vorhunc2On, [](S& x) { x.vorhunc2stack = 2; }, fixed(20),
       "diy"},
      {"Electro: strevia c6, 3 stacks", "strevia", electro, &S::streviac6On, [](S& x) { x.streviac6stack = 3; },
       fixed(18), "diy"},

      {"Anemo: torvalis 2-piece", "diy", anemo, &S::torvalis2On, kNothing, fixed(15), nullptr},
      {"Anemo: qadrenne 2-piece", "diy", anemo, &S::qadrenne2On, kNothing, fixed(15), nullptr},

      {"Geo: lustrovar 4-piece, 3 stacks", "diy", geo, &S::lustrovar4On, [](S& x) { x.lustrovar4stack = 3; }, fixed(18),
       nullptr},
      {"Geo: tobrask skill", "diy", geo, &S::tobraske3On, kNothing, fixed(15), nullptr},
      {"Geo: gravolan 2-piece", "diy", geo, &S::gravolan2On, kNothing, fixed(15), nullptr},
      {"Geo: no ryndalt", "diy", geo, &S::ryndaltOn, kNothing, fixed(0), nullptr},

      {"Dendro: sylvaren 2-piece", "diy", dendro, &S::sylvaren2On, kNothing, fixed(15), nullptr},
      {"Dendro: zerevan c4, 2 stacks", "zerevan", dendro, &S::zerevanc4On, [](S& x) { x.zerevanc4stack = 2; },
       fixed(20), "diy"},
      {"Dendro: lommen talent", "lommen", dendro, &S::lommentalent1On2, kNothing, fixed(25), "diy"},
      {"Dendro: no ryndalt", "diy", dendro, &S::ryndaltOn, kNothing, fixed(0), nullptr},
  };
  // The caldrisse passive, kirovane and dalvorin add 3r + 9 to each of the seven elements.
  for (const Read& element : {pyro, hydro, cryo, electro, anemo, geo, dendro}) {
    // Adds 21 rows, three for each element. The first has a toggle and works with any weapon,
    // while the other two select the weapon and so also get the check with another weapon.
    rows.push_back({"caldrisse passive", "diy", element, &S::caldrisseOn, kNothing, threeR9, nullptr});
    rows.push_back({"kirovane", "diy", element, nullptr, kirovane, threeR9, nullptr});
    rows.push_back({"dalvorin", "diy", element, nullptr, dalvorin, threeR9, nullptr});
  }
  expectRows(rows);
}

// The ten sub stats of one artifact piece: each toggle with its value.
struct PieceStats {
  // Pointers to members let one loop go through the five pieces, whose fields differ only by the
  // number in their names. Flat stats are int and percentages double, which is why the readers and
  // setups cannot share one pointer type.
  bool CalcState::*erOn;
  double CalcState::*er;
  bool CalcState::*hpOn;
  int CalcState::*hp;
  bool CalcState::*hpPercentOn;
  double CalcState::*hpPercent;
  bool CalcState::*defOn;
  int CalcState::*def;
  bool CalcState::*defPercentOn;
  double CalcState::*defPercent;
  bool CalcState::*emOn;
  int CalcState::*em;
  bool CalcState::*atkOn;
  int CalcState::*atk;
  bool CalcState::*atkPercentOn;
  double CalcState::*atkPercent;
  bool CalcState::*crOn;
  double CalcState::*cr;
  bool CalcState::*cdOn;
  double CalcState::*cd;
};

// Builds the field names by pasting the piece number into them. The initialisers are matched by
// position, so their order must follow PieceStats exactly; two swapped pointers of the same type
// would still compile and test the wrong stat.
#define QM_PIECE(n)                                                                                        \
  PieceStats {                                                                                             \
    &CalcState::stat##n##ERpercentOn, &CalcState::stat##n##ERpercent, &CalcState::stat##n##hpOn,           \
        &CalcState::stat##n##hp, &CalcState::stat##n##hppercentOn, &CalcState::stat##n##hppercent,         \
        &CalcState::stat##n##defOn, &CalcState::stat##n##def, &CalcState::stat##n##defpercentOn,           \
        &CalcState::stat##n##defpercent, &CalcState::stat##n##EMOn, &CalcState::stat##n##EM,               \
        &CalcState::stat##n##atkOn, &CalcState::stat##n##atk, &CalcState::stat##n##atkpercentOn,           \
        &CalcState::stat##n##atkpercent, &CalcState::stat##n##CRpercentOn, &CalcState::stat##n##CRpercent, \
        &CalcState::stat##n##CDpercentOn, &CalcState::stat##n##CDpercent                                   \
  }

TEST(EngineRows, SubStatsOfEveryPiece) {
  using S = CalcState;
  // In order of the pieces, so index 0 is piece 1. The index is used below to number the rows and
  // to find the Plume.
  const PieceStats pieces[] = {QM_PIECE(1), QM_PIECE(2), QM_PIECE(3), QM_PIECE(4), QM_PIECE(5)};
  std::vector<SumRow> rows;
  for (const PieceStats& p : pieces) {
    // p is a reference into the array, so its address tells which piece it is. A loop by value
    // would compare the address of a copy and find no Plume.
    const bool plume = &p == &pieces[1];
    const std::string piece = "piece " + std::to_string(&p - pieces + 1) + ": ";
    // Collects one row for the custom character, which keeps character bonuses out of the sums.
    // The parts are taken by value and moved into the row, since the list is checked only after
    // the loop.
    const auto add = [&](const char* stat, Read read, bool S::*toggle, Change setup, Amount amount) {
      rows.push_back({piece + stat, "diy", std::move(read), toggle, std::move(setup), std::move(amount), nullptr});
    };
    // The setup copies p, so each stored row has its own set of pointers. It fills in the value in
    // both states, and the toggle decides whether it counts.
    add(
        "ER%", value(&S::bonusERpercent), p.erOn, [p](S& x) { x.*p.er = 5.2; }, fixed(5.2));
    add(
        "flat HP", value(&S::bonusHP), p.hpOn, [p](S& x) { x.*p.hp = 299; }, fixed(299));
    add(
        "HP%", value(&S::bonusHP), p.hpPercentOn, [p](S& x) { x.*p.hpPercent = 5.3; },
        [](const S& s) { return s.baseHP * 5.3 / 100; });
    add(
        "flat DEF", value(&S::bonusDEF), p.defOn, [p](S& x) { x.*p.def = 37; }, fixed(37));
    add(
        "DEF%", value(&S::bonusDEF), p.defPercentOn, [p](S& x) { x.*p.defPercent = 7.3; },
        [](const S& s) { return s.baseDEF * 7.3 / 100; });
    add(
        "EM", value(&S::bonusEM), p.emOn, [p](S& x) { x.*p.em = 21; }, fixed(21));
    // The Plume's flat ATK sub stat is not among the ATK rows.
    add(
        "flat ATK", value(&S::bonusATK), p.atkOn, [p](S& x) { x.*p.atk = 33; }, fixed(plume ? 0 : 33));
    add(
        "ATK%", value(&S::bonusATK), p.atkPercentOn, [p](S& x) { x.*p.atkPercent = 9.9; },
        [](const S& s) { return s.baseATK * 9.9 / 100; });
    add(
        "CRIT Rate", value(&S::bonusCRpercent), p.crOn, [p](S& x) { x.*p.cr = 3.9; }, fixed(3.9));
    add(
        "CRIT DMG", value(&S::bonusCDpercent), p.cdOn, [p](S& x) { x.*p.cd = 20.2; }, fixed(20.2));
  }
  // Ten stats on five pieces make 50 rows, each run at both refinements.
  expectRows(rows);
}

#undef QM_PIECE

TEST(EngineRows, AnyBuffFlagCountsEachTeamBuffAlone) {
  using S = CalcState;
  // Toggles that must each raise the flag without help from another. That includes dendro2p1On and
  // dendro2p2On, which add no EM without the resonance but still count as a buff that is switched
  // on.
  const std::vector<bool S::*> buffs = {
      &S::pyro2On,
      &S::hydro2On,
      &S::cryo2On,
      &S::geo2On,
      &S::dendro2On,
      &S::dendro2p1On,
      &S::dendro2p2On,
      &S::torvalisOn,
      &S::superconductOn,
      &S::stalwen4pOn,
      &S::regalind4pOn,
      &S::sylvaren4On,
      &S::morvatheOn,
      &S::tellavossOn,
      &S::faylinneconstellation2On1,
      &S::faylinneconstellation2On2,
      &S::holgarqOn,
      &S::holgarc1On,
      &S::corvessaeOn,
      &S::corvessac6On,
      &S::ryndaltOn,
      &S::astrelqOn,
      &S::tobraske1On,
      &S::tobraske3On,
      &S::tobrasktalentOn,
      &S::tobraskc6On,
      &S::lirabelqOn,
      &S::lirabelc2On,
      &S::isveltepressOn,
      &S::isvelteholdOn,
      &S::isveltqOn,
      &S::tavizenqOn,
      &S::tavizentalentOn,
      &S::tavizenc6On,
      &S::teodricsOn,
      &S::teodricc6On,
      &S::halvericbuffOn,
      &S::corvaignebuffOn,
      &S::olmveridanOn,
      &S::talvessaeOn,
      &S::manualatkOn,
      &S::manualbasicatkOn,
      &S::manualatkpercentOn,
      &S::manualhppercentOn,
      &S::manualdefpercentOn,
      &S::manualERpercentOn,
      &S::manualCRpercentOn,
      &S::manualCDpercentOn,
      &S::manualEMOn,
      &S::manualDMGpercentOn,
      &S::manualresdebuffOn,
  };
  // Ties the list to a fixed size: a buff that is added or removed has to be reflected in this
  // number, so an entry cannot vanish unnoticed.
  ASSERT_EQ(buffs.size(), 51u);
  // With the custom character none of the buffs is the selected character's own effect, so the
  // exception for lommen and talvessa does not interfere.
  const CalcState none = started("diy");
  ASSERT_FALSE(none.anyteambuffOn);
  for (size_t i = 0; i < buffs.size(); ++i) {
    // Each toggle must be off in the start state; otherwise setting it would change nothing and
    // the check would say nothing about it.
    ASSERT_FALSE(none.*buffs[i]) << i;
    EXPECT_TRUE(run(none, [&](S& x) { x.*buffs[i] = true; }).anyteambuffOn) << "buff " << i;
  }
}

TEST(EngineRows, EachResReductionLowersItsElementsOnly) {
  struct Case {
    const char* what;
    const char* character;
    bool CalcState::*toggle;
    Change setup;
    // Written as amounts taken away, so a row shows at a glance which elements an option reaches,
    // and the zeros are checked as well.
    int physical, pyro, hydro, dendro, electro, anemo, cryo, geo;  // amounts subtracted
  };
  // The pipsa and loranth options appear twice, once with their character and once with another,
  // where they must take nothing. The adrissa and tervane ones are run with the custom character
  // to show that they have no such condition. The isvelt burst takes 6 at level 1.
  const Case cases[] = {
      {"morvathe", "diy", &CalcState::morvatheOn, kNothing, 20, 20, 20, 20, 20, 20, 20, 20},
      {"torvalis", "diy", &CalcState::torvalisOn, kNothing, 0, 40, 40, 0, 40, 0, 40, 0},
      {"superconduct", "diy", &CalcState::superconductOn, kNothing, 40, 0, 0, 0, 0, 0, 0, 0},
      {"isvelt burst at 1", "diy", &CalcState::isveltqOn, [](CalcState& x) { x.isveltqlv = 1; }, 6, 0, 0, 0, 0, 0, 6,
       0},
      {"pipsa c1", "pipsa", &CalcState::pipsac1On, kNothing, 0, 15, 0, 0, 0, 0, 0, 0},
      {"pipsa c1, another character", "diy", &CalcState::pipsac1On, kNothing, 0, 0, 0, 0, 0, 0, 0, 0},
      {"loranth c2", "loranth", &CalcState::loranthc2On, kNothing, 0, 0, 15, 0, 0, 0, 0, 0},
      {"loranth c2, another character", "diy", &CalcState::loranthc2On, kNothing, 0, 0, 0, 0, 0, 0, 0, 0},
      {"sylvaren 4-piece", "diy", &CalcState::sylvaren4On, kNothing, 0, 0, 0, 30, 0, 0, 0, 0},
      {"tavizen burst", "diy", &CalcState::tavizenqOn, kNothing, 0, 0, 0, 0, 0, 30, 0, 0},
      {"adrissa c4, any character", "diy", &CalcState::adrissac4resOn, kNothing, 0, 0, 0, 0, 0, 40, 0, 0},
      {"tervane c1, any character", "diy", &CalcState::tervanec1On, kNothing, 0, 0, 0, 0, 0, 0, 15, 0},
      {"geo resonance", "diy", &CalcState::geo2On, kNothing, 0, 0, 0, 0, 0, 0, 0, 20},
  };
  for (const Case& c : cases) {
    // The setup comes first and the toggle is cleared after it, so the state before the reduction
    // has the right talent level but certainly not the option.
    const CalcState before = run(started(c.character), [&](CalcState& x) { c.setup(x), x.*c.toggle = false; });
    // Continues from a calculated state. The resistances therefore have to be worked out again
    // from the enemy's table on each run; if they were lowered in place, older reductions would be
    // taken off a second time.
    const CalcState after = run(before, [&](CalcState& x) { x.*c.toggle = true; });
    SCOPED_TRACE(c.what);
    EXPECT_EQ(before.enemyPhysicalres - after.enemyPhysicalres, c.physical);
    EXPECT_EQ(before.enemyPyrores - after.enemyPyrores, c.pyro);
    EXPECT_EQ(before.enemyHydrores - after.enemyHydrores, c.hydro);
    EXPECT_EQ(before.enemyDendrores - after.enemyDendrores, c.dendro);
    EXPECT_EQ(before.enemyElectrores - after.enemyElectrores, c.electro);
    EXPECT_EQ(before.enemyAnemores - after.enemyAnemores, c.anemo);
    EXPECT_EQ(before.enemyCryores - after.enemyCryores, c.cryo);
    EXPECT_EQ(before.enemyGeores - after.enemyGeores, c.geo);
    // Covers the five multipliers that ResistancesAfterReductions leaves out, so the two tests
    // together check all eight.
    EXPECT_EQ(after.Hydroresmult, qm::resMultiplier(after.enemyHydrores));
    EXPECT_EQ(after.Dendroresmult, qm::resMultiplier(after.enemyDendrores));
    EXPECT_EQ(after.Electroresmult, qm::resMultiplier(after.enemyElectrores));
    EXPECT_EQ(after.Anemoresmult, qm::resMultiplier(after.enemyAnemores));
    EXPECT_EQ(after.Georesmult, qm::resMultiplier(after.enemyGeores));
  }
}

TEST(EngineRows, MainStatsOfSandsGobletAndCirclet) {
  // Each piece reads its own rarity and level; its value counts only under its code.
  struct Slot {
    // One main stat piece, with pointers to its code, its three table percentages and the three
    // amounts derived from them.
    const char* name;
    int CalcState::*code;
    double CalcState::*hp, CalcState::*hpValue, CalcState::*atk, CalcState::*atkValue, CalcState::*def,
        CalcState::*defValue;
    // HP% and ATK% share one number for a given rarity and level, while DEF% has its own larger
    // one: 20.6 against 25.7 for the Sands.
    double hpAtkTable, defTable;  // the table values for the piece's rarity and level below
  };
  using S = CalcState;
  const Slot slots[] = {
      {"Sands", &S::artifact3mainstatcat, &S::a3HPpercent, &S::a3HPpercentvalue, &S::a3atkpercent,
       &S::a3atkpercentvalue, &S::a3defpercent, &S::a3defpercentvalue, 20.6, 25.7},
      {"Goblet", &S::artifact4mainstatcat, &S::a4HPpercent, &S::a4HPpercentvalue, &S::a4atkpercent,
       &S::a4atkpercentvalue, &S::a4defpercent, &S::a4defpercentvalue, 30.8, 38.5},
      {"Circlet", &S::artifact5mainstatcat, &S::a5HPpercent, &S::a5HPpercentvalue, &S::a5atkpercent,
       &S::a5atkpercentvalue, &S::a5defpercent, &S::a5defpercentvalue, 34.8, 43.5},
  };
  const CalcState base = run(started("diy"), [](S& x) {
    // Each piece gets a different combination of rarity and level, so the table numbers differ and
    // a piece that looked at its neighbour's settings would fail.
    x.sstar = 4, x.slv = 8, x.gstar = 5, x.glv = 12, x.cstar = 4, x.clv = 16;
    // EM on all three keeps HP, ATK and DEF free of main stats in the base, so the later
    // differences hold one piece's contribution and nothing else.
    x.artifact3mainstatcat = x.artifact4mainstatcat = x.artifact5mainstatcat = mainstat::kEm;  // Elemental Mastery
  });
  for (const Slot& slot : slots) {
    // Code 1 stands for HP%, 2 for ATK% and 3 for DEF%. The same three codes are valid on each of
    // the three pieces.
    for (int code : {1, 2, 3}) {
      SCOPED_TRACE(testing::Message() << slot.name << " code " << code);
      const CalcState s = run(base, [&](S& x) { x.*slot.code = code; });
      EXPECT_EQ(s.*slot.hp, slot.hpAtkTable);
      EXPECT_EQ(s.*slot.atk, slot.hpAtkTable);
      EXPECT_EQ(s.*slot.def, slot.defTable);
      // Exactly one of the three amounts may differ from 0 for a given code. The comparison is
      // exact, so the product is formed before the division by 100.
      EXPECT_EQ(s.*slot.hpValue, code == 1 ? s.baseHP * slot.hpAtkTable / 100 : 0.0);
      EXPECT_EQ(s.*slot.atkValue, code == 2 ? s.baseATK * slot.hpAtkTable / 100 : 0.0);
      EXPECT_EQ(s.*slot.defValue, code == 3 ? s.baseDEF * slot.defTable / 100 : 0.0);
      // Checks that the amount also reaches the sum. For the two stats that were not chosen the
      // amount is 0, so these lines show as well that their sums stay as they were.
      EXPECT_NEAR(s.bonusHP - base.bonusHP, s.*slot.hpValue, 1e-9);
      EXPECT_NEAR(s.bonusATK - base.bonusATK, s.*slot.atkValue, 1e-9);
      EXPECT_NEAR(s.bonusDEF - base.bonusDEF, s.*slot.defValue, 1e-9);
    }
  }
}

// ---- Values a loaded build can hold ---------------------------------------------

TEST(EngineStats, OutOfRangeInputsGiveFiniteValues) {
  // Inputs that the user interface might not offer but a loaded build can hold: levels between the
  // table steps, unknown names and codes, and int limits in stacks, refinements and manual values.
  // The exact results do not matter here, only that no division by zero or overflow leaves a NaN
  // or infinity behind.
  const std::vector<Change> loads = {
      [](CalcState& x) { x.level = 83, x.weaponlv = 7, x.enemytype = 151, x.enemylv = 0; },
      [](CalcState& x) {
        x.fstar = 3, x.flv = 21, x.sstar = 9, x.artifact3mainstatcat = 0, x.artifact4mainstatcat = 99;
      },
      [](CalcState& x) { x.manualEMOn = true, x.manualEM = -5000, x.character = "faylinne"; },
      [](CalcState& x) { x.character = "nobody", x.weapon = "nothing"; },
      [](CalcState& x) {
        // Several limits are combined on purpose, since a product of a huge refinement and a huge
        // stack count is where int arithmetic would overflow first. Each must be widened or
        // limited before it is multiplied.
        x.level = kIntMin, x.weaponlv = kIntMax, x.weaponref = kIntMax, x.enemydefinput = kIntMin;
        x.quintarelstack = x.kirovanestack = x.tessarinstack = x.somnivelstack = kIntMax;
        x.manualbasicatkOn = x.manualatkOn = x.manualEMOn = x.manualresdebuffOn = true;
        x.manualbasicatk = x.manualatk = x.manualEM = kIntMax, x.manualresdebuff = kIntMin;
        x.weapon = "somnivel";
      },
      [](CalcState& x) {
        // The opposite end: negative refinements, levels and member counts together with a huge
        // stack count, which makes the products large and negative.
        x.weaponref = kIntMin, x.enemylv = kIntMin, x.level = -200, x.halvericbuffOn = x.aurivane4On = true;
        x.halvericref = kIntMin, x.aurivane4num = kIntMin, x.weapon = "sahvrenne", x.sahvrennestack = kIntMax;
      },
  };
  // Every value that steps 1 to 16 write.
  const auto& vars = qm::allVars();
  // Marks the range of variables to check by the names of the first and last one. It relies on
  // allVars listing them in the order in which the steps write them.
  size_t first = 0, last = 0;
  for (size_t i = 0; i < vars.size(); ++i) {
    if (vars[i].name == "anyteambuffOn") first = i;
    if (vars[i].name == "Georesmult") last = i;
  }
  // If the last name were not found, last would stay 0 and the loop below would check little or
  // nothing; the assertion stops the test in that case.
  ASSERT_LT(first, last);
  for (size_t k = 0; k < loads.size(); ++k) {
    const CalcState s = run(started(), loads[k]);
    for (size_t i = first; i <= last; ++i) {
      // Only doubles can hold a NaN or infinity, so the other types are passed over.
      if (vars[i].type != qm::VarType::Double) continue;
      const double v = qm::getVar(s, vars[i].name)->get<double>();
      EXPECT_TRUE(std::isfinite(v)) << "load " << k << ": " << vars[i].name << " = " << v;
    }
    // This multiplier is computed by a function from three inputs of the state and is not one of
    // the variables in the range, so it needs a check of its own.
    EXPECT_TRUE(std::isfinite(qm::defMultiplier(s.level, s.enemylv, s.enemydefreduction))) << k;
  }
}

}  // namespace
