/*
 * Checks the import of a player's showcase reply into the calculator's state. A reply, read from a
 * fixture file and often edited in place, goes through showcaseSlots to find which entries can be
 * imported, then setpanelfromuid copies the chosen entry into a CalcState, whose variables are
 * compared by name. The slots and the reply are passed together with one index, so slot positions
 * must match list positions. The later tests cover what surrounds that path: the icon, set and
 * character tables, the request URL, and the checks on the raw HTTP reply.
 */
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "appcore/showcase.h"
#include "calc/artifactsets.h"
#include "calc/equipment.h"
#include "calc/state.h"
#include "calc/tables.h"
#include "calc/weapontable.h"

namespace {

using nlohmann::json;
using nlohmann::ordered_json;
namespace mainstat = qm::mainstat;

// Reads the file anew on every call, so a test may edit its copy without touching another's. The
// type is ordered_json because talent levels are read by key position, and plain json would sort
// the keys. If the file cannot be opened the text is empty and parse throws, which fails the
// calling test.
ordered_json fixture() {
  std::ifstream in(std::string(QM_SOURCE_DIR) + "/tests/core/fixtures/showcase_reply.json");
  std::stringstream text;
  text << in.rdbuf();
  return ordered_json::parse(text.str());
}

// Keeps the first n entries of the reply's character list.
void keepEntries(ordered_json& reply, std::size_t n) {
  ordered_json& list = reply["avatarInfoList"];
  // n must not exceed the length of the list, or the first iterator would lie past the end. With n
  // equal to the length the range is empty and nothing is removed.
  list.erase(list.begin() + static_cast<std::ptrdiff_t>(n), list.end());
}

// Takes a snapshot of the variables that allVars lists, keyed by name, so that two states can be
// compared in one step. A variable outside that list would not take part in the comparison.
json wholeState(const qm::CalcState& s) {
  json o = json::object();
  for (const auto& v : qm::allVars()) o[std::string(v.name)] = *qm::getVar(s, v.name);
  return o;
}

// A state whose pieces hold sub stats and sets the import must replace or keep.
qm::CalcState before() {
  qm::CalcState s;
  s.character = "tervane";
  s.weapon = "hollisant";
  // Entry 2 has a weapon without affixes, and its test expects this 3 to come through unchanged.
  s.weaponref = 3;
  s.artifactAselect = "gorevant";
  s.artifactBselect = "torvalis";
  // One sub stat for each of the first four pieces. Importing entry 0 must overwrite the first two
  // (30.0 becomes 21.8, 9.9 becomes 7.0) and clear the other two, switch and value alike, because
  // its showcase lacks them.
  s.stat1CDpercentOn = true;
  s.stat1CDpercent = 30.0;
  s.stat2CRpercentOn = true;
  s.stat2CRpercent = 9.9;
  s.stat3EMOn = true;
  s.stat3EM = 99;
  s.stat4CDpercentOn = true;
  s.stat4CDpercent = 15.5;
  // The test of entry 3 expects this code to stay, since the main stat on that entry's circlet is
  // one a circlet cannot have.
  s.artifact5mainstatcat = mainstat::kAtk;
  // These two are no part of a showcase; the test of entry 0 expects 4 and 93 afterwards.
  s.fstar = 4;
  s.enemylv = 93;
  return s;
}

// The value is json so that one list can mix texts, switches, whole numbers and decimals.
struct Expect {
  const char* name;
  json value;
};

// The names must be ones getVar knows, as its result is dereferenced unchecked. EXPECT rather than
// ASSERT lets one run report every variable that differs, each by name.
void expectVars(const qm::CalcState& s, std::initializer_list<Expect> cases) {
  for (const Expect& e : cases) EXPECT_EQ(*qm::getVar(s, e.name), e.value) << e.name;
}

TEST(Showcase, SlotsHoldEveryFullyEquippedEntryAndClearTheRest) {
  qm::ShowcaseSlots slots = qm::showcaseSlots(fixture());
  // Entry 1 wears no weapon; entry 2 is no known character.
  EXPECT_EQ(slots[0], "callisra");
  // An entry that cannot be imported leaves a hole instead of moving the later ones up. Entry 3
  // therefore stays in slot 3, and the same index still finds it in the reply.
  EXPECT_EQ(slots[1], std::nullopt);
  EXPECT_EQ(slots[2], "diy");
  EXPECT_EQ(slots[3], "sivette");
  for (int i = 4; i < qm::kShowcaseSlotCount; ++i) EXPECT_EQ(slots[i], std::nullopt) << i;

  // A smaller reply leaves nothing of a larger one behind.
  ordered_json small = fixture();
  keepEntries(small, 1);
  slots = qm::showcaseSlots(small);
  EXPECT_EQ(slots[0], "callisra");
  for (int i = 1; i < qm::kShowcaseSlotCount; ++i) EXPECT_EQ(slots[i], std::nullopt) << i;

  // Only eight slots, whatever the list holds; a reply without a list fills none.
  ordered_json big = fixture();
  // Pushes the list past the slot count with copies of entry 0, so the last slot, 7, is filled and
  // the surplus is dropped.
  for (int i = 0; i < 8; ++i) big["avatarInfoList"].push_back(big["avatarInfoList"][0]);
  slots = qm::showcaseSlots(big);
  EXPECT_EQ(slots[7], "callisra");
  // Three ways to have no usable list: the key is absent, it holds an object instead of an array,
  // or the reply itself is an array. Each must give empty slots rather than throw.
  for (const ordered_json& r : {ordered_json::parse(R"({"ttl":60})"),
                                ordered_json::parse(R"({"avatarInfoList":{"0":1}})"), ordered_json::parse(R"([1,2])")})
    for (const auto& slot : qm::showcaseSlots(r)) EXPECT_EQ(slot, std::nullopt) << r.dump();

  // Entries of the wrong shape fill no slot and do not stop the ones after them.
  ordered_json odd = fixture();
  odd["avatarInfoList"][0]["avatarId"] = "10000049";
  odd["avatarInfoList"][2]["equipList"].erase(0);
  // Inserted last, because the two edits above use the fixture's own indices. From here everything
  // sits one further on: the text is entry 0, the character whose id is now text is 1, the one
  // that lost a piece is 3, and the intact \"sivette\" moves from 3 to 4.
  odd["avatarInfoList"].insert(odd["avatarInfoList"].begin(), "not an entry");
  slots = qm::showcaseSlots(odd);
  EXPECT_EQ(slots[0], std::nullopt);
  EXPECT_EQ(slots[1], std::nullopt);
  EXPECT_EQ(slots[3], std::nullopt);
  EXPECT_EQ(slots[4], "sivette");
}

// Imports entry 0 over a state that already holds other values, so the list below shows what is
// replaced, what is cleared and what is left alone. The talent levels include the constellation
// raises: at 6 both apply, taking the skill from 9 to 12 and the burst from 8 to 11.
TEST(Showcase, AppliesCharacterLevelsWeaponPiecesAndSets) {
  qm::CalcState s = before();
  ordered_json reply = fixture();
  qm::ShowcaseApply r = qm::setpanelfromuid(s, qm::showcaseSlots(reply), 0, reply);
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.theme, 1);
  expectVars(s, {
                    {"character", "callisra"},
                    {"level", 80},
                    {"Constellation", 6},
                    // Talent levels by key position (the keys are not in numeric order);
                    // C3 raises the skill and C5 the burst of this character.
                    {"normalatklv", 6},
                    {"eskilllv", 12},
                    {"eburstlv", 11},
                    {"weaponlv", 90},
                    {"weaponref", 5},
                    {"weapon", "aerlith"},
                    {"keepweaponOnce", true},
                    {"artifact3mainstatcat", 2},
                    {"artifact4mainstatcat", 6},
                    {"artifact5mainstatcat", 6},
                    // Flower: crit values replace the ones held before.
                    {"stat1CRpercentOn", true},
                    {"stat1CRpercent", 3.9},
                    {"stat1CDpercentOn", true},
                    {"stat1CDpercent", 21.8},
                    {"stat1atkOn", true},
                    {"stat1atk", 19},
                    {"stat1EMOn", true},
                    {"stat1EM", 42},
                    {"stat1hppercentOn", false},
                    {"stat1hppercent", 0.0},
                    // Plume: an integer percent reads as a double.
                    {"stat2atkpercentOn", true},
                    {"stat2atkpercent", 5.0},
                    {"stat2hpOn", true},
                    {"stat2hp", 299},
                    {"stat2ERpercent", 6.5},
                    {"stat2CRpercent", 7.0},
                    // Sands: an EM pair held before is cleared.
                    {"stat3EMOn", false},
                    {"stat3EM", 0},
                    {"stat3defpercent", 7.3},
                    {"stat3def", 23},
                    {"stat3hppercent", 4.1},
                    {"stat3CDpercent", 14.0},
                    // Goblet: the later of two equal ids wins; an unknown id is ignored; no
                    // CRIT DMG in the showcase clears the pair held before.
                    {"stat4atkpercent", 11.1},
                    {"stat4CRpercent", 2.7},
                    {"stat4CDpercentOn", false},
                    {"stat4CDpercent", 0.0},
                    {"stat5CRpercent", 10.5},
                    {"stat5atk", 33},
                    {"stat5EM", 16},
                    {"stat5hp", 508},
                    {"artifactAselect", "pyrelle"},
                    {"artifactBselect", "ashvane"},
                    {"pyrelle2On", true},
                    {"ashvane2On", true},
                    {"pyrelle4On", false},
                    {"gorevant2On", false},
                    // Not touched.
                    {"fstar", 4},
                    {"enemylv", 93},
                });
  // The log is searched for whole lines, not parts of them, and their order is left open. The
  // first line pairs the icon name from the reply with the weapon key it was matched to.
  EXPECT_NE(std::find(r.log.begin(), r.log.end(), "UI_EquipIcon_Bow_Crennol - aerlith"), r.log.end());
  EXPECT_NE(std::find(r.log.begin(), r.log.end(), "SetA: pyrelle"), r.log.end());
}

