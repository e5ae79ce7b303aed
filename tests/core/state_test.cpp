/*
 * Checks the calculator's state object, CalcState, through its by-name interface and against the
 * list of variables that describes it. Reads go through getVar, which gives an empty optional for
 * an unknown name, and writes through setVar, which returns an empty string on success and a
 * message on refusal. The inventory tests walk allVars() and compare roles, types, order and names
 * with expectations written out by hand, so a variable added or moved in the declaration can need
 * a change here too. Later tests run buildcalc and check which values survive it, then how the
 * buff switches act together. No state is shared between tests.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <set>
#include <string>

#include "calc/engine.h"
#include "calc/state.h"

namespace {

// Integer variables take neither a fraction (80.5), nor text ("80"), nor a number that does not
// fit, strings take no numbers, and a table cannot be replaced by an object. The last check
// matters as much as the messages: after four refused writes level must still hold its start value
// 80, so a refusal may not leave a half-done or narrowed value behind.
TEST(StateByName, UnknownNameAndWrongTypesAreErrors) {
  qm::CalcState s;
  EXPECT_FALSE(qm::getVar(s, "nosuchvariable").has_value());
  EXPECT_NE(qm::setVar(s, "nosuchvariable", 1), "");
  EXPECT_NE(qm::setVar(s, "level", 80.5), "");
  EXPECT_NE(qm::setVar(s, "level", "80"), "");
  EXPECT_NE(qm::setVar(s, "level", 1e12), "");
  // 5000000000 is a true JSON integer, so a type check alone would let it pass. It is above
  // 2147483647, the largest 32-bit int, and has to be refused by range rather than wrapped.
  EXPECT_NE(qm::setVar(s, "level", nlohmann::json(5000000000LL)), "");
  EXPECT_NE(qm::setVar(s, "character", 3), "");
  EXPECT_NE(qm::setVar(s, "weapontoatk", nlohmann::json::object()), "");
  EXPECT_EQ(s.level, 80);
}

TEST(StateByName, RoundTripsEachType) {
  qm::CalcState s;
  EXPECT_EQ(qm::setVar(s, "level", 90), "");
  EXPECT_EQ(s.level, 90);
  EXPECT_EQ(qm::setVar(s, "character", "callisra"), "");
  EXPECT_EQ(*qm::getVar(s, "character"), "callisra");
  EXPECT_EQ(*qm::getVar(s, "level"), 90);
}

// insert().second is false when the name is already in the set, so the message names the second of
// two equal entries. Lookups by name need this, since a duplicate would leave one of the two
// variables out of reach.
TEST(StateByName, NamesAreUnique) {
  std::set<std::string_view> seen;
  for (const auto& v : qm::allVars()) EXPECT_TRUE(seen.insert(v.name).second) << v.name;
}

// The float test has to come first because is_number() is true for floats as well. Signed and
// unsigned integers both give "int"; other values fall back to the library's own type name, such
// as "string" or "object".
std::string kindOf(const nlohmann::json& j) {
  if (j.is_number_float()) return "double";
  if (j.is_number()) return "int";
  return j.type_name();
}

// Start values of a fresh state, across every group of variables and every type.
TEST(StateStart, StartValuesOfAFreshState) {
  using nlohmann::json;
  // The way a number is written here is part of the expectation: 0 demands an integer variable and
  // 0.0 a double one. A std::map keeps only the first of two equal keys, so a name entered twice
  // would have its second value silently ignored.
  const std::map<std::string, json> cases = {
      // app, character, talents, weapon, sets
      {"appversion", "2.8"},
      {"serverversion", "2.8"},
      {"character", "tervane"},
      {"level", 80},
      {"Constellation", 0},
      {"normalatklv", 8},
      {"eburstlv", 8},
      {"weapon", "quintarel"},
      {"weaponlv", 80},
      {"weaponref", 1},
      {"artifactAselect", "skadrine"},
      {"artifactBselect", "skadrine"},
      {"prevcharacter", ""},
      {"spoilermode", false},
      {"artifactrank", "SSS"},
      {"artifactallpt", "999"},
      {"artifactstat3pt", "0"},
      // artifact pieces
      {"fstar", 5},
      {"clv", 20},
      {"artifact3mainstatcat", 2},
      {"artifact4mainstatcat", 8},
      {"artifact5mainstatcat", 6},
      {"stat2CRpercent", 0.0},
      {"stat2CRpercentOn", false},
      {"stat5EM", 0},
      {"stat4OnCount", 0},
      // enemy
      {"enemylv", 80},
      {"enemydefinput", 0},
      {"enemytype", 1},
      // team buffs, manual adjustments, custom character
      {"holgarbasicatk", 500},
      {"corvessabasicatk", 869},
      {"tavizenbasicatk", 761},
      {"isveltatk", 2700},
      {"lirabeldef", 2000},
      {"lommenhp", 50000},
      {"ryndalem", 800},
      {"holgarqlv", 8},
      {"tavizenqlv", 8},
      {"talvessaelv", 9},
      {"lirabelpartynum", 3},
      {"teodricscount", 4},
      {"corvaigneref", 1},
      {"manualatk", 0},
      {"manualresdebuffOn", false},
      {"manualnormalatk", 100.0},
      {"manualchargedatk", 200.0},
      {"manualplungeatk", 200.0},
      {"manualelementalskill", 300.0},
      {"manualelementalburst", 500.0},
      {"sylvaren4On", false},
      {"cardnote", ""},
      {"uid", ""},
      // character options
      {"aggravateOn", false},
      {"tervanetalent1On", false},
      {"callisratalent4On", false},
      {"pipsac6On", true},
      {"lommentalent1On", false},
      {"lommentalent1On2", true},
      {"faylinnetalent1selfEMOn", true},
      {"tarvannec6On", true},
      {"pellarntalent1DMGpercent", 25},
      {"pellarntalent4DMGpercent", 0},
      {"marrekTalviquestack", 4},
      {"kestrinc2stack", 0},
      {"karvethc6stack", 1},
      {"faylinneqpyrocount", 0},
      {"siraventalent4second", 0},
      {"siraventalent4DMGpercent", 1.0},
      {"morvathHPratio", 1.39},
      {"morvatheHPratio", 1.9},
      {"morvathqHPratio", 33.0},
      // engine and notices
      {"keepweaponOnce", false},
      {"newversionOn", false},
      {"emergencytext", ""},
      // set flags and stacks
      {"skadrine2On", true},
      {"skadrine4On", true},
      {"skadrine4On2", true},
      {"mellibrand2On", false},
      {"pyrelle4stack", 0},
      {"ashvane4stack", 2},
      {"aurivane4num", 1},
      {"lumarra4num", 5},
      // weapon options
      {"quintarelOn", true},
      {"quintarelOn2", true},
      {"calvoranOn2", false},
      {"hollisantOn", true},
      {"kelvarroOn", true},
      {"stralmontshieldOn", true},
      {"marguthOn", false},
      {"qassarethstack", 10},
      {"kirovanestack", 2},
      {"tarriselmode", 1},
      {"vedrossinstack", 3},
      // the start weapon's curves and the support tables are there before the first run
      {"weapontoatk", json::parse(R"({"1":46.0,"5":62.0,"10":82.0,"15":102.0,"20":122.0,"25":173.0,"30":194.0,
                       "35":214.0,"40":235.0,"45":287.0,"50":308.0,"55":361.0,"60":382.0,
                       "65":435.0,"70":457.0,"75":510.0,"80":532.0,"85":586.0,"90":608.0})")},
      {"lirabelpartynumtoratio", json::parse(R"({"1":2.5,"2":5.0,"3":7.5,"4":11.5})")},
      // rarity-keyed main-stat tables read by name as their two rows
      {"a5CDbyLVL", json::parse(R"({"4":{"1":10.8,"4":17.9,"8":27.4,"12":36.9,"16":46.4,"20":46.4},
                       "5":{"1":12.0,"4":19.9,"8":30.5,"12":41.0,"16":51.6,"20":62.2}})")},
      {"a1hpbyLVL", json::parse(R"({"4":{"1":828.0,"4":1377.0,"8":2108.0,"12":2839.0,"16":3571.0,"20":3571.0},
                       "5":{"1":920.0,"4":1530.0,"8":2342.0,"12":3155.0,"16":3967.0,"20":4780.0}})")},
      // outputs
      {"anyteambuffOn", false},
      {"enemydefreduction", 0},
      {"baseCR", 5.0},
      {"baseCD", 50.0},
      {"finalCR", 0.0},
      {"baseATK", 0},
      {"finalATK", 0.0},
      {"finalEM", 0},
      {"teamhighestEM", 0},
      {"enemyPhysicalres", 10},
      {"enemyGeores", 10},
      {"Pyroresmult", 10.0},
      {"Georesmult", 10.0},
      {"DendroDMGpercent", 0.0},
      {"ratio6hitDMG", 0.0},
      {"tarvanneBreskalonATKBonus", 0.0},
      {"amplifyEMbonus", 0.0},
      {"spreadDMGem23", 0.0},
      {"dovrasiqHeal", 0.0},
      {"aurimelDMGc", 0.0},
  };
  const qm::CalcState s;
  for (const auto& [name, want] : cases) {
    auto got = qm::getVar(s, name);
    // Fatal on purpose, because the next lines dereference the optional. The first unknown name
    // therefore ends the test, while wrong values are collected over the whole table.
    ASSERT_TRUE(got.has_value()) << name;
    EXPECT_EQ(*got, want) << name;
    // 1 and 1.0 compare equal in JSON; the number kind must match as well.
    EXPECT_EQ(kindOf(*got), kindOf(want)) << name;
  }
}

// The two families differ in kind: enemy resistances are compared with the integer 10, multipliers
// with 10.0. The names are put together from the element, for example "enemyPyrores" and
// "Pyroresmult", so this also fixes their spelling.
TEST(StateStart, EveryEnemyResAndMultiplierStartsAtTen) {
  const qm::CalcState s;
  for (const char* el : {"Physical", "Pyro", "Hydro", "Dendro", "Electro", "Anemo", "Cryo", "Geo"}) {
    EXPECT_EQ(*qm::getVar(s, std::string("enemy") + el + "res"), 10) << el;
    EXPECT_EQ(*qm::getVar(s, std::string(el) + "resmult"), 10.0) << el;
  }
}

// Before any weapon is chosen the state reads like the start weapon: base ATK
// and ATK% only, every other weapon table empty.
TEST(StateStart, WeaponTablesHoldTheStartWeaponOnly) {
  const qm::CalcState s;
  EXPECT_EQ(s.weapontoatk.at(90), 608.0);
  EXPECT_EQ(s.weapontoatkpercent.at(90), 49.6);
  // One row for level 1 plus one for each fifth level from 5 to 90 makes 1 + 18 = 19 rows, the
  // same levels as in the base ATK table.
  EXPECT_EQ(s.weapontoatkpercent.size, 19);
  // An empty table reads by name as an empty JSON object, not as null or as an unset optional.
  // Code that walks the result can rely on getting an object.
  for (const char* name :
       {"weapontodefpercent", "weapontoHPpercent", "weapontoERpercent", "weapontoCRpercent", "weapontoCDpercent",
        "weapontoPhysicalDMGpercent", "weapontoPyroDMGpercent", "weapontoHydroDMGpercent", "weapontoCryoDMGpercent",
        "weapontoElectroDMGpercent", "weapontoAnemoDMGpercent", "weapontoGeoDMGpercent", "weapontoDendroDMGpercent",
        "weapontoEM"})
    EXPECT_EQ(*qm::getVar(s, name), nlohmann::json::object()) << name;
}

// Order counts as well as membership. The size check is fatal because the indexes after it, up to
// 187, need enough elements. With the count right, the sampled positions catch a variable that
// moved: taking one from before index 55 to the end shifts the later names down by one, and
// saved[55] no longer matches.
TEST(StateInventory, ExactlyTheBuildCodeInputsAreSavedInKeyOrder) {
  std::vector<std::string_view> saved;
  for (const auto& v : qm::allVars())
    if (v.role == qm::Role::saved) saved.push_back(v.name);
  ASSERT_EQ(saved.size(), 214u);
  EXPECT_EQ(saved.front(), "character");
  EXPECT_EQ(saved[11], "fstar");
  EXPECT_EQ(saved[55], "artifact3mainstatcat");
  EXPECT_EQ(saved[123], "stat5def");
  EXPECT_EQ(saved[127], "torvalisOn");
  EXPECT_EQ(saved[187], "manualatkOn");
  EXPECT_EQ(saved.back(), "manualelementalburst");
}

TEST(StateInventory, OnlyTheListedVariablesAreNotSavedInputs) {
  // Values another part of the app keeps here, and the engine's own memory.
  const std::set<std::string_view> kept = {
      "appversion",      "serverversion",   "spoilermode",     "artifactrank",    "artifactallpt", "artifactstat1pt",
      "artifactstat2pt", "artifactstat3pt", "artifactstat4pt", "artifactstat5pt", "stat1OnCount",  "stat2OnCount",
      "stat3OnCount",    "stat4OnCount",    "stat5OnCount",    "cardnote",        "uid",           "newversionOn",
      "emergencytext",   "historytext"};
  // Comparing whole sets works in both directions: a listed name that lost its role is reported,
  // and so is a new variable given the kept or engine role without being added here. Outputs and
  // tables are not looked at in this test.
  std::set<std::string_view> gotKept, gotEngine;
  for (const auto& v : qm::allVars()) {
    if (v.role == qm::Role::kept) gotKept.insert(v.name);
    if (v.role == qm::Role::engine) gotEngine.insert(v.name);
  }
  EXPECT_EQ(gotKept, kept);
  EXPECT_EQ(gotEngine, (std::set<std::string_view>{"prevcharacter", "keepweaponOnce"}));
}

// Int and Double exclude each other here, since the library reports a whole-valued float such as
// 5.0 as a float and not as an integer. The switch has no default; the final return false is for a
// value outside the listed types.
bool jsonMatches(qm::VarType t, const nlohmann::json& j) {
  switch (t) {
    case qm::VarType::Int: return j.is_number_integer();
    case qm::VarType::Double: return j.is_number_float();
    case qm::VarType::Bool: return j.is_boolean();
    case qm::VarType::String: return j.is_string();
    case qm::VarType::Table: return j.is_object();
  }
  return false;
}

// Reading a fresh state by name has to work for the whole list, with the JSON kind matching the
// declared type. The role check is an equality of two conditions, so it fails both for a table
// with another role and for a plain value with the table role.
TEST(StateInventory, EveryVariableReadsAsItsDeclaredType) {
  const qm::CalcState s;
  for (const auto& v : qm::allVars()) {
    auto j = qm::getVar(s, v.name);
    ASSERT_TRUE(j.has_value()) << v.name;
    EXPECT_TRUE(jsonMatches(v.type, *j)) << v.name << " reads as " << j->type_name();
    // Table handles and only they have the table role.
    EXPECT_EQ(v.type == qm::VarType::Table, v.role == qm::Role::table) << v.name;
  }
}

TEST(StateInventory, NamesEndingInOnAreToggles) {
  for (const auto& v : qm::allVars()) {
    // Trailing digits are dropped first, so "lommentalent1On2" is judged as "lommentalent1On" and
    // counts as a toggle. Only the local view shrinks; v.name stays whole for the message. The
    // rule runs one way: a Bool variable may have a name that does not end in "On".
    std::string_view n = v.name;
    while (!n.empty() && std::isdigit(static_cast<unsigned char>(n.back()))) n.remove_suffix(1);
    if (n.ends_with("On")) {
      EXPECT_EQ(v.type, qm::VarType::Bool) << v.name;
    }
  }
}

// The loops cover 5 pieces with 10 substats each as value and switch (100 names), 15 computed
// piece outputs, 7 names for each of 8 elements (56) and 3 forms for each of 12 weapon names (36).
// A new piece stat or element that readers look up by a composed name belongs in these lists as
// well.
TEST(StateInventory, FamiliesUsedByNameAreComplete) {
  // Readers build these names from parts, so a missing one would only show at run time.
  const char* pieceSubs[] = {"atkpercent", "hppercent", "defpercent", "CDpercent", "CRpercent",
                             "EM",         "ERpercent", "atk",        "hp",        "def"};
  for (int k = 1; k <= 5; ++k) {
    const std::string p = "stat" + std::to_string(k);
    for (const char* sub : pieceSubs) {
      EXPECT_NE(qm::findVar(p + sub), nullptr) << p + sub;
      EXPECT_NE(qm::findVar(p + sub + "On"), nullptr) << p + sub + "On";
    }
    for (const char* stat : {"atk", "hp", "def"}) {
      const auto* out = qm::findVar(p + stat + "percentvalue");
      ASSERT_NE(out, nullptr) << p + stat + "percentvalue";
      EXPECT_EQ(out->role, qm::Role::output);
    }
  }
  for (const char* el : {"Physical", "Pyro", "Hydro", "Cryo", "Electro", "Anemo", "Geo", "Dendro"}) {
    const std::string e = el;
    for (const std::string& n : {"clevel" + e + "DMGpercent", "weapon" + e + "DMGpercent", "a4" + e + "DMGpercent",
                                 "a4" + e + "DMGpercentvalue", e + "DMGpercent", "enemy" + e + "res", e + "resmult"})
      EXPECT_NE(qm::findVar(n), nullptr) << n;
  }
  for (const char* w : {"aerlith", "aulderon", "aurenthe", "vaeldrin", "vaeldrincryo", "pescarel", "gastrow",
                        "kaldorin", "kaldorincryo", "halbrenn", "aubrevin", "aurimel"})
    for (const char* form : {"DMGnc", "DMGexp", "DMGc"})
      EXPECT_NE(qm::findVar(std::string(w) + form), nullptr) << w << form;
}

// Options are not the engine's to reset: a change of character and back finds
// every character option, set stack and weapon stack as it was left. (The
// weapon's passive toggles do follow the default weapon of a new character.)
TEST(StateLifecycle, OptionsOutliveAChangeOfCharacter) {
  using nlohmann::json;
  const std::pair<const char*, json> options[] = {
      {"sivettec4On", true},
      {"sivettetalent1On", true},
      {"pipsac1On", false},
      {"marrekTalviquestack", 2},
      {"siraventalent4DMGpercent", 22.0},
      {"faylinnetalent1manualEM", 150},
      {"roussane4stack", 1},
      {"lumarra4num", 0},
      {"quintarelstack", 5},
      {"tarriselmode", 3},
      {"kelvarroOn", false},
      {"aggravateOn", true},
      {"lowHPOn", true},
  };
  // The state is built once for sivette before the options are set, so the switch away from the
  // start character tervane is already over. What follows then tests only the later changes. Each
  // write is asserted, because a refused one would leave the start value in place and make the
  // final comparison misleading.
  qm::CalcState s;
  s.character = "sivette";
  qm::buildcalc(s);
  for (const auto& [name, value] : options) ASSERT_EQ(qm::setVar(s, name, value), "") << name;
  // The round trip passes through three other characters, one of them the custom "diy", and ends
  // on sivette again. The options are compared only after the last build.
  for (const char* c : {"marrek", "diy", "pipsa", "sivette"}) {
    s.character = c;
    qm::buildcalc(s);
  }
  for (const auto& [name, value] : options) EXPECT_EQ(*qm::getVar(s, name), value) << name;
}

// No character, at no level, gets a Physical, Pyro, Cryo, Electro or Anemo
// ascension bonus: those level tables stay empty.
TEST(StateDerived, EmptyAscensionTablesLeaveTheirBonusesAtZero) {
  // A fresh state is used for each pair of character and level, so no bonus can carry over from
  // the pair before. The trace adds the pair to each failure message, which would otherwise show
  // only a number. The sixth value checked is a weapon bonus, not an ascension one.
  for (const auto& c : qm::characterinfo()) {
    for (int level : qm::kCharacterLevels) {
      SCOPED_TRACE(std::string(c.key) + " at " + std::to_string(level));
      qm::CalcState s;
      s.character = std::string(c.key);
      s.level = level;
      qm::buildcalc(s);
      for (double v : {s.clevelPhysicalDMGpercent, s.clevelPyroDMGpercent, s.clevelCryoDMGpercent,
                       s.clevelElectroDMGpercent, s.clevelAnemoDMGpercent, s.weaponDendroDMGpercent})
        EXPECT_EQ(v, 0.0);
    }
  }
}

// The lists generated from the declaration's properties: every team buff and
// manual switch once, each one alone raising the any-buff flag (a
// character's own effect not while that character is selected), all cleared
// by "Reset Buffs".
TEST(StateProperties, BuffTogglesDriveTheResetAndTheAnyBuffFlag) {
  const auto toggles = qm::buffToggles();
  ASSERT_EQ(toggles.size(), 51u);
  std::set<std::string_view> names;
  int manuals = 0;
  for (const qm::BuffToggle& t : toggles) {
    names.insert(t.name);
    // Adding a bool counts 1 for a manual switch and 0 for the rest, which gives 11 manual
    // switches and 40 team buffs among the 51. The set has 51 names too, so no switch is listed
    // twice.
    manuals += t.manual;
    const qm::VarInfo* v = qm::findVar(t.name);
    ASSERT_TRUE(v) << t.name;
    EXPECT_EQ(v->type, qm::VarType::Bool) << t.name;
    EXPECT_EQ(v->role, qm::Role::saved) << t.name;
  }
  EXPECT_EQ(names.size(), 51u);
  EXPECT_EQ(manuals, 11);
  EXPECT_TRUE(names.count("faylinneconstellation2On2"));
  EXPECT_TRUE(names.count("manualresdebuffOn"));

  qm::CalcState all;
  for (const qm::BuffToggle& t : toggles) {
    qm::CalcState one;
    // Each switch is tried alone. If it is a character's own effect, that character is selected
    // and the flag must not count as a team buff; otherwise tervane is selected and it must.
    // Changing to "diy" afterwards has to make even an own effect count.
    one.character = t.ownEffectOf ? std::string(qm::name(*t.ownEffectOf)) : "tervane";
    one.*t.flag = true;
    EXPECT_EQ(qm::anyTeamBuff(one), !t.ownEffectOf) << t.name;
    one.character = "diy";
    EXPECT_TRUE(qm::anyTeamBuff(one)) << t.name;
    // This second state collects every switch over the loop, so that a single resetBuffs call has
    // to clear them all. The manual ATK amount is set to show that the reset leaves numbers alone.
    all.*t.flag = true;
  }
  all.manualatk = 12;
  qm::resetBuffs(all);
  EXPECT_FALSE(qm::anyTeamBuff(all));
  EXPECT_EQ(all.manualatk, 12);  // values stay; only the switches go off
}

TEST(StateProperties, TextFieldsAndRequiredKeysComeFromTheDeclaration) {
  // The index i counts saved variables only, while text fields are counted before the role test
  // because the uid and the card note are kept rather than saved. With 124 required keys ahead of
  // the optional ones, lastRequired is 123 and firstOptional is 124. An optional key placed among
  // the required ones would break the order check.
  int fields = 0, required = 0, lastRequired = -1, firstOptional = -1, i = 0;
  for (const qm::VarInfo& v : qm::allVars()) {
    fields += v.props.textField;
    if (v.role != qm::Role::saved) continue;
    if (v.props.codeRequired) {
      ++required;
      lastRequired = i;
    } else if (firstOptional < 0) {
      firstOptional = i;
    }
    ++i;
  }
  EXPECT_EQ(fields, 25);  // 23 saved inputs, the uid and the card note
  EXPECT_EQ(required, 124);
  EXPECT_LT(lastRequired, firstOptional);  // the required keys lead the code
}

}  // namespace
