// Option texts show the amounts the engine adds, rounded as the formats
// round, and a switch that adds nothing for the character says so.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

#include "calc/engine.h"
#include "calc/options.h"
#include "calc/state.h"
#include "calc/statpanels.h"
#include "calc/weapontable.h"
#include "tests/core/built_state.h"
#include "tests/core/option_views.h"

namespace qm {
namespace {

using opt::ControlView;
using qmtest::shown;

// The shown control of the section whose text starts with `prefix`.
ControlView control(const opt::Section& sec, const CalcState& s, std::string_view prefix) {
  for (const ControlView& c : shown(sec, s))
    if (std::string_view(c.label).starts_with(prefix)) return c;
  ADD_FAILURE() << "no control starting with \"" << prefix << "\"";
  return {};
}

// The shown legend entry of a stat block whose label starts with `prefix`: "label=value".
std::string legend(std::string_view block, const CalcState& s, std::string_view prefix) {
  const panels::BlockDef* b = panels::findBlock(block);
  if (!b) return "no block";
  const Translate keys = [](std::string_view key) { return std::string(key); };
  for (const panels::EntryView& e : panels::evaluate(*b, s, keys).legend)
    if (e.visible && std::string_view(e.label).starts_with(prefix)) return e.label + "=" + e.value;
  return "none";
}

// The chips of the two carried weapons and the rows that add their buffs
// tell the same numbers, whichever of the two is on.
TEST(ShownAmounts, TeamWeaponChipsTellWhatTheirStatRowsAdd) {
  for (int h = 1; h <= 5; ++h)
    for (int c = 1; c <= 5; ++c)
      for (int on = 1; on <= 3; ++on) {
        const CalcState s = qmtest::builtFor("diy", [&](CalcState& x) {
          x.halvericref = h, x.corvaigneref = c;
          x.halvericbuffOn = on & 1, x.corvaignebuffOn = on & 2;
        });
        const std::string where = "r" + std::to_string(h) + "/" + std::to_string(c) + " on " + std::to_string(on);
        const std::string hAtk = std::to_string(5 * h + 15), cAtk = std::to_string(5 * c + 15);
        // The chips show their own refinement's numbers whether on or off.
        const std::string em = std::to_string(25 * h + 75), dmg = std::to_string(4 * c + 12);
        EXPECT_EQ(control(opt::weaponBuffSection(), s, "Halveric").label, "Halveric: EM +" + em + "ATK +" + hAtk + "%")
            << where;
        EXPECT_EQ(control(opt::weaponBuffSection(), s, "Corvaigne").label,
                  "Corvaigne: Normal Attack/Charged Attack/Plunge Attack +" + dmg + "% ATK +" + cAtk + "%")
            << where;
        EXPECT_EQ(legend("em", s, "Halveric"), (on & 1) ? "Halveric=" + em : "none") << where;
        for (const char* block : {"normal", "charged", "plunge"})
          EXPECT_EQ(legend(block, s, "Corvaigne"), (on & 2) ? "Corvaigne=" + dmg : "none") << where << " " << block;
        // The ATK parts do not add up: one on tells its chip's number, both the larger.
        const std::string atk = on == 1   ? "Halveric%(" + hAtk + ")"
                                : on == 2 ? "Corvaigne%(" + cAtk + ")"
                                          : "Aenvorst%(" + std::to_string(5 * std::max(h, c) + 15) + ")";
        EXPECT_EQ(legend("atk", s, atk).substr(0, atk.size()), atk) << where;
      }
}

// The bellanth cores' chip shows the share their reaction row adds, in
// percent with one decimal, rounded on the share's exact value (ties away
// from zero). Ties fall on every 50 HP.
TEST(ShownAmounts, BellanthCoresChipRoundsTheShareTheRowAdds) {
  // 53 bits of the share times 1000 fit exactly in the 64 of a long double.
  static_assert(std::numeric_limits<long double>::digits >= 64);
  for (int hp = 29950; hp <= 80000; hp += 50) {
    CalcState s = qmtest::stateOf("sennali");
    s.finalHP = hp;
    // The rows after the EM factor: the cores' share alone, no other row being on.
    const double added = panels::bonusSumAfterFirst(panels::Stat::bellanthCore, s, 0.0);
    const long long tenths = std::llround(static_cast<long double>(added) * 1000);
    const std::string want =
        "Ilsomarre: Bellanth Cores DMG +" + std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + "%";
    const ControlView v = control(opt::talentSection(), s, "Ilsomarre");
    EXPECT_EQ(v.label, want) << hp << " HP adds " << added;
    EXPECT_EQ(v.tooltip, v.label);
  }
}

// Every weapon's texts at every refinement show rounded numbers, never a
// double's binary tail (1.7999999999999998).
TEST(ShownAmounts, WeaponTextsShowNoBinaryTail) {
  const std::regex tail(R"(\.\d{3,})");
  for (const WeaponInfo& w : weaponCatalogue())
    for (int r = 1; r <= 5; ++r) {
      const CalcState s = qmtest::builtFor("diy", [&](CalcState& x) {
        weaponstatcontrol(x, w.key);
        x.weaponref = r;
      });
      for (const ControlView& c : shown(opt::weaponSection(), s))
        EXPECT_FALSE(std::regex_search(c.label, tail)) << w.key << " r" << r << ": " << c.label;
    }
}

// Caldrisse's emblem raises the DMG of the character's own element: the
// custom character has none, so there its chip is drawn disabled with the
// reason, and it is enabled wherever it changes the engine's results.
TEST(ShownAmounts, EmblemChipIsDisabledWhereItChangesNothing) {
  const std::string reason = "The custom character has no element, so this changes none of its damage";
  std::vector<std::string_view> keys(std::begin(ids::kCharacterNames), std::end(ids::kCharacterNames));
  keys.push_back("nobody");  // a key outside the roster reads as the custom character
  for (std::string_view key : keys) {
    auto built = [key](bool on) {
      return qmtest::builtFor(key, [on](CalcState& x) {
        weaponstatcontrol(x, "caldrisse");
        x.caldrisseOn2 = on;
      });
    };
    const CalcState off = built(false), on = built(true);
    bool changes = false;
    for (const VarInfo& v : allVars())
      if (v.name != "caldrisseOn2") changes = changes || getVar(off, v.name) != getVar(on, v.name);
    const ControlView chip = control(opt::weaponSection(), on, "Caldrisse's Edge2");
    EXPECT_TRUE(chip.selected) << key;  // it still shows its switch
    EXPECT_EQ(chip.disabled, changes ? "" : reason) << key;
    EXPECT_EQ(chip.tooltip, changes ? chip.label : chip.label + "\n" + reason) << key;
    EXPECT_EQ(changes, key != "diy" && key != "nobody") << key;
  }
}

}  // namespace
}  // namespace qm
