// Every text the views build from the state, at the extreme values a loaded
// build (or a state set by other means) can hold: no builder may overflow,
// convert a non-finite double to an int or crash. Run it in the sanitizer
// build too, where an undefined operation stops the test.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "calc/analysis.h"
#include "calc/cardlines.h"
#include "calc/damagelines.h"
#include "calc/damagepanels.h"
#include "calc/engine.h"
#include "calc/ids.h"
#include "calc/options.h"
#include "calc/state.h"
#include "calc/statpanels.h"
#include "calc/tables.h"
#include "tests/core/built_state.h"

namespace qm {
namespace {

constexpr int kIntMin = std::numeric_limits<int>::min();
constexpr int kIntMax = std::numeric_limits<int>::max();
constexpr double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::nan("");

std::string keyAsText(std::string_view key) { return std::string(key); }

// Every text of every builder for the state, joined; the count of texts too,
// so a builder that gave nothing shows.
struct Texts {
  std::string options, lines, card, analysis, legends;
  std::size_t count = 0;
};

Texts everyText(const CalcState& s) {
  Texts t;
  auto add = [&t](std::string& into, const std::string& text) {
    into += text;
    into += '\n';
    ++t.count;
  };
  for (const opt::Listed& c : opt::listOptions(s, keyAsText)) {
    add(t.options, c.view.label);
    add(t.options, c.view.tooltip);
    add(t.options, c.view.valueText);
  }
  for (const PanelDesc* panel : damagePanels()) {
    if (!panel->shown(s)) continue;
    for (const LineView& l : shownLines(*panel, s)) {
      add(t.lines, labelText(l.title, keyAsText));
      add(t.lines, labelText(l.label, keyAsText));
      for (const std::string& v : l.valueTexts) add(t.lines, v);
    }
  }
  for (const CardLine& l : cardLines(s, keyAsText)) {
    add(t.card, l.label);
    for (const std::string& v : l.texts) add(t.card, v);
  }
  for (const analysis::AnalysisView& v : analysis::analysisFor(s)) {
    if (v.block->notice) continue;
    add(t.analysis, labelText(analysis::targetLine(*v.block)));
    for (const auto& row : v.rows) {
      add(t.analysis, labelText(analysis::cellLabel(row.first)) + labelText(analysis::cellText(row.first)));
      if (row.second)
        add(t.analysis, labelText(analysis::cellLabel(*row.second)) + labelText(analysis::cellText(*row.second)));
    }
  }
  for (const panels::PanelDef* p :
       {&panels::basicPanel(), &panels::critPanel(), &panels::damageBonusPanel(), &panels::reactionPanel()})
    for (const panels::BlockDef& blk : p->blocks) {
      const panels::BlockView v = panels::evaluate(blk, s, keyAsText);
      add(t.legends, v.header);
      for (const panels::EntryView& e : v.legend)
        if (e.visible) add(t.legends, e.label + " " + e.value);
    }
  add(t.legends, panels::enemyLevelLabel(s, keyAsText));
  add(t.legends, panels::enemyDefenceLabel(s, keyAsText));
  return t;
}

// One extreme: every int of the chosen roles takes `i`, every double `d`,
// every switch `flags`.
struct Extreme {
  const char* name;
  int i;
  double d;
  bool flags;
};

void setAll(CalcState& s, const Extreme& x, std::initializer_list<Role> roles) {
  for (const VarInfo& v : allVars()) {
    bool chosen = false;
    for (Role r : roles) chosen = chosen || v.role == r;
    if (!chosen) continue;
    nlohmann::json value;
    switch (v.type) {
      case VarType::Int: value = x.i; break;
      case VarType::Double: value = x.d; break;
      case VarType::Bool: value = x.flags; break;
      case VarType::String:
      case VarType::Table: continue;
    }
    ASSERT_EQ(setVar(s, v.name, value), "") << v.name;
  }
}

// What the sweep equips: a character with its own weapon, or with a given
// weapon or artifact set, so that every weapon's and set's texts are built.
struct Subject {
  std::string character, weapon, set;
};

std::vector<Subject> subjects() {
  std::vector<Subject> out;
  const auto roster = characterinfo();
  for (const CharacterInfo& c : roster) out.push_back({std::string(c.key), {}, {}});
  std::size_t k = 0;
  for (std::string_view w : ids::kWeaponNames)
    out.push_back({std::string(roster[k++ % roster.size()].key), std::string(w), {}});
  for (std::string_view a : ids::kArtifactSetNames)
    out.push_back({std::string(roster[k++ % roster.size()].key), {}, std::string(a)});
  return out;
}

TEST(TextExtremes, EveryTextBuilderTakesEveryExtremeOfEveryCharacter) {
  const Extreme extremes[] = {
      {"int min, -inf, switches on", kIntMin, -kInf, true}, {"int max, +inf, switches on", kIntMax, kInf, true},
      {"-1, NaN, switches off", -1, kNaN, false},           {"0, 0, switches on", 0, 0.0, true},
      {"int max, NaN, switches off", kIntMax, kNaN, false}, {"int min, +inf, switches off", kIntMin, kInf, false},
  };
  for (const Subject& sub : subjects()) {
    const CalcState start = qmtest::builtFor(sub.character, [&](CalcState& s) {
      if (!sub.weapon.empty()) weaponstatcontrol(s, sub.weapon);
      if (!sub.set.empty()) s.artifactAselect = s.artifactBselect = sub.set;
    });
    for (const Extreme& x : extremes) {
      SCOPED_TRACE(sub.character + " " + sub.weapon + sub.set + ": " + x.name);
      // As loaded: the inputs take the extreme and the engine runs on them.
      CalcState loaded = start;
      setAll(loaded, x, {Role::saved, Role::option});
      buildcalc(loaded);
      const Texts a = everyText(loaded);
      EXPECT_FALSE(a.options.empty());
      EXPECT_FALSE(a.legends.empty());
      // Set by other means: derived values too, with no engine run after.
      CalcState set = start;
      setAll(set, x, {Role::saved, Role::option, Role::output});
      const Texts b = everyText(set);
      EXPECT_FALSE(b.options.empty());
    }
  }
}

// The numbers that multiply a loaded refinement or stack count: whole amounts
// in 64 bits, the double product past them, never a wrapped int.
TEST(TextExtremes, LoadedMultipliersGiveTheUnwrappedAmount) {
  struct Case {
    const char* weapon;
    void (*set)(CalcState&);
    const char* text;  // a part of the texts
    std::string Texts::*in = &Texts::options;
  };
  const Case cases[] = {
      // 4 x (2^31 - 1) + 12 and its neighbours
      {"hollisant", [](CalcState& s) { s.weaponref = kIntMax; }, "Ballardon1: ATK + 8589934600% "},
      {"hollisant", [](CalcState& s) { s.weaponref = kIntMax; },
       "Ballardon2: Normal ATK SPD + 6442450950% & ATK +10737418250%"},
      {"hollisant", [](CalcState& s) { s.weaponref = kIntMin; }, "Ballardon1: ATK + -8589934580% "},
      {"kelvarro",
       [](CalcState& s) {
         s.weaponref = kIntMax;
         s.kelvarroOn = true;
       },
       "Normal Attack DMG +17179869200% &Charged Attack DMG +12884901900%"},
      {"skorvane",
       [](CalcState& s) {
         s.weaponref = kIntMax;
         s.skorvanestack = 2;
         s.skorvaneOn = true;
       },
       "Brellavon2: Normal ATK DMG +12884901900% Tormvell stack lv2"},
      {"tessarin",
       [](CalcState& s) {
         s.weaponref = kIntMax;
         s.tessarinstack = 4;
       },
       "ATK+25769803800%"},
      // refinement times a stack count past 64 bits: the double product,
      // (3r + 9) x r and 8589934594 x 2147483652
      {"merrivane",
       [](CalcState& s) {
         s.weaponref = kIntMax;
         s.merrivanestack = kIntMax;
         s.merrivaneOn = true;
       },
       "Mirravolt: ATK + 13835058061724614656%"},
      {"somnivel",
       [](CalcState& s) {
         s.weaponref = kIntMax;
         s.somnivelstack = kIntMin;
       },
       "DMG +18446744112364257280% EM +"},
      // a weapon hit's title: 20r + 60
      {"aulderon", [](CalcState& s) { s.weaponref = kIntMax; }, "Vacuum Blade:(42949673000%)", &Texts::lines},
      // a set's stack count: 150 - 50n
      {"",
       [](CalcState& s) {
         artifactstatcontrol(s, "A", "aurivane");
         artifactstatcontrol(s, "B", "aurivane");
         s.aurivane4num = kIntMax;
       },
       "EM -107374182200"},
      // a stat legend's label: 5r + 15 of the team buff's refinement
      {"",
       [](CalcState& s) {
         s.halvericbuffOn = true;
         s.halvericref = kIntMax;
       },
       "Halveric%(10737418250)", &Texts::legends},
  };
  for (const Case& c : cases) {
    CalcState s = qmtest::builtFor("tervane", [&](CalcState& st) {
      if (*c.weapon) weaponstatcontrol(st, c.weapon);
    });
    c.set(s);
    const std::string texts = everyText(s).*c.in;
    EXPECT_NE(texts.find(c.text), std::string::npos) << c.weapon << ": " << c.text << "\nin\n" << texts;
  }
}

}  // namespace
}  // namespace qm