// Entry 2 is a character the tables do not know, so it is imported as \"diy\" with that theme. At
// constellation 1 neither raise applies, and the talents 1, 2 and 3 arrive as they stand. Four
// pieces of one set put the same key in both set choices and turn on its two-piece and four-piece
// switches.
TEST(Showcase, UnknownCharacterAndWeaponFourPieceSet) {
  qm::CalcState s = before();
  ordered_json reply = fixture();
  qm::ShowcaseApply r = qm::setpanelfromuid(s, qm::showcaseSlots(reply), 2, reply);
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.theme, qm::kDiyThemeIndex);
  expectVars(s, {
                    {"character", "diy"},
                    {"level", 90},
                    {"Constellation", 1},
                    {"normalatklv", 1},
                    {"eskilllv", 2},
                    {"eburstlv", 3},
                    // The weapon icon is not known: weapon kept, refinement kept (no affixes),
                    // the engine may put in the character's default weapon.
                    {"weaponlv", 85},
                    {"weaponref", 3},
                    {"weapon", "hollisant"},
                    {"keepweaponOnce", false},
                    {"artifact3mainstatcat", 5},
                    {"artifact4mainstatcat", 5},
                    {"artifact5mainstatcat", 7},
                    {"artifactAselect", "mellibrand"},
                    {"artifactBselect", "mellibrand"},
                    {"mellibrand2On", true},
                    {"mellibrand4On", true},
                });
}

