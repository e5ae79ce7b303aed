// The option tiles' tables, view models and tap rules, without widgets.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "appcore/buildcode.h"
#include "calc/engine.h"
#include "calc/options.h"
#include "calc/tables.h"
#include "tests/core/option_views.h"

namespace qm::opt {
namespace {

// Keys stand for their translations, so texts read as the keys joined.
using qmtest::shown;
using qmtest::stateOf;

// The shown control whose text starts with `prefix` (in the talent and
// constellation sections of the state's character).
ControlView control(const CalcState& s, std::string_view prefix) {
  // The first match wins, so callers pass enough text to single one control out, as in
  // "Constellation2: EM". The view is built from the state as it stands now; after a change to the
  // state, control() has to be called again.
  for (const ControlView& c : qmtest::shownControls({&talentSection(), &constellationSection()}, s))
    if (std::string_view(c.label).starts_with(prefix)) return c;
  // ADD_FAILURE records the failure and carries on; the fatal FAIL() can't be used in a function
  // that returns a value.
  ADD_FAILURE() << "no control starting with \"" << prefix << "\" for " << s.character;
  // tap() recognises this empty view by its null desc and leaves the state alone.
  return {};
}

// The controls of each key's blocks in a section ("" for a block without keys).
std::map<std::string_view, int> controlsPerKey(const Section& sec) {
  // The map's keys are views, not copies, so the result must not outlive the text that the blocks'
  // keys point at.
  std::map<std::string_view, int> n;
  for (const Entry& e : sec.entries)
    if (const Block* b = std::get_if<Block>(&e)) {
      // Rows that hold no Line add nothing, but the additions below still create the key's entry,
      // so a block without controls appears with 0 and its key still reaches the roster check.
      int controls = 0;
      for (const Row& r : b->rows)
        if (const Line* l = std::get_if<Line>(&r)) controls += static_cast<int>(l->controls.size());
      if (b->keys.empty()) n[""] += controls;
      // A block with several keys adds its full count to each of them, so the map's total can
      // exceed the number of controls in the section.
      for (std::string_view k : b->keys) n[k] += controls;
    }
  return n;
}

// Pieces that are not keys, such as computed numbers, need no translation and are skipped. The set
// drops keys used by more than one control.
void collectKeys(const Text& t, std::set<std::string>& out) {
  for (const TextPiece& p : t)
    if (p.kind == TextPiece::Kind::key) out.insert(std::string(p.text));
}

TEST(OptionTables, BlocksAndControlsOfTheCharacterTile) {
  const std::map<std::string_view, int> talents = controlsPerKey(talentSection());
  const std::map<std::string_view, int> constellations = controlsPerKey(constellationSection());
  // Every block belongs to a character of the roster; the custom character has none.
  EXPECT_FALSE(talents.count("diy") || constellations.count("diy"));
  // The list holds pointers because a braced list of maps would copy both. Each map key is looked
  // up, including the "" under which a block without keys is counted.
  for (const auto* section : {&talents, &constellations})
    for (const auto& [k, n] : *section) EXPECT_NE(findCharacter(k), nullptr) << k;
  // The controls of each character listed here (0: no block of that kind), so
  // that a lost one shows; a character added since has its own tests.
  struct Case {
    const char* character;
    // These are totals over all of a character's blocks in the section, not numbers of blocks:
    // pellarn's 12 may be spread over several.
    int talents, constellations;
  } const cases[] = {
      {"tervane", 2, 1}, {"callisra", 1, 1}, {"sivette", 3, 2},  {"talvessa", 2, 1}, {"brenwyn", 4, 2},
      {"velnira", 2, 2}, {"gummel", 2, 1},   {"pellarn", 12, 0}, {"morvath", 4, 0},  {"quessa", 2, 3},
      {"marrek", 3, 3},  {"loranth", 1, 2},  {"pipsa", 1, 3},    {"siraven", 4, 4},  {"brunov", 0, 0},
      {"dovrasi", 2, 3}, {"tamsel", 2, 5},   {"sennali", 2, 4},  {"vorhun", 3, 6},   {"faylinne", 6, 5},
      {"strevia", 2, 6}, {"orzella", 2, 4},  {"kestrin", 3, 4},  {"zerevan", 2, 10}, {"karveth", 0, 7},
      {"lommen", 4, 3},  {"adrissa", 1, 2},  {"tarvanne", 1, 3},
  };
  // Uses find() because operator[] doesn't work on a const map. A missing key reads as 0, so
  // brunov's {0, 0} holds without any block for him.
  auto at = [](const std::map<std::string_view, int>& m, std::string_view k) {
    const auto it = m.find(k);
    return it == m.end() ? 0 : it->second;
  };
  for (const Case& c : cases) {
    EXPECT_EQ(at(talents, c.character), c.talents) << c.character;
    EXPECT_EQ(at(constellations, c.character), c.constellations) << c.character;
  }
}

// Gathers each translation key reachable from the tiles first, then looks the whole set up in one
// language table after another, so a new control is covered without touching this test.
TEST(OptionTables, EveryKeyIsInEveryLanguage) {
  std::set<std::string> keys;
  for (const TileDef& t : optionTiles()) {
    keys.insert(std::string(t.titleKey));
    for (const Section* sec : t.sections) {
      // A section may go without a header; its empty key must not be looked up in the tables.
      if (!sec->headerKey.empty()) keys.insert(std::string(sec->headerKey));
      for (const Entry& e : sec->entries)
        if (const Block* b = std::get_if<Block>(&e))
          for (const Row& r : b->rows)
            if (const Line* l = std::get_if<Line>(&r))
              for (const Control& c : l->controls) {
                collectKeys(c.label, keys);
                collectKeys(c.tooltip, keys);
                // Items carry texts of their own, which neither the label nor the tooltip would
                // bring in.
                for (const Item& i : c.items) collectKeys(i.text, keys);
              }
    }
  }
  for (const char* lang : {"en", "zh", "ja"}) {
    std::ifstream f(std::string(QM_SOURCE_DIR) + "/assets/langs/" + lang + ".json");
    // A file that is absent or malformed makes parse() throw, which ends the test as failed before
    // the remaining languages are looked at.
    const nlohmann::json table = nlohmann::json::parse(f);
    // Only the key's presence is checked, so a key whose value is still in another language
    // passes.
    for (const std::string& k : keys) EXPECT_TRUE(table.contains(k)) << lang << ": \"" << k << "\"";
  }
}

TEST(OptionTables, SubHeadersShowForEveryCharacter) {
  // The picks cover the different mixes of blocks: brunov has no controls of either kind, karveth
  // only constellation ones, pellarn only talent ones and tervane both, while diy is outside the
  // roster.
  for (std::string_view c : {"brunov", "karveth", "diy", "pellarn", "tervane"}) {
    const CalcState s = stateOf(c);
    int headers = 0;
    // An entry without a desc has no table control behind it, which tells the headers apart from
    // controls. Each comparison that holds adds 1, so the two sub-headers make 2.
    for (const Listed& l : listOptions(s, {}))
      if (!l.view.desc) headers += l.view.label == "Talents" || l.view.label == "Constellation";
    EXPECT_EQ(headers, 2) << c;
  }
  // No block: the sub-header alone.
  EXPECT_TRUE(shown(talentSection(), stateOf("karveth")).empty());
  EXPECT_TRUE(shown(constellationSection(), stateOf("morvath")).empty());
}

TEST(OptionTables, ReactionChipsFollowTheElement) {
  struct Case {
    const char* character;
    std::vector<std::string> chips;
  } cases[] = {{"quessa", {"Aggravate On"}},
               {"faylinne", {"Spread On"}},
               {"diy", {"Aggravate On", "Spread On"}},
               {"callisra", {}}};
  // Whole vectors are compared, so the order counts as well: diy must list Aggravate before
  // Spread, and callisra's empty list means that no chip may show at all.
  for (const Case& c : cases) {
    std::vector<std::string> got;
    for (const ControlView& v : shown(reactionSection(), stateOf(c.character))) got.push_back(v.label);
    EXPECT_EQ(got, c.chips) << c.character;
  }
}

// ---- Computed texts ------------------------------------------------------------------

struct TextCase {
  const char* character;
  // Runs on a fresh state before the view is built, and writes the fields that the text is
  // computed from.
  std::function<void(CalcState&)> set;
  const char* prefix;
  const char* text;
};

void checkTexts(std::initializer_list<TextCase> cases) {
  for (const TextCase& c : cases) {
    // Each case gets its own state, so a value set by one can't leak into the next.
    CalcState s = stateOf(c.character);
    // No buildcalc follows: it could recompute fields such as finalHP and overwrite the numbers
    // that the case has just set.
    c.set(s);
    const ControlView v = control(s, c.prefix);
    EXPECT_EQ(v.label, c.text) << c.character;
    // A chip without a tooltip of its own repeats its label, computed numbers included, so the two
    // must not drift apart.
    if (v.kind == Kind::chip && !v.desc->ownTooltip) {
      EXPECT_EQ(v.tooltip, v.label);
    }
  }
}

TEST(OptionTexts, BellanthCoresAndSennaliC6FollowMaxHpUpToTheirCaps) {
  // The inner lambda captures v by value because it runs later, when hp's own parameter is gone.
  auto hp = [](double v) { return [v](CalcState& s) { s.finalHP = v; }; };
  // The core bonus grows by 0.9% per 100 HP above 30,000: 35,000 gives 5,000 × 0.009 = 45.0%,
  // while 80,000 would give 450% and stops at 400%. Constellation6 gives 0.6% Crit Rate per 1,000
  // HP and twice that in Crit Damage, so it is full at 50,000 HP and 60,000 adds nothing.
  checkTexts({
      {"sennali", hp(35000), "Ilsomarre", "Ilsomarre: Bellanth Cores DMG +45.0%"},
      {"sennali", hp(80000), "Ilsomarre", "Ilsomarre: Bellanth Cores DMG +400.0%"},
      {"sennali", hp(30000), "Ilsomarre", "Ilsomarre: Bellanth Cores DMG +0.0%"},
      // The share the cores' reaction row adds (0.0045 at 30,050 HP), shown in
      // percent: a product of its own would round these the other way.
      {"sennali", hp(30050), "Ilsomarre", "Ilsomarre: Bellanth Cores DMG +0.5%"},
      {"sennali", hp(30250), "Ilsomarre", "Ilsomarre: Bellanth Cores DMG +2.3%"},
      {"sennali", hp(20000), "Constellation6", "Constellation6: Crit Rate +12.0% & Crit Damage +24.0%"},
      {"sennali", hp(40000), "Constellation6", "Constellation6: Crit Rate +24.0% & Crit Damage +48.0%"},
      {"sennali", hp(50000), "Constellation6", "Constellation6: Crit Rate +30.0% & Crit Damage +60.0%"},
      {"sennali", hp(60000), "Constellation6", "Constellation6: Crit Rate +30.0% & Crit Damage +60.0%"},
  });
}

TEST(OptionTexts, FaylinneSharesAndBonusesFollowEmUpToTheirCaps) {
  // Orravail shares a quarter of the team's highest EM, at most 250, and only while faylinneqOn is
  // set: 800 gives 200, and 1,100 would give 275 but stops at 250.
  auto team = [](int em, bool q) {
    return [em, q](CalcState& s) {
      s.teamhighestEM = em;
      s.faylinneqOn = q;
    };
  };
  // Thallomere counts EM above 200, at 0.1% DMG and 0.03% Crit Rate per point. At 1,000 that is
  // 800 points, so 80% and 24.0%, and 1,200 shows the same because both are capped there.
  auto em = [](int v) { return [v](CalcState& s) { s.finalEM = v; }; };
  checkTexts({
      {"faylinne", team(1100, true), "Orravail", "Orravail:EM + 250"},
      {"faylinne", team(800, true), "Orravail", "Orravail:EM + 200"},
      {"faylinne", team(1100, false), "Orravail", "Orravail:EM + 0"},
      {"faylinne", team(330, true), "Orravail", "Orravail:EM + 83"},  // 82.5 away from zero
      {"faylinne", em(200), "Thallomere", "Thallomere:Dunsvari Purification DMG +0% & Crit Rate +0.0%"},
      {"faylinne", em(1000), "Thallomere", "Thallomere:Dunsvari Purification DMG +80% & Crit Rate +24.0%"},
      {"faylinne", em(1200), "Thallomere", "Thallomere:Dunsvari Purification DMG +80% & Crit Rate +24.0%"},
      {"faylinne", [](CalcState& s) { s.faylinnec4num = 3; }, "Constellation4", "Constellation4: Faylinne’s EM +140"},
      {"faylinne", [](CalcState& s) { s.faylinnec4num = 1; }, "Constellation4", "Constellation4: Faylinne’s EM +100"},
  });
}

TEST(OptionTexts, SharesProductsAndEngineValues) {
  // The number of decimals belongs to each text: lommen's 49,999 HP × 0.0008 = 39.9992 shows as
  // 40.00%, and 12,345 HP gives 9.876, shown as 9.88%. quessa's 402 EM × 0.15 shows one decimal,
  // 60.3%.
  checkTexts({
      {"talvessa",
       [](CalcState& s) {
         // 0.25 is exact in binary and so a true tie at one decimal. The expected 0.3 needs
         // rounding away from zero; rounding ties to even would print 0.2.
         s.talvessaqenergyrestore = 0.25;
         s.talvessaqenergyrestorefinal = 2.125;
         // The Electro bonus is 0.4 of the energy recharge above 100: (204.25 − 100) × 0.4 = 41.7.
         s.finalER = 204.25;
       },
       "Pallavine", "Pallavine:Varanthe Energy restoration +0.3%(2.1) & Electro DMG +41.7%"},
      {"lommen", [](CalcState& s) { s.finalHP = 30000; }, "Olmveridan1",
       "Olmveridan1: Burning,Bloom,Hyperbloom,BurgeonDMG +60.00%"},
      {"lommen", [](CalcState& s) { s.finalHP = 50000; }, "Olmveridan2", "Olmveridan2: Aggravate,SpreadDMG +40.00%"},
      {"lommen", [](CalcState& s) { s.finalHP = 49999; }, "Olmveridan2", "Olmveridan2: Aggravate,SpreadDMG +40.00%"},
      {"lommen", [](CalcState& s) { s.finalHP = 12345; }, "Olmveridan2", "Olmveridan2: Aggravate,SpreadDMG +9.88%"},
      {"brenwyn", [](CalcState& s) { s.brenwynToskavelstack = 2; }, "Toskavel2",
       "Toskavel2: Increase resistance & DEF + 60%"},
      {"brenwyn", [](CalcState& s) { s.brenwynSkelluneRESDecrease = 17.0; }, "Toskavel1",
       "Toskavel1: Physical RES & Cyro RES - 17.0%"},
      {"pellarn", [](CalcState& s) { s.pellarnMalvorraneDMGBonus = 19.47; }, "Malvorrane",
       "Malvorrane: Normal/Charged/Plunging Attack DMG + 19.47%"},
      {"vorhun", [](CalcState& s) { s.vorhunc2stack = 3; }, "Constellation2", "Constellation2:Electro Damage + 30%"},
      {"kestrin", [](CalcState& s) { s.kestrinc2stack = 50; }, "Constellation2",
       "Constellation2: Bellamorn: Fivefold Rite DMG +200%"},
      {"kestrin", [](CalcState& s) { s.kestrinc2stack = 0; }, "Constellation2",
       "Constellation2: Bellamorn: Fivefold Rite DMG +0%"},
      {"zerevan", [](CalcState& s) { s.zerevanc2stack = 2; }, "Constellation2: EM", "Constellation2: EM+100"},
      {"zerevan", [](CalcState& s) { s.finalEM = 1234; }, "Sollendry", "Sollendry: Pellisand/Quorindel DMG +100.0%"},
      {"karveth", [](CalcState& s) { s.karvethc6stack = 4; }, "Constellation6",
       "Constellation6: DravossaCrit Rate +10% & Crit Damage +60%"},
      {"quessa", [](CalcState& s) { s.finalEM = 402; }, "Ostrevine", "Ostrevine:Elemental Skill DMG +60.3%"},
      {"siraven", [](CalcState& s) { s.siraventalent4DMGpercent = 50.0; }, "DMG Bonus", "DMG Bonus: 50.0%"},
  });
  // The two Toskavel chips' tooltips are their keys alone.
  const ControlView t = control(stateOf("brenwyn"), "Toskavel2");
  // The label goes on with the computed number, 60% at two stacks, but the tooltip stops before
  // it, trailing space included.
  EXPECT_EQ(t.tooltip, "Toskavel2: Increase resistance & DEF + ");
}

TEST(OptionTexts, DisplayChipsShowWhatTheyShow) {
  CalcState s = stateOf("pellarn");
  EXPECT_FALSE(control(s, "Drevaunt").selected);  // follows pellarnqOn
  s.pellarnqOn = true;
  EXPECT_TRUE(control(s, "Drevaunt").selected);
  // Tolvinaire shows as selected although its bonus is still 0%, so a display chip's look does not
  // wait for a bonus above zero.
  EXPECT_TRUE(control(s, "Tolvinaire").selected);
  EXPECT_EQ(control(s, "Tolvinaire").label, "Tolvinaire: Skill DMG + 0%");
  EXPECT_TRUE(control(stateOf("morvath"), "Olmscarde").selected);
  // A display chip's tap writes nothing; the rebuild it asks for draws the same page.
  CalcState before = s, after = s;
  // The report carries 45 on purpose: if the tap stored its value anywhere, one of the comparisons
  // below could show it.
  EXPECT_TRUE(applyTap(*control(s, "Tolvinaire").desc, after, {true, 45, {}}));
  EXPECT_EQ(exportdata(before), exportdata(after));
  // Checked by itself because options are not restored by a load, as the lifecycle test shows, so
  // the exported code need not reveal a change here.
  EXPECT_EQ(after.pellarntalent4DMGpercent, before.pellarntalent4DMGpercent);
}

// ---- Tap rules and handlers --------------------------------------------------------------

// Taps the shown control with this text (first with that prefix) as the user would.
void tap(CalcState& s, std::string_view prefix, Report r = {}) {
  const ControlView v = control(s, prefix);
  // control() has already recorded the failure, so there is nothing more to report.
  if (!v.desc) return;
  // A filter chip reports the state it changes to, so `on` is derived from what is shown now and
  // replaces the caller's value. Other controls pass the report through as given.
  if (v.kind == Kind::chip && v.desc->chip == ChipKind::filter) r.on = !v.selected;
  EXPECT_TRUE(applyTap(*v.desc, s, r));
}

// The choice chip `k` of the group on `var` in the character's blocks.
const Control* choice(const CalcState& s, int CalcState::*var, int k) {
  // Matches by variable and number instead of by text, and searches only what is shown, so a chip
  // whose block is hidden for this character fails here. The result points at the control's
  // description, not into the temporary list, and so stays usable after the return.
  for (const Section* sec : {&talentSection(), &constellationSection()})
    for (const ControlView& c : shown(*sec, s))
      if (c.desc->kind == Kind::chip && c.desc->chip == ChipKind::choice && c.desc->var.i == var && c.desc->k == k)
        return c.desc;
  ADD_FAILURE() << "no choice chip " << k;
  return nullptr;
}

TEST(OptionTaps, ChoiceChipsKeepTheirNumberWhenTappedAgain) {
  struct Case {
    const char* character;
    // A pointer to member lets one row name both the chips to search for and the field to read
    // back.
    int CalcState::*var;
    int k;
  } cases[] = {{"pellarn", &CalcState::pellarntalent1DMGpercent, 25},
               {"pellarn", &CalcState::pellarntalent4DMGpercent, 0},
               {"pellarn", &CalcState::pellarntalent4DMGpercent, 15},
               {"vorhun", &CalcState::vorhunc2stack, 3},
               {"zerevan", &CalcState::zerevanc2stack, 2},
               {"karveth", &CalcState::karvethc6stack, 4}};
  for (const Case& c : cases) {
    CalcState s = stateOf(c.character);
    const Control* chip = choice(s, c.var, c.k);
    // Must be fatal, because the pointer is dereferenced on the next line.
    ASSERT_NE(chip, nullptr);
    // Tapping is done twice: the first report says on and must store k, the second says off and
    // must neither clear the number nor change it.
    applyTap(*chip, s, {true, 0, {}});
    EXPECT_EQ(s.*c.var, c.k);
    applyTap(*chip, s, {false, 0, {}});  // the chosen chip again
    EXPECT_EQ(s.*c.var, c.k) << c.character;
  }
  // A chosen pellarn chip tapped again keeps its number, and the chip its text.
  CalcState s = stateOf("zerevan");
  // zerevan's two stacks read as EM+100, so a tap that cleared the count would show in the label
  // too.
  s.zerevanc2stack = 2;
  applyTap(*choice(s, &CalcState::zerevanc2stack, 2), s, {});
  EXPECT_EQ(control(s, "Constellation2: EM").label, "Constellation2: EM+100");
}

TEST(OptionTaps, LinkedHandlers) {
  struct Case {
    const char* name;
    const char* character;
    std::function<void(CalcState&)> before;
    const char* prefix;
    Report report;
    // Checks the fields a handler has to keep in step together, not just the one behind the tapped
    // control.
    std::function<bool(const CalcState&)> after;
  } cases[] = {
      {"quessa C2 off at Kirravel LV 4 writes 3",
       "quessa",
       [](CalcState& s) {
         s.quessac2On = true;
         // Level 4 exists only with C2 on, where the slider runs from 2 to 4; without C2 it runs
         // from 1 to 3. Writing 3 in both directions lands inside either range.
         s.quessaKirravellv = 4;
       },
       "Constellation2: Kirravel",
       {},
       [](const CalcState& s) { return !s.quessac2On && s.quessaKirravellv == 3; }},
      {"quessa C2 on writes 3 too",
       "quessa",
       [](CalcState& s) { s.quessaKirravellv = 1; },
       "Constellation2: Kirravel",
       {},
       [](const CalcState& s) { return s.quessac2On && s.quessaKirravellv == 3; }},
      {"marrek C2 on writes 4",
       "marrek",
       [](CalcState& s) { s.marrekTalviquestack = 0; },
       "Constellation2: Talvique",
       {},
       [](const CalcState& s) { return s.marrekc2On && s.marrekTalviquestack == 4; }},
      {"marrek C2 off from 5 writes 4",
       "marrek",
       [](CalcState& s) {
         s.marrekc2On = true;
         // Without C2 the stack slider ends at 4, so a 5 left behind would lie outside it.
         s.marrekTalviquestack = 5;
       },
       "Constellation2: Talvique",
       {},
       [](const CalcState& s) { return !s.marrekc2On && s.marrekTalviquestack == 4; }},
      {"siraven at 14 s writes 50.0",
       "siraven",
       [](CalcState&) {},
       "DMG Bonus",
       {false, 14, {}},
       [](const CalcState& s) { return s.siraventalent4second == 14 && s.siraventalent4DMGpercent == 50.0; }},
      {"siraven at 0 s writes 1.0",
       "siraven",
       [](CalcState& s) { s.siraventalent4second = 5; },
       "DMG Bonus",
       {false, 0, {}},
       [](const CalcState& s) { return s.siraventalent4second == 0 && s.siraventalent4DMGpercent == 1.0; }},
      {"lommen: the first on turns the second off",
       "lommen",
       [](CalcState&) {},
       "Lammarine1",
       {},
       [](const CalcState& s) { return s.lommentalent1On && !s.lommentalent1On2; }},
      {"lommen: the first off turns the second on",
       "lommen",
       [](CalcState& s) {
         s.lommentalent1On = true;
         // Both flags are set because a fresh lommen state starts the other way round, with the
         // second on; setting the first alone would leave the pair in a state that its taps never
         // produce.
         s.lommentalent1On2 = false;
       },
       "Lammarine1",
       {},
       [](const CalcState& s) { return !s.lommentalent1On && s.lommentalent1On2; }},
      {"lommen: the selected second off turns the first on",
       "lommen",
       [](CalcState&) {},
       "Lammarine2",
       {},
       [](const CalcState& s) { return s.lommentalent1On && !s.lommentalent1On2; }},
      {"morvath: either chip flips the one flag",
       "morvath",
       [](CalcState&) {},
       "Quivarel:",
       {},
       [](const CalcState& s) { return s.morvatheOn; }},
      {"faylinne field 0042 writes 42",
       "faylinne",
       [](CalcState&) {},
       "party highest EM",
       {false, 0, "0042"},
       [](const CalcState& s) { return s.faylinnetalent1manualEM == 42; }},
      {"faylinne field emptied writes 0",
       "faylinne",
       [](CalcState& s) { s.faylinnetalent1manualEM = 99; },
       "party highest EM",
       {false, 0, ""},
       [](const CalcState& s) { return s.faylinnetalent1manualEM == 0; }},
      {"faylinne field keeps four digits",
       "faylinne",
       [](CalcState&) {},
       "party highest EM",
       {false, 0, "12a345"},
       [](const CalcState& s) { return s.faylinnetalent1manualEM == 1234; }},
      {"faylinne pyro count 2",
       "faylinne",
       [](CalcState&) {},
       "party Pyro",
       {false, 2, {}},
       [](const CalcState& s) { return s.faylinneqpyrocount == 2; }},
  };
  for (const Case& c : cases) {
    CalcState s = stateOf(c.character);
    // Has to come before tap(), which reads the shown selection to decide whether a filter chip is
    // being switched on or off.
    c.before(s);
    // Filter chips ignore the empty report's `on`, sliders take its number and the text field its
    // string. In the field only digits count and the first four are kept: "12a345" becomes 12345,
    // then 1234, while "0042" reads as 42 and an empty string as 0.
    tap(s, c.prefix, c.report);
    EXPECT_TRUE(c.after(s)) << c.name;
  }
  // After any sequence of taps on the pair, exactly one is on.
  CalcState s = stateOf("lommen");
  // Starting with the second on, the taps make the active one first, second, first, second, first,
  // so each chip is tapped both while on and while off.
  for (const char* which : {"Lammarine1", "Lammarine1", "Lammarine2", "Lammarine2", "Lammarine1"}) {
    tap(s, which);
    EXPECT_NE(s.lommentalent1On, s.lommentalent1On2) << which;
  }
}

TEST(OptionTaps, SliderRangesFollowTheConstellations) {
  CalcState s = stateOf("quessa");
  // The parentheses keep the macro from splitting the braces at their commas. In the ranges tested
  // here the third number equals maximum minus minimum, so 2 to 4 has 2.
  EXPECT_EQ(control(s, "Kirravel LV").range, (Range{1, 3, 2}));
  tap(s, "Constellation2: Kirravel");
  EXPECT_EQ(control(s, "Kirravel LV").range, (Range{2, 4, 2}));
  // The 3 was written by the C2 handler, not left over from the slider.
  EXPECT_EQ(control(s, "Kirravel LV").value, 3);
  s = stateOf("marrek");
  EXPECT_EQ(control(s, "Talvique Stack").range, (Range{0, 4, 4}));
  // Set directly, without a tap, to show that the range follows the flag itself and needs no
  // handler to run.
  s.marrekc2On = true;
  EXPECT_EQ(control(s, "Talvique Stack").range, (Range{0, 5, 5}));
}

TEST(OptionTaps, SharedFlagsShowOneStateEverywhere) {
  // Both chips of one variable show it; the last write wins.
  CalcState s = stateOf("lommen");
  tap(s, "Olmveridan2");
  EXPECT_TRUE(control(s, "Olmveridan1").selected);
  EXPECT_TRUE(control(s, "Olmveridan2").selected);
  // The chip already shows as selected through the other one's tap, so this tap reports off and
  // clears the flag they share.
  tap(s, "Olmveridan1");
  EXPECT_FALSE(s.olmveridanOn);
  s = stateOf("dovrasi");
  tap(s, "Vossamere");
  EXPECT_TRUE(control(s, "Lisvandre").selected);
  s = stateOf("faylinne");
  tap(s, "Constellation2-1");
  // The label's number and the flag's differ: the chip "Constellation2-1" writes the flag ending
  // in On2, and the one ending in On1 must stay off.
  EXPECT_TRUE(s.faylinneconstellation2On2);
  EXPECT_FALSE(s.faylinneconstellation2On1);
}

// ---- Lifecycle ----------------------------------------------------------------------

TEST(OptionLifecycle, OptionsOutliveCharacterChangesAndLoads) {
  CalcState s = stateOf("tervane");
  buildcalc(s);
  tap(s, "Tessalune");
  tap(s, "Constellation1: Enemy Cryo");
  // Exported before Kestavi is tapped. If a load did write options, sivetteInfusionOn would fall
  // back to off in the last check.
  const std::string code = exportdata(s);
  s.character = "sivette";
  buildcalc(s);
  tap(s, "Kestavi");
  s.character = "tervane";
  // The options are looked at again only after two character changes, each with its own buildcalc,
  // so neither the switch nor the rebuild may reset them.
  buildcalc(s);
  EXPECT_TRUE(control(s, "Tessalune").selected);
  EXPECT_TRUE(control(s, "Constellation1: Enemy Cryo").selected);
  // A load writes saved inputs only: the options stay.
  CalcState loaded = s;
  ASSERT_TRUE(setbuild(loaded, code).ok);
  EXPECT_TRUE(loaded.tervanetalent1On && loaded.tervanec1On && loaded.sivetteInfusionOn);
}

TEST(OptionLifecycle, ConstellationOptionsCountAtEveryLevel) {
  // The constellation level gates nothing: the chip counts at C0.
  CalcState s = stateOf("velnira");
  s.Constellation = 0;
  buildcalc(s);
  // The baseline is read after a buildcalc with the option off, so the difference below comes from
  // the flag alone.
  const double cr = s.finalCR;
  s.velnirac6On = true;
  buildcalc(s);
  EXPECT_DOUBLE_EQ(s.finalCR, cr + 100);
}

// The engine counts a few constellation options whatever the character.
TEST(OptionLifecycle, OptionsTheEngineCountsForAnyCharacter) {
  struct Case {
    const char* name;
    bool CalcState::*flag;
    std::function<double(const CalcState&)> read;
  } cases[] = {
      {"velnira C6", &CalcState::velnirac6On, [](const CalcState& s) { return s.finalCR; }},
      {"tamsel C2", &CalcState::tamselc2On, [](const CalcState& s) { return s.DendroDMGpercent; }},
      {"tamsel C4", &CalcState::tamselc4On1, [](const CalcState& s) { return static_cast<double>(s.finalEM); }},
      {"tervane C1", &CalcState::tervanec1On, [](const CalcState& s) { return 1.0 * s.enemyCryores; }},
      {"adrissa C4", &CalcState::adrissac4resOn, [](const CalcState& s) { return 1.0 * s.enemyAnemores; }},
      {"brenwyn Toskavel1", &CalcState::brenwyneresdebuffOn,
       [](const CalcState& s) { return 1.0 * s.enemyPhysicalres; }},
      {"brenwyn Toskavel2", &CalcState::brenwynToskavelOn, [](const CalcState& s) { return s.finalDEF; }},
  };
  for (const Case& c : cases) {
    // gummel owns none of the options in the table, so an effect can't come from blocks of the
    // current character. A new state per case keeps the flags from adding up.
    CalcState s = stateOf("gummel");
    buildcalc(s);
    const double before = c.read(s);
    s.*c.flag = true;
    // The values read are results of the calculation; without this second run they would still be
    // the old ones.
    buildcalc(s);
    // Only asks that the value moves; the size and direction of the change are not checked here.
    EXPECT_NE(c.read(s), before) << c.name;
  }
}

}  // namespace
}  // namespace qm::opt
