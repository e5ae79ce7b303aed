// Inputs of the character and equipment columns: slider stops, artifact
// pieces and the sub-stat editor's rules.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "calc/equipment.h"
#include "calc/state.h"
#include "calc/tables.h"

namespace {

using qm::CalcState;
using qm::SliderStops;

// ---- Sliders with stops -------------------------------------------------------

TEST(EquipmentSlider, StopsStoreTheTableKeys) {
  // Each row pairs a slider with the complete list of values its stops must store, so adding,
  // dropping or moving a stop in a table means changing the list here too.
  struct Case {
    const char* name;
    SliderStops slider;
    std::vector<int> values;
  } cases[] = {
      {"character level", qm::kCharacterLevelStops, {1, 10, 20, 30, 40, 50, 60, 70, 80, 90}},
      {"weapon level",
       qm::kWeaponLevelStops,
       {1, 5, 10, 15, 20, 25, 30, 35, 40, 45, 50, 55, 60, 65, 70, 75, 80, 85, 90}},
      {"piece level", qm::kPieceLevelStops, {1, 4, 8, 12, 16, 20}},
      {"talent level", qm::kTalentLevelStops, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}},
      {"constellation", qm::kConstellationStops, {0, 1, 2, 3, 4, 5, 6}},
      {"refinement", qm::kRefinementStops, {1, 2, 3, 4, 5}},
      {"rarity", qm::kRarityStops, {4, 5}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.slider.values(), c.values);
    // A stop is checked in both directions: valueAt turns index k into the stored value, and
    // indexOf has to turn that value back into k. On the character slider k = 1 sits at 1 / 9 * 89
    // + 1, about 10.89, which truncates to 10. Rounding to nearest would give 11, which is no key
    // of the level table.
    for (int k = 0; k < c.slider.stopCount(); ++k) {
      // The position the slider reports, truncated, is what the stop stores.
      const double pos = static_cast<double>(k) / c.slider.divisions * (c.slider.max - c.slider.min) + c.slider.min;
      EXPECT_EQ(c.slider.valueAt(k), static_cast<int>(pos)) << "stop " << k;
      EXPECT_EQ(c.slider.indexOf(c.values[static_cast<std::size_t>(k)]), k);
    }
  }
  // The stored values are exactly the keys of the level tables.
  EXPECT_EQ(qm::kCharacterLevelStops.values(),
            std::vector<int>(std::begin(qm::kCharacterLevels), std::end(qm::kCharacterLevels)));
  // The piece levels get the same comparison with their own table. A value that is stored but is
  // not a key there would have no row to look up.
  EXPECT_EQ(qm::kPieceLevelStops.values(),
            std::vector<int>(std::begin(qm::kArtifactLevels), std::end(qm::kArtifactLevels)));
}

// indexOf answers only for exact stops and gives no value for anything between them, while
// position places any number on the track, so a loaded level of 83 can still be drawn.
TEST(EquipmentSlider, OffStopValuesHaveNoIndexButAPlace) {
  const SliderStops& lv = qm::kCharacterLevelStops;
  EXPECT_FALSE(lv.indexOf(83).has_value());
  EXPECT_FALSE(lv.indexOf(11).has_value());
  // position measures in divisions along the even track: (83 - 1) / (90 - 1) * 9 is about 8.29,
  // between the stops for 80 and 90.
  EXPECT_NEAR(lv.position(83), 82.0 * 9 / 89, 1e-12);
  // 10 is a stop although the slider's second position is about 10.9.
  EXPECT_EQ(lv.indexOf(10), 1);
  // Out of the track: the thumb sits at an end.
  EXPECT_EQ(lv.position(-5), 0.0);
  // Both directions clamp. A value above 90 sits at position 9, the last of the ten stops, and an
  // index outside 0 to 9 yields the first or last stored value.
  EXPECT_EQ(lv.position(200), 9.0);
  EXPECT_EQ(lv.valueAt(-1), 1);
  EXPECT_EQ(lv.valueAt(42), 90);
}