// At constellation 3 this character gets the raise on the burst only, so the skill stays at its
// plain 13. With just one set to report, choice A is replaced while choice B keeps \"torvalis\"
// from before().
TEST(Showcase, FourthTalentKeyClampedLevelsAndSingleSetKeepsSlotB) {
  qm::CalcState s = before();
  ordered_json reply = fixture();
  qm::ShowcaseApply r = qm::setpanelfromuid(s, qm::showcaseSlots(reply), 3, reply);
  ASSERT_TRUE(r.ok) << r.error;
  expectVars(s, {
                    {"character", "sivette"},
                    {"level", 70},
                    {"Constellation", 3},
                    // Normal attack from the fourth key; 13 + 3 for the burst is clamped to 15.
                    {"normalatklv", 4},
                    {"eskilllv", 13},
                    {"eburstlv", 15},
                    {"weaponlv", 40},
                    {"weaponref", 1},
                    {"weapon", "caldrisse"},
                    // A circlet cannot carry Energy Recharge: its code stays.
                    {"artifact5mainstatcat", 2},
                    {"artifactAselect", "wistarel"},
                    {"artifactBselect", "torvalis"},
                });
}

// Levels move up to the next step the calculator offers and stop at 90 at the top. Character level
// 81 becomes 90 while 80 is already a step; 0 and 1 both become 10. Weapon steps are finer: 81
// becomes 85, and 0 becomes 1 although 1 itself goes on to 5.
TEST(Showcase, RoundsLevelsUpToTheirSteps) {
  struct Case {
    // Text, unlike the weapon level, because the reply carries the character's level as a string;
    // a number there is refused (see BrokenEntryChangesNothing).
    const char* level;
    int weaponLevel;
    int wantLevel, wantWeapon;
  };
  for (const Case& c : {Case{"81", 81, 90, 85}, Case{"80", 90, 80, 90}, Case{"1", 1, 10, 5}, Case{"0", 0, 10, 1},
                        Case{"120", 95, 90, 90}}) {
    ordered_json reply = fixture();
    reply["avatarInfoList"][0]["propMap"]["4001"]["val"] = c.level;
    // In the fixture's entry 0 the five artifact pieces come first, at 0 to 4, and the weapon
    // follows at 5.
    reply["avatarInfoList"][0]["equipList"][5]["weapon"]["level"] = c.weaponLevel;
    qm::CalcState s;
    ASSERT_TRUE(qm::setpanelfromuid(s, qm::showcaseSlots(reply), 0, reply).ok) << c.level;
    EXPECT_EQ(s.level, c.wantLevel) << c.level;
    EXPECT_EQ(s.weaponlv, c.wantWeapon) << c.weaponLevel;
  }
}

