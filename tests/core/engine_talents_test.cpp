// Talent tables and steps 17 to 20 of the engine: talent values, reactions,
// HP-based values and weapon passive hits. Each step is run on its own with the
// inputs it reads set by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "calc/engine_steps.h"
#include "calc/state.h"
#include "calc/tables.h"
#include "calc/talents.h"
#include "calc/talents_data.h"

namespace {

using qm::CalcState;

// Looks an entry up and turns a missing one into a named test failure. EXPECT_TRUE doesn't stop
// the test, so the -1 fallback lets the caller go on without reading an empty optional; the later
// comparison may then fail as well, but the message printed here shows the cause.
double tv(std::string_view character, std::string_view entry, int level) {
  const std::optional<double> v = qm::talentValue(character, entry, level);
  EXPECT_TRUE(v.has_value()) << character << " / " << entry;
  return v.value_or(-1);
}

// ---- Talent tables -----------------------------------------------------------

struct RowCase {
  const char* character;
  const char* entry;
  int level;
  double value;
};

// The comparison is exact, without tolerance, so a looked-up value must be the very double that
// the literal here gives. A table value that was recomputed or interpolated could miss by the last
// bit and fail.
TEST(TalentTables, ReferenceRowsHoldTheirValues) {
  const RowCase cases[] = {
      {"callisra", "1hitDMG", 1, 35.64}, {"callisra", "1hitDMG", 15, 81.81}, {"callisra", "2hitDMG", 8, 108.0},
      {"callisra", "2hitDMG", 9, 115.0}, {"callisra", "2hitDMG", 1, 68.38},  {"tervane", "1hitDMG", 1, 31.73},
      {"tervane", "2hitDMG", 1, 35.6},   {"tervane", "1hitDMG", 15, 92.21},  {"tervane", "2hitDMG", 15, 103.46},
      {"tervane", "1hitDMG", 11, 67.8},  {"vorhun", "1hitDMG", 10, 97.37},   {"vorhun", "1hitDMG", 4, 63.0},
      {"vorhun", "1hitDMG", 15, 131.73},
  };
  for (const RowCase& c : cases)
    EXPECT_EQ(tv(c.character, c.entry, c.level), c.value) << c.character << " " << c.entry << " " << c.level;
}

TEST(TalentTables, LevelsOutsideTheRangeReadTheNearestLevel) {
  // The smallest int is in the list because an index formed as level - 1 before the limit is
  // applied would overflow. Limiting first turns these three levels into 1, hence 31.73.
  for (int level : {0, -3, std::numeric_limits<int>::min()}) EXPECT_EQ(tv("tervane", "1hitDMG", level), 31.73) << level;
  for (int level : {16, 20, std::numeric_limits<int>::max()})
    EXPECT_EQ(tv("tervane", "1hitDMG", level), 92.21) << level;
}

TEST(TalentTables, KeysAreComparedExactly) {
  // The stored key holds the typographic apostrophe U+2019. The plain ASCII one on the next line
  // is a different byte sequence and finds nothing, so code that looks this entry up must spell it
  // with the escape.
  EXPECT_TRUE(qm::talentValue("orzella", "Nyxet\u2019s ATK DMG", 1).has_value());
  EXPECT_FALSE(qm::talentValue("orzella", "Nyxet's ATK DMG", 1).has_value());
  EXPECT_FALSE(qm::talentValue("callisra", "1hitdmg", 1).has_value());
  // The trailing space alone makes this a different key: lookups don't trim, just as they don't
  // fold case.
  EXPECT_FALSE(qm::talentValue("callisra", "1hitDMG ", 1).has_value());
  EXPECT_FALSE(qm::talentValue("diy", "1hitDMG", 1).has_value());
  EXPECT_FALSE(qm::talentValue("Callisra", "1hitDMG", 1).has_value());
  EXPECT_FALSE(qm::talentValue("", "", 1).has_value());
}

TEST(TalentTables, OneTablePerCharacterWithUniqueKeys) {
  using namespace qm::talentdata;
  // One table per built-in character, none for the custom one or a key outside the roster.
  std::map<std::string_view, int> tablesOf;
  for (const TalentTable& t : talentTables) ++tablesOf[t.character];
  // Reading through operator[] inserts a zero for a roster key that has no table, which is how
  // "diy" gets into the map. The size check below depends on this: after the loop the map holds
  // the whole roster, so one more entry can only be a table whose character is outside it.
  for (const auto& c : qm::characterinfo()) EXPECT_EQ(tablesOf[c.key], c.key == "diy" ? 0 : 1) << c.key;
  EXPECT_EQ(tablesOf.size(), qm::characterinfo().size());
  int entries = 0;
  for (const TalentTable& t : talentTables) {
    EXPECT_GT(t.size, 0) << t.character;
    entries += t.size;
    // Compares each pair of rows once. Two rows with the same key in one table would make a lookup
    // by key ambiguous.
    for (int i = 0; i < t.size; ++i)
      for (int j = i + 1; j < t.size; ++j) EXPECT_NE(t.rows[i].key, t.rows[j].key) << t.character;
  }
  // The declared total is kept apart from the tables, so adding or removing a row means changing
  // talentEntryCount too.
  EXPECT_EQ(entries, talentEntryCount);
}

// Authored rows grow linearly from level 1: level 10 is 1.8 times level 1 and
// levels 11 to 15 keep the same step. Values are rounded, so allow for that.
TEST(TalentTables, AuthoredRowsFollowOneScaling) {
  using namespace qm::talentdata;
  // These rows have values of their own that the linear scaling doesn't reproduce. Callisra's
  // 1hitDMG, for example, starts at 35.64, which would scale to about 79.99 at level 15, while the
  // table holds 81.81. They are skipped below and checked by value in
  // ReferenceRowsHoldTheirValues.
  const std::vector<std::pair<std::string_view, std::string_view>> reference = {{"callisra", "1hitDMG"},
                                                                                {"callisra", "2hitDMG"},
                                                                                {"tervane", "1hitDMG"},
                                                                                {"tervane", "2hitDMG"},
                                                                                {"vorhun", "1hitDMG"}};
  for (const TalentTable& t : talentTables) {
    for (int i = 0; i < t.size; ++i) {
      const TalentRow& r = t.rows[i];
      bool fixed = false;
      for (const auto& [c, k] : reference) fixed = fixed || (c == t.character && k == r.key);
      if (fixed) continue;
      const double v1 = r.values[0];
      // ASSERT and not EXPECT: with a first value of zero the expected value would be zero at each
      // level, and the comparisons below would say nothing about the scaling.
      ASSERT_GT(v1, 0) << t.character << " / " << r.key;
      bool whole = true;  // flat amounts are rounded to whole numbers
      // A row counts as whole only if its 15 values have no fraction at all. One fractional value
      // puts the row under the tight tolerance for two decimals, 0.005 instead of 0.5.
      for (double v : r.values) whole = whole && v == std::floor(v);
      const double rounding = whole ? 0.5 : 0.005;
      for (int level = 1; level <= 15; ++level) {
        // The scaling starts from the stored level 1 value, which is already rounded. Higher
        // levels must therefore be derived from that stored number: starting from an unrounded one
        // could add an error of up to 0.005 x 2.24 at level 15. A first value of 100 gives 180 at
        // level 10 and about 224.44 at level 15. The 0.8 comes first, so the division by 9 is done
        // in doubles.
        const double expected = v1 * (1 + 0.8 * (level - 1) / 9);
        // The extra 1e-9 covers values that lie right on a rounding boundary, where binary doubles
        // can end up slightly past it.
        EXPECT_NEAR(r.values[level - 1], expected, rounding + 1e-9) << t.character << " / " << r.key << " at " << level;
      }
    }
  }
}

// ---- Step 17: talent values --------------------------------------------------

CalcState withCharacter(const char* character, int na, int e, int q) {
  CalcState s;
  s.character = character;
  s.normalatklv = na;
  s.eskilllv = e;
  s.eburstlv = q;
  return s;
}

TEST(EngineTalents, CopiesTheSelectedCharactersValuesAtTheirLevels) {
  // Three different levels, so that a value read at the wrong talent's level shows up: normal,
  // aimed and plunge hits must come from level 8, the Dorrisel bonus from skill level 3 and the
  // Zolvarren damage from burst level 12.
  CalcState s = withCharacter("callisra", 8, 3, 12);
  qm::steps::talentValues(s);
  EXPECT_EQ(s.ratio2hitDMG, 108.0);
  EXPECT_EQ(s.ratio1hitDMG, 56.29);
  EXPECT_EQ(s.ratioAimShootDMG, tv("callisra", "AimShootDMG", 8));
  EXPECT_EQ(s.callisraChargedAimShootDMG, tv("callisra", "ChargedAimShootDMG", 8));
  EXPECT_EQ(s.ratioHPlungeDMG, tv("callisra", "HPlungeDMG", 8));
  EXPECT_EQ(s.callisraDorriselBonus, tv("callisra", "Dorrisel Bonus", 3));
  EXPECT_EQ(s.callisraZolvarrenDMG, tv("callisra", "Zolvarren DMG", 12));

  s = withCharacter("tervane", 1, 1, 1);
  qm::steps::talentValues(s);
  EXPECT_EQ(s.ratio1hitDMG, 31.73);
  EXPECT_EQ(s.ratio2hitDMG, 35.6);
  s = withCharacter("tervane", 15, 1, 1);
  qm::steps::talentValues(s);
  EXPECT_EQ(s.ratio1hitDMG, 92.21);
  EXPECT_EQ(s.ratio2hitDMG, 103.46);

  s = withCharacter("orzella", 1, 6, 1);
  qm::steps::talentValues(s);
  // The field name has no apostrophe but the table key does, so this also shows that the step
  // looks the entry up with U+2019. Only the skill level is 6 here.
  EXPECT_EQ(s.orzellaNyxetsATKDMG, tv("orzella", "Nyxet\u2019s ATK DMG", 6));
}

// Repeats the range check of the table lookup through the whole step: levels 0 and 20 in the state
// must act as 1 and 15 for skill and burst entries as well as for normal attacks.
TEST(EngineTalents, TalentLevelsOutsideTheRangeReadTheNearestLevel) {
  CalcState low = withCharacter("tervane", 0, 0, 0);
  CalcState high = withCharacter("tervane", 20, 20, 20);
  qm::steps::talentValues(low);
  qm::steps::talentValues(high);
  EXPECT_EQ(low.ratio1hitDMG, 31.73);
  EXPECT_EQ(high.ratio1hitDMG, 92.21);
  EXPECT_EQ(low.tervaneIlmarrowDMG, tv("tervane", "Ilmarrow DMG", 1));
  EXPECT_EQ(high.tervaneTrailOfTheSarrowinHP, tv("tervane", "Trail of the Sarrowin HP", 15));
}

TEST(EngineTalents, VorhunsBurstSwitchesHitsOneToFourAndTheChargedAttack) {
  // The normal attack level is 10 and the other two are 1, so a Garmossa value can't be mistaken
  // for a normal one: the entry and the level change together when the burst goes on.
  CalcState s = withCharacter("vorhun", 10, 1, 1);
  s.vorhunqOn = false;
  qm::steps::talentValues(s);
  EXPECT_EQ(s.ratio1hitDMG, 97.37);
  EXPECT_EQ(s.ratio4hitDMG, tv("vorhun", "4hitDMG", 10));
  EXPECT_EQ(s.ratioChargedAttackDMG, tv("vorhun", "ChargedAttackDMG", 10));
  // The fifth hit reads the Garmossa entry even with the burst off. It isn't part of the switch,
  // and the same value is expected again below.
  EXPECT_EQ(s.ratio5hitDMG, tv("vorhun", "Garmossa 5hitDMG", 1));
  EXPECT_EQ(s.ratioPlungeDMG, tv("vorhun", "PlungeDMG", 10));

  // The same state is run again, so the values written with the burst off must be overwritten and
  // not merely filled in when unset.
  s.vorhunqOn = true;
  qm::steps::talentValues(s);
  EXPECT_EQ(s.ratio1hitDMG, tv("vorhun", "Garmossa 1hitDMG", 1));
  EXPECT_EQ(s.ratio4hitDMG, tv("vorhun", "Garmossa 4hitDMG", 1));
  EXPECT_EQ(s.ratioChargedAttackDMG, tv("vorhun", "Garmossa ChargedAttackDMG", 1));
  EXPECT_EQ(s.ratio5hitDMG, tv("vorhun", "Garmossa 5hitDMG", 1));
  EXPECT_EQ(s.ratioPlungeDMG, tv("vorhun", "PlungeDMG", 10));  // plunges stay at NA
}

TEST(EngineTalents, QuessaReadsTheKirravelEntryOfItsLevel) {
  CalcState s = withCharacter("quessa", 1, 7, 1);
  for (int lv = 1; lv <= 4; ++lv) {
    s.quessaKirravellv = lv;
    qm::steps::talentValues(s);
    // The entry name is built from the Kirravel level, while the value inside that entry is picked
    // by the skill level, 7. The two levels are independent.
    EXPECT_EQ(s.quessaKirravelDMG, tv("quessa", "Kirravel LV" + std::to_string(lv) + " DMG", 7)) << lv;
  }
  // Makes the next check meaningful: if LV3 and LV4 held the same number at skill level 7, reading
  // the wrong one of them for an out-of-range level would go unnoticed.
  EXPECT_NE(tv("quessa", "Kirravel LV3 DMG", 7), tv("quessa", "Kirravel LV4 DMG", 7));
  // Values above 4 take the LV4 entry, so no key such as "Kirravel LV9 DMG" is ever needed.
  s.quessaKirravellv = 9;  // only a hand-edited build reaches this
  qm::steps::talentValues(s);
  EXPECT_EQ(s.quessaKirravelDMG, tv("quessa", "Kirravel LV4 DMG", 7));
}

TEST(EngineTalents, CyclicChargedAttackComesFromTheTablesOwnEntry) {
  CalcState s = withCharacter("brenwyn", 5, 1, 1);
  qm::steps::talentValues(s);
  // Brenwyn's table names this entry Spinning, while the state field is called Cyclic. The step
  // has to map one name to the other for this character; the two characters in the loop below use
  // the Cyclic key directly.
  EXPECT_EQ(s.ratioChargedAttackCyclicDMG, tv("brenwyn", "ChargedAttackSpinningDMG", 5));
  EXPECT_EQ(s.ratioChargedAttackFinalDMG, tv("brenwyn", "ChargedAttackFinalDMG", 5));
  for (const char* c : {"karveth", "tarvanne"}) {
    s = withCharacter(c, 5, 1, 1);
    qm::steps::talentValues(s);
    EXPECT_EQ(s.ratioChargedAttackCyclicDMG, tv(c, "ChargedAttackCyclicDMG", 5)) << c;
  }
}

// A hit that is not in a character's table is left alone, neither zeroed nor set to an error
// value. The field may thus still hold what an earlier character wrote, and code that reads it
// must know which hits the selected character has.
TEST(EngineTalents, HitsACharacterLacksKeepTheirValues) {
  struct Case {
    const char* character;
    // Pointer to the state field that the step must not write for this character.
    double CalcState::*kept;
  };
  const Case cases[] = {
      {"siraven", &CalcState::ratio5hitDMG},          {"siraven", &CalcState::ratio6hitDMG},
      {"siraven", &CalcState::ratioChargedAttackDMG}, {"quessa", &CalcState::ratio4hitDMG},
      {"dovrasi", &CalcState::ratio4hitDMG},          {"sennali", &CalcState::ratio4hitDMG},
      {"kestrin", &CalcState::ratio4hitDMG},          {"callisra", &CalcState::ratio6hitDMG},
      {"gummel", &CalcState::ratioChargedAttackDMG},
  };
  for (const Case& c : cases) {
    CalcState s = withCharacter(c.character, 9, 9, 9);
    // No talent value is negative, so -7.5 survives only if the step doesn't touch the field.
    s.*c.kept = -7.5;
    qm::steps::talentValues(s);
    EXPECT_EQ(s.*c.kept, -7.5) << c.character;
    // Shows that the step did run for this character. Without it, a misspelled key would pass the
    // check above, because an unknown character changes nothing.
    EXPECT_GT(s.ratio1hitDMG, 0) << c.character;
  }
}

TEST(EngineTalents, DiyAndUnknownKeysChangeNothing) {
  CalcState s = withCharacter("brunov", 6, 6, 6);
  // A first run with a real character fills the fields, so the comparison below is against proper
  // talent values and not against defaults.
  qm::steps::talentValues(s);
  const CalcState before = s;
  for (const char* c : {"diy", "nobody", ""}) {
    s.character = c;
    // Moves the levels from 6 to 13 along with the key. If the step still wrote brunov's entries,
    // they would come out at another level and differ from the saved copy.
    s.normalatklv = s.eskilllv = s.eburstlv = 13;
    qm::steps::talentValues(s);
    EXPECT_EQ(s.brunovUlvemar1hitDMG, before.brunovUlvemar1hitDMG) << c;
    EXPECT_EQ(s.ratio1hitDMG, before.ratio1hitDMG) << c;
    EXPECT_EQ(s.ratio6hitDMG, before.ratio6hitDMG) << c;
    EXPECT_EQ(s.ratioAimShootDMG, before.ratioAimShootDMG) << c;
  }
}

TEST(EngineTalents, ASkillLevelChangeChangesSkillValuesOnly) {
  CalcState a = withCharacter("dovrasi", 4, 4, 4);
  // Only the skill level differs from the state above, 11 against 4. Normal attack and Lisvandre
  // values must match exactly, while the Gellinth ones must grow.
  CalcState b = withCharacter("dovrasi", 4, 11, 4);
  qm::steps::talentValues(a);
  qm::steps::talentValues(b);
  EXPECT_EQ(a.ratio1hitDMG, b.ratio1hitDMG);
  EXPECT_EQ(a.dovrasiLisvandreDMG, b.dovrasiLisvandreDMG);
  EXPECT_EQ(a.dovrasiLisvandreRegeneration, b.dovrasiLisvandreRegeneration);
  EXPECT_LT(a.dovrasiGellinthDMG, b.dovrasiGellinthDMG);
  EXPECT_LT(a.dovrasiGellinthRegenerationPlus, b.dovrasiGellinthRegenerationPlus);
}

TEST(EngineTalents, EarlyValuesAreRewrittenOnlyByTheirOwnBlocks) {
  CalcState s = withCharacter("marrek", 3, 3, 3);
  // Marker values that no table supplies. This step must leave both fields as it finds them,
  // whereas the tarvanne and brenwyn values further down are written by it.
  s.marrekTalviqueDMGBonus = -1;
  s.marrekOmbrisaNormalATKDMGBonus = -2;
  qm::steps::talentValues(s);
  EXPECT_EQ(s.marrekTalviqueDMGBonus, -1);
  EXPECT_EQ(s.marrekOmbrisaNormalATKDMGBonus, -2);

  s = withCharacter("tarvanne", 3, 3, 9);
  qm::steps::talentValues(s);
  // Of the three levels only the burst is 9, so this pins the bonus to the burst level. In the
  // brenwyn case below only the skill level stands apart, at 10.
  EXPECT_EQ(s.tarvanneBreskalonATKBonus, tv("tarvanne", "Breskalon ATK Bonus", 9));
  s = withCharacter("brenwyn", 3, 10, 3);
  qm::steps::talentValues(s);
  EXPECT_DOUBLE_EQ(s.brenwynSkelluneRESDecrease, 18.9);
}

// ---- Step 18: reactions ------------------------------------------------------

CalcState reactionState() {
  CalcState s;
  s.level = 90;
  s.finalEM = 0;
  s.finalHP = 20000;
  s.character = "tervane";
  s.olmveridanOn = false;
  s.sennaliBellanthCoreOn = false;
  for (double CalcState::*m :
       {&CalcState::Physicalresmult, &CalcState::Pyroresmult, &CalcState::Hydroresmult, &CalcState::Dendroresmult,
        &CalcState::Electroresmult, &CalcState::Anemoresmult, &CalcState::Cryoresmult, &CalcState::Georesmult})
    s.*m = 0.9;
  return s;
}

// The reaction bonuses by name. SetAndTeamSharesReachTheirReactionsOnly walks this list to prove
// that an option leaves the others at 100, so a bonus missing from it would not be guarded there.
const std::vector<std::pair<const char*, double CalcState::*>> kBonuses = {
    {"vaporize", &CalcState::vaporizebonus},
    {"melt", &CalcState::meltbonus},
    {"overloaded", &CalcState::overloadedbonus},
    {"superconduct", &CalcState::superconductbonus},
    {"electrocharged", &CalcState::electrochargedbonus},
    {"shattered", &CalcState::shatteredbonus},
    {"swirl", &CalcState::swirlbonus},
    {"bloom", &CalcState::bloombonus},
    {"bellanthcore", &CalcState::bellanthcorebonus},
    {"hyperbloom", &CalcState::hyperbloombonus},
    {"burgeon", &CalcState::burgeonbonus},
    {"burning", &CalcState::burningbonus},
    {"aggravate", &CalcState::aggravatebonus},
    {"spread", &CalcState::spreadbonus},
};

TEST(EngineReactions, LevelNinetyWithoutBonusesAgainstResTen) {
  CalcState s = reactionState();
  qm::steps::reactions(s);
  EXPECT_EQ(s.amplifyEMbonus, 0.0);
  EXPECT_EQ(s.transformEMbonus, 0.0);
  EXPECT_EQ(s.catalyzeEMbonus, 0.0);
  // Bonuses are held in percent of the base damage, so 100 means no bonus at all.
  for (const auto& [name, m] : kBonuses) EXPECT_EQ(s.*m, 100.0) << name;
  // The base at level 90 is 723 and the values are 723 x factor x 0.9. Superconduct has factor 1
  // and gives 650.7, overloaded has 4 and gives 2602.8, hyperbloom has 6 and gives 3904.2, and
  // each swirl has 1.2 and gives 780.84.
  const struct {
    const char* name;
    double CalcState::*m;
    double value;
  } cases[] = {
      {"superconduct", &CalcState::superconductDMG, 650.7},
      {"overloaded", &CalcState::overloadedDMG, 2602.8},
      {"electrocharged", &CalcState::electrochargedDMG, 1561.68},
      {"burning", &CalcState::burningDMG, 325.35},
      {"bloom", &CalcState::bloomDMG, 2602.8},
      {"bellanthcore", &CalcState::bellanthcoreDMG, 2602.8},
      {"hyperbloom", &CalcState::hyperbloomDMG, 3904.2},
      {"burgeon", &CalcState::burgeonDMG, 3904.2},
      {"shattered", &CalcState::shatteredDMG, 1952.1},
      {"swirlHydro", &CalcState::swirlHydroDMG, 780.84},
      {"swirlPyro", &CalcState::swirlPyroDMG, 780.84},
      {"swirlElectro", &CalcState::swirlElectroDMG, 780.84},
      {"swirlCryo", &CalcState::swirlCryoDMG, 780.84},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(s.*c.m, c.value) << c.name;
  // The aggravate and spread bonuses are 100 like the rest, yet the damage is 0 because their
  // switches are off.
  EXPECT_EQ(s.aggravateDMG, 0.0);
  EXPECT_EQ(s.spreadDMG, 0.0);
}

TEST(EngineReactions, EachDamageUsesTheResOfItsElement) {
  CalcState s = reactionState();
  // Three clearly different multipliers, so a reaction tied to the wrong element can't give the
  // right number. Overloaded and burning follow Pyro, superconduct follows Cryo, and each swirl
  // follows its own element.
  s.Pyroresmult = 1.1;
  s.Hydroresmult = 0.5;
  s.Cryoresmult = 0.25;
  qm::steps::reactions(s);
  EXPECT_DOUBLE_EQ(s.overloadedDMG, 723 * 4 * 1.1);
  EXPECT_DOUBLE_EQ(s.burningDMG, 723 * 0.5 * 1.1);
  EXPECT_DOUBLE_EQ(s.swirlPyroDMG, 723 * 1.2 * 1.1);
  EXPECT_DOUBLE_EQ(s.swirlHydroDMG, 723 * 1.2 * 0.5);
  EXPECT_DOUBLE_EQ(s.superconductDMG, 723 * 0.25);
  EXPECT_DOUBLE_EQ(s.swirlCryoDMG, 723 * 1.2 * 0.25);
}

TEST(EngineReactions, EmFactorsDivideIntegersAsDoubles) {
  CalcState s = reactionState();
  // 25 x 1400 / (9 x (1400 + 1400)) is 35000 / 25200, or 25/18. In integer arithmetic that would
  // be cut to 1, and the 100 EM case below to 0.
  s.finalEM = 1400;
  qm::steps::reactions(s);
  EXPECT_DOUBLE_EQ(s.amplifyEMbonus, 25.0 / 18);
  s.finalEM = 2000;
  qm::steps::reactions(s);
  // At an EM equal to the constant in the denominator the factor is half its maximum: 16 x 2000 /
  // 4000 = 8 here, and 5 x 1200 / 2400 = 2.5 for catalyze below.
  EXPECT_DOUBLE_EQ(s.transformEMbonus, 8.0);
  s.finalEM = 1200;
  qm::steps::reactions(s);
  EXPECT_DOUBLE_EQ(s.catalyzeEMbonus, 2.5);
  s.finalEM = 100;
  qm::steps::reactions(s);
  EXPECT_DOUBLE_EQ(s.amplifyEMbonus, 2500.0 / 13500);
  // The EM factor is added to 1 before scaling to percent: 2500 / 13500 is about 0.185, so the
  // bonus is about 118.5.
  EXPECT_DOUBLE_EQ(s.vaporizebonus, 100 * (1 + 2500.0 / 13500));
  EXPECT_EQ(s.meltbonus, s.vaporizebonus);
}

TEST(EngineReactions, CatalyzeFlatValuesAndTheirWhatIfForms) {
  CalcState s = reactionState();
  s.aggravateOn = true;
  s.spreadOn = true;
  qm::steps::reactions(s);
  // 723 x 2 x 1.15 = 1662.9. No RES multiplier enters, although the state holds 0.9 for each
  // element: these are flat values and not finished damage.
  EXPECT_DOUBLE_EQ(s.aggravateDMG, 723 * 2 * 1.15);
  EXPECT_DOUBLE_EQ(s.spreadDMG, 723 * 2 * 1.25);

  for (int em : {0, 87, 640}) {
    s.finalEM = em;
    // The set is on for the middle EM value only, so the what-if values are checked both with and
    // without its 20 percent share.
    s.stormaval4On = em == 87;
    qm::steps::reactions(s);
    const CalcState at = s;
    for (int more : {100, 23}) {
      CalcState raised = s;
      // The what-if fields must equal what a real run with 100 or 23 more EM gives. From 0 EM, 100
      // more makes the catalyze factor 500 / 1300, about 0.385, and aggravate rises from 1662.9 to
      // about 2302.48. Working on a copy keeps the state at its own EM for the second increase.
      raised.finalEM = em + more;
      qm::steps::reactions(raised);
      EXPECT_DOUBLE_EQ(more == 100 ? at.aggravateDMGem100 : at.aggravateDMGem23, raised.aggravateDMG) << em;
      EXPECT_DOUBLE_EQ(more == 100 ? at.spreadDMGem100 : at.spreadDMGem23, raised.spreadDMG) << em;
    }
  }

  // The last run left six non-zero values in this state. Switching the options off must reset them
  // to 0, the what-if forms included, and not just skip the calculation.
  s.aggravateOn = false;
  s.spreadOn = false;
  s.finalEM = 500;
  qm::steps::reactions(s);
  for (double v :
       {s.aggravateDMG, s.aggravateDMGem100, s.aggravateDMGem23, s.spreadDMG, s.spreadDMGem100, s.spreadDMGem23})
    EXPECT_EQ(v, 0.0);
}

// Bonus added by one option over the plain 100, per reaction.
struct ShareCase {
  const char* name;
  // A plain function pointer, which works because the lambdas in the table capture nothing.
  void (*set)(CalcState&);
  std::vector<std::pair<double CalcState::*, double>> added;  // every other bonus stays 100
};

// Each case starts from the baseline, turns on one option or combination and lists the percent
// points it adds. Shares of several options add up, as with overloaded, which gets 40 + 40 when
// both sets are on.
TEST(EngineReactions, SetAndTeamSharesReachTheirReactionsOnly) {
  const std::vector<ShareCase> cases = {
      {"stormaval",
       [](CalcState& s) { s.stormaval4On = true; },
       {{&CalcState::superconductbonus, 40},
        {&CalcState::overloadedbonus, 40},
        {&CalcState::electrochargedbonus, 40},
        {&CalcState::hyperbloombonus, 40},
        {&CalcState::aggravatebonus, 20}}},
      {"pyrelle",
       [](CalcState& s) { s.pyrelle4On = true; },
       {{&CalcState::overloadedbonus, 40},
        {&CalcState::burgeonbonus, 40},
        {&CalcState::burningbonus, 40},
        {&CalcState::vaporizebonus, 15},
        {&CalcState::meltbonus, 15}}},
      {"stormaval and pyrelle",
       [](CalcState& s) { s.stormaval4On = s.pyrelle4On = true; },
       {{&CalcState::superconductbonus, 40},
        {&CalcState::overloadedbonus, 80},
        {&CalcState::electrochargedbonus, 40},
        {&CalcState::hyperbloombonus, 40},
        {&CalcState::aggravatebonus, 20},
        {&CalcState::burgeonbonus, 40},
        {&CalcState::burningbonus, 40},
        {&CalcState::vaporizebonus, 15},
        {&CalcState::meltbonus, 15}}},
      {"ilvendry four stacks",
       [](CalcState& s) {
         // The set gives 40 and 10 more for each stack, so four stacks make 80.
         s.ilvendry4On = true;
         s.ilvendry4stack = 4;
       },
       {{&CalcState::bloombonus, 80},
        {&CalcState::bellanthcorebonus, 80},
        {&CalcState::hyperbloombonus, 80},
        {&CalcState::burgeonbonus, 80}}},
      {"ilvendry no stack",
       [](CalcState& s) {
         // Without a stack the flat 40 remains: the stack count scales only the extra part, not
         // the whole share.
         s.ilvendry4On = true;
         s.ilvendry4stack = 0;
       },
       {{&CalcState::bloombonus, 40},
        {&CalcState::bellanthcorebonus, 40},
        {&CalcState::hyperbloombonus, 40},
        {&CalcState::burgeonbonus, 40}}},
      {"olmveridan team 40000 HP",
       [](CalcState& s) {
         // The share grows with HP: 40000 x 0.8 / 1000 = 32 for aggravate and spread, and 40000 x
         // 2 / 1000 = 80 for the bloom family and burning.
         s.olmveridanOn = true;
         s.lommenhp = 40000;
       },
       {{&CalcState::aggravatebonus, 32},
        {&CalcState::spreadbonus, 32},
        {&CalcState::bloombonus, 80},
        {&CalcState::hyperbloombonus, 80},
        {&CalcState::burgeonbonus, 80},
        {&CalcState::burningbonus, 80},
        {&CalcState::bellanthcorebonus, 80}}},
      {"olmveridan team 60000 HP",
       [](CalcState& s) {
         // Without a limit 60000 HP would give 48 and 120. The expected 40 and 100 show that the
         // share stops growing at 50000 HP.
         s.olmveridanOn = true;
         s.lommenhp = 60000;
       },
       {{&CalcState::aggravatebonus, 40},
        {&CalcState::spreadbonus, 40},
        {&CalcState::bloombonus, 100},
        {&CalcState::hyperbloombonus, 100},
        {&CalcState::burgeonbonus, 100},
        {&CalcState::burningbonus, 100},
        {&CalcState::bellanthcorebonus, 100}}},
      {"olmveridan team exactly 50000 HP",
       [](CalcState& s) {
         // At the limit itself the formula and the maximum agree, 50000 x 0.8 / 1000 = 40, so the
         // share has no jump there.
         s.olmveridanOn = true;
         s.lommenhp = 50000;
       },
       {{&CalcState::aggravatebonus, 40},
        {&CalcState::spreadbonus, 40},
        {&CalcState::bloombonus, 100},
        {&CalcState::hyperbloombonus, 100},
        {&CalcState::burgeonbonus, 100},
        {&CalcState::burningbonus, 100},
        {&CalcState::bellanthcorebonus, 100}}},
      {"olmveridan own 40000 HP",
       [](CalcState& s) {
         // When the character is lommen, the share comes from finalHP and lommenhp is ignored: its
         // 90000 would give the maximum of 40 and 100, not 32 and 80. The bellanth core bonus is
         // also missing from the list, so it stays at 100 here, unlike in the team cases.
         s.olmveridanOn = true;
         s.character = "lommen";
         s.finalHP = 40000;
         s.lommenhp = 90000;
       },
       {{&CalcState::aggravatebonus, 32},
        {&CalcState::spreadbonus, 32},
        {&CalcState::bloombonus, 80},
        {&CalcState::hyperbloombonus, 80},
        {&CalcState::burgeonbonus, 80},
        {&CalcState::burningbonus, 80}}},
      {"olmveridan off",
       [](CalcState& s) {
         // With the switch off neither HP value may have an effect, which the empty list of
         // additions checks for each bonus.
         s.olmveridanOn = false;
         s.lommenhp = 40000;
         s.finalHP = 45000;
       },
       {}},
      {"bellanth cores 40000 HP",
       [](CalcState& s) {
         // Only HP above 30000 counts: (40000 - 30000) x 0.009 = 90 percent points.
         s.sennaliBellanthCoreOn = true;
         s.finalHP = 40000;
       },
       {{&CalcState::bellanthcorebonus, 90}}},
      {"bellanth cores 30000 HP",
       [](CalcState& s) {
         // Exactly at the threshold the share is zero.
         s.sennaliBellanthCoreOn = true;
         s.finalHP = 30000;
       },
       {}},
      {"bellanth cores 80000 HP",
       [](CalcState& s) {
         // 50000 HP above the threshold would give 450, but the share is limited to 400.
         s.sennaliBellanthCoreOn = true;
         s.finalHP = 80000;
       },
       {{&CalcState::bellanthcorebonus, 400}}},
  };
  for (const ShareCase& c : cases) {
    CalcState s = reactionState();
    c.set(s);
    qm::steps::reactions(s);
    for (const auto& [name, m] : kBonuses) {
      // Builds the expected bonus from 100 plus the listed shares. A bonus that isn't listed keeps
      // 100, so a share that leaks into another reaction fails here. The tolerance in the check
      // absorbs the rounding of sums of decimal fractions.
      double expected = 100;
      for (const auto& [am, v] : c.added)
        if (am == m) expected += v;
      EXPECT_NEAR(s.*m, expected, 1e-9) << c.name << ": " << name;
    }
  }
}

// With every share on and RES multipliers that are not round in binary, each
// bonus is 100 x (1 + factor + shares in their listed order) and each damage
// B x factor x bonus / 100 x RES, to the last bit.
TEST(EngineReactions, WrittenOrderToTheLastBit) {
  CalcState s = reactionState();
  s.level = 80;
  s.finalEM = 187;
  s.finalHP = 41234.5;
  s.stormaval4On = s.pyrelle4On = s.ilvendry4On = true;
  s.ilvendry4stack = 3;
  s.olmveridanOn = true;
  s.lommenhp = 37777;
  s.sennaliBellanthCoreOn = true;
  s.aggravateOn = s.spreadOn = true;
  s.Physicalresmult = 1 / 4.04;
  s.Pyroresmult = 1.15;
  s.Hydroresmult = 0.85;
  s.Dendroresmult = 0.7;
  s.Electroresmult = 1.1;
  s.Cryoresmult = 0.9;
  qm::steps::reactions(s);

  // Read from the state's own table instead of being written out, because this test is about the
  // order of operations and not the base value. at() throws if there is no entry for the level.
  const double B = s.electroReactionBaseBYlv.at(80);
  // With 187 EM the three factors are about 1.368, 0.674 and 0.327. Each product in them is a
  // whole number and therefore exact, so rounding starts with the division.
  const double t = 16.0 * 187 / (187 + 2000);
  const double c = 5.0 * 187 / (187 + 1200);
  const double a = 25.0 * 187 / (9 * (187 + 1400));
  const double ilv = 0.4 + 0.1 * 3;
  // The shares are fractions here and become percent only through the final factor of 100. 37777
  // HP is below the 50000 limit, so the plain product applies: about 0.302 for aggravate and
  // spread and 0.756 for the others.
  const double teamCat = 37777.0 * 0.8 / 100000;
  const double teamOther = 37777.0 * 2 / 100000;
  // 11234.5 HP above the threshold gives about 1.011, well below the limit of 4.
  const double bell = (41234.5 - 30000) * 0.00009;
  EXPECT_EQ(s.amplifyEMbonus, a);
  EXPECT_EQ(s.transformEMbonus, t);
  EXPECT_EQ(s.catalyzeEMbonus, c);

  // The terms are summed from left to right just as the step must do it. Floating point addition
  // isn't associative, so swapping two shares or adding them up beforehand can change the last bit
  // and fail the exact comparison. The 0.0 terms don't alter a sum; they mark the place of a share
  // that is zero in this state.
  const struct {
    const char* name;
    double CalcState::*bonus;
    double CalcState::*dmg;
    double expectedBonus;
    double factor;
    double res;
  } rows[] = {
      {"superconduct", &CalcState::superconductbonus, &CalcState::superconductDMG, 100 * (1 + t + 0.4), 1, 0.9},
      {"overloaded", &CalcState::overloadedbonus, &CalcState::overloadedDMG, 100 * (1 + t + 0.4 + 0.4), 4, 1.15},
      {"bloom", &CalcState::bloombonus, &CalcState::bloomDMG, 100 * (1 + t + ilv + 0.0 + teamOther), 4, 0.7},
      {"bellanth", &CalcState::bellanthcorebonus, &CalcState::bellanthcoreDMG, 100 * (1 + t + bell + ilv + teamOther),
       4, 0.7},
      {"hyperbloom", &CalcState::hyperbloombonus, &CalcState::hyperbloomDMG,
       100 * (1 + t + 0.4 + ilv + 0.0 + teamOther), 6, 0.7},
      {"burgeon", &CalcState::burgeonbonus, &CalcState::burgeonDMG, 100 * (1 + t + 0.4 + ilv + 0.0 + teamOther), 6,
       0.7},
      {"burning", &CalcState::burningbonus, &CalcState::burningDMG, 100 * (1 + t + 0.4 + 0.0 + teamOther), 0.5, 1.15},
      {"electrocharged", &CalcState::electrochargedbonus, &CalcState::electrochargedDMG, 100 * (1 + t + 0.4), 2.4, 1.1},
      {"shattered", &CalcState::shatteredbonus, &CalcState::shatteredDMG, 100 * (1 + t), 3, 1 / 4.04},
      {"swirl hydro", &CalcState::swirlbonus, &CalcState::swirlHydroDMG, 100 * (1 + t), 1.2, 0.85},
      {"swirl pyro", &CalcState::swirlbonus, &CalcState::swirlPyroDMG, 100 * (1 + t), 1.2, 1.15},
      {"swirl electro", &CalcState::swirlbonus, &CalcState::swirlElectroDMG, 100 * (1 + t), 1.2, 1.1},
      {"swirl cryo", &CalcState::swirlbonus, &CalcState::swirlCryoDMG, 100 * (1 + t), 1.2, 0.9},
  };
  for (const auto& r : rows) {
    EXPECT_EQ(s.*r.bonus, r.expectedBonus) << r.name;
    // Dividing by 100 before multiplying with the RES is part of the checked order. Applying the
    // RES first could round differently.
    EXPECT_EQ(s.*r.dmg, B * r.factor * r.expectedBonus / 100 * r.res) << r.name;
  }
  EXPECT_EQ(s.vaporizebonus, 100 * (1 + a + 0.15));
  EXPECT_EQ(s.meltbonus, s.vaporizebonus);

  // Aggravate gets 0.2 from the stormaval set, half of what that set gives its other reactions,
  // and the smaller of the two HP shares.
  const double agg = 100 * (1 + c + 0.2 + 0.0 + teamCat);
  EXPECT_EQ(s.aggravatebonus, agg);
  EXPECT_EQ(s.aggravateDMG, B * 2 * 1.15 * agg / 100);
  // The what-if value multiplies by the sum directly, without the detour through 100 x and / 100
  // that the line above takes. The two routes can differ in the last bit, so they must not be
  // merged into one expression. 287 is 187 + 100, and the 210 below is 187 + 23.
  EXPECT_EQ(s.aggravateDMGem100, B * 2 * 1.15 * (1 + 5.0 * 287 / (287 + 1200) + 0.2 + 0.0 + teamCat));
  EXPECT_EQ(s.aggravateDMGem23, B * 2 * 1.15 * (1 + 5.0 * 210 / (210 + 1200) + 0.2 + 0.0 + teamCat));
  // Spread has no set share: stormaval raises aggravate but not this one.
  const double spr = 100 * (1 + c + 0.0 + teamCat);
  EXPECT_EQ(s.spreadbonus, spr);
  EXPECT_EQ(s.spreadDMG, B * 2 * 1.25 * spr / 100);
  EXPECT_EQ(s.spreadDMGem100, B * 2 * 1.25 * (1 + 5.0 * 287 / (287 + 1200) + 0.0 + teamCat));
  EXPECT_EQ(s.spreadDMGem23, B * 2 * 1.25 * (1 + 5.0 * 210 / (210 + 1200) + 0.0 + teamCat));
}

TEST(EngineReactions, TheBubbleKeepsItsValueWhileTheSetIsOff) {
  CalcState s = reactionState();
  s.nacrelle4On = true;
  qm::steps::reactions(s);
  // A fixed 27000 times the physical multiplier, 24300 here.
  EXPECT_DOUBLE_EQ(s.nacrellebubbleDMG, 27000 * 0.9);
  s.nacrelle4On = false;
  // With 0.5 a recalculation would give 13500. The value stays at 24300, so this field is left
  // alone while its set is off, unlike the aggravate and spread values, which are reset to 0.
  s.Physicalresmult = 0.5;
  qm::steps::reactions(s);
  EXPECT_DOUBLE_EQ(s.nacrellebubbleDMG, 27000 * 0.9);
}

TEST(EngineReactions, BaseFollowsTheCharacterLevel) {
  CalcState s = reactionState();
  s.level = 1;
  qm::steps::reactions(s);
  // The base at level 1 is 8, so superconduct, with factor 1, gives 7.2.
  EXPECT_DOUBLE_EQ(s.superconductDMG, 8 * 0.9);
}

TEST(EngineReactions, ANegativeEmFromALoadedBuildStaysFinite) {
  CalcState s = reactionState();
  s.aggravateOn = s.spreadOn = true;
  // The first three values make the denominators of the amplify, transform and catalyze factors
  // zero (EM + 1400, + 2000 and + 1200). With -1300 it is the what-if form for 100 more EM that
  // lands on -1200. Only finiteness is required, not a particular result.
  for (int em : {-1400, -2000, -1200, -1300, -1323, -5000}) {
    s.finalEM = em;
    qm::steps::reactions(s);
    for (double v : {s.amplifyEMbonus, s.transformEMbonus, s.catalyzeEMbonus, s.vaporizebonus, s.overloadedDMG,
                     s.aggravateDMG, s.aggravateDMGem100, s.spreadDMGem23})
      EXPECT_TRUE(std::isfinite(v)) << em;
  }
}

// ---- Step 19: HP-based values and heals --------------------------------------

TEST(EngineHpValues, MorvathShield) {
  CalcState s;
  s.character = "morvath";
  s.morvathShieldBaseAbsorption = 2000;
  s.morvathAdditionalShieldAbsorption = 20;
  s.finalHP = 50000;
  s.shieldstrengthpercent = 0;
  qm::steps::critModesAndHp(s);
  // (2000 + 20 percent of 50000) x 1.5 = 12000 x 1.5 = 18000. A shield strength of 25 percent
  // multiplies this by 1.25 and gives 22500.
  EXPECT_DOUBLE_EQ(s.morvathShieldAbsorption, 18000);
  s.shieldstrengthpercent = 25;
  qm::steps::critModesAndHp(s);
  EXPECT_DOUBLE_EQ(s.morvathShieldAbsorption, 22500);
}

TEST(EngineHpValues, DovrasiHeals) {
  CalcState s;
  s.character = "dovrasi";
  s.finalHP = 40000;
  s.dovrasiGellinthRegeneration = 5;
  s.dovrasiGellinthRegenerationPlus = 500;
  s.dovrasiLisvandreRegeneration = 1;
  s.dovrasiLisvandreRegenerationPlus = 100;
  s.HBpercent = 35;
  s.healingreceivedpercent = 20;
  qm::steps::critModesAndHp(s);
  // The heal is 5 percent of 40000 HP plus 500, or 2500. Healing bonus and healing received are
  // added before they multiply, 1 + 0.35 + 0.20 = 1.55, which gives 3875. Multiplying them
  // separately would give 1.62.
  EXPECT_DOUBLE_EQ(s.dovrasiGellinthHeal, 3875);
  EXPECT_DOUBLE_EQ(s.dovrasiqHeal, 500 * 1.55);
  s.dovrasic2On = true;
  qm::steps::critModesAndHp(s);
  // 6665 / 1.55 is 4300, which is 1800 more than before, or 4.5 percent of the 40000 HP. For the
  // burst heal below, the switch raises the HP share from 1 to 1.6 percent and leaves the flat 100
  // alone.
  EXPECT_DOUBLE_EQ(s.dovrasiGellinthHeal, 6665);
  EXPECT_DOUBLE_EQ(s.dovrasiqHeal, (40000 * 0.016 + 100) * 1.55);
}

TEST(EngineHpValues, TalvessaEnergyAndTervaneHp) {
  CalcState s;
  s.character = "talvessa";
  s.talvessaVarantheEnergyRestoration = 2.5;
  s.finalER = 100;
  qm::steps::critModesAndHp(s);
  // Only the ER above 100 counts, so exactly 100 gives no bonus and the restoration keeps its
  // table value.
  EXPECT_EQ(s.talvessaqenergyrestore, 0.0);
  EXPECT_EQ(s.talvessaqenergyrestorefinal, 2.5);
  s.finalER = 250;
  qm::steps::critModesAndHp(s);
  // (250 - 100) x 0.6 = 90 percent, which raises the restoration from 2.5 to 4.75.
  EXPECT_DOUBLE_EQ(s.talvessaqenergyrestore, 90);
  EXPECT_DOUBLE_EQ(s.talvessaqenergyrestorefinal, 1.9 * 2.5);

  s.character = "tervane";
  s.finalHP = 30000;
  s.tervaneTrailOfTheSarrowinHP = 12;
  qm::steps::critModesAndHp(s);
  // 12 percent of 30000 HP.
  EXPECT_DOUBLE_EQ(s.tervaneSarrowinHP, 3600);
}

TEST(EngineHpValues, OtherCharactersLeaveTheValuesAsTheyWere) {
  CalcState s;
  // Six different marker values, combined with an HP and ER high enough that running one of the
  // four character formulas would change its fields. Other characters must keep them, so a value
  // left by an earlier character stays in the state.
  s.tervaneSarrowinHP = 1;
  s.talvessaqenergyrestore = 2;
  s.talvessaqenergyrestorefinal = 3;
  s.morvathShieldAbsorption = 4;
  s.dovrasiGellinthHeal = 5;
  s.dovrasiqHeal = 6;
  s.finalHP = 40000;
  s.finalER = 200;
  for (const char* c : {"callisra", "diy", "lommen"}) {
    s.character = c;
    qm::steps::critModesAndHp(s);
    EXPECT_EQ(s.tervaneSarrowinHP, 1);
    EXPECT_EQ(s.talvessaqenergyrestore, 2);
    EXPECT_EQ(s.talvessaqenergyrestorefinal, 3);
    EXPECT_EQ(s.morvathShieldAbsorption, 4);
    EXPECT_EQ(s.dovrasiGellinthHeal, 5);
    EXPECT_EQ(s.dovrasiqHeal, 6);
  }
}

// ---- Step 20: weapon passive hits -------------------------------------------

CalcState hitState() {
  CalcState s;
  s.finalATK = 1000;
  s.PhysicalDMGpercent = 0;
  s.allDMGpercent = 0;
  s.level = 90;
  s.enemylv = 90;
  s.enemydefreduction = 0;
  s.Physicalresmult = 0.9;
  s.finalCD = 100;
  s.finalCR = 50;
  s.weapon = "quintarel";
  s.weaponref = 1;
  return s;
}

TEST(EngineWeaponHits, AerlithInThreeModes) {
  CalcState s = hitState();
  qm::steps::weaponPassiveHits(s);
  // The share is 125 percent of ATK: 1000 x 1.25 x 0.5 x 0.9 = 562.5.
  EXPECT_DOUBLE_EQ(s.aerlithDMGnc, 562.5);
  EXPECT_DOUBLE_EQ(s.aerlithDMGc, 1125);
  EXPECT_DOUBLE_EQ(s.aerlithDMGexp, 843.75);
  // Computed whatever weapon is equipped, from the current ATK.
  s.finalATK = 2000;
  qm::steps::weaponPassiveHits(s);
  EXPECT_DOUBLE_EQ(s.aerlithDMGnc, 1125);
}

TEST(EngineWeaponHits, AurentheLeavesItsOwnBonusShareOut) {
  CalcState s = hitState();
  s.weapon = "aurenthe";
  // At refinement 1 the weapon's own share is 3 x 1 + 9 = 12 percent, so the bonus cancels out
  // completely and the hit is 1000 x 1.6 x 0.5 x 0.9 = 720. The state's total must already contain
  // that share; otherwise the subtraction would push the hit below its plain value.
  s.allDMGpercent = 12;
  qm::steps::weaponPassiveHits(s);
  EXPECT_DOUBLE_EQ(s.aurentheDMGnc, 720);
  EXPECT_DOUBLE_EQ(s.aurentheDMGc, 1440);
  EXPECT_DOUBLE_EQ(s.aurentheDMGexp, 1080);
  s.weaponref = 5;
  s.allDMGpercent = 24 + 10;  // its share at r5 plus 10 from elsewhere
  qm::steps::weaponPassiveHits(s);
  EXPECT_DOUBLE_EQ(s.aurentheDMGnc, 1000 * 3.2 * 1.1 * 0.5 * 0.9);
}

// Shares grow linearly with the refinement. Aulderon, for instance, has 20 x r + 60, so 80 at r1
// and 160 at r5. The first of these gives 1000 x 0.8 x 1.25 x 0.5 x 0.9 = 450.
TEST(EngineWeaponHits, ShareByRefinement) {
  struct Case {
    const char* weapon;
    double CalcState::*nc;
    int r;
    double p;  // percent of ATK
  };
  const Case cases[] = {
      {"aulderon", &CalcState::aulderonDMGnc, 1, 80},      {"aulderon", &CalcState::aulderonDMGnc, 5, 160},
      {"pescarel", &CalcState::pescarelDMGnc, 3, 150},     {"gastrow", &CalcState::gastrowDMGnc, 2, 50},
      {"halbrenn", &CalcState::halbrennDMGnc, 4, 35},      {"kaldorin", &CalcState::kaldorinDMGnc, 5, 140},
      {"kaldorin", &CalcState::kaldorincryoDMGnc, 5, 360}, {"vaeldrin", &CalcState::vaeldrinDMGnc, 2, 95},
      {"vaeldrin", &CalcState::vaeldrincryoDMGnc, 1, 200}, {"quintarel", &CalcState::aubrevinDMGnc, 3, 30},
      {"quintarel", &CalcState::aurimelDMGnc, 5, 100},     {"quintarel", &CalcState::aurimelDMGnc, 1, 40},
  };
  for (const Case& c : cases) {
    CalcState s = hitState();
    s.weapon = c.weapon;
    s.weaponref = c.r;
    // The two bonuses are added to 1.25 and not multiplied. The hits with cryo in their name
    // expect the same physical bonus and the physical RES multiplier.
    s.PhysicalDMGpercent = 20;
    s.allDMGpercent = 5;
    qm::steps::weaponPassiveHits(s);
    EXPECT_NEAR(s.*c.nc, 1000 * c.p / 100 * 1.25 * 0.5 * 0.9, 1e-9) << c.weapon << " r" << c.r;
  }
}

TEST(EngineWeaponHits, CritRateIsLimitedForTheExpectation) {
  const struct {
    // Rates outside 0 to 100 are included because the expectation has to stay between the normal
    // and the crit hit. Unlimited, 120 would give 2.8 times the normal hit at 150 CD, more than
    // the crit's 2.5, and -20 would give 0.7 times.
    double cr;
    bool expIsCrit;
  } cases[] = {{100, true}, {120, true}, {0, false}, {-20, false}};
  for (const auto& c : cases) {
    CalcState s = hitState();
    s.finalCR = c.cr;
    s.finalCD = 150;
    qm::steps::weaponPassiveHits(s);
    EXPECT_DOUBLE_EQ(s.aerlithDMGc, s.aerlithDMGnc * 2.5) << c.cr;
    EXPECT_DOUBLE_EQ(s.aerlithDMGexp, c.expIsCrit ? s.aerlithDMGc : s.aerlithDMGnc) << c.cr;
  }
}

TEST(EngineWeaponHits, HitsOfAnotherWeaponKeepTheirLastValues) {
  CalcState s = hitState();
  s.weapon = "pescarel";
  qm::steps::weaponPassiveHits(s);
  // Saved before the switch of weapon. The higher ATK set below would change these three values if
  // the step recalculated them for a weapon that isn't equipped.
  const double nc = s.pescarelDMGnc, exp = s.pescarelDMGexp, c = s.pescarelDMGc;
  EXPECT_GT(nc, 0);
  s.weapon = "gastrow";
  s.finalATK = 5000;
  qm::steps::weaponPassiveHits(s);
  EXPECT_EQ(s.pescarelDMGnc, nc);
  EXPECT_EQ(s.pescarelDMGexp, exp);
  EXPECT_EQ(s.pescarelDMGc, c);
  // A hit whose weapon was never selected in this state still holds its initial 0.
  EXPECT_EQ(s.kaldorinDMGnc, 0.0);
}

// nc = ATK x p/100 x bonus x (L + 100) / denominator x RES and
// c = ATK x p/100 x (1 + CD/100) x bonus x ..., left to right; exp is nc times
// the expectation factor. Checked to the last bit with factors that are not
// round in binary.
TEST(EngineWeaponHits, WrittenOrderToTheLastBit) {
  struct Case {
    const char* weapon;
    int r;
    double CalcState::*nc;
    double CalcState::*exp;
    double CalcState::*c;
    double share;  // p / 100
    // Percent taken off the damage bonus again. Only aurenthe has one: 3 x 2 + 9 = 15 at
    // refinement 2.
    int d;
  };
  const Case cases[] = {
      {"quintarel", 3, &CalcState::aerlithDMGnc, &CalcState::aerlithDMGexp, &CalcState::aerlithDMGc, 1.25, 0},
      {"aulderon", 4, &CalcState::aulderonDMGnc, &CalcState::aulderonDMGexp, &CalcState::aulderonDMGc,
       (20 * 4 + 60) / 100.0, 0},
      {"aurenthe", 2, &CalcState::aurentheDMGnc, &CalcState::aurentheDMGexp, &CalcState::aurentheDMGc,
       (40 * 2 + 120) / 100.0, 3 * 2 + 9},
      {"pescarel", 3, &CalcState::pescarelDMGnc, &CalcState::pescarelDMGexp, &CalcState::pescarelDMGc,
       (25 * 3 + 75) / 100.0, 0},
      {"gastrow", 5, &CalcState::gastrowDMGnc, &CalcState::gastrowDMGexp, &CalcState::gastrowDMGc,
       (10 * 5 + 30) / 100.0, 0},
      {"halbrenn", 2, &CalcState::halbrennDMGnc, &CalcState::halbrennDMGexp, &CalcState::halbrennDMGc,
       (5 * 2 + 15) / 100.0, 0},
      {"kaldorin", 3, &CalcState::kaldorinDMGnc, &CalcState::kaldorinDMGexp, &CalcState::kaldorinDMGc,
       (15 * 3 + 65) / 100.0, 0},
      {"kaldorin", 3, &CalcState::kaldorincryoDMGnc, &CalcState::kaldorincryoDMGexp, &CalcState::kaldorincryoDMGc,
       (40 * 3 + 160) / 100.0, 0},
      {"vaeldrin", 4, &CalcState::vaeldrinDMGnc, &CalcState::vaeldrinDMGexp, &CalcState::vaeldrinDMGc,
       (15 * 4 + 65) / 100.0, 0},
      {"vaeldrin", 4, &CalcState::vaeldrincryoDMGnc, &CalcState::vaeldrincryoDMGexp, &CalcState::vaeldrincryoDMGc,
       (40 * 4 + 160) / 100.0, 0},
      {"quintarel", 3, &CalcState::aubrevinDMGnc, &CalcState::aubrevinDMGexp, &CalcState::aubrevinDMGc,
       (5 * 3 + 15) / 100.0, 0},
      {"quintarel", 4, &CalcState::aurimelDMGnc, &CalcState::aurimelDMGexp, &CalcState::aurimelDMGc,
       (15 * 4 + 25) / 100.0, 0},
  };
  for (const Case& c : cases) {
    // Adds the case to the failure messages, because the three exact checks below don't name the
    // weapon themselves.
    SCOPED_TRACE(testing::Message() << c.weapon << " r" << c.r << " p " << c.share);
    CalcState s = hitState();
    s.weapon = c.weapon;
    s.weaponref = c.r;
    s.finalATK = 2345.6;
    s.PhysicalDMGpercent = 46.6;
    s.allDMGpercent = 15.3;
    s.level = 80;
    s.enemylv = 93;
    s.enemydefreduction = 37;
    s.Physicalresmult = 0.85;
    s.finalCD = 143.3;
    s.finalCR = 61.7;
    qm::steps::weaponPassiveHits(s);
    // The own share is subtracted last. For the other weapons this takes off 0.0, which doesn't
    // change the sum, so one formula serves the whole table.
    const double bonus = 1 + 46.6 / 100 + 15.3 / 100 - c.d / 100.0;
    // The reduction applies only to the enemy's part: 0.63 x 193 + 180 = 301.59.
    const double denominator = (1 - 37 / 100.0) * (93 + 100) + 100 + 80;
    const double nc = 2345.6 * c.share * bonus * (80 + 100) / denominator * 0.85;
    EXPECT_EQ(s.*c.nc, nc);
    // The crit factor comes directly after the share and not at the end. Deriving this value as nc
    // x (1 + CD/100) would be equal on paper but could differ in the last bit.
    EXPECT_EQ(s.*c.c, 2345.6 * c.share * (1 + 143.3 / 100) * bonus * (80 + 100) / denominator * 0.85);
    // Unlike the crit value, the expectation is derived from the finished nc: 1.433 x 61.7 / 100
    // is about 0.884, so the factor is about 1.884.
    EXPECT_EQ(s.*c.exp, nc * (1 + (143.3 / 100 * 61.7) / 100));
  }
}

TEST(EngineWeaponHits, DefMultiplier) {
  // The multiplier is (L + 100) / ((1 - reduction) x (enemy + 100) + L + 100). A reduction of 30
  // gives 190 / (133 + 190) = 190 / 323. Without a limit, 160 would give 190 / 76 for two level 90
  // sides, and for level 20 against 100 the denominator would be -120 + 120 = 0.
  const struct {
    int level, enemylv, reduction;
    double m;
  } cases[] = {
      {90, 90, 30, 190.0 / 323},
      {90, 90, 100, 1.0},
      {1, 100, 0, 101.0 / 301},
      // Reductions of 100 or more leave no enemy DEF: the multiplier stays at 1
      // and the denominator positive even where the raw term would reach zero.
      {90, 90, 160, 1.0},
      {20, 100, 160, 1.0},
      {-100, 90, 160, 1.0},  // a hand-edited level reads as 1
  };
  for (const auto& c : cases) {
    CalcState s = hitState();
    s.level = c.level;
    s.enemylv = c.enemylv;
    s.enemydefreduction = c.reduction;
    qm::steps::weaponPassiveHits(s);
    EXPECT_NEAR(s.aerlithDMGnc, 1000 * 1.25 * c.m * 0.9, 1e-9) << c.level << "/" << c.enemylv << "/" << c.reduction;
    EXPECT_TRUE(std::isfinite(s.aerlithDMGc));
  }
}

}  // namespace