// The column sliders are data: a label, a pointer to a CalcState member and the stops. The labels
// are compared as a whole list, so their order on the page is fixed as well as their wording.
TEST(EquipmentSlider, ColumnSlidersWriteTheirVariables) {
  std::vector<std::string> labels;
  for (const auto& s : qm::characterSliders()) labels.emplace_back(s.label);
  EXPECT_EQ(labels, (std::vector<std::string>{"Lv", "Normal Attack Lv", "Elemental Skill Lv", "Elemental Burst Lv",
                                              "Constellation"}));
  CalcState s;
  // The second stop goes through each slider's member pointer. Two sliders sharing a variable, or
  // one bound to the wrong one, would leave a field below without its expected value.
  for (const auto& info : qm::characterSliders()) s.*info.var = info.stops.valueAt(1);
  for (const auto& info : qm::weaponSliders()) s.*info.var = info.stops.valueAt(1);
  EXPECT_EQ(s.level, 10);
  EXPECT_EQ(s.normalatklv, 2);
  EXPECT_EQ(s.eskilllv, 2);
  EXPECT_EQ(s.eburstlv, 2);
  // Constellation starts at 0, so its second stop is 1, where the sliders that start at 1 give 2
  // for talents and refinement.
  EXPECT_EQ(s.Constellation, 1);
  EXPECT_EQ(s.weaponlv, 5);
  EXPECT_EQ(s.weaponref, 2);
}

// ---- Artifact pieces ----------------------------------------------------------

TEST(EquipmentPieces, MainStatDropDownsCarryTheirCodes) {
  // The keys stand in menu order, and that order carries meaning: the code stored in the state is
  // the position counted from 1, so "Dendro Damage", twelfth for piece 4, has code 12. Inserting
  // an entry in the middle would shift the codes after it.
  struct Case {
    int piece;
    std::vector<std::string> keys;
  } cases[] = {
      {3, {"HP", "ATK", "DEF", "Elemental Mastery", "Energy Recharge"}},
      {4,
       {"HP", "ATK", "DEF", "Elemental Mastery", "Physical Damage", "Pyro Damage", "Hydro Damage", "Cryo Damage",
        "Electro Damage", "Anemo Damage", "Geo Damage", "Dendro Damage"}},
      {5, {"HP", "ATK", "DEF", "Elemental Mastery", "Critical Rate", "Critical Damage", "Healing Bonus"}},
  };
  for (const auto& c : cases) {
    const qm::ArtifactPiece& p = qm::artifactPiece(c.piece);
    // This has to stop the test on a mismatch, because the loop below indexes mainStatItems by the
    // length of the expected list.
    ASSERT_EQ(p.mainStatItems.size(), c.keys.size()) << c.piece;
    for (std::size_t i = 0; i < c.keys.size(); ++i) {
      const auto& item = p.mainStatItems[i];
      EXPECT_EQ(item.code, static_cast<int>(i) + 1);
      EXPECT_EQ(item.key, c.keys[i]);
      // Elemental Mastery is the one main stat given as a flat number; the others in these three
      // lists are percentages.
      EXPECT_EQ(item.percent, item.key != "Elemental Mastery") << item.key;
    }
  }
  CalcState s;
  // Addresses are compared rather than values, since members of a fresh state can hold equal
  // numbers and a wrong pointer would then go unnoticed.
  EXPECT_EQ(&(s.*qm::artifactPiece(3).mainStat), &s.artifact3mainstatcat);
  EXPECT_EQ(&(s.*qm::artifactPiece(4).mainStat), &s.artifact4mainstatcat);
  EXPECT_EQ(&(s.*qm::artifactPiece(5).mainStat), &s.artifact5mainstatcat);
  // A null member pointer marks a piece without a main stat to choose, so code that goes through
  // mainStat has to test it first. Piece 2 names its main stat in fixedMain instead.
  EXPECT_EQ(qm::artifactPiece(1).mainStat, nullptr);
  EXPECT_EQ(qm::artifactPiece(2).fixedMain, "ATK");
}