// The constellation 0 case gives entry 0's plain levels, 9 and 8. At 3 only the skill is raised, 9
// + 3 = 12; at 5 the burst follows, 8 + 3 = 11. Entry 3 starts at 13 and 13, and at 5 both would
// reach 16 but are held at 15.
TEST(Showcase, ConstellationRaisesFollowTheCharacterKind) {
  struct Case {
    int entry;  // 0: raises the skill at 3; 3: raises the burst at 3
    int constellation;
    int skill, burst;
  };
  for (const Case& c :
       {Case{0, 0, 9, 8}, Case{0, 3, 12, 8}, Case{0, 5, 12, 11}, Case{3, 2, 13, 13}, Case{3, 5, 15, 15}}) {
    ordered_json reply = fixture();
    ordered_json& e = reply["avatarInfoList"][static_cast<std::size_t>(c.entry)];
    // Constellation 0 is tested by leaving the key out altogether, not by an empty list. The loop
    // below then runs zero times, so operator[] does not create the key again.
    if (c.constellation == 0)
      e.erase("talentIdList");
    else
      e["talentIdList"] = ordered_json::array();
    // Only the number of ids matters, not their values: pushing 0, 1 and 2 gives constellation 3.
    for (int i = 0; i < c.constellation; ++i) e["talentIdList"].push_back(i);
    qm::CalcState s;
    ASSERT_TRUE(qm::setpanelfromuid(s, qm::showcaseSlots(reply), c.entry, reply).ok);
    EXPECT_EQ(s.Constellation, c.constellation);
    EXPECT_EQ(s.eskilllv, c.skill) << c.entry << " C" << c.constellation;
    EXPECT_EQ(s.eburstlv, c.burst) << c.entry << " C" << c.constellation;
  }
}

