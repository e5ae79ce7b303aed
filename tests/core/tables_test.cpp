/*
 * Pins the calc library's static tables: the character roster, per-character level rows, enemy
 * resistances, artifact main stats, support ratios and the reaction base. Most groups pair a list
 * of literal lookups, which catches a changed number or a changed fallback, with a sweep over
 * whole tables, which checks shape, order and uniqueness. The tests only read the tables and share
 * no state, so they can run in any order. The roster tests also walk the lists of character parts
 * through forEachPartList, ordersOf and nextFreeOrder, which turn each list into a map from order
 * number to the characters using it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "calc/roster.h"
#include "calc/tables.h"
#include "calc/weapontable.h"

namespace {

using qm::CharTable;
using qm::MainStat;
using qm::SupportTable;

// ---- Roster ---------------------------------------------------------------------

TEST(TablesRoster, DrawerOrderAndSpoilerFilter) {
  // These keep their places relative to each other; a new character may stand
  // anywhere among them, and the custom character stays last.
  const std::vector<std::string_view> order = {
      "tervane", "callisra", "sivette", "talvessa", "brenwyn", "velnira", "gummel",  "pellarn",  "morvath", "quessa",
      "marrek",  "loranth",  "pipsa",   "siraven",  "brunov",  "dovrasi", "tamsel",  "sennali",  "vorhun",  "faylinne",
      "strevia", "orzella",  "kestrin", "zerevan",  "karveth", "lommen",  "adrissa", "tarvanne", "diy"};
  // known holds the rows that order also names; shown and spoilers split the same roster by the
  // spoiler flag.
  std::vector<std::string_view> all, known, shown, spoilers;
  for (const auto& c : qm::characterinfo()) {
    all.push_back(c.key);
    if (std::find(order.begin(), order.end(), c.key) != order.end()) known.push_back(c.key);
    (c.spoiler ? spoilers : shown).push_back(c.key);
  }
  // known was gathered in roster sequence, so a listed character that is missing, moved or entered
  // twice fails here, while a row that order does not name is left out and passes.
  EXPECT_EQ(known, order);
  EXPECT_EQ(all.back(), "diy");
  EXPECT_EQ(std::set<std::string_view>(all.begin(), all.end()).size(), all.size());  // keys are unique
  // With the unreleased-content mode off the drawer drops lommen, keeping the order of the rest.
  EXPECT_NE(std::find(spoilers.begin(), spoilers.end(), "lommen"), spoilers.end());
  // The expected list is built the other way round, from all keys minus those whose flag, read
  // through findCharacter, is set. The lookup and the row walk must therefore agree on the flag.
  std::vector<std::string_view> expectShown = all;
  std::erase_if(expectShown, [](std::string_view k) { return qm::findCharacter(k)->spoiler; });
  EXPECT_EQ(shown, expectShown);
  EXPECT_FALSE(qm::findCharacter("tervane")->spoiler);
  EXPECT_FALSE(qm::findCharacter("diy")->spoiler);
}

TEST(TablesRoster, EachCharacterHasAThemeOfItsOwn) {
  std::set<int> colors;
  for (const auto& c : qm::characterinfo()) {
    // Compares addresses: the lookup has to return the roster's own row, not an equal one. Two
    // rows with one key would fail too, since one key can give only one address.
    EXPECT_EQ(qm::findCharacter(c.key), &c);
    EXPECT_TRUE(c.color >= 0 && c.color < static_cast<int>(qm::kCharacterCount)) << c.key;
    colors.insert(c.color);
  }
  // One theme per row: with every index below the count, each index taken.
  EXPECT_EQ(colors.size(), qm::characterinfo().size());
  // A theme index is not the row's place in the drawer: diy stands last but has 17, and brenwyn
  // comes before velnira yet has 5 against 4. Moving a row must leave its index alone.
  const std::pair<std::string_view, int> cases[] = {
      {"tervane", 0}, {"diy", 17}, {"tarvanne", 28}, {"velnira", 4}, {"brenwyn", 5}};
  for (const auto& [key, index] : cases) EXPECT_EQ(qm::findCharacter(key)->color, index) << key;
}

// Calls f(list, its name) for each list of parts placed by an order number.
template <class F>
void forEachPartList(F f) {
  using qm::CharacterParts;
  // f receives a pointer to member whose type can differ from list to list, so callers pass a
  // generic lambda. A new list of placed parts has to be added here, or neither order number test
  // looks at it.
  f(&CharacterParts::normalAttack, "normal attack");
  f(&CharacterParts::skill, "skill");
  f(&CharacterParts::burst, "burst");
  f(&CharacterParts::talentOptions, "talents");
  f(&CharacterParts::constellationOptions, "constellations");
}

// The characters that give each order number in one list, the custom
// character aside.
template <class T>
std::map<int, std::set<std::string_view>> ordersOf(std::vector<qm::Placed<T>> qm::CharacterParts::*list) {
  // The inner set takes a character once however many of its parts carry the number, so a set
  // larger than one means different characters share it. The map keeps its keys ascending, which
  // nextFreeOrder relies on.
  std::map<int, std::set<std::string_view>> out;
  for (const qm::CharacterParts& p : qm::allCharacterParts())
    if (p.id != qm::CharacterId::diy)
      for (const auto& placed : p.*list) out[placed.order].insert(qm::name(p.id));
  return out;
}

// The number a character added now takes in a list: one more than the highest.
long long nextFreeOrder(const std::map<int, std::set<std::string_view>>& orders) {
  // Reads the last key of the ordered map: with 3, 7 and 12 in use the result is 13, and gaps are
  // not filled. The 1LL widens the sum, so a highest number equal to the largest int does not
  // overflow. An empty list starts at 0.
  return orders.empty() ? 0 : orders.rbegin()->first + 1LL;
}

// A character added to the roster takes, in each list of parts, the number
// after the highest the others have; the custom character's parts still come
// after its.
TEST(TablesRoster, TheCustomCharactersPartsComeAfterANewCharacters) {
  const qm::CharacterParts& diy = qm::characterParts(qm::CharacterId::diy);
  forEachPartList([&](auto list, const char* what) {
    const long long next = nextFreeOrder(ordersOf(list));
    // The comparison is with the number a new character would take, not with the highest in use.
    // If the others end at 12, next is 13 and the custom parts need 14 or more; 13 itself would
    // tie.
    for (const auto& placed : diy.*list) EXPECT_GT(placed.order, next) << what;
  });
  // The loop above passes without checking anything when a custom list is empty, so at least this
  // list must have parts.
  EXPECT_FALSE(diy.normalAttack.empty());
}

// Within a list two characters never share an order number: their items would
// fall back to the drawer order, which a new row changes. The test prints the
// number a character added now takes in each list.
TEST(TablesRoster, OrderNumbersAreEachCharactersOwn) {
  std::string next;
  forEachPartList([&](auto list, const char* what) {
    const auto orders = ordersOf(list);
    for (const auto& [order, who] : orders) {
      std::string names;
      // Joins the sharers for the failure message, such as "a and b"; with a single owner it is
      // just that name.
      for (std::string_view w : who) names += std::string(names.empty() ? "" : " and ") + std::string(w);
      EXPECT_EQ(who.size(), 1u) << what << ": " << names << " take the order number " << order;
      // ordersOf leaves the custom character out, so finding its reserved number among the keys
      // means a built-in character has taken it.
      EXPECT_NE(order, qm::place::kAfterEveryCharacter) << what << ": " << names << " take the custom character's";
    }
    // Collects one entry per list, in the order forEachPartList visits them, for the line printed
    // at the end whether or not the checks passed.
    next += std::string(next.empty() ? "" : ", ") + what + " " + std::to_string(nextFreeOrder(orders));
  });
  std::printf("Next free order numbers: %s\n", next.c_str());
}

TEST(TablesRoster, FieldsAndUnknownKeys) {
  const auto* diy = qm::findCharacter("diy");
  // ASSERT rather than EXPECT, because the lines below dereference the pointer and the test has to
  // stop if the row is gone.
  ASSERT_NE(diy, nullptr);
  EXPECT_EQ(diy->element, "diy");
  EXPECT_EQ(diy->wtype, "diy");
  EXPECT_EQ(diy->energy, 0);
  EXPECT_EQ(diy->color, qm::kDiyThemeIndex);
  EXPECT_EQ(diy->splashimage, "images/diysplash.png");

  // Keys match exactly: an empty key, a key in another letter case and an unknown key each give
  // null, never a default row. Callers must check before they read a field.
  EXPECT_EQ(qm::findCharacter(""), nullptr);
  EXPECT_EQ(qm::findCharacter("Tervane"), nullptr);
  EXPECT_EQ(qm::findCharacter("nobody"), nullptr);

  struct Case {
    std::string_view key, element, wtype;
    int energy;
    bool constype;
  };
  const Case cases[] = {
      {"tervane", "cryo", "bow", 40, false},         {"callisra", "pyro", "bow", 60, true},
      {"talvessa", "electro", "polearm", 90, false}, {"quessa", "electro", "catalyst", 90, true},
      {"faylinne", "dendro", "catalyst", 50, true},  {"tarvanne", "geo", "claymore", 60, true},
      {"strevia", "electro", "sword", 40, false},
  };
  for (const auto& k : cases) {
    const auto* c = qm::findCharacter(k.key);
    ASSERT_NE(c, nullptr) << k.key;
    EXPECT_EQ(c->element, k.element) << k.key;
    EXPECT_EQ(c->wtype, k.wtype) << k.key;
    EXPECT_EQ(c->energy, k.energy) << k.key;
    EXPECT_EQ(c->constype, k.constype) << k.key;
  }
}

// A row's default weapon is one its character's picker offers: a key the
// catalogue lacks, or a weapon of another type, would be equipped without a
// base ATK on every change to the character.
TEST(TablesRoster, DefaultWeaponIsOneTheCharactersPickerOffers) {
  for (const auto& c : qm::characterinfo()) {
    // The custom row names no default weapon, so there is nothing to look up in the picker or the
    // catalogue.
    if (c.key == "diy") {
      EXPECT_EQ(c.defaultWeapon, "");
      continue;
    }
    // The picker list is filtered by the row's own weapon type, so being found in it proves the
    // type fits. The separate findWeapon check proves that the key also resolves in the catalogue.
    const auto list = qm::weaponPickerList(c.wtype);
    EXPECT_TRUE(std::ranges::any_of(list, [&](const qm::WeaponPickerEntry& e) { return e.key == c.defaultWeapon; }))
        << c.key << ": " << c.defaultWeapon;
    EXPECT_NE(qm::findWeapon(c.defaultWeapon), nullptr) << c.key << ": " << c.defaultWeapon;
  }
}

TEST(TablesRoster, TintIsOneHuePerElementGroup) {
  std::map<std::string_view, std::string_view> hueOf;
  std::set<std::string_view> hues;
  for (const auto& c : qm::characterinfo()) {
    // emplace does not overwrite: the first row of an element sets the hue, and each later row of
    // that element is compared with it. fresh is true only for that first row, so hues gains at
    // most one entry per element.
    auto [it, fresh] = hueOf.emplace(c.element, c.tcolor);
    EXPECT_EQ(it->second, c.tcolor) << c.key;
    if (fresh) hues.insert(c.tcolor);
  }
  // The custom character's element, diy, counts as one of the eight groups. This check also has to
  // come before the reads by operator[] below, which would insert an empty entry for a missing
  // element and change the size.
  EXPECT_EQ(hueOf.size(), 8u);
  EXPECT_EQ(hues.size(), 8u);  // distinct per group
  EXPECT_EQ(hueOf["cryo"], "blue");
  EXPECT_EQ(hueOf["pyro"], "red");
  EXPECT_EQ(hueOf["electro"], "purple");
  EXPECT_EQ(hueOf["geo"], "brown");
}

TEST(TablesRoster, ElementColours) {
  // These colours are a separate mapping from the roster's tcolor: cryo is "light blue" here but
  // "blue" there, and geo "yellow" against "brown". Matching is exact, so "Pyro" and the empty
  // string get grey, the same answer as physical and diy.
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"cryo", "light blue"}, {"pyro", "red"},   {"electro", "purple"},     {"geo", "yellow"},
      {"anemo", "green"},     {"hydro", "blue"}, {"dendro", "light green"}, {"physical", "grey"},
      {"diy", "grey"},        {"", "grey"},      {"Pyro", "grey"}};
  for (const auto& [element, hue] : cases) EXPECT_EQ(qm::elementtocolor(element), hue) << element;
}

// ---- Per-character level tables ----------------------------------------------------

TEST(TablesCharLevel, Lookups) {
  struct Case {
    CharTable table;
    std::string_view character;
    int level;
    double expected;
  };
  // For a level between keys no interpolation takes place: talvessa at 55 gives the 108.0 of level
  // 50, and callisra's ATK at 19 gives the 65 of level 10. Below the first key, 0 and -15 both
  // give the 25 of level 1.
  const Case cases[] = {
      {CharTable::baseERbyLVL, "talvessa", 40, 100.0},
      {CharTable::baseERbyLVL, "talvessa", 50, 108.0},
      {CharTable::baseERbyLVL, "talvessa", 90, 132.0},
      {CharTable::baseERbyLVL, "callisra", 90, 100.0},
      {CharTable::baseERbyLVL, "callisra", 1, 100.0},
      {CharTable::ascEMbyLVL, "pipsa", 60, 48},
      {CharTable::ascEMbyLVL, "pipsa", 70, 48},
      {CharTable::ascEMbyLVL, "faylinne", 90, 115},
      {CharTable::ascEMbyLVL, "tervane", 90, 0},
      {CharTable::baseCRbyLVL, "callisra", 80, 19.4},
      {CharTable::baseCRbyLVL, "tervane", 90, 5.0},
      {CharTable::baseCDbyLVL, "tervane", 90, 88.4},
      {CharTable::baseCDbyLVL, "callisra", 90, 50.0},
      {CharTable::baseCDbyLVL, "diy", 90, 50.0},
      {CharTable::ascHPpercentbyLVL, "lommen", 50, 7.2},
      {CharTable::ascHPpercentbyLVL, "tervane", 90, 0.0},
      {CharTable::ascDEFpercentbyLVL, "tarvanne", 80, 22.5},
      {CharTable::ascATKpercentbyLVL, "orzella", 90, 24.0},
      {CharTable::ascHBpercentbyLVL, "adrissa", 60, 11.1},
      {CharTable::ascHydroDMGpercentbyLVL, "dovrasi", 80, 21.6},
      {CharTable::ascGeoDMGpercentbyLVL, "morvath", 90, 28.8},
      {CharTable::ascDendroDMGpercentbyLVL, "zerevan", 50, 7.2},
      {CharTable::ascDendroDMGpercentbyLVL, "faylinne", 90, 0.0},
      // Irregular steps are kept as they stand.
      {CharTable::baseATKbyLVL, "callisra", 1, 25},
      {CharTable::baseATKbyLVL, "callisra", 10, 65},
      {CharTable::baseATKbyLVL, "tervane", 10, 26},
      {CharTable::baseATKbyLVL, "sivette", 70, 238},
      {CharTable::baseHPbyLVL, "zerevan", 10, 1819},
      {CharTable::baseHPbyLVL, "sivette", 40, 5170},
      {CharTable::baseDEFbyLVL, "talvessa", 90, 789},
      // A level that is not a key reads the nearest key below, clamped.
      {CharTable::baseERbyLVL, "talvessa", 55, 108.0},
      {CharTable::baseERbyLVL, "talvessa", 49, 100.0},
      {CharTable::baseERbyLVL, "talvessa", 95, 132.0},
      {CharTable::baseERbyLVL, "talvessa", 1000, 132.0},
      {CharTable::baseATKbyLVL, "callisra", 0, 25},
      {CharTable::baseATKbyLVL, "callisra", -15, 25},
      {CharTable::baseATKbyLVL, "callisra", 9, 25},
      {CharTable::baseATKbyLVL, "callisra", 19, 65},
      // An unknown character reads the table's default; base stats read the custom row.
      {CharTable::baseERbyLVL, "nobody", 90, 100.0},
      {CharTable::baseCRbyLVL, "nobody", 90, 5.0},
      {CharTable::ascEMbyLVL, "", 90, 0},
  };
  // EXPECT_DOUBLE_EQ allows a few units in the last place, so decimals such as 19.4 can be written
  // plainly. The table is cast to int only so that the message can print it.
  for (const auto& k : cases)
    EXPECT_DOUBLE_EQ(qm::charLevelValue(k.table, k.character, k.level), k.expected)
        << k.character << " at " << k.level << " in table " << static_cast<int>(k.table);

  // Compared with the custom row rather than with literals, so editing that row does not break the
  // test. The check after the loop keeps a pair of zeros from passing as agreement.
  for (auto t : {CharTable::baseHPbyLVL, CharTable::baseDEFbyLVL, CharTable::baseATKbyLVL})
    for (int level : qm::kCharacterLevels)
      EXPECT_EQ(qm::charLevelInt(t, "nobody", level), qm::charLevelInt(t, "diy", level));
  EXPECT_GT(qm::charLevelInt(CharTable::baseHPbyLVL, "nobody", 90), 0);
}

TEST(TablesCharLevel, EveryRosterKeyHasRisingBaseRows) {
  for (const auto& c : qm::characterinfo()) {
    for (auto t : {CharTable::baseHPbyLVL, CharTable::baseDEFbyLVL, CharTable::baseATKbyLVL}) {
      // Checked first because a key without a row, like "nobody" above, reads the custom
      // character's base stats, and those could satisfy the comparisons below unnoticed.
      EXPECT_TRUE(qm::hasCharRow(t, c.key)) << c.key;
      int prev = 0;
      for (int level : qm::kCharacterLevels) {
        const int v = qm::charLevelInt(t, c.key, level);
        // Equal neighbours are allowed; only a drop fails. Starting prev at 0 also rules out a
        // negative first value.
        EXPECT_GE(v, prev) << c.key << " at " << level;
        prev = v;
      }
      // prev now holds the value at the last level visited, which must be over ten times that of
      // level 1. For callisra's ATK, which starts at 25, that means more than 250.
      EXPECT_GT(prev, qm::charLevelInt(t, c.key, 1) * 10) << c.key;
    }
  }
}

TEST(TablesCharLevel, AscensionRowsFollowTheCommonShape) {
  // Flat to level 40, a step at 50, equal at 60 and 70, steps at 80 and 90.
  const CharTable tables[] = {CharTable::baseERbyLVL,
                              CharTable::baseCRbyLVL,
                              CharTable::baseCDbyLVL,
                              CharTable::ascEMbyLVL,
                              CharTable::ascHPpercentbyLVL,
                              CharTable::ascDEFpercentbyLVL,
                              CharTable::ascATKpercentbyLVL,
                              CharTable::ascHBpercentbyLVL,
                              CharTable::ascHydroDMGpercentbyLVL,
                              CharTable::ascGeoDMGpercentbyLVL,
                              CharTable::ascDendroDMGpercentbyLVL};
  std::map<std::string_view, int> rowsOf;
  for (auto t : tables) {
    for (const auto& c : qm::characterinfo()) {
      // Most lookups here would otherwise return the table's default, which is the same at each
      // level and would fail the rising steps.
      if (!qm::hasCharRow(t, c.key)) continue;
      ++rowsOf[c.key];
      auto v = [&](int level) { return qm::charLevelValue(t, c.key, level); };
      // Exact equality is meant, even on doubles: the same stored number has to come back at each
      // of these levels. For talvessa's ER it is 100.0 up to 40, then 108.0 at 50 and 132.0 at 90.
      for (int level : {10, 20, 30, 40}) EXPECT_EQ(v(level), v(1)) << c.key;
      EXPECT_GT(v(50), v(40)) << c.key;
      EXPECT_GT(v(60), v(50)) << c.key;
      EXPECT_EQ(v(70), v(60)) << c.key;
      EXPECT_GT(v(80), v(70)) << c.key;
      EXPECT_GT(v(90), v(80)) << c.key;
    }
  }
  // Each built-in character has the one row of its ascension stat; the custom character none.
  for (const auto& c : qm::characterinfo()) {
    if (c.key == "diy") {
      // operator[] creates a zero count for a character that had no row in the loop above, so
      // absence reads as 0.
      EXPECT_EQ(rowsOf[c.key], 0);
      continue;
    }
    // The count and the next check work together: exactly one of the listed tables has a row for
    // the character, and the table named by the roster's ascension stat has one too. A row put in
    // the wrong table fails the second check.
    EXPECT_EQ(rowsOf[c.key], 1) << c.key;
    EXPECT_TRUE(qm::hasCharRow(c.ascension.stat, c.key)) << c.key;
  }
  // The custom character's 50.0 crit damage in the lookups above is thus the table's default, not
  // a row of its own.
  EXPECT_FALSE(qm::hasCharRow(CharTable::baseCRbyLVL, "diy"));
  EXPECT_FALSE(qm::hasCharRow(CharTable::baseCDbyLVL, "diy"));
}

// ---- Enemies ----------------------------------------------------------------------

TEST(TablesEnemy, RowsAndUnknownTypes) {
  struct Case {
    int type;
    int physical, pyro, hydro, dendro, electro, anemo, cryo, geo;
    std::string_view name;
  };
  const Case cases[] = {
      {1, 10, 10, 10, 10, 10, 10, 10, 10, "Mokkari"},
      {2, 70, 10, 10, 10, 10, 10, 10, 10, "Drossvek Guard"},
      {3, -20, 10, 10, 10, 10, 10, 10, 10, "Gildrask"},
      {4, 10, 10, 10, 10, 10, 999, 999, 10, "Tovrikan, Warden of the Pack"},
      {5, 10, 999, 10, 10, 10, 10, 10, 10, "Pyro Slime"},
      {105, 210, 210, 210, 210, 210, 210, 210, 210, "Oshravane(Umbral Sovereign)"},
      {149, -140, -140, -140, -140, -80, -140, -140, -140, "Prellvoth(Phase 2 Paralyzed)"},
      {150, 25, 25, 25, 25, 25, 60, 25, 25, "Qorvanesh"},
  };
  for (const auto& k : cases) {
    const auto& e = qm::enemyInfo(k.type);
    EXPECT_EQ(e.type, k.type);
    EXPECT_EQ(e.name, k.name);
    // Both arrays must list the fields in the same order, since the comparison is by index and the
    // message prints only that index: 0 is physical, 5 is anemo, 7 is geo.
    const int got[] = {e.physical, e.pyro, e.hydro, e.dendro, e.electro, e.anemo, e.cryo, e.geo};
    const int want[] = {k.physical, k.pyro, k.hydro, k.dendro, k.electro, k.anemo, k.cryo, k.geo};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(got[i], want[i]) << k.type << " field " << i;
  }
  // The two lookups differ on an unknown type: findEnemy gives null, while enemyInfo returns the
  // row of type 1 itself, as the address comparison shows.
  for (int type : {0, -1, 151, 100000}) {
    EXPECT_EQ(qm::findEnemy(type), nullptr) << type;
    EXPECT_EQ(&qm::enemyInfo(type), &qm::enemyInfo(1)) << type;
  }
  EXPECT_EQ(qm::enemyInfo(129).name, "Spinning Cyro Sporecap");
}

TEST(TablesEnemy, TableOrderAndResistanceRange) {
  // Checked in both directions: a resistance outside the set fails in the loop, and a value that
  // no enemy uses any more fails the comparison with seen at the end. Changing the table can
  // therefore mean editing this list.
  const std::set<int> allowed = {-140, -80, -50, -40, -30, -20, -10, 0,   10,  15,  20,  25,  30,  35, 40,
                                 50,   55,  60,  70,  75,  80,  90,  110, 130, 170, 210, 230, 290, 999};
  std::set<int> seen;
  std::set<std::string_view> names;
  int expectType = 1;
  for (const auto& e : qm::enemyinfo()) {
    // Types must run from 1 upwards in row order without a gap, so a row inserted in the middle
    // renumbers those after it.
    EXPECT_EQ(e.type, expectType++);
    EXPECT_FALSE(e.name.empty());
    names.insert(e.name);
    for (int r : {e.physical, e.pyro, e.hydro, e.dendro, e.electro, e.anemo, e.cryo, e.geo}) {
      EXPECT_TRUE(allowed.count(r)) << e.type << ": " << r;
      seen.insert(r);
    }
  }
  // One past the last type, so 151 stands for 150 rows. The count of names then shows that no two
  // rows share one.
  EXPECT_EQ(expectType, 151);
  EXPECT_EQ(names.size(), 150u);
  EXPECT_EQ(seen, allowed);
}

// ---- Artifact main stats -------------------------------------------------------

TEST(TablesMainStat, Lookups) {
  struct Case {
    std::string_view table;
    int rarity, level;
    double expected;
  };
  const Case cases[] = {
      {"a3atkpercentbyLVL", 4, 16, 34.8},
      {"a3atkpercentbyLVL", 4, 20, 34.8},
      {"a3atkpercentbyLVL", 5, 16, 38.7},
      {"a3atkpercentbyLVL", 5, 20, 46.6},
      {"a3ERpercentbyLVL", 5, 1, 10.0},
      {"a5CDbyLVL", 5, 12, 41.0},
      {"a1hpbyLVL", 4, 20, 3571},
      {"a1hpbyLVL", 5, 20, 4780},
      {"a2atkbyLVL", 5, 20, 311},
      {"a4ElementDMGpercentbyLVL", 5, 20, 46.6},
      {"a4PhysicalDMGpercentbyLVL", 5, 20, 58.3},
      {"a5defpercentbyLVL", 4, 8, 25.7},
      {"a3EMbyLVL", 5, 20, 187},
      {"a5CRbyLVL", 4, 4, 9.0},
      {"a5HBbyLVL", 5, 20, 35.9},
      // Keys outside the sets: rarity clamps to 4 or 5, level to the key below.
      {"a1hpbyLVL", 3, 20, 3571},
      {"a1hpbyLVL", 0, 1, 828},
      {"a1hpbyLVL", 6, 20, 4780},
      {"a1hpbyLVL", 5, 0, 920},
      {"a1hpbyLVL", 5, 19, 3967},
      {"a1hpbyLVL", 5, 25, 4780},
      {"a1hpbyLVL", 5, 3, 920},
  };
  for (const auto& k : cases) {
    const auto* t = qm::findMainStatTable(k.table);
    ASSERT_NE(t, nullptr) << k.table;
    // Rarity and level are clamped separately: rarity 3 at level 20 gives the four-star 3571, and
    // rarity 5 at level 19 gives 3967, still short of the 4780 of level 20.
    EXPECT_DOUBLE_EQ(t->at(k.rarity, k.level), k.expected) << k.table << " rarity " << k.rarity << " level " << k.level;
  }
  EXPECT_EQ(qm::findMainStatTable("a6hpbyLVL"), nullptr);
  EXPECT_EQ(qm::findMainStatTable(""), nullptr);
  // The same cell as the a5CDbyLVL case above, reached by enum instead of by name; both routes
  // have to give 41.0.
  EXPECT_DOUBLE_EQ(qm::mainStatValue(MainStat::CD, 5, 12), 41.0);
}

TEST(TablesMainStat, FourStarStopsAtSixteenFiveStarRisesEveryStep) {
  // Walks the enum by number, so it relies on the values running from 0 without gaps and on HB
  // being the last. A stat added after HB would not be visited.
  for (int b = 0; b <= static_cast<int>(MainStat::HB); ++b) {
    const auto& t = qm::mainStatTable(static_cast<MainStat>(b));
    EXPECT_EQ(t.at(4, 20), t.at(4, 16)) << b;
    double prev4 = 0, prev5 = 0;
    for (int level : qm::kArtifactLevels) {
      // at falls back to a lower key, so a missing level would still return a number; has is what
      // shows that the key itself is present.
      EXPECT_TRUE(t.star4.has(level) && t.star5.has(level)) << b << " " << level;
      // The four-star value at 20 equals the one at 16, so a strict rise can be asked for only up
      // to 16. The five-star value has to rise at each step.
      if (level <= 16) {
        EXPECT_GT(t.at(4, level), prev4) << b << " " << level;
      }
      EXPECT_GT(t.at(5, level), prev5) << b << " " << level;
      EXPECT_GT(t.at(5, level), t.at(4, level)) << b << " " << level;
      prev4 = t.at(4, level);
      prev5 = t.at(5, level);
    }
  }
}

// ---- Support tables, reaction base -----------------------------------------------

TEST(TablesSupport, Lookups) {
  struct Case {
    SupportTable table;
    int key;
    double expected;
  };
  const Case cases[] = {
      {SupportTable::holgarqlvtoratio, 1, 56},
      {SupportTable::holgarqlvtoratio, 15, 133},
      {SupportTable::corvessaelvtoratio, 8, 68.74},
      {SupportTable::tobraskelvtodef, 13, 438},
      {SupportTable::isveltelvtoratio, 15, 108.43},
      {SupportTable::lirabelqlvtoratio, 10, 57.89},
      {SupportTable::tavizenqlvtoratio, 14, 40.5},
      {SupportTable::lirabelpartynumtoratio, 4, 11.5},
      {SupportTable::lirabelpartynumtoratio, 2, 5},
      {SupportTable::lirabelpartynumtoratio, 1, 2.5},
      // Levels 14 and 15 only come from loaded codes; beyond them the last key holds.
      {SupportTable::holgarqlvtoratio, 16, 133},
      {SupportTable::holgarqlvtoratio, 0, 56},
      {SupportTable::lirabelpartynumtoratio, 5, 11.5},
      {SupportTable::lirabelpartynumtoratio, 0, 2.5},
  };
  // The cases past either end show the clamping: key 16 gives the 133 of key 15, and key 0 gives
  // the 56 of key 1.
  for (const auto& k : cases)
    EXPECT_DOUBLE_EQ(qm::supportTable(k.table).at(k.key), k.expected) << static_cast<int>(k.table) << " at " << k.key;

  for (int level = 10; level <= 15; ++level) {
    EXPECT_EQ(qm::supportTable(SupportTable::astrelqlvtoratio).at(level), 60.0);
    // An int, so the resistance step stays integral.
    EXPECT_EQ(qm::supportTable(SupportTable::isveltqlvtoratio).at(level), 15.0);
  }
  for (int level = 9; level <= 15; ++level)
    EXPECT_DOUBLE_EQ(qm::supportTable(SupportTable::talvessaelvtoratio).at(level), 0.3);
  // Stops before lirabelpartynumtoratio, which answers key 5 with the value of key 4 and so does
  // not have fifteen levels. A new table with fifteen levels has to stand before it in the enum to
  // be covered.
  for (int t = 0; t < static_cast<int>(SupportTable::lirabelpartynumtoratio); ++t) {
    const auto table = qm::supportTable(static_cast<SupportTable>(t));
    EXPECT_EQ(table.size, 15) << t;
    for (int level = 1; level <= 15; ++level) EXPECT_TRUE(table.has(level)) << t;
  }
}

TEST(TablesSupport, ReactionBaseAndNamedTables) {
  const auto base = qm::electroReactionBaseBYlv();
  EXPECT_EQ(base.size, 90);
  // Levels 2 and 3 share 9.0, which is why the sweep below accepts equal neighbours. Levels under
  // 1 give the 8.0 of level 1, and 91 gives the 723.0 of level 90.
  const std::pair<int, double> cases[] = {{1, 8.0},    {2, 9.0}, {3, 9.0},  {50, 162.0},
                                          {90, 723.0}, {0, 8.0}, {-7, 8.0}, {91, 723.0}};
  for (const auto& [level, v] : cases) EXPECT_DOUBLE_EQ(base.at(level), v) << level;
  double prev = 0;
  for (int level = 1; level <= 90; ++level) {
    // A gap would be hidden by at, which would repeat the level below and still pass the
    // comparison that follows.
    EXPECT_TRUE(base.has(level));
    EXPECT_GE(base.at(level), prev) << level;
    prev = base.at(level);
  }

  const auto* named = qm::findLevelTable("electroReactionBaseBYlv");
  ASSERT_NE(named, nullptr);
  // Compares contents, not addresses, so the named table and the one from the accessor may be
  // separate objects as long as they hold the same values.
  EXPECT_EQ(*named, base);
  const auto* astrel = qm::findLevelTable("astrelqlvtoratio");
  ASSERT_NE(astrel, nullptr);
  EXPECT_EQ(*astrel, qm::supportTable(SupportTable::astrelqlvtoratio));
  // These names are known but their tables hold nothing, so the lookup succeeds and has is false.
  // An unknown name gives null instead, so a caller has to allow for both results.
  for (const char* name : {"cleveltoPhysicalDMGpercent", "cleveltoPyroDMGpercent", "cleveltoCryoDMGpercent",
                           "cleveltoElectroDMGpercent", "cleveltoAnemoDMGpercent"}) {
    const auto* t = qm::findLevelTable(name);
    ASSERT_NE(t, nullptr) << name;
    EXPECT_TRUE(t->empty()) << name;
    EXPECT_FALSE(t->has(90)) << name;
  }
  EXPECT_EQ(qm::findLevelTable("cleveltoHydroDMGpercent"), nullptr);
  EXPECT_EQ(qm::findLevelTable("nosuchtable"), nullptr);
}

}  // namespace