TEST(EquipmentPieces, EveryCharacterElementHasAnIcon) {
  for (const auto& c : qm::characterinfo()) EXPECT_FALSE(qm::elementtoimage(c.element).empty()) << c.key;
  EXPECT_TRUE(qm::elementtoimage("physical").empty());
}

// ---- Sub stats --------------------------------------------------------------------

const char* const kStems[qm::kSubStatCount] = {"atkpercent", "hppercent", "defpercent", "CRpercent", "CDpercent",
                                               "EM",         "ERpercent", "hp",         "atk",       "def"};

// Builds the variable name from piece, stem and suffix: piece 3, row 7 with the flag gives
// "stat3hpOn". The stems therefore have to stand in the same order as the rows of
// qm::subStatRows().
std::string varName(int piece, int row, bool flag) {
  return "stat" + std::to_string(piece) + kStems[row] + (flag ? "On" : "");
}

TEST(EquipmentSubStats, EachRowWritesItsOwnVariables) {
  // Every one of the fifty rows lands on the variable of its name, and on no other.
  for (int piece = 1; piece <= qm::kPieceCount; ++piece) {
    for (int row = 0; row < qm::kSubStatCount; ++row) {
      SCOPED_TRACE(varName(piece, row, false));
      CalcState s;
      const CalcState before;
      ASSERT_TRUE(qm::subStatSlide(s, piece, row, 12.3));
      ASSERT_TRUE(qm::subStatSetTicked(s, piece, row, true));
      // Rows marked whole hold integers and drop the fraction, so 12.3 is stored as 12; the
      // percent rows keep the tenth.
      const double expected = qm::subStatRows()[static_cast<std::size_t>(row)].whole ? 12 : 12.3;
      EXPECT_EQ(qm::getVar(s, varName(piece, row, false))->get<double>(), expected);
      EXPECT_TRUE(qm::getVar(s, varName(piece, row, true))->get<bool>());
      // A full comparison of saved variables against an untouched state catches a row that also
      // writes a neighbour. The two expected changes are the value and its flag. Ticking moves the
      // piece's OnCount as well, so the total of 2 holds only while that counter is not a saved
      // variable.
      int changed = 0;
      for (const auto& v : qm::allVars())
        if (v.role == qm::Role::saved && *qm::getVar(s, v.name) != *qm::getVar(before, v.name)) ++changed;
      EXPECT_EQ(changed, 2);
    }
  }
}

enum class Op { Up, Down, Slide };