// An import must be all or nothing. Several cases spoil something read late, such as the last
// piece or the weapon, so an import that wrote values while still reading would leave a
// half-changed state and fail the comparison.
TEST(Showcase, BrokenEntryChangesNothing) {
  struct Case {
    const char* what;
    int index;
    std::function<void(ordered_json&)> edit;
  };
  // The return type is spelt out because a plain auto return would drop the reference, and the
  // edits would then go to a copy of the entry.
  auto entry0 = [](ordered_json& r) -> ordered_json& { return r["avatarInfoList"][0]; };
  // Each case makes one edit to a fresh reply, or picks an index that has nothing to import. The
  // level text \"8O\" ends in the letter O, so it begins like a number without being one.
  const Case cases[] = {
      {"no talent map", 0, [&](ordered_json& r) { entry0(r).erase("skillLevelMap"); }},
      {"level not a number", 0, [&](ordered_json& r) { entry0(r)["propMap"]["4001"]["val"] = "8O"; }},
      {"level as a number", 0, [&](ordered_json& r) { entry0(r)["propMap"]["4001"]["val"] = 80; }},
      {"flat stat with a fraction", 0,
       [&](ordered_json& r) { entry0(r)["equipList"][0]["flat"]["reliquarySubstats"][2]["statValue"] = 19.5; }},
      {"percent stat as text", 0,
       [&](ordered_json& r) { entry0(r)["equipList"][1]["flat"]["reliquarySubstats"][0]["statValue"] = "5"; }},
      {"talent level as text", 0, [&](ordered_json& r) { entry0(r)["skillLevelMap"]["10495"] = "8"; }},
      {"sub stats missing on the last piece", 0,
       [&](ordered_json& r) { entry0(r)["equipList"][4]["flat"].erase("reliquarySubstats"); }},
      {"set icon without a set", 0,
       [&](ordered_json& r) { entry0(r)["equipList"][4]["flat"]["icon"] = "UI_RelicIcon"; }},
      {"weapon level missing", 0, [&](ordered_json& r) { entry0(r)["equipList"][5]["weapon"].erase("level"); }},
      {"sands main stat missing", 0,
       [&](ordered_json& r) { entry0(r)["equipList"][2]["flat"].erase("reliquaryMainstat"); }},
      {"three talents for the fourth-key character", 3,
       [](ordered_json& r) { r["avatarInfoList"][3]["skillLevelMap"].erase("10020"); }},
      {"empty slot", 1, [](ordered_json&) {}},
      {"slot index below the slots", -1, [](ordered_json&) {}},
      {"slot index past the slots", 8, [](ordered_json&) {}},
      // The slots come from the fixture; the reply lost its later entries.
      {"slot past the reply's list", 3, [](ordered_json& r) { keepEntries(r, 1); }},
      {"no list at all", 0, [](ordered_json& r) { r.erase("avatarInfoList"); }},
      // What no build code may hold would not survive the autosave.
      {"sub stat no piece can carry", 0,
       [&](ordered_json& r) { entry0(r)["equipList"][1]["flat"]["reliquarySubstats"][0]["statValue"] = 1e308; }},
      {"negative flat sub stat", 0,
       [&](ordered_json& r) { entry0(r)["equipList"][0]["flat"]["reliquarySubstats"][2]["statValue"] = -19; }},
  };
  // Taken from the unedited fixture, so a slot counts as filled even where the edited reply would
  // no longer fill it. This makes setpanelfromuid check the entry itself instead of relying on the
  // slots.
  const qm::ShowcaseSlots slots = qm::showcaseSlots(fixture());
  const std::string longKey(5000, '7');
  const Case serverKeys[] = {
      {"talent level under a long key", 0,
       [&](ordered_json& r) {
         // The long key is put first and its level is text, so reading the talents by position
         // fails on that key and the message has to name it.
         ordered_json map = ordered_json::object();
         map[longKey] = "8";
         map["2"] = 1;
         map["3"] = 1;
         entry0(r)["skillLevelMap"] = map;
       }},
      {"refinement under a long key", 0,
       [&](ordered_json& r) {
         entry0(r)["equipList"][5]["weapon"]["affixMap"] = {{longKey, "4"}};
       }},
  };
  // A key the server chose is named in the message, cut short.
  for (const Case& c : serverKeys) {
    ordered_json reply = fixture();
    c.edit(reply);
    qm::CalcState s = before();
    qm::ShowcaseApply r = qm::setpanelfromuid(s, slots, c.index, reply);
    EXPECT_FALSE(r.ok) << c.what;
    // The opening quote is part of the search, so the match must be at the start of the quoted
    // key. The size limit below then shows that the 5000 characters were cut.
    EXPECT_NE(r.error.find("\"777777"), std::string::npos) << r.error;
    EXPECT_LT(r.error.size(), 200u) << c.what;
  }
  for (const Case& c : cases) {
    ordered_json reply = fixture();
    c.edit(reply);
    qm::CalcState s = before();
    // The snapshot has to be taken before the call, since setpanelfromuid changes the state in
    // place.
    const json was = wholeState(s);
    qm::ShowcaseApply r = qm::setpanelfromuid(s, slots, c.index, reply);
    EXPECT_FALSE(r.ok) << c.what;
    EXPECT_TRUE(r.error.starts_with("Error: ")) << c.what << ": " << r.error;
    EXPECT_EQ(wholeState(s), was) << c.what;
  }
}

