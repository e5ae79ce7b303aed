// The Weapon and Artifact tiles' tables, texts and tap rules, without widgets.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "calc/engine.h"
#include "calc/options.h"
#include "calc/statpanels.h"
#include "calc/tables.h"
#include "calc/weapontable.h"
#include "tests/core/built_state.h"
#include "tests/core/option_views.h"

namespace qm::opt {
namespace {

using qmtest::shown;

// Copies the texts of the visible controls in display order. Hidden controls are already dropped
// by shown(), so comparing this list with an expected one checks visibility, order and wording at
// once, and an empty list means that nothing shows.
std::vector<std::string> labels(const Section& sec, const CalcState& s) {
  std::vector<std::string> out;
  for (const ControlView& c : shown(sec, s)) out.push_back(c.label);
  return out;
}

// The shown control whose text starts with `prefix`.
ControlView control(const Section& sec, const CalcState& s, std::string_view prefix) {
  // The first match in display order wins, so a prefix must run far enough to tell chips apart: "4
  // set: Crit Rate +20%(f" reaches past the text that the "(cryo)" and "(frozen)" chips share.
  for (const ControlView& c : shown(sec, s))
    if (std::string_view(c.label).starts_with(prefix)) return c;
  // The failure is recorded without stopping the test. The caller goes on with a default view, so
  // its own comparison usually fails as well.
  ADD_FAILURE() << "no control starting with \"" << prefix << "\"";
  return {};
}

// Taps the shown control whose text is `label` (the n-th of that text) as
// the page would: a chip reports the opposite of what it shows. Returns
// whether the page would rebuild.
bool tap(const Section& sec, CalcState& s, std::string_view label, int nth = 0) {
  // nth goes down only when the text matches, because && skips the decrement otherwise. With nth =
  // 0 the first match is tapped, with 1 the second. The views are evaluated anew for each call, so
  // the reported value follows the state as the previous tap left it. buildcalc is not called
  // here: a test that needs new derived values has to run it.
  for (const ControlView& c : shown(sec, s))
    if (c.label == label && nth-- == 0) return applyTap(*c.desc, s, {!c.selected, 0, {}});
  ADD_FAILURE() << "no control \"" << label << "\"";
  return false;
}

// The state with `character`, then `weapon` equipped at refinement r, built.
CalcState equipped(std::string_view weapon, int r = 1, std::string_view character = "tervane") {
  // The refinement is written after the weapon is chosen, so r holds whatever the choice itself
  // does to weaponref.
  return qmtest::builtFor(character, [&](CalcState& s) {
    weaponstatcontrol(s, weapon);
    s.weaponref = r;
  });
}

// Equips set a in slot A and set b in slot B; passing the same name twice gives the 4-piece case.
// The character matters where chips depend on the weapon type: the default, tervane, uses a bow,
// so the valorane toggle test passes a sword user instead.
CalcState withSets(std::string_view a, std::string_view b, std::string_view character = "tervane") {
  return qmtest::builtFor(character, [&](CalcState& s) {
    artifactstatcontrol(s, "A", a);
    artifactstatcontrol(s, "B", b);
  });
}

const Section& W() { return weaponSection(); }
const Section& A() { return artifactSection(); }

// Checks the table from both sides: each listed key must be a known weapon and appear once, and
// each known weapon must show something unless it is named as having no options.
TEST(EquipmentTables, EveryWeaponsBlockFourOfThemFollowingAFlag) {
  int gated = 0;
  std::set<std::string_view> keys;
  for (const Entry& e : W().entries) {
    // std::get throws if the entry is not a Block, so this line also requires the weapon section
    // to consist of blocks alone.
    const Block& b = std::get<Block>(e);
    // A block without keys cannot be matched by weapon key; it is shown through a flag instead.
    // These are counted apart, since the key checks below have nothing to look at in them.
    if (b.keys.empty()) ++gated;
    for (std::string_view k : b.keys) {
      // insert reports false for a key that is already in the set, which catches a weapon listed
      // twice, in one block or in two.
      EXPECT_TRUE(keys.insert(k).second) << k;
      EXPECT_NE(findWeapon(k), nullptr) << k;
    }
  }
  EXPECT_EQ(gated, 4);
  EXPECT_TRUE(keys.count("orthevan") && keys.count("grevalis"));  // the two share one block
  // Every weapon of the table shows its block when equipped, but these, which
  // have no options: their sub-header shows alone.
  const std::set<std::string_view> withoutOptions = {"gastrow",  "halveric",  "lintrave", "ostavel",  "wendrick",
                                                     "vaeldrin", "corvillan", "fimbrell", "kaldorin", "halbrenn",
                                                     "quimbrel", "cobrival",  "tellavoss"};
  // Both sides are booleans, so the check works in both directions: a weapon that loses its block
  // fails, and so does a listed one that gains options without being taken off the list.
  for (const WeaponInfo& w : weaponCatalogue())
    EXPECT_EQ(shown(W(), equipped(w.key)).empty(), withoutOptions.count(w.key) == 1) << w.key;
  // The gated blocks show with their weapon, also under its other key.
  EXPECT_EQ(labels(W(), equipped("caldrissane"))[0], "Caldrisse's Edge1: Element DMG + 12%");
  for (const char* w : {"quintarel", "aerlith", "skorvane", "caldrisse"})
    EXPECT_FALSE(shown(W(), equipped(w)).empty()) << w;
  EXPECT_EQ(labels(W(), equipped("grevalis")), labels(W(), equipped("orthevan")));
}

// Every weapon shows at most one block, and every set pair chips of its two
// sets only: a 4-piece chip never shows for a set held in one slot.
TEST(EquipmentTables, EveryWeaponAndSetPairShowsItsOwnChipsOnly) {
  for (std::string_view w : ids::kWeaponNames) {
    const CalcState s = equipped(w);
    int blocks = 0;
    // entryShown counts as 0 or 1 here. A sum of 0 is accepted because some weapons have no
    // options; 2 would mean that two blocks claim the same weapon.
    for (const Entry& e : W().entries) blocks += entryShown(W(), e, s);
    EXPECT_LE(blocks, 1) << w;
  }
  // Walks the ordered pairs, so each combination is tried in both slot orders, and also each set
  // paired with itself.
  for (std::string_view a : ids::kArtifactSetNames)
    for (std::string_view b : ids::kArtifactSetNames) {
      const CalcState s = withSets(a, b);
      for (const ControlView& c : shown(A(), s)) {
        // The condition can fail only for two different sets. Choice chips are ruled out along
        // with the "4 set" texts because a set's stack chips belong to its 4-piece group. For a
        // pair of equal sets only the empty-text check below applies.
        EXPECT_FALSE(a != b && (c.label.starts_with("4 set") || c.desc->chip == ChipKind::choice)) << a << b;
        EXPECT_FALSE(c.label.empty()) << a << b;
      }
    }
}

// Each number form of the tile, with the stack or stat it follows.
TEST(EquipmentTexts, WeaponChipsFollowRefinementStacksAndStats) {
  // setup may be null when the refinement alone decides the text. Values at the ends of a range
  // are listed because they need not follow the pattern: tessarin reads 10.0% and 30.0% at 1 and 3
  // stacks but 48% at 4, and skorvane at 0 reads +40%, the same as at 3. Stats may be limited too:
  // ossadel at 500 finalER stops at 80.0%.
  struct Case {
    const char* weapon;
    int r;
    void (*setup)(CalcState&);
    const char* prefix;
    const char* text;
  } cases[] = {
      {"vintara", 3, nullptr, "Dorvansel", "Dorvansel: HP +30% & ATK + 1.8% of Max HP"},
      {"aerlith", 3, nullptr, "Talvarunne2", "Talvarunne2: 80% chance get a 125% Physical ATK AoE DMG every 3.0s"},
      {"aerlith", 1, nullptr, "Talvarunne2", "Talvarunne2: 60% chance get a 125% Physical ATK AoE DMG every 4.0s"},
      {"corvaigne", 2, nullptr, "DMG", "DMG 12.5%"},
      {"esmervane", 1, [](CalcState& s) { s.finalHP = 50000; }, "Damage", "Damage Bonus +12.0%"},
      {"esmervane", 1, [](CalcState& s) { s.finalHP = 20000; }, "Damage", "Damage Bonus +6.0%"},
      {"skorvane", 1, [](CalcState& s) { s.skorvanestack = 1; }, "Brellavon2",
       "Brellavon2: Normal ATK DMG +12% Tormvell stack lv1"},
      {"skorvane", 1, [](CalcState& s) { s.skorvanestack = 2; }, "Brellavon2",
       "Brellavon2: Normal ATK DMG +24% Tormvell stack lv2"},
      {"skorvane", 1, [](CalcState& s) { s.skorvanestack = 3; }, "Brellavon2",
       "Brellavon2: Normal ATK DMG +40% Tormvell stack lv3"},
      {"skorvane", 1, [](CalcState& s) { s.skorvanestack = 0; }, "Brellavon2",
       "Brellavon2: Normal ATK DMG +40% Tormvell stack lv0"},
      {"caldrisse", 2, [](CalcState& s) { s.caldrissestack = 7; }, "Caldrisse's Edge2",
       "Caldrisse's Edge2: Character Element DMG +35% Caldrisse's Emblem lv7"},
      {"somnivel", 1, [](CalcState& s) { s.somnivelstack = 1; }, "DMG", "DMG +30% EM +0"},
      {"somnivel", 1, [](CalcState& s) { s.somnivelstack = 4; }, "DMG", "DMG +0% EM +96"},
      {"kelvarro", 1, [](CalcState& s) { s.kelvarroOn = true; }, "Normal",
       "Normal Attack DMG +32% &Charged Attack DMG +24%"},
      {"kelvarro", 1, [](CalcState& s) { s.kelvarroOn = false; }, "Normal",
       "Normal Attack DMG +16% &Charged Attack DMG +12%"},
      {"cindravel", 2, nullptr, "Roskander1", "Roskander1: HP + 25% ATK + 1.0% of Max HP"},
      {"drellium", 1, [](CalcState& s) { s.finalEM = 333; }, "Normal",
       "Normal Attack DMG&Elemental Skill DMG + 120%EM(399.6)"},
      {"tessarin", 1, [](CalcState& s) { s.tessarinstack = 1; }, "ATK", "ATK+10.0%"},
      {"tessarin", 1, [](CalcState& s) { s.tessarinstack = 3; }, "ATK", "ATK+30.0%"},
      {"tessarin", 1, [](CalcState& s) { s.tessarinstack = 4; }, "ATK", "ATK+48%"},
      {"tessarin", 1, [](CalcState& s) { s.tessarinstack = 0; }, "ATK", "ATK+0.0%"},
      {"ossadel", 1, [](CalcState& s) { s.finalER = 100; }, "Evertholm-Undying Hearth1",
       "Evertholm-Undying Hearth1: ATK+0.0% (MAX 80%)"},
      {"ossadel", 1, [](CalcState& s) { s.finalER = 500; }, "Evertholm-Undying Hearth1",
       "Evertholm-Undying Hearth1: ATK+80.0% (MAX 80%)"},
      {"qassareth", 1, [](CalcState& s) { s.qassarethstack = 10; }, "Normal", "Normal Attack DMG48.0%"},
      {"vedrossin", 1,
       [](CalcState& s) {
         // Both inputs are fixed by hand so that the text does not depend on the HP of the
         // character's build. At 30000 HP and three stacks it reads EM+108, which is 0.36% of that
         // HP.
         s.finalHP = 30000;
         s.vedrossinstack = 3;
       },
       "HP", "HP+20% EM+108"},
      {"vedrossin", 1, [](CalcState& s) { s.finalHP = 30050; }, "EM +", "EM +60"},
      {"sahvrenne", 1,
       [](CalcState& s) {
         // An EM of 100 lets the shares be read straight from the text: 52.0 is 52% of it, and
         // 84.0 is 84%, or 28% for each of the three stacks.
         s.finalEM = 100;
         s.sahvrennestack = 3;
       },
       "ATK", "ATK + 52.0 ATK+84.0"},
      {"garrowin", 1, [](CalcState& s) { s.garrowinstack = 2; }, "DMG", "DMG + 12.0%"},
      {"brannoch", 1, [](CalcState& s) { s.brannochstack = 4; }, "ATK", "ATK&DEF+24.0%"},
      {"sorvaline", 1, [](CalcState& s) { s.sorvalinestack = 0; }, "DMG", "DMG+0%"},
      {"trawnix", 1, nullptr, "Elemental Burst Critical", "Elemental Burst Critical Rate + 6.0%"},
      {"stralmont", 2, nullptr, "Brossamund: on", "Brossamund: on hit increases ATK by5%Shield Strength25%"},
      {"dunvekar", 1, [](CalcState& s) { s.finalDEF = 1000.25; }, "Tanvarelle:N",
       "Tanvarelle:Normal and Charged Attack DMG +40% of DEF(400.1)"},
  };
  for (const Case& c : cases) {
    CalcState s = equipped(c.weapon, c.r);
    // Runs after the build, and no build may follow: finalHP, finalEM and the like are results of
    // the engine, so another buildcalc would replace the values set here. The text is evaluated
    // from them directly, as with drellium, where 333 EM at 120% gives 399.6.
    if (c.setup) c.setup(s);
    EXPECT_EQ(control(W(), s, c.prefix).label, c.text) << c.weapon << " r" << c.r;
  }
}

TEST(EquipmentTexts, OssadelWithTalvessasStartBuild) {
  CalcState s;
  s.character = "talvessa";
  // Unlike in the table above, finalER comes from the engine here. The character is built first,
  // then the weapon is chosen, and the second build brings finalER up to date before the text is
  // read. Without it the chip would show the value from before the change.
  buildcalc(s);
  weaponstatcontrol(s, "ossadel");
  buildcalc(s);
  const ControlView c = control(W(), s, "Evertholm-Undying Hearth1");
  EXPECT_EQ(c.label, "Evertholm-Undying Hearth1: ATK+29.2% (MAX 80%)") << s.finalER;
  EXPECT_TRUE(c.selected);
}

TEST(EquipmentTexts, SetChipsFollowTheirStacksAndStats) {
  // Several cases step through a stack to fix the formula: pyrelle goes 15.0, 22.5, 30.0, 37.5 for
  // 0 to 3 stacks, half the base more each time, and roussane shows 8 plus 10 for each stack. The
  // pyrelle and gorevant pair shows that stacks are ignored when the set fills only one slot.
  struct Case {
    const char* a;
    const char* b;
    void (*setup)(CalcState&);
    const char* prefix;
    const char* text;
  } cases[] = {
      {"pyrelle", "pyrelle", [](CalcState& s) { s.pyrelle4stack = 0; }, "2 set", "2 set: Pyro Damage +15.0% "},
      {"pyrelle", "pyrelle", [](CalcState& s) { s.pyrelle4stack = 1; }, "2 set", "2 set: Pyro Damage +22.5% "},
      {"pyrelle", "pyrelle", [](CalcState& s) { s.pyrelle4stack = 2; }, "2 set", "2 set: Pyro Damage +30.0% "},
      {"pyrelle", "pyrelle", [](CalcState& s) { s.pyrelle4stack = 3; }, "2 set", "2 set: Pyro Damage +37.5% "},
      {"pyrelle", "gorevant", [](CalcState& s) { s.pyrelle4stack = 3; }, "2 set: Pyro", "2 set: Pyro Damage +15% "},
      {"coravenne", "coravenne", [](CalcState& s) { s.finalER = 180; }, "4 set",
       "4 set: Elemental Burst Damage + 45% "},
      {"coravenne", "coravenne", [](CalcState& s) { s.finalER = 300; }, "4 set",
       "4 set: Elemental Burst Damage + 75% "},
      {"coravenne", "coravenne",
       [](CalcState& s) {
         // With the chip on, the text shows a quarter of finalER: 180 gives 45% and 300 gives 75%.
         // With the flag off even 320 must read 0%, while the chip itself stays visible so that it
         // can be turned on again.
         s.finalER = 320;
         s.coravenne4On = false;
       },
       "4 set", "4 set: Elemental Burst Damage + 0% "},
      {"aurivane", "aurivane", [](CalcState& s) { s.aurivane4num = 3; }, "4 set", "4 set: ATK + 42% EM 0"},
      {"aurivane", "aurivane", [](CalcState& s) { s.aurivane4num = 0; }, "4 set", "4 set: ATK + 0% EM 150"},
      {"lumarra", "lumarra", [](CalcState& s) { s.lumarra4num = 0; }, "4 set: Elemental Skill",
       "4 set: Elemental Skill DMG + 10% "},
      {"lumarra", "lumarra", [](CalcState& s) { s.lumarra4num = 5; }, "4 set: Elemental Burst",
       "4 set: Elemental Burst DMG + 50% "},
      {"ilvendry", "ilvendry", [](CalcState& s) { s.ilvendry4stack = 0; }, "4 set",
       "4 set: Bloom/Hyperbloom/Burgeon DMG +40%"},
      {"roussane", "roussane", [](CalcState& s) { s.roussane4stack = 3; }, "4 set", "4 set: ATK + 38%"},
      {"roussane", "roussane", [](CalcState& s) { s.roussane4stack = 0; }, "4 set", "4 set: ATK + 8%"},
      {"oshavelle", "oshavelle", [](CalcState& s) { s.oshavelle4stack = 2; }, "4 set: Hydro",
       "4 set: Hydro Damage + 9% "},
      {"oshavelle", "oshavelle", [](CalcState& s) { s.oshavelle4stack = 0; }, "4 set: ATK", "4 set: ATK + 0% "},
      {"ashvane", "ashvane", [](CalcState& s) { s.ashvane4stack = 2; }, "2 set", "2 set: Physical Damage +50% "},
      {"ashvane", "ashvane", [](CalcState& s) { s.ashvane4stack = 1; }, "2 set", "2 set: Physical Damage +25% "},
      {"lustrovar", "lustrovar", [](CalcState& s) { s.lustrovar4stack = 4; }, "4 set",
       "4 set: DEF + 24% & Geo Damage +24%"},
      {"skadrine", "skadrine", nullptr, "4 set: Crit Rate +20%(f", "4 set: Crit Rate +20%(frozen)"},
  };
  for (const Case& c : cases) {
    CalcState s = withSets(c.a, c.b);
    if (c.setup) c.setup(s);
    EXPECT_EQ(control(A(), s, c.prefix).label, c.text) << c.a << "/" << c.b;
  }
}

TEST(EquipmentTables, SetChipsStandInTableOrderNotSlotOrder) {
  // The slots are filled in the opposite order to the expected texts, so a list built by slot
  // would fail here. The next check swaps the slots and expects the same list.
  EXPECT_EQ(labels(A(), withSets("torvalis", "gorevant")),
            (std::vector<std::string>{"2 set: Physical DMG +25%", "2 set: Anemo DMG +15%"}));
  EXPECT_EQ(labels(A(), withSets("gorevant", "torvalis")), labels(A(), withSets("torvalis", "gorevant")));
  // Both slots: the 2-piece chip once, then the 4-piece group with its stack chips.
  EXPECT_EQ(labels(A(), withSets("ashvane", "ashvane")),
            (std::vector<std::string>{"2 set: Physical Damage +50% ", "4 set: ATK + 18% ", "1", "2"}));
  // Lumarra's 2-piece chip near the top, its group much later.
  const std::vector<std::string> both = labels(A(), withSets("lumarra", "stalwen"));
  // Two different sets may have the same text, and both chips stay. A tap by text alone would
  // reach the first; the second needs nth = 1.
  EXPECT_EQ(both, (std::vector<std::string>{"2 set: HP +20%", "2 set: HP +20%"}));
  // Sets without chips of their own; sylvaren's 4-piece is a team buff.
  EXPECT_TRUE(shown(A(), withSets("nacrelle", "nacrelle")).empty());
  EXPECT_EQ(labels(A(), withSets("sylvaren", "sylvaren")), std::vector<std::string>{"2 set: Dendro DMG +15%"});
  const auto lumarra = labels(A(), withSets("lumarra", "lumarra"));
  EXPECT_EQ(lumarra.size(), 8u);  // the 2-piece chip, two 4-piece chips, five stack chips
  EXPECT_EQ(lumarra.back(), "5");
}

// A stack outside its chips' values enters the texts and selects no chip.
TEST(EquipmentTexts, StackOutsideItsChipsSelectsNone) {
  CalcState s = equipped("kirovane");
  s.kirovanestack = 0;
  // Only choice chips are checked, since the weapon's other chips may well be selected whatever
  // the stack is.
  for (const ControlView& c : shown(W(), s)) EXPECT_FALSE(c.desc->chip == ChipKind::choice && c.selected) << c.label;
  EXPECT_EQ(control(W(), s, "Sharrowind2").label, "Sharrowind2: Normal Atk DMG +0% Dortavel stack0");
  CalcState a = withSets("roussane", "roussane");
  // The value is not limited to the range of the chips: the text below is 8 + 9 × 10 = 98.
  a.roussane4stack = 9;
  for (const ControlView& c : shown(A(), a)) EXPECT_FALSE(c.desc->chip == ChipKind::choice && c.selected) << c.label;
  EXPECT_EQ(control(A(), a, "4 set").label, "4 set: ATK + 98%");
}

// ---- Taps ---------------------------------------------------------------------------

TEST(EquipmentTaps, StackGroupsSetOrClear) {
  // In a group that clears, tapping the chosen chip stores 0, a value that none of its chips
  // stands for, so nothing is selected afterwards.
  CalcState s = equipped("kirovane");
  tap(W(), s, "1");
  EXPECT_EQ(s.kirovanestack, 1);
  tap(W(), s, "1");
  EXPECT_EQ(s.kirovanestack, 0);

  // The chips carry effect texts, but the state stores their numbers, 2 and 3 here. Tapping
  // another chip replaces the mode directly; only a tap on the chosen one takes it to 0.
  s = equipped("tarrisel");
  tap(W(), s, "DMG + 48%");
  EXPECT_EQ(s.tarriselmode, 2);
  tap(W(), s, "EM + 240");
  EXPECT_EQ(s.tarriselmode, 3);
  EXPECT_FALSE(control(W(), s, "DMG").selected);
  tap(W(), s, "EM + 240");
  EXPECT_EQ(s.tarriselmode, 0);
  for (const ControlView& c : shown(W(), s)) EXPECT_FALSE(c.selected) << c.label;

  // A group that keeps its choice: the chosen chip stays chosen.
  s = equipped("skorvane");
  tap(W(), s, "2");
  tap(W(), s, "2");
  EXPECT_EQ(s.skorvanestack, 2);
  // The text and the stored value differ: "0.4s" is stored as 4, and the chip has to find itself
  // selected again from that 4.
  s = equipped("quintarel");
  tap(W(), s, "0.4s");
  EXPECT_EQ(s.quintarelstack, 4);
  EXPECT_TRUE(control(W(), s, "0.4s").selected);
}

TEST(EquipmentTaps, CalvoransSeventhStackRaisesItsFlagUntilTheWeaponIsChosenAgain) {
  CalcState s = equipped("calvoran");
  EXPECT_FALSE(s.calvoranOn2);
  tap(W(), s, "7");
  EXPECT_EQ(s.calvoranstack, 7);
  EXPECT_TRUE(s.calvoranOn2);
  EXPECT_TRUE(control(W(), s, "Aquilorne2").selected);
  tap(W(), s, "7");  // again: both stay
  EXPECT_TRUE(s.calvoranOn2);
  // Each round taps 7 first so that it starts with the flag raised. Otherwise the flag would
  // already be down from the round before, and the check would pass without testing k.
  for (const char* k : {"1", "2", "3", "4", "5", "6"}) {
    tap(W(), s, "7");
    tap(W(), s, k);
    EXPECT_FALSE(s.calvoranOn2) << k;
    EXPECT_EQ(s.calvoranstack, std::stoi(k));
  }
  tap(W(), s, "7");
  // Choosing the weapon again lowers the flag but keeps the stack at 7. Chip 7 then shows as
  // selected while Aquilorne2 does not, so the flag follows the taps and cannot be worked out from
  // the stored stack.
  weaponstatcontrol(s, "calvoran");
  buildcalc(s);
  EXPECT_EQ(s.calvoranstack, 7);
  EXPECT_TRUE(control(W(), s, "7").selected);
  EXPECT_FALSE(control(W(), s, "Aquilorne2").selected);
  // The display chip itself changes nothing.
  EXPECT_FALSE(tap(W(), s, control(W(), s, "Aquilorne2").label));
  EXPECT_FALSE(s.calvoranOn2);
}

TEST(EquipmentTaps, VedrossinsThirdStackCarriesItsFlag) {
  // The taps take the stack through 3, 0, 3, 2, 0, 1. The flag must be up at 3 and fall both when
  // 3 is cleared and when a lower chip replaces it. Unlike calvoran's 7, a second tap on 3 clears
  // it.
  CalcState s = equipped("vedrossin");
  EXPECT_EQ(s.vedrossinstack, 3);
  EXPECT_TRUE(control(W(), s, "3").selected);
  EXPECT_TRUE(control(W(), s, "EM +").selected);
  tap(W(), s, "3");
  EXPECT_EQ(s.vedrossinstack, 0);
  EXPECT_FALSE(s.vedrossinOn);
  tap(W(), s, "3");
  EXPECT_EQ(s.vedrossinstack, 3);
  EXPECT_TRUE(s.vedrossinOn);
  tap(W(), s, "2");
  EXPECT_EQ(s.vedrossinstack, 2);
  EXPECT_FALSE(s.vedrossinOn);
  EXPECT_FALSE(control(W(), s, "EM +").selected);
  tap(W(), s, "2");
  EXPECT_EQ(s.vedrossinstack, 0);
  tap(W(), s, "1");
  EXPECT_EQ(s.vedrossinstack, 1);
  EXPECT_FALSE(s.vedrossinOn);
}

TEST(EquipmentTaps, TovariskKeepsExactlyOneOn) {
  CalcState s = equipped("tovarisk");
  EXPECT_TRUE(s.tovariskOn);
  EXPECT_FALSE(s.tovariskOn2);
  // The texts are read once and reused for the later taps, which match by full text, so they must
  // stay the same whichever of the two chips is on.
  const std::string first = control(W(), s, "Valorane1").label;
  const std::string second = control(W(), s, "Valorane2").label;
  EXPECT_EQ(first, "Valorane1: At least 2 opponents nearby,ATK & DEF increased by  + 16%");  // the double blank
  // The order covers taps on the selected chip and on the other one. Starting with the first on,
  // the selection goes second, first, second, first, second, first, so each tap moves it, and the
  // loop ends where the assertion below expects it.
  for (const std::string& chip : {first, first, second, first, second, second}) {
    tap(W(), s, chip);
    EXPECT_NE(s.tovariskOn, s.tovariskOn2) << chip;
  }
  // Tapping the selected chip selects the other one.
  ASSERT_TRUE(s.tovariskOn);
  tap(W(), s, first);
  EXPECT_TRUE(s.tovariskOn2);
}

TEST(EquipmentTaps, MarguthsFlagIsRaisedOnlyByItsChip) {
  // This flag behaves differently from those of calvoran and ossadel: equipping the weapon does
  // not raise it, choosing the same weapon again keeps it, and changing to another weapon drops it
  // for good.
  CalcState s = equipped("marguth");
  EXPECT_FALSE(s.marguthOn);
  tap(W(), s, control(W(), s, "Lupressa2").label);
  EXPECT_TRUE(s.marguthOn);
  weaponstatcontrol(s, "marguth");  // chosen again: left as it was
  EXPECT_TRUE(s.marguthOn);
  weaponstatcontrol(s, "hollisant");
  EXPECT_FALSE(s.marguthOn);
  weaponstatcontrol(s, "marguth");
  EXPECT_FALSE(s.marguthOn);
}

TEST(EquipmentTaps, AChangedFlagLastsUntilTheNextChoice) {
  CalcState s = equipped("ossadel");
  // Hearth2 is on after equipping, so this tap turns it off. Choosing ossadel again further down
  // restores it, which means that a user's change does not outlive a new choice, even of the same
  // weapon.
  tap(W(), s, control(W(), s, "Evertholm-Undying Hearth2").label);
  EXPECT_FALSE(s.ossadelOn2);
  EXPECT_FALSE(tap(W(), s, control(W(), s, "Evertholm-Undying Hearth1").label));  // display only
  EXPECT_TRUE(s.ossadelOn);
  weaponstatcontrol(s, "ossadel");
  EXPECT_TRUE(s.ossadelOn2);

  CalcState a = withSets("skadrine", "skadrine");
  tap(A(), a, "4 set: Crit Rate +20%(cryo)");
  EXPECT_FALSE(a.skadrine4On);
  EXPECT_TRUE(a.skadrine2On && a.skadrine4On2);
  // Choosing the set again in one slot is enough to raise the 4-piece flag, because slot A still
  // holds the same set.
  artifactstatcontrol(a, "B", "skadrine");
  EXPECT_TRUE(a.skadrine4On);
}

TEST(EquipmentTaps, SetChipsToggleRebuildOrDoNothing) {
  // aurivane: chip k stores k - 1 and stays chosen.
  CalcState s = withSets("aurivane", "aurivane");
  EXPECT_TRUE(tap(A(), s, "4"));
  EXPECT_EQ(s.aurivane4num, 3);
  EXPECT_TRUE(control(A(), s, "4").selected);
  tap(A(), s, "4");
  EXPECT_EQ(s.aurivane4num, 3);
  tap(A(), s, "1");
  EXPECT_EQ(s.aurivane4num, 0);
  EXPECT_TRUE(control(A(), s, "1").selected);
  // The other groups clear.
  s = withSets("roussane", "roussane");
  // The stack is written directly, which makes chip 3 the chosen one, so the tap on it clears the
  // group instead of setting it.
  s.roussane4stack = 3;
  tap(A(), s, "3");
  EXPECT_EQ(s.roussane4stack, 0);
  tap(A(), s, "2");
  EXPECT_EQ(s.roussane4stack, 2);
  // A rebuild-only chip and a chip that does nothing at all.
  s = withSets("gorevant", "amorette");
  // The reported value is false here, because the chip is selected, yet gorevant2On stays up. The
  // rebuild-only chip differs from the inert one below only in what applyTap returns.
  EXPECT_TRUE(tap(A(), s, "2 set: Physical DMG +25%"));
  EXPECT_TRUE(s.gorevant2On);
  EXPECT_FALSE(tap(A(), s, "2 set: Character Healing Effectiveness +15%"));
  EXPECT_TRUE(s.amorette2On);
  // calmessor's 2-piece chip is never selected.
  s = withSets("calmessor", "calmessor");
  EXPECT_FALSE(control(A(), s, "2 set").selected);
  EXPECT_TRUE(control(A(), s, "4 set").selected);
}

TEST(EquipmentTaps, ValoraneTogglesOnlyForMeleeWeapons) {
  for (const char* character : {"tervane", "quessa"}) {  // a bow, a catalyst
    // The rest of the loop holds only for these weapon types, so a change in the character table
    // stops the test here instead of giving misleading failures further on.
    ASSERT_TRUE(findCharacter(character)->wtype == "bow" || findCharacter(character)->wtype == "catalyst");
    CalcState s = withSets("valorane", "valorane", character);
    ASSERT_EQ(shown(A(), s).size(), 2u);
    for (const ControlView& c : shown(A(), s)) {
      EXPECT_TRUE(c.selected);
      // The report asks for off, as a tap on a selected chip would. The chip must refuse it: no
      // rebuild is wanted, and both flags are still up after the loop.
      EXPECT_FALSE(applyTap(*c.desc, s, {false, 0, {}})) << character;
    }
    EXPECT_TRUE(s.valorane2On && s.valorane4On);
  }
  CalcState s = withSets("valorane", "valorane", "sivette");
  ASSERT_EQ(findCharacter("sivette")->wtype, "sword");
  // tap compares the whole text, so the trailing blank is needed. The 4-piece text is looked up by
  // its prefix instead.
  tap(A(), s, "2 set: ATK +18% ");
  tap(A(), s, control(A(), s, "4 set").label);
  EXPECT_FALSE(s.valorane2On || s.valorane4On);
}

// Stalwen's 4-piece chip names an ATK bonus that only the team-buff chip adds;
// regalind's own 4-piece adds its ATK.
TEST(EquipmentTaps, StalwensFourPieceAtkComesOnlyFromTheTeamBuff) {
  CalcState s = withSets("stalwen", "stalwen", "gummel");
  EXPECT_EQ(control(A(), s, "4 set").label, "4 set: ATK +20% Shield Strength +30%");
  // The second slot differs but one stalwen piece remains, so both states have the 2-piece effect
  // and only the 4-piece is missing here. Equal finalATK therefore shows that the 4-piece adds no
  // ATK on its own.
  CalcState other = withSets("stalwen", "gorevant", "gummel");
  EXPECT_DOUBLE_EQ(s.finalATK, other.finalATK);
  s.stalwen4pOn = true;
  buildcalc(s);
  EXPECT_GT(s.finalATK, other.finalATK);
  // The same comparison with regalind serves as the counterpart: its 4-piece must raise finalATK
  // without any team-buff switch.
  CalcState regalind = withSets("regalind", "regalind", "gummel");
  CalcState half = withSets("regalind", "gorevant", "gummel");
  EXPECT_GT(regalind.finalATK, half.finalATK);
  // Lumarra's count has five chips, 1 to 5.
  CalcState l = withSets("lumarra", "lumarra");
  l.lumarra4num = 1;
  tap(A(), l, "5");
  EXPECT_EQ(l.lumarra4num, 5);
  tap(A(), l, "5");
  EXPECT_EQ(l.lumarra4num, 0);
}

// Two ashvane slots at two stacks: the 2-piece doubles in the Damage bonus panel.
TEST(EquipmentTaps, AshvaneAtTwoStacksDoublesPhysicalDamage) {
  CalcState s = withSets("ashvane", "ashvane", "gummel");
  s.ashvane4stack = 2;
  buildcalc(s);
  // The total may contain bonuses from other sources. Subtracting the one-stack total leaves just
  // the change from the second stack, 50 - 25 = 25.
  const double two = s.PhysicalDMGpercent;
  s.ashvane4stack = 1;
  buildcalc(s);
  EXPECT_DOUBLE_EQ(two - s.PhysicalDMGpercent, 25.0);
  // The state was left at one stack by the comparison, so it has to be set back and rebuilt before
  // the panel is read.
  s.ashvane4stack = 2;
  buildcalc(s);
  // The translation function returns each key unchanged, which is why the row can be found by the
  // key "ashvane2" instead of a translated name.
  const panels::BlockView v =
      panels::evaluate(*panels::findBlock("physical"), s, [](std::string_view k) { return std::string(k); });
  // Hidden rows are skipped. If several visible rows matched, the last one would decide the
  // result.
  bool found = false;
  for (const panels::EntryView& e : v.legend)
    if (e.visible && e.label.starts_with("ashvane2")) found = e.value.starts_with("50");
  EXPECT_TRUE(found) << "no ashvane row of 50 in the physical block";
}

}  // namespace
}  // namespace qm::opt