// The limits follow from the cases: 34.8 for ATK%, 23.4 for CRIT Rate, 39.0 for Energy Recharge,
// 138 for EM. A step first lands on the grid and inside the range, so 34.75 goes up to 34.8 and
// not 34.85. A value already outside moves only toward the range: 50.0 stays on an up step and
// drops to 34.8 on a down step.
TEST(EquipmentSubStats, ArrowsAndSliderStayOnTheGridAndInRange) {
  struct Case {
    const char* what;
    int row;
    double start;
    Op op;
    double x;  // slider position
    double expected;
  } cases[] = {
      {"CRIT Rate steps up to its maximum", 3, 23.3, Op::Up, 0, 23.4},
      {"and stops there", 3, 23.4, Op::Up, 0, 23.4},
      {"0.1 steps down to 0.0", 0, 0.1, Op::Down, 0, 0.0},
      {"and stops there", 0, 0.0, Op::Down, 0, 0.0},
      {"Energy Recharge reaches 39", 6, 38.9, Op::Up, 0, 39.0},
      {"and stops there", 6, 39.0, Op::Up, 0, 39.0},
      {"ATK% 34.7 up", 0, 34.7, Op::Up, 0, 34.8},
      {"off the grid below the maximum stops at it", 0, 34.75, Op::Up, 0, 34.8},
      {"above the maximum: up leaves it", 0, 50.0, Op::Up, 0, 50.0},
      {"above the maximum: down lands inside", 0, 50.0, Op::Down, 0, 34.8},
      {"a little above 0 never goes negative", 1, 0.05, Op::Down, 0, 0.0},
      {"negative: down leaves it", 1, -2.0, Op::Down, 0, -2.0},
      {"negative: up lands on 0", 1, -2.0, Op::Up, 0, 0.0},
      {"EM at its maximum", 5, 138, Op::Up, 0, 138},
      {"EM up", 5, 137, Op::Up, 0, 138},
      {"flat HP at 0", 7, 0, Op::Down, 0, 0},
      {"flat HP far above the maximum steps inside", 7, 5000, Op::Down, 0, 1794},
      {"flat DEF below 0 steps to 0", 9, -3, Op::Up, 0, 0},
      {"percent slider rounds to a tenth", 2, 0, Op::Slide, 12.34, 12.3},
      {"percent slider rounds up past the half", 2, 0, Op::Slide, 12.36, 12.4},
      {"an exact half goes away from zero", 2, 0, Op::Slide, 12.25, 12.3},
      {"12.35 lies just below its half", 2, 0, Op::Slide, 12.35, 12.3},
      {"12.345 is nearer 12.3", 2, 0, Op::Slide, 12.345, 12.3},
      {"a slider a hair below 0 stores 0.0", 2, 0, Op::Slide, -0.04, 0.0},
      {"percent slider at its end", 4, 0, Op::Slide, 46.8, 46.8},
      {"flat HP a tenth short of the end", 7, 0, Op::Slide, 1793.9, 1793},
      {"flat HP at the very end", 7, 0, Op::Slide, 1794, 1794},
      {"EM slider truncates", 5, 0, Op::Slide, 57.99, 57},
      {"slider beyond its track is kept inside", 8, 0, Op::Slide, 500, 114},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.what) + " (row " + std::to_string(c.row + 1) + ")");
    CalcState s;
    // subStatVars gives member pointers for one row. A non-null whole selects the integer field;
    // otherwise the value lives in the double behind real. The start value is written directly,
    // bypassing the clamping, so values outside the range can be set up.
    const qm::SubStatVars v = qm::subStatVars(5, c.row);
    if (v.whole)
      s.*v.whole = static_cast<int>(c.start);
    else
      s.*v.real = c.start;
    switch (c.op) {
      case Op::Up: qm::subStatStepUp(s, 5, c.row); break;
      case Op::Down: qm::subStatStepDown(s, 5, c.row); break;
      case Op::Slide: qm::subStatSlide(s, 5, c.row, c.x); break;
    }
    EXPECT_EQ(qm::subStatValue(s, 5, c.row), c.expected);                    // exact: on the grid of tenths
    EXPECT_FALSE(s.stat5atkpercentOn || s.stat5hppercentOn || s.stat5EMOn);  // flags untouched
  }
}

// Adding 0.1 three times in binary floating point gives 0.30000000000000004. The exact comparison
// with 0.3 passes only if each step is put back on the grid of tenths.
TEST(EquipmentSubStats, RepeatedStepsDoNotDrift) {
  CalcState s;
  for (int i = 0; i < 3; ++i) qm::subStatStepUp(s, 1, 0);
  EXPECT_EQ(s.stat1atkpercent, 0.3);
  // Only 345 more steps are needed from 0.3 to 34.8, so the remaining 55 must leave the maximum as
  // it is. From there 348 steps down lead exactly to zero.
  for (int i = 0; i < 400; ++i) qm::subStatStepUp(s, 1, 0);
  EXPECT_EQ(s.stat1atkpercent, 34.8);
  for (int i = 0; i < 348; ++i) qm::subStatStepDown(s, 1, 0);
  EXPECT_EQ(s.stat1atkpercent, 0.0);
  // Negative zero compares equal to 0.0, so the check above would let it through; the sign bit has
  // to be looked at separately.
  EXPECT_FALSE(std::signbit(s.stat1atkpercent));
  EXPECT_EQ(qm::subStatValueText(s, 1, 0), "0.0");
}