// Checks the lookup tables in both directions: a row must lead to something the calculator knows,
// and what the calculator offers must be reachable from a row.
TEST(Showcase, TablesNameKnownKeys) {
  for (const auto& w : qm::showcaseWeaponIcons()) {
    // Retired weapons are no longer in the catalogue but still have their picture.
    EXPECT_TRUE(qm::findWeapon(w.key) || !qm::weaponImage(w.key).empty()) << w.key;
    // Looking the icon up again must give this row's key. If two rows shared an icon but named
    // different weapons, one of them would fail here.
    EXPECT_EQ(qm::showcaseWeaponKey(w.icon), w.key) << w.icon;
  }
  // Every weapon of the catalogue, under each key a picker offers, has an icon of its own.
  std::set<std::string_view> iconKeys, icons;
  for (const auto& w : qm::showcaseWeaponIcons()) {
    iconKeys.insert(w.key);
    // insert reports false in second when the icon is already in the set, which catches a repeated
    // icon even where both rows name the same weapon.
    EXPECT_TRUE(icons.insert(w.icon).second) << w.icon << " names two weapons";
  }
  for (const qm::WeaponInfo& w : qm::weaponCatalogue()) EXPECT_TRUE(iconKeys.contains(w.key)) << w.key;
  for (const qm::WeaponFace& f : qm::weaponFaces()) {
    EXPECT_FALSE(f.showcaseIcon.empty()) << f.key;
    EXPECT_EQ(qm::showcaseWeaponKey(f.showcaseIcon), f.key) << f.showcaseIcon;
  }
  // The one icon listed with ".png" is found without it too, and the other way round.
  EXPECT_EQ(qm::showcaseWeaponKey("UI_EquipIcon_Claymore_Harlequen"), "hollisant");
  EXPECT_EQ(qm::showcaseWeaponKey("UI_EquipIcon_Bow_Crennol.png"), "aerlith");
  // The lookup is case-sensitive, and an icon that is not listed gives an empty key rather than an
  // error.
  EXPECT_EQ(qm::showcaseWeaponKey("UI_EquipIcon_Bow_crennol"), "");

  for (const char* id : {"14001", "15002", "15003", "15014", "15007", "15015", "15001", "15024", "14004",
                         "15023", "15005", "15016", "14002", "15022", "15019", "15026", "15006", "15025",
                         "15020", "15027", "15018", "15028", "15021", "15029", "15008", "15030"})
    EXPECT_NE(qm::findArtifactSet(qm::showcaseSetKey(id)), nullptr) << id;
  EXPECT_EQ(qm::showcaseSetKey("15099"), "");

  for (std::int64_t id :
       {10000058, 10000060, 10000049, 10000054, 10000051, 10000069, 10000052, 10000070, 10000030, 10000071,
        10000046, 10000073, 10000037, 10000042, 10000033, 10000031, 10000002, 10000075, 10000057, 10000078,
        10000026, 10000079, 10000066, 10000082, 10000025, 10000003, 10000023, 10000034}) {
    auto key = qm::showcaseCharacterKey(id);
    // An id outside the table reads as \"diy\" instead of failing, as the check of 10000005 below
    // shows, so a dropped row has to be caught by comparing with that fallback.
    EXPECT_NE(key, "diy") << id;
    EXPECT_NE(qm::findCharacter(key), nullptr) << id;
  }
  EXPECT_EQ(qm::showcaseCharacterKey(10000005), "diy");
  // Every character with an avatar id is read back as itself: a row that
  // shares another's id would import as that character.
  for (const qm::CharacterInfo& c : qm::characterinfo()) {
    // Zero means the character has no avatar id, so there is nothing to read back.
    if (c.showcaseAvatar != 0) {
      EXPECT_EQ(qm::showcaseCharacterKey(c.showcaseAvatar), c.key) << c.showcaseAvatar;
    }
  }
}

