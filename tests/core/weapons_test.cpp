#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "calc/artifactsets.h"
#include "calc/engine.h"
#include "calc/state.h"
#include "calc/weaponpassives.h"
#include "calc/weapontable.h"

namespace {

using qm::CalcState;
using qm::LevelTable;

struct NamedTable {
  const char* name;
  LevelTable CalcState::*table;
};

// The sub-stat tables that a weapon selection rewrites.
const NamedTable kSubTables[] = {
    {"weapontoatkpercent", &CalcState::weapontoatkpercent},
    {"weapontodefpercent", &CalcState::weapontodefpercent},
    {"weapontoERpercent", &CalcState::weapontoERpercent},
    {"weapontoPhysicalDMGpercent", &CalcState::weapontoPhysicalDMGpercent},
    {"weapontoPyroDMGpercent", &CalcState::weapontoPyroDMGpercent},
    {"weapontoHydroDMGpercent", &CalcState::weapontoHydroDMGpercent},
    {"weapontoCryoDMGpercent", &CalcState::weapontoCryoDMGpercent},
    {"weapontoElectroDMGpercent", &CalcState::weapontoElectroDMGpercent},
    {"weapontoAnemoDMGpercent", &CalcState::weapontoAnemoDMGpercent},
    {"weapontoGeoDMGpercent", &CalcState::weapontoGeoDMGpercent},
    {"weapontoHPpercent", &CalcState::weapontoHPpercent},
    {"weapontoEM", &CalcState::weapontoEM},
    {"weapontoCRpercent", &CalcState::weapontoCRpercent},
    {"weapontoCDpercent", &CalcState::weapontoCDpercent},
};

// The name of a variable of the state, found by what flipping it changes.
std::string nameOf(bool CalcState::*flag) {
  CalcState a, b;
  b.*flag = !(a.*flag);
  for (const qm::VarInfo& v : qm::allVars())
    if (qm::getVar(a, v.name) != qm::getVar(b, v.name)) return std::string(v.name);
  ADD_FAILURE() << "a flag without a name";
  return {};
}

// Every weapon switch the data names: what a selection writes.
const std::map<std::string, bool CalcState::*>& passiveFlags() {
  static const std::map<std::string, bool CalcState::*> flags = [] {
    std::map<std::string, bool CalcState::*> out;
    for (const qm::WeaponSwitch& w : qm::weaponSwitches()) out.emplace(nameOf(w.flag), w.flag);
    return out;
  }();
  return flags;
}

void setAllPassiveFlags(CalcState& s, bool on) {
  for (const auto& [name, flag] : passiveFlags()) s.*flag = on;
}

std::set<std::string> passiveFlagsOn(const CalcState& s) {
  std::set<std::string> on;
  for (const auto& [name, flag] : passiveFlags())
    if (s.*flag) on.insert(name);
  return on;
}

const LevelTable& subTable(const CalcState& s, std::string_view name) {
  for (const auto& t : kSubTables)
    if (t.name == name) return s.*t.table;
  ADD_FAILURE() << "no sub-stat table " << name;
  return s.weapontoDendroDMGpercent;
}

std::vector<std::string> nonEmptySubTables(const CalcState& s) {
  std::vector<std::string> names;
  for (const auto& t : kSubTables)
    if (!(s.*t.table).empty()) names.push_back(t.name);
  return names;
}

TEST(WeaponTable, EveryCurveCoversTheNineteenLevelsAndRises) {
  // A typo in a curve shows as a level out of place or a value that drops.
  std::set<const qm::WeaponCurve*> curves;
  for (const auto& w : qm::weaponCatalogue()) {
    curves.insert(w.atk);
    curves.insert(w.subCurve);
  }
  for (const qm::WeaponCurve* c : curves) {
    for (int i = 0; i < qm::kWeaponLevelCount; ++i) {
      EXPECT_EQ((*c)[i].key, qm::kWeaponLevels[i]);
      if (i > 0) {
        EXPECT_GT((*c)[i].value, (*c)[i - 1].value) << "at level " << (*c)[i].key;
      }
    }
  }
}

struct CurveCase {
  const char* key;
  int level;
  double atk;
  const char* subTable;
  double sub;
};

TEST(WeaponSelect, LoadsBaseAtkAndOneSubStat) {
  const CurveCase cases[] = {
      {"hollisant", 90, 741, "weapontoPhysicalDMGpercent", 20.7},
      {"hollisant", 1, 49, "weapontoPhysicalDMGpercent", 4.5},
      {"quintarel", 90, 608, "weapontoatkpercent", 49.6},
      {"tovarisk", 1, 41, "weapontoCRpercent", 9.0},
      {"tovarisk", 5, 54, "weapontoCRpercent", 9.3},
      {"corvaigne", 90, 608, "weapontoEM", 198},
      {"somnivel", 50, 275, "weapontoEM", 172},
      {"brannoch", 90, 510, "weapontodefpercent", 51.7},
      {"vedrossin", 90, 542, "weapontoHPpercent", 66.2},
      {"aubrevin", 90, 608, "weapontoERpercent", 55.1},
      {"dunvekar", 90, 542, "weapontoCDpercent", 88.2},
      // Near-twin curves differ at one level only.
      {"kottrel", 25, 117, "weapontoCRpercent", 13.4},
      {"tolvenic", 25, 105, "weapontoEM", 80},
      {"corradin", 55, 309, "weapontoatkpercent", 28.6},
      {"umbrisk", 55, 306, "weapontoatkpercent", 28.6},
      {"umbrisk", 75, 431, "weapontoatkpercent", 35.7},
      {"corradin", 75, 431, "weapontoatkpercent", 35.9},
      {"kottrel", 70, 274, "weapontoCRpercent", 25.3},
      // The last entry answers to two keys.
      {"lintrave", 90, 454, "weapontoERpercent", 61.3},
      {"peregald", 90, 454, "weapontoERpercent", 61.3},
      // The picker's key and the character defaults' key of one weapon.
      {"caldrisse", 90, 674, "weapontoCDpercent", 44.1},
      {"caldrissane", 90, 674, "weapontoCDpercent", 44.1},
      {"tellavoss", 90, 401, "weapontoHPpercent", 35.2},
      {"brelmoth", 90, 401, "weapontoHPpercent", 35.2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " at " + std::to_string(c.level));
    CalcState s;
    qm::weaponstatcontrol(s, "drellium");  // a CRIT DMG weapon first, to see it replaced
    qm::weaponstatcontrol(s, c.key);
    EXPECT_EQ(s.weapon, c.key);
    EXPECT_EQ(s.weapontoatk.size, qm::kWeaponLevelCount);
    EXPECT_EQ(s.weapontoatk.at(c.level), c.atk);
    ASSERT_EQ(nonEmptySubTables(s), std::vector<std::string>{c.subTable});
    const LevelTable& sub = subTable(s, c.subTable);
    EXPECT_EQ(sub.size, qm::kWeaponLevelCount);
    EXPECT_DOUBLE_EQ(sub.at(c.level), c.sub);
    EXPECT_TRUE(s.weapontoDendroDMGpercent.empty());
  }
}

TEST(WeaponSelect, OnlyTheNineteenLevelsAreKeys) {
  CalcState s;
  qm::weaponstatcontrol(s, "hollisant");
  for (int level : qm::kWeaponLevels) {
    EXPECT_TRUE(s.weapontoatk.has(level));
    EXPECT_TRUE(s.weapontoPhysicalDMGpercent.has(level));
  }
  for (int level : {0, 7, 89, 91}) {
    EXPECT_FALSE(s.weapontoatk.has(level)) << level;
    EXPECT_FALSE(s.weapontoPhysicalDMGpercent.has(level)) << level;
  }
}

TEST(WeaponSelect, UnknownKeyLoadsNothingAndClearsEveryFlag) {
  for (const char* key : {"bow", "sword", "catalyst", "Hollisant", "HOLLISANT", "", "brisken"}) {
    SCOPED_TRACE(key);
    CalcState s;
    qm::weaponstatcontrol(s, "vedrossin");
    s.vedrossinstack = 1;
    setAllPassiveFlags(s, true);
    s.weaponHPpercent = 40.0;
    qm::weaponstatcontrol(s, key);
    EXPECT_EQ(s.weapon, key);
    ASSERT_EQ(s.weapontoatk.size, qm::kWeaponLevelCount);
    for (int level : qm::kWeaponLevels) EXPECT_EQ(s.weapontoatk.at(level), 0.0);
    EXPECT_TRUE(nonEmptySubTables(s).empty());
    EXPECT_EQ(passiveFlagsOn(s), std::set<std::string>{});
    EXPECT_EQ(s.vedrossinstack, 1);
    EXPECT_EQ(s.weaponHPpercent, 0.0);
  }
}

TEST(WeaponSelect, SelectionSetsItsOwnOptionsAndClearsAllOthers) {
  // The switches as the data has them; a few as written down, to see the data read.
  EXPECT_EQ(passiveFlags().count("quintarelOn2"), 1u);
  EXPECT_EQ(passiveFlags().count("marguthOn"), 1u);
  EXPECT_EQ(passiveFlags().count("tovrennaOn3"), 1u);
  std::vector<std::string_view> keys;
  for (const auto& w : qm::weaponCatalogue()) {
    keys.push_back(w.key);
    if (!w.altKey.empty()) keys.push_back(w.altKey);
  }
  for (std::string_view key : keys) {
    SCOPED_TRACE(std::string(key));
    // What the weapon leaves on when every switch was on before: its own,
    // but those its selection clears; every other weapon's are cleared.
    const std::string_view own = qm::findWeapon(key)->key;  // a second key selects its entry
    std::set<std::string> expected;
    for (const qm::WeaponSwitch& w : qm::weaponSwitches())
      if (qm::is(own, w.weapon) && w.onSelect != qm::OnSelect::SetFalse) expected.insert(nameOf(w.flag));
    CalcState s;
    setAllPassiveFlags(s, true);
    qm::weaponstatcontrol(s, key);
    EXPECT_EQ(passiveFlagsOn(s), expected);
  }
  // A switch that starts off: the same selection from all off.
  CalcState s;
  qm::weaponstatcontrol(s, "marguth");
  EXPECT_EQ(passiveFlagsOn(s), std::set<std::string>{});
}

TEST(WeaponSelect, PassiveExceptions) {
  CalcState s;
  // vedrossin raises its stack to 3; another weapon leaves the stack alone.
  s.vedrossinstack = 1;
  qm::weaponstatcontrol(s, "vedrossin");
  EXPECT_TRUE(s.vedrossinOn);
  EXPECT_EQ(s.vedrossinstack, 3);
  s.vedrossinstack = 2;
  qm::weaponstatcontrol(s, "quintarel");
  EXPECT_FALSE(s.vedrossinOn);
  EXPECT_EQ(s.vedrossinstack, 2);

  // marguth keeps its flag when selected again, and starts off after another weapon.
  qm::weaponstatcontrol(s, "marguth");
  EXPECT_FALSE(s.marguthOn);
  s.marguthOn = true;
  qm::weaponstatcontrol(s, "marguth");
  EXPECT_TRUE(s.marguthOn);
  qm::weaponstatcontrol(s, "orthevan");
  EXPECT_FALSE(s.marguthOn);

  // The second toggles of calvoran and tovarisk are off after any selection.
  s.calvoranOn2 = true;
  qm::weaponstatcontrol(s, "calvoran");
  EXPECT_TRUE(s.calvoranOn);
  EXPECT_FALSE(s.calvoranOn2);
  s.tovariskOn2 = true;
  qm::weaponstatcontrol(s, "tovarisk");
  EXPECT_TRUE(s.tovariskOn);
  EXPECT_FALSE(s.tovariskOn2);

  // Selecting the selected weapon again restores its defaults.
  qm::weaponstatcontrol(s, "tovrenna");
  s.tovrennaOn2 = false;
  qm::weaponstatcontrol(s, "tovrenna");
  EXPECT_TRUE(s.tovrennaOn2);
}

TEST(WeaponSelect, ClearsDerivedValuesAndKeepsPageOptions) {
  CalcState s;
  qm::weaponstatcontrol(s, "aubrevin");
  s.weaponERpercent = 55.1;
  s.weaponatkpercentvalue = 120.0;
  s.weaponEM = 40;
  s.weaponCDpercent = 10.0;
  s.weaponGeoDMGpercent = 5.0;
  s.weaponDendroDMGpercent = 7.0;
  s.weaponbaseATK = 608;
  s.quintarelstack = 4;
  s.tarriselmode = 3;
  s.kelvarroOn = false;
  s.lowHPOn = true;
  s.orthevanshieldOn = false;
  qm::weaponstatcontrol(s, "corvaigne");
  EXPECT_TRUE(s.weapontoERpercent.empty());
  EXPECT_EQ(s.weapontoEM.at(90), 198);
  EXPECT_EQ(s.weaponERpercent, 0.0);
  EXPECT_EQ(s.weaponatkpercentvalue, 0.0);
  EXPECT_EQ(s.weaponEM, 0);
  EXPECT_EQ(s.weaponCDpercent, 0.0);
  EXPECT_EQ(s.weaponGeoDMGpercent, 0.0);
  // Not the selection's to clear.
  EXPECT_EQ(s.weaponDendroDMGpercent, 7.0);
  EXPECT_EQ(s.weaponbaseATK, 608);
  EXPECT_EQ(s.quintarelstack, 4);
  EXPECT_EQ(s.tarriselmode, 3);
  EXPECT_FALSE(s.kelvarroOn);
  EXPECT_TRUE(s.lowHPOn);
  EXPECT_FALSE(s.orthevanshieldOn);
}

// What the next engine run shows after a weapon change: the new weapon's one
// sub stat at the weapon level, 0 for every other kind (the old weapon's value
// must not linger), and no Dendro bonus from any weapon.
TEST(WeaponSelect, NextRunShowsOnlyTheNewWeaponsSubStat) {
  struct Derived {
    qm::WeaponSubStat sub;
    double CalcState::*value;
  };
  const Derived derived[] = {
      {qm::WeaponSubStat::AtkPercent, &CalcState::weaponatkpercent},
      {qm::WeaponSubStat::CRPercent, &CalcState::weaponCRpercent},
      {qm::WeaponSubStat::CDPercent, &CalcState::weaponCDpercent},
      {qm::WeaponSubStat::ERPercent, &CalcState::weaponERpercent},
      {qm::WeaponSubStat::HPPercent, &CalcState::weaponHPpercent},
      {qm::WeaponSubStat::PhysicalDMGPercent, &CalcState::weaponPhysicalDMGpercent},
      {qm::WeaponSubStat::DefPercent, &CalcState::weapondefpercent},
  };
  double CalcState::*const neverFromAWeapon[] = {
      &CalcState::weaponPyroDMGpercent,    &CalcState::weaponHydroDMGpercent, &CalcState::weaponCryoDMGpercent,
      &CalcState::weaponElectroDMGpercent, &CalcState::weaponAnemoDMGpercent, &CalcState::weaponGeoDMGpercent,
      &CalcState::weaponDendroDMGpercent,
  };
  // One weapon of each sub-stat kind as the weapon before.
  const char* const before[] = {"quintarel", "aerlith",   "skorvane", "aubrevin",
                                "vedrossin", "hollisant", "brannoch", "corvaigne"};
  for (const char* prev : before) {
    for (const auto& w : qm::weaponCatalogue()) {
      SCOPED_TRACE(std::string(prev) + " then " + std::string(w.key));
      CalcState s;
      s.weaponlv = 90;
      qm::buildcalc(s);
      qm::weaponstatcontrol(s, prev);
      qm::buildcalc(s);
      qm::weaponstatcontrol(s, w.key);
      qm::buildcalc(s);
      const double own = (*w.subCurve).back().value;
      EXPECT_EQ(s.weaponbaseATK, (*w.atk).back().value);
      for (const Derived& d : derived) EXPECT_EQ(s.*d.value, w.sub == d.sub ? own : 0.0);
      EXPECT_EQ(static_cast<double>(s.weaponEM), w.sub == qm::WeaponSubStat::EM ? own : 0.0);
      for (auto v : neverFromAWeapon) EXPECT_EQ(s.*v, 0.0);
    }
  }
}

// The picker entries each weapon type's rows of weapons.def declare: its
// weapons and the faces it offers of others.
std::map<std::string_view, std::size_t> declaredPerType() {
  std::map<std::string_view, std::size_t> n;
#define QM_WEAPON(id, altKey, atk, sub, subCurve, type, ...) ++n[#type];
#define QM_WEAPON_FACE(id, key, type, ...) ++n[#type];
#include "calc/weapons.def"
#undef QM_WEAPON_FACE
#undef QM_WEAPON
  return n;
}

TEST(WeaponPicker, ListsMatchTheWeaponTable) {
  const std::map<std::string_view, std::size_t> declared = declaredPerType();
  ASSERT_EQ(declared.size(), 5u);  // bow, sword, claymore, polearm, catalyst
  std::set<const qm::WeaponInfo*> reached;
  std::size_t entries = 0;
  for (const auto& [type, rows] : declared) {
    SCOPED_TRACE(type);
    auto list = qm::weaponPickerList(type);
    const std::size_t size = rows + 1;  // and "Custom"
    ASSERT_EQ(list.size(), size);
    entries += size;
    EXPECT_EQ(list.back().name, "Custom");
    EXPECT_EQ(list.back().key, type);
    EXPECT_EQ(qm::findWeapon(type), nullptr);
    for (const auto& e : list.first(size - 1)) {
      const qm::WeaponInfo* w = qm::findWeapon(e.key);
      EXPECT_NE(w, nullptr) << e.key;
      reached.insert(w);
      EXPECT_EQ(qm::weaponImage(e.key), e.image);
    }
  }
  // Every entry of the table can be picked.
  EXPECT_EQ(reached.size(), qm::weaponCatalogue().size());

  // The custom character's picker: every type's list, bows first.
  auto all = qm::weaponPickerEntries("diy");
  ASSERT_EQ(all.size(), entries);
  EXPECT_EQ(all.front().key, "quintarel");
  EXPECT_EQ(all[qm::weaponPickerList("bow").size()].key, "caldrisse");  // the swords follow
  EXPECT_EQ(all.back().key, "catalyst");
  EXPECT_EQ(qm::weaponPickerEntries("claymore").size(), qm::weaponPickerList("claymore").size());
  EXPECT_TRUE(qm::weaponPickerEntries("spear").empty());
  EXPECT_TRUE(qm::weaponPickerList("diy").empty());
}

TEST(WeaponPicker, Images) {
  EXPECT_EQ(qm::weaponImage("quintarel"), "images/weapon/Weapon_Quintarel.png");
  EXPECT_EQ(qm::weaponImage("dalvorin"), "images/weapon/tamselbis.png");
  EXPECT_EQ(qm::weaponImage("sword"), "images/weapon/Icon_Sword.png");
  EXPECT_EQ(qm::weaponImage("narvolt"), "images/weapon/Weapon_Narvolt.png");
  EXPECT_EQ(qm::weaponImage("Quintarel"), "");
  EXPECT_EQ(qm::weaponImage("nosuchweapon"), "");
}

// ---- artifact sets ----

// The names of the set flags that are on, read by name.
std::set<std::string> setFlagsOn(const CalcState& s) {
  std::set<std::string> on;
  for (const auto& set : qm::artifactSets())
    for (const char* suffix : {"2On", "4On", "4On2"}) {
      const std::string name = std::string(set.key) + suffix;
      if (auto v = qm::getVar(s, name); v && *v == true) on.insert(name);
    }
  return on;
}

struct SetCase {
  const char* a;
  const char* b;
  std::set<std::string> on;
};

TEST(ArtifactSetFlags, FlagsFollowTheTwoSlots) {
  const SetCase cases[] = {
      {"skadrine", "skadrine", {"skadrine2On", "skadrine4On", "skadrine4On2"}},
      {"skadrine", "regalind", {"skadrine2On", "regalind2On"}},
      {"regalind", "regalind", {"regalind2On", "regalind4On"}},
      {"calmessor", "calmessor", {"calmessor4On"}},
      {"calmessor", "lumarra", {"lumarra2On"}},
      {"gorevant", "gorevant", {"gorevant2On"}},
      {"torvalis", "gravolan", {"torvalis2On", "gravolan2On"}},
      {"sylvaren", "sylvaren", {"sylvaren2On", "sylvaren4On"}},
      {"", "", {}},
      {"Skadrine", "nosuchset", {}},
      {"nosuchset", "oshavelle", {"oshavelle2On"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.a) + "/" + c.b);
    CalcState s;
    s.artifactAselect = c.a;
    s.artifactBselect = c.b;
    // The loaders' call: the slot-A key as the slot stores nothing.
    qm::artifactstatcontrol(s, s.artifactAselect, s.artifactBselect);
    EXPECT_EQ(s.artifactAselect, c.a);
    EXPECT_EQ(s.artifactBselect, c.b);
    EXPECT_EQ(setFlagsOn(s), c.on);
  }
}

TEST(ArtifactSetFlags, PickingSlotsOneAfterTheOther) {
  CalcState s;  // starts with skadrine in both slots
  qm::artifactstatcontrol(s, "A", "regalind");
  EXPECT_EQ(setFlagsOn(s), (std::set<std::string>{"regalind2On", "skadrine2On"}));
  qm::artifactstatcontrol(s, "B", "regalind");
  EXPECT_EQ(setFlagsOn(s), (std::set<std::string>{"regalind2On", "regalind4On"}));
  qm::artifactstatcontrol(s, "B", "pyrelle");
  EXPECT_EQ(setFlagsOn(s), (std::set<std::string>{"regalind2On", "pyrelle2On"}));
  EXPECT_EQ(s.artifactAselect, "regalind");
  EXPECT_EQ(s.artifactBselect, "pyrelle");

  // Any other slot stores nothing but still recomputes, undoing a chip toggled by hand.
  s.regalind2On = false;
  s.mellibrand4On = true;
  qm::artifactstatcontrol(s, "C", "mellibrand");
  EXPECT_EQ(s.artifactAselect, "regalind");
  EXPECT_EQ(s.artifactBselect, "pyrelle");
  EXPECT_EQ(setFlagsOn(s), (std::set<std::string>{"regalind2On", "pyrelle2On"}));
}

TEST(ArtifactSetFlags, SylvarenFourPieceIsRaisedButNeverCleared) {
  CalcState s;
  qm::artifactstatcontrol(s, "A", "sylvaren");
  EXPECT_FALSE(s.sylvaren4On);
  qm::artifactstatcontrol(s, "B", "sylvaren");
  EXPECT_TRUE(s.sylvaren4On);
  qm::artifactstatcontrol(s, "B", "lumarra");
  EXPECT_TRUE(s.sylvaren2On);
  EXPECT_TRUE(s.sylvaren4On);
  EXPECT_TRUE(s.lumarra2On);
  qm::artifactstatcontrol(s, "A", "");
  qm::artifactstatcontrol(s, "B", "");
  EXPECT_TRUE(s.sylvaren4On);
  EXPECT_FALSE(s.sylvaren2On);

  // The team-buff chip turned it off; the slots do not turn it back on unless both hold the set.
  s.sylvaren4On = false;
  qm::artifactstatcontrol(s, "A", "sylvaren");
  EXPECT_FALSE(s.sylvaren4On);
}

TEST(ArtifactSetFlags, StacksSurviveEveryCall) {
  CalcState s;
  s.roussane4stack = 3;
  s.lumarra4num = 2;
  s.pyrelle4stack = 1;
  qm::artifactstatcontrol(s, "A", "roussane");
  qm::artifactstatcontrol(s, "B", "calmessor");
  qm::artifactstatcontrol(s, "A", "");
  EXPECT_EQ(s.roussane4stack, 3);
  EXPECT_EQ(s.lumarra4num, 2);
  EXPECT_EQ(s.pyrelle4stack, 1);
}

TEST(ArtifactSetPicker, ListAndImages) {
  auto list = qm::artifactSetPickerList();
  ASSERT_EQ(list.size(), 27u);
  EXPECT_EQ(list.front().key, "skadrine");
  EXPECT_EQ(list[8].key, "coravenne");  // the picker's order, not the flags' order
  EXPECT_EQ(list.back().key, "lumarra");
  std::set<std::string_view> pickKeys, flagKeys;
  for (const auto& e : list) {
    pickKeys.insert(e.key);
    EXPECT_EQ(qm::artifactSetImage(e.key), e.image);
  }
  for (const auto& set : qm::artifactSets()) flagKeys.insert(set.key);
  EXPECT_EQ(pickKeys, flagKeys);
  EXPECT_EQ(qm::artifactSetImage("qadrenne"), "images/UI_RelicIcon_15027_4.png");
  EXPECT_EQ(qm::artifactSetImage("nosuchset"), "");
  EXPECT_EQ(qm::findArtifactSet("Skadrine"), nullptr);
}

}  // namespace