TEST(EquipmentSubStats, AtMostFourTicks) {
  CalcState s;
  for (int row = 0; row < 4; ++row) EXPECT_TRUE(qm::subStatSetTicked(s, 3, row, true));
  EXPECT_EQ(s.stat3OnCount, 4);
  // A fifth is refused and writes nothing.
  const CalcState before = s;
  EXPECT_FALSE(qm::subStatSetTicked(s, 3, 7, true));
  EXPECT_FALSE(s.stat3hpOn);
  EXPECT_EQ(s.stat3OnCount, 4);
  // An untick is taken, and then one tick again.
  s.stat3atkpercent = 5.8;
  EXPECT_TRUE(qm::subStatSetTicked(s, 3, 0, false));
  EXPECT_EQ(s.stat3OnCount, 3);
  EXPECT_EQ(s.stat3atkpercent, 5.8);  // the value stays
  EXPECT_TRUE(qm::subStatSetTicked(s, 3, 7, true));
  EXPECT_EQ(s.stat3OnCount, 4);
  // Row 7 now holds the place that row 0 gave up, so row 0 is refused although it was ticked
  // earlier.
  EXPECT_FALSE(qm::subStatSetTicked(s, 3, 0, true));
  // Other pieces have their own four.
  EXPECT_TRUE(qm::subStatSetTicked(s, 5, 0, true));
  EXPECT_EQ(s.stat5OnCount, 1);
  EXPECT_EQ(before.stat5OnCount, 0);
}

// The limit of four goes by the flags themselves. A state loaded from outside can carry flags and
// an OnCount that disagree, and the counter must neither block free places nor open extra ones.
TEST(EquipmentSubStats, LoadedFlagsCountAndStaleCountersDoNot) {
  struct Case {
    const char* what;
    int flagsOn;
    int staleCounter;
    int ticksAccepted;
  } cases[] = {
      {"two loaded over a full stale counter", 2, 4, 2},
      {"none loaded over a full stale counter", 0, 4, 4},
      {"four loaded over an empty counter", 4, 0, 0},
      {"five loaded (outside data)", 5, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CalcState s;
    // Flags are set directly, as loading would do, without passing through subStatSetTicked and
    // its counting.
    for (int row = 0; row < c.flagsOn; ++row) s.*qm::subStatVars(2, row).flag = true;
    s.stat2OnCount = c.staleCounter;
    int accepted = 0;
    for (int row = c.flagsOn; row < qm::kSubStatCount; ++row) accepted += qm::subStatSetTicked(s, 2, row, true) ? 1 : 0;
    EXPECT_EQ(accepted, c.ticksAccepted);
    // With four flags loaded over a counter of 0, every further tick is refused, yet the counter
    // has to match a fresh count afterwards. A refusal must therefore bring the counter up to date
    // too.
    EXPECT_EQ(s.stat2OnCount, qm::countSubStatTicks(s, 2));
    // Unticks are always taken.
    EXPECT_TRUE(qm::subStatSetTicked(s, 2, 0, false));
  }
}

// Card order differs from row order: the rows put flat HP (7) before flat ATK (8), while the card
// lists ATK first. Percent values keep one decimal even when whole, as in 10.0; flat ones are
// printed as integers.
TEST(EquipmentSubStats, CardListsTickedStatsInCardOrder) {
  CalcState s;
  EXPECT_TRUE(qm::subStatCardLines(s, 1).empty());
  s.stat1hp = 299;
  s.stat1hpOn = true;
  s.stat1atk = 19;
  s.stat1atkOn = true;
  s.stat1CRpercent = 10;
  s.stat1CRpercentOn = true;
  s.stat1EM = 23;
  s.stat1EMOn = true;
  s.stat1CDpercent = 7.8;  // flag off: not shown
  std::vector<std::string> lines;
  for (const auto& l : qm::subStatCardLines(s, 1)) lines.push_back(std::string(l.key) + l.rest);
  EXPECT_EQ(lines, (std::vector<std::string>{"Critical Rate%:10.0", "Elemental Mastery:23", "ATK:19", "HP:299"}));
}

}  // namespace