// The id is reduced to its digits, joined together and cut to ten: \"12/../34\" gives 1234, and
// fifteen digits give the first ten. Slashes, dots and query signs thus cannot reach the path.
// Without a digit there is no URL at all.
TEST(Showcase, RequestTakesTheIdsDigitsOnly) {
  struct Case {
    const char* uid;
    std::optional<std::string> url;
  };
  const Case cases[] = {
      {"812345678", "http://127.0.0.1:1/api/uid/812345678/"},
      {" 8123 45678\n", "http://127.0.0.1:1/api/uid/812345678/"},
      {"../../admin?x=#", std::nullopt},
      {"../../admin?x=1#", "http://127.0.0.1:1/api/uid/1/"},
      {"12/../34", "http://127.0.0.1:1/api/uid/1234/"},
      {"123456789012345", "http://127.0.0.1:1/api/uid/1234567890/"},
      {"", std::nullopt},
      {"abc", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(qm::showcaseUrl("http://127.0.0.1:1/", c.uid), c.url) << c.uid;
  // Without a base address there is no URL either, even for a good id.
  EXPECT_EQ(qm::showcaseUrl("", "812345678"), std::nullopt);
  EXPECT_EQ(qm::sanitizeUid("٣12"), "12");  // other scripts' digits are not ids
  EXPECT_EQ(qm::showcaseUserAgent("2.8", qm::osName(qm::OsKind::Linux)), "Quellmark2.8linux");
  EXPECT_EQ(qm::osName(qm::OsKind::Windows), "windows");
}

// The checks run in order: status, then JSON, then the shape of the value. A 404 whose body is not
// JSON is therefore reported by its status. When no status came back (0), the transport's own
// error text takes the place of the number.
TEST(Showcase, ReplyStatusAndShapeAreCheckedBeforeUse) {
  struct Case {
    qm::HttpReply reply;
    bool ok;
    std::string error;
  };
  const Case cases[] = {
      {{200, R"({"avatarInfoList":[]})", ""}, true, ""},
      {{404, "not here", ""}, false, "Failed to get 404"},
      {{500, "{}", ""}, false, "Failed to get 500"},
      {{0, "", "Connection refused"}, false, "Failed to get Connection refused"},
      {{200, "<html>", ""}, false, "Error: the showcase reply is not JSON"},
      {{200, "", ""}, false, "Error: the showcase reply is not JSON"},
      {{200, R"({"avatarInfoList":[]} trailing)", ""}, false, "Error: the showcase reply is not JSON"},
      {{200, R"({"avatarInfoList":[]}{})", ""}, false, "Error: the showcase reply is not JSON"},
      {{200, "{\"ttl\":\"\xff\"}", ""}, false, "Error: the showcase reply is not JSON"},
      {{200, "[1]", ""}, false, "Error: the showcase reply is not a JSON object"},
      {{200, "\"text\"", ""}, false, "Error: the showcase reply is not a JSON object"},
      // Copying or writing a value this deep would overflow the stack.
      {{200, "{\"a\":" + std::string(200000, '[') + std::string(200000, ']') + "}", ""},
       false,
       "Error: the showcase reply is nested too deeply"},
      // Brackets inside texts are no nesting.
      {{200, "{\"a\":\"" + std::string(1000, '[') + "\\\"{\"}", ""}, true, ""},
  };
  for (const Case& c : cases) {
    qm::ShowcaseFetch f = qm::parseShowcaseReply(c.reply);
    // The error is compared as well, so a reply that is accepted must leave it empty. The body is
    // cut to 60 characters to keep the very long ones out of the failure message.
    EXPECT_EQ(f.ok, c.ok) << c.reply.body.substr(0, 60);
    EXPECT_EQ(f.error, c.error) << c.reply.body.substr(0, 60);
  }
  // One level too deep once wrapped: the outer object counts 1, the arrays kShowcaseMaxNesting - 1
  // and the inner {} 1, which makes the limit plus one.
  const std::string deepest =
      std::string(qm::kShowcaseMaxNesting - 1, '[') + "{}" + std::string(qm::kShowcaseMaxNesting - 1, ']');
  EXPECT_EQ(qm::parseShowcaseReply({200, "{\"a\":" + deepest + "}", ""}).error,
            "Error: the showcase reply is nested too deeply");
  // Dropping one bracket at either end brings the depth down to exactly the limit, which is still
  // accepted.
  EXPECT_TRUE(qm::parseShowcaseReply({200, "{\"a\":" + deepest.substr(1, deepest.size() - 2) + "}", ""}).ok);

  // Key order of the reply survives parsing.
  std::string body = R"({"b":1,"a":{"z":1,"y":2}})";
  // dump() without arguments writes no spaces, so the body is written without them too. Its keys
  // are out of alphabetical order at both levels, so a sorting json type would give a different
  // text.
  EXPECT_EQ(qm::parseShowcaseReply({200, body, ""}).data.dump(), body);
}

}  // namespace
