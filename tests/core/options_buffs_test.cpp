// The "Usual Buffs", "Manual Adjusts" and custom-character tiles: their
// tables against the declaration's lists, their texts, their linked handlers
// and their fields, without widgets.
#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "calc/engine.h"
#include "calc/options.h"
#include "tests/core/option_views.h"
#include "tests/core/scratch.h"

namespace qm::opt {
namespace {

using qmtest::stateOf;

const std::vector<const Section*>& buffSections() {
  static const std::vector<const Section*> all = {&resonanceSection(), &partyBuffSection(), &weaponBuffSection(),
                                                  &manualSection(), &customRatioSection()};
  return all;
}

// Every control of the sections, shown or not.
std::vector<const Control*> allControls() {
  std::vector<const Control*> out;
  for (const Section* sec : buffSections())
    for (const Entry& e : sec->entries)
      if (const Block* b = std::get_if<Block>(&e))
        for (const Row& r : b->rows)
          if (const Line* l = std::get_if<Line>(&r))
            for (const Control& c : l->controls) out.push_back(&c);
  return out;
}

// The shown controls of the three buff tiles for the state (keys as texts).
std::vector<ControlView> shown(const CalcState& s) { return qmtest::shownControls(buffSections(), s); }

// The shown control with this text (the first, or the first of this kind).
ControlView control(const CalcState& s, std::string_view label, std::optional<Kind> kind = {}) {
  for (const ControlView& c : shown(s))
    if (c.label == label && (!kind || c.kind == *kind)) return c;
  ADD_FAILURE() << "no control \"" << label << "\" for " << s.character;
  return {};
}

// Taps (chips: the state the tap gives) or edits the control as the user would.
void tap(CalcState& s, std::string_view label, Report r = {}, std::optional<Kind> kind = {}) {
  const ControlView v = control(s, label, kind);
  if (!v.desc) return;
  if (v.kind == Kind::chip && v.desc->chip == ChipKind::filter) r.on = !v.selected;
  EXPECT_TRUE(applyTap(*v.desc, s, r));
}

// ---- The tables against the declaration ---------------------------------------

// "Reset Buffs" clears the bool build-code keys that follow `enemytype`; the
// declaration marks exactly those, and each has one chip in these tiles.
TEST(BuffTables, EveryResetSwitchHasOneChipAndEveryTypedInputItsField) {
  std::vector<std::string_view> afterEnemyType;
  bool after = false;
  for (const VarInfo& v : allVars()) {
    if (v.role != Role::saved) continue;
    if (after && v.type == VarType::Bool) afterEnemyType.push_back(v.name);
    after = after || v.name == "enemytype";
  }
  std::vector<std::string_view> toggles;
  for (const BuffToggle& t : buffToggles()) toggles.push_back(t.name);
  EXPECT_EQ(toggles, afterEnemyType);
  EXPECT_EQ(toggles.size(), 51u);

  std::vector<bool CalcState::*> chips;
  std::map<std::string_view, int> fields;
  for (const Control* c : allControls()) {
    if (c->kind == Kind::chip && c->var.b) chips.push_back(c->var.b);
    if (c->kind != Kind::field) continue;
    ++fields[c->controller];
    // The controller is the field's own variable.
    const VarInfo* v = findVar(c->controller);
    ASSERT_NE(v, nullptr) << c->controller;
    EXPECT_TRUE(v->props.textField) << c->controller;
    CalcState s;
    ASSERT_EQ(setVar(s, c->controller, 77), "");
    EXPECT_EQ(c->var.read(s), 77) << c->controller;
  }
  for (const BuffToggle& t : buffToggles()) EXPECT_EQ(std::count(chips.begin(), chips.end(), t.flag), 1) << t.name;
  EXPECT_EQ(chips.size(), buffToggles().size());
  for (const VarInfo& v : allVars()) {
    if (v.role == Role::saved && v.props.textField) {
      EXPECT_EQ(fields[v.name], 1) << v.name;
    }
  }
  EXPECT_EQ(fields.size(), 23u);
}

// ---- Texts ----------------------------------------------------------------------

TEST(BuffTexts, WeaponChipsFollowTheirRefinements) {
  struct Case {
    int halveric, corvaigne;
    const char* halvericText;
    const char* corvaigneText;
  } cases[] = {
      {1, 1, "Halveric: EM +100ATK +20%", "Corvaigne: Normal Attack/Charged Attack/Plunge Attack +16% ATK +20%"},
      {5, 5, "Halveric: EM +200ATK +40%", "Corvaigne: Normal Attack/Charged Attack/Plunge Attack +32% ATK +40%"},
      {3, 2, "Halveric: EM +150ATK +30%", "Corvaigne: Normal Attack/Charged Attack/Plunge Attack +20% ATK +25%"},
  };
  for (const Case& c : cases) {
    CalcState s;
    s.halvericref = c.halveric;
    s.corvaigneref = c.corvaigne;
    const ControlView h = control(s, c.halvericText);
    EXPECT_EQ(h.tooltip, h.label);
    control(s, c.corvaigneText);
  }
}

TEST(BuffTexts, PartyRowsOfTheSelectedCharacterAreLeftOut) {
  const std::size_t all = shown(stateOf("tervane")).size();
  struct Case {
    const char* character;
    std::vector<std::string> gone;
  } cases[] = {{"lommen", {"Lommen(talent)", "Lommen HP:"}}, {"talvessa", {"Talvessa(skill)", "Talvessa skill lv:"}}};
  for (const Case& c : cases) {
    CalcState s = stateOf(c.character);
    s.olmveridanOn = s.talvessaeOn = true;
    const std::vector<ControlView> v = shown(s);
    EXPECT_EQ(v.size(), all - 2) << c.character;
    for (const ControlView& x : v)
      for (const std::string& g : c.gone) EXPECT_NE(x.label, g) << c.character;
    EXPECT_TRUE(s.olmveridanOn && s.talvessaeOn && s.lommenhp == 50000 && s.talvessaelv == 9);
  }
}

// ---- Handlers -------------------------------------------------------------------

TEST(BuffTaps, LinkedChips) {
  const char* main = "2 Dendro: EM + 50";
  const char* extra1 = "2 Dendro: EM + 20";
  const char* extra2 = "2 Dendro: EM + 30";
  auto dendro = [](bool m, bool a, bool b) {
    return [=](const CalcState& s) { return s.dendro2On == m && s.dendro2p1On == a && s.dendro2p2On == b; };
  };
  auto allDendro = [](CalcState& s) { s.dendro2On = s.dendro2p1On = s.dendro2p2On = true; };
  auto tobrask = [](bool one, bool three) {
    return [=](const CalcState& s) { return s.tobraske1On == one && s.tobraske3On == three; };
  };
  auto tavizen = [](bool burst, bool talent) {
    return [=](const CalcState& s) { return s.tavizenqOn == burst && s.tavizentalentOn == talent; };
  };
  struct Case {
    const char* name;
    std::function<void(CalcState&)> before;
    std::vector<const char*> taps;
    std::function<bool(const CalcState&)> after;
  } cases[] = {
      {"an extra on turns the main chip on", [](CalcState&) {}, {extra1}, dendro(true, true, false)},
      {"the second extra on from none", [](CalcState&) {}, {extra2}, dendro(true, false, true)},
      {"the main chip off clears both extras", allDendro, {main}, dendro(false, false, false)},
      {"an extra off leaves the main chip", allDendro, {extra2}, dendro(true, true, false)},
      {"the main chip on leaves the extras off", [](CalcState&) {}, {main}, dendro(true, false, false)},
      {"skill:3 on turns skill:1 on", [](CalcState&) {}, {"Tobrask(skill:3 geo)"}, tobrask(true, true)},
      {"skill:3 off again leaves skill:1 on",
       [](CalcState&) {},
       {"Tobrask(skill:3 geo)", "Tobrask(skill:3 geo)"},
       tobrask(true, false)},
      {"skill:1 off under skill:3",
       [](CalcState&) {},
       {"Tobrask(skill:3 geo)", "Tobrask(skill:1 geo)"},
       tobrask(false, true)},
      {"burst on turns both on", [](CalcState&) {}, {"Tavizen(burst)"}, tavizen(true, true)},
      {"burst off turns the talent off",
       [](CalcState& s) { s.tavizenqOn = s.tavizentalentOn = true; },
       {"Tavizen(burst)"},
       tavizen(false, false)},
      {"the talent alone", [](CalcState&) {}, {"Tavizen(Talent)"}, tavizen(false, true)},
  };
  for (const Case& c : cases) {
    CalcState s;
    c.before(s);
    for (const char* t : c.taps) tap(s, t);
    EXPECT_TRUE(c.after(s)) << c.name;
    // The chips show what the handlers wrote.
    EXPECT_EQ(control(s, main).selected, s.dendro2On) << c.name;
    EXPECT_EQ(control(s, "Tobrask(skill:1 geo)").selected, s.tobraske1On) << c.name;
    EXPECT_EQ(control(s, "Tavizen(Talent)").selected, s.tavizentalentOn) << c.name;
  }
}

TEST(BuffTaps, FieldsFilterAndReadEveryEdit) {
  struct Case {
    const char* label;
    const char* typed;
    std::function<bool(const CalcState&)> stored;
  } cases[] = {
      {"Holgar Basic atk:", "5001", [](const CalcState& s) { return s.holgarbasicatk == 500; }},
      {"Holgar Basic atk:", "12a345", [](const CalcState& s) { return s.holgarbasicatk == 123; }},
      {"Lommen HP:", "", [](const CalcState& s) { return s.lommenhp == 0; }},
      {"Isvelt atk:", "0750", [](const CalcState& s) { return s.isveltatk == 750; }},
      {"Bonus Crit Rate%:", "123", [](const CalcState& s) { return s.manualCRpercent == 12; }},
      {"Bonus atk:", "", [](const CalcState& s) { return s.manualatk == 0 && !s.manualatkOn; }},
      {"Normal Attack DMG%", "12.345", [](const CalcState& s) { return s.manualnormalatk == 12.34; }},
      {"Charged Attack DMG%", "12.5", [](const CalcState& s) { return s.manualchargedatk == 12.5; }},
      {"Plunge Damage%", "1.2.3", [](const CalcState& s) { return s.manualplungeatk == 1.23; }},
      {"Elemental Burst DMG%", "", [](const CalcState& s) { return s.manualelementalburst == 0.0; }},
      // A ratio stops at its cap: the digit that would pass it is not taken.
      {"Normal Attack DMG%", "10000.00", [](const CalcState& s) { return s.manualnormalatk == 10000; }},
      {"Charged Attack DMG%", "100001", [](const CalcState& s) { return s.manualchargedatk == 10000; }},
      {"Plunge Damage%", "10000.01", [](const CalcState& s) { return s.manualplungeatk == 10000; }},
      {"Elemental Skill DMG%", "9999.99", [](const CalcState& s) { return s.manualelementalskill == 9999.99; }},
      {"Elemental Burst DMG%", "179769313486231570000000000000000000000000000000",
       [](const CalcState& s) { return s.manualelementalburst == 1797; }},
  };
  for (const Case& c : cases) {
    CalcState s = stateOf("diy");
    tap(s, c.label, {false, 0, c.typed}, Kind::field);
    EXPECT_TRUE(c.stored(s)) << c.label << " " << c.typed;
  }
  // The field itself keeps what the state gets.
  EXPECT_EQ(filterFieldText(*control(stateOf("diy"), "Plunge Damage%", Kind::field).desc, "123456.78"), "1234");
  EXPECT_EQ(filterFieldText(*control(stateOf("diy"), "Plunge Damage%", Kind::field).desc, "10000.5"), "10000.");
  // The custom character's chips stay selected whatever is tapped, and write nothing.
  CalcState s = stateOf("diy");
  const nlohmann::json before = *getVar(s, "manualnormalatk");
  tap(s, "Normal Attack DMG%", {false, 0, {}});
  EXPECT_TRUE(control(s, "Normal Attack DMG%").selected);
  EXPECT_EQ(*getVar(s, "manualnormalatk"), before);
}

// A typed ratio reads "." as its point in any locale: the app runs in the
// user's (LC_NUMERIC included), where the point may be a comma.
TEST(BuffTaps, DecimalFieldsReadThePointInAnyLocale) {
  // A locale with a decimal comma, built here (the machine may have none), in
  // a folder of this run's own.
  const qmtest::ScratchDir dir;
  (void)qmtest::exitStatus("localedef -i de_DE -f UTF-8 '" + dir.str() + "/de_DE.UTF-8'");  // warnings: non-zero
  setenv("LOCPATH", dir.str().c_str(), 1);
  struct Restore {
    ~Restore() {
      std::setlocale(LC_NUMERIC, "C");
      unsetenv("LOCPATH");
    }
  } restore;
  if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8")) GTEST_SKIP() << "no de_DE locale could be built";
  ASSERT_STREQ(std::localeconv()->decimal_point, ",");
  CalcState s = stateOf("diy");
  tap(s, "Charged Attack DMG%", {false, 0, "12.5"}, Kind::field);
  tap(s, "Elemental Skill DMG%", {false, 0, "9999.99"}, Kind::field);
  EXPECT_EQ(s.manualchargedatk, 12.5);
  EXPECT_EQ(s.manualelementalskill, 9999.99);
}

// ---- What the engine does with them ------------------------------------------

// Every derived value of the state, to compare two runs.
nlohmann::json outputs(const CalcState& s) {
  nlohmann::json out = nlohmann::json::object();
  for (const VarInfo& v : allVars())
    if (v.role == Role::output) out[std::string(v.name)] = *getVar(s, v.name);
  return out;
}

// A manual amount counts only while its chip is on: the pairs come from the
// declaration (a switch and an amount marked with the same place).
TEST(ManualAdjusts, AnAmountCountsOnlyWhileItsChipIsOn) {
  std::map<int, std::string_view> switches, amounts;
  for (const VarInfo& v : allVars())
    if (v.props.manual) (v.type == VarType::Bool ? switches : amounts)[v.props.manual] = v.name;
  ASSERT_EQ(switches.size(), 11u);
  ASSERT_EQ(amounts.size(), 11u);
  CalcState start = stateOf("tervane");
  buildcalc(start);
  const nlohmann::json base = outputs(start);
  for (const auto& [n, amount] : amounts) {
    CalcState s = start;
    ASSERT_EQ(setVar(s, amount, 10), "");
    buildcalc(s);
    EXPECT_EQ(outputs(s), base) << amount << " counts with its chip off";
    ASSERT_EQ(setVar(s, switches[n], true), "");
    buildcalc(s);
    EXPECT_NE(outputs(s), base) << amount << " does not count with its chip on";
  }
}

}  // namespace
}  // namespace qm::opt
