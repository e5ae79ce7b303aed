// The stat panels' view models: headers, legend entries, bar segments and
// their conditions, evaluated without widgets.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <set>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "calc/engine.h"
#include "calc/equipment.h"
#include "calc/statpanels.h"
#include "calc/tables.h"
#include "tests/core/built_state.h"

namespace qm::panels {
namespace {

// Keys stand for their translations, so texts read as the keys joined.
std::string keyAsText(std::string_view key) { return std::string(key); }

using Entries = std::vector<std::pair<std::string, std::string>>;
using Segments = std::vector<std::pair<std::string, double>>;

// An unknown block id is reported as a failure but does not stop the test; the empty view returned
// instead lets the caller carry on without a null pointer. Texts are evaluated with keyAsText, so
// expectations do not depend on a language file.
BlockView view(std::string_view block, const CalcState& s) {
  const BlockDef* b = findBlock(block);
  if (!b) ADD_FAILURE() << "no block " << block;
  return b ? evaluate(*b, s, keyAsText) : BlockView{};
}

// Hidden rows stay in the view with visible set to false, so tests filter them out here. The order
// of the legend is kept, which lets a test compare whole lists.
Entries shownEntries(const BlockView& v) {
  Entries out;
  for (const EntryView& e : v.legend)
    if (e.visible) out.emplace_back(e.label, e.value);
  return out;
}

// The second member is the segment's amount, not its drawn width. Turning an amount into a width
// is the job of barWidth, which the tests call separately.
Segments shownSegments(const BlockView& v) {
  Segments out;
  for (const SegmentView& g : v.segments)
    if (g.visible) out.emplace_back(g.color.name(), g.amount);
  return out;
}

// The value of the one shown entry with this label; "" when none shows.
std::string valueOf(const BlockView& v, std::string_view label) {
  std::string found;
  int n = 0;
  // The comma expression stores the value and counts the match in one statement. A second match
  // overwrites the first, and the check below then reports that the label is not unique.
  for (const auto& [l, val] : shownEntries(v))
    if (l == label) found = val, ++n;
  EXPECT_LE(n, 1) << label << " shows more than once";
  return found;
}

// The start state without the start build's set and weapon-passive flags.
CalcState plain() {
  // The engine is not run here, so totals keep their start values unless a test sets them by hand.
  // A start state has the skadrine set and several weapon passives switched on, which would
  // otherwise add entries to the lists being compared.
  CalcState s;
  s.skadrine2On = s.skadrine4On = s.skadrine4On2 = false;
  s.quintarelOn = s.quintarelOn2 = s.dalvorinOn = s.hollisantOn = s.vedrossinOn = false;
  s.weapon = "";
  return s;
}

// A state after the engine ran for a character and weapon, with options set
// before the second run.
template <typename F>
CalcState built(std::string_view character, std::string_view weapon, F&& options) {
  // The weapon is applied before the caller's options, so an option can still change whatever
  // choosing the weapon has set. An empty weapon name skips that step and leaves the weapon the
  // build gives the character.
  return qmtest::builtFor(character, [&](CalcState& s) {
    if (!weapon.empty()) weaponstatcontrol(s, weapon);
    options(s);
  });
}
CalcState built(std::string_view character, std::string_view weapon = {}) {
  return built(character, weapon, [](CalcState&) {});
}

// The value text of one entry after a change of the state, "" when the
// entry does not show.
struct EntryCase {
  // The change is a plain function pointer, which a lambda without captures converts to. That
  // keeps the case tables simple arrays, but it means a case cannot use local variables of its
  // test.
  const char* block;
  void (*set)(CalcState&);
  const char* label;
  const char* value;
};

// Each case starts from a fresh state, and the common preparation runs before the case's own
// change, so a case may override a prepared value. The engine does not run in between: a final
// value such as finalER is exactly what the case wrote, and the panel must compute the entry from
// it.
void expectEntries(std::span<const EntryCase> cases, void (*prepare)(CalcState&)) {
  for (const EntryCase& c : cases) {
    CalcState s;
    prepare(s);
    c.set(s);
    EXPECT_EQ(valueOf(view(c.block, s), c.label), c.value) << c.block << " " << c.label;
  }
}

// ---- Generic machinery -------------------------------------------------------

TEST(StatPanels, FormatsFollowTheNumberKind) {
  // As-is formatting keeps the kind of the number: the integer 12 gives "12" and the double 12.0
  // gives "12.0". Halves round away from zero, so 12.25 becomes "12.3" and 74.5 becomes "75",
  // where rounding to even would give 12.2 and 74. NaN is shown as a dash.
  struct Case {
    Num n;
    Fmt f;
    const char* text;
  } cases[] = {
      {Num(12), Fmt::asIs, "12"},         {Num(12.0), Fmt::asIs, "12.0"},
      {Num(6.0), Fmt::asIs, "6.0"},       {Num(7.5), Fmt::asIs, "7.5"},
      {Num(-20), Fmt::asIs, "-20"},       {Num(12.25), Fmt::oneDecimal, "12.3"},
      {Num(57), Fmt::oneDecimal, "57.0"}, {Num(24.0), Fmt::twoDecimals, "24.00"},
      {Num(74.5), Fmt::noDecimals, "75"}, {Num(std::nan("")), Fmt::oneDecimal, "-"},
  };
  for (const Case& c : cases) EXPECT_EQ(format(c.n, c.f), c.text) << c.n.v;
}

TEST(StatPanels, BarWidthsFollowTheirViewAndNeverGoNegative) {
  struct Case {
    Bar bar;
    double amount;
    int scale;
    double width;
  } cases[] = {
      {Bar::stat, 700, 10, 100},
      {Bar::stat, 700, 1, 10},
      {Bar::hp, 7500, 10, 100},
      {Bar::hp, 7500, 5, 50},
      {Bar::percent, 12, 1, 24},
      {Bar::percent, 12, 10, 24},
      {Bar::percent, -10, 10, 0},
      {Bar::stat, std::nan(""), 10, 0},
      {Bar::stat, std::numeric_limits<double>::infinity(), 10, 0},
  };
  // The positive cases fit amount × scale / 70 for stat bars (700 at scale 10 gives 100) and
  // amount × scale / 750 for HP bars (7500 at scale 5 gives 50). Percent bars are twice the amount
  // whatever the scale. Negative, NaN and infinite amounts give width 0.
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(barWidth(c.bar, c.amount, c.scale), c.width) << c.amount;
}

TEST(StatPanels, EveryBlockHasOneViewItemPerRowWhateverTheState) {
  CalcState a = built("tervane");
  CalcState b = built("dovrasi", "trawnix", [](CalcState& s) { s.velnirac6On = true; });
  for (const PanelDef* p : {&basicPanel(), &critPanel(), &damageBonusPanel(), &reactionPanel()})
    for (const BlockDef& blk : p->blocks) {
      // The same view object is filled twice, first from one state and then from a very different
      // one. Its lists must keep their sizes, since rows are hidden by a flag rather than removed,
      // and refilling must replace the old rows instead of adding to them.
      BlockView v;
      evaluate(blk, a, keyAsText, v);
      const auto legend = v.legend.size(), segments = v.segments.size();
      evaluate(blk, b, keyAsText, v);
      EXPECT_EQ(v.legend.size(), legend) << blk.id;
      EXPECT_EQ(v.segments.size(), segments) << blk.id;
      // Comparing addresses shows two things: the lookup returns the block inside the panel and
      // not a copy, and no earlier block has the same id.
      EXPECT_EQ(findBlock(blk.id), &blk);
    }
}

TEST(StatPanels, WildInputsNeverGiveANonFiniteSegment) {
  CalcState s = built("faylinne");
  // The extreme values are written after the build, because a further engine run could replace
  // them. The largest refinement and the smallest base ATK test integer limits, while the NaN and
  // infinite values must be caught before they reach a segment.
  s.weaponref = std::numeric_limits<int>::max();
  s.finalHP = std::nan("");
  s.finalER = std::numeric_limits<double>::infinity();
  s.baseATK = std::numeric_limits<int>::min();
  s.vaporizebonus = std::nan("");
  s.velnirac6On = s.ossadelOn = s.vintaraOn = s.olmveridanOn = true;
  s.weapon = "tessarin";
  for (const PanelDef* p : {&basicPanel(), &critPanel(), &damageBonusPanel(), &reactionPanel()})
    for (const BlockDef& blk : p->blocks) {
      const BlockView v = evaluate(blk, s, keyAsText);
      for (const SegmentView& g : v.segments) EXPECT_TRUE(std::isfinite(g.amount)) << blk.id;
    }
  EXPECT_FALSE(view("vaporize", s).headerVisible);  // NaN is not above 100
}

// ---- Basic panel ------------------------------------------------------------------

TEST(StatPanelsBasic, AtkWithoutOptionsShowsLevelWeaponAndPlume) {
  CalcState s = built("tervane", "unknown-weapon", [](CalcState& st) {
    st.skadrine2On = st.skadrine4On = st.skadrine4On2 = false;
    st.quintarelOn = st.quintarelOn2 = st.dalvorinOn = st.hollisantOn = st.vedrossinOn = false;
    // The three main stats are chosen so that none of them is ATK. Together with the switched-off
    // flags and the cleared ascension ATK% below, only the base values and the second piece are
    // left to contribute.
    st.artifact3mainstatcat = mainstat::kHp;
    st.artifact4mainstatcat = mainstat::kCryo;
    st.artifact5mainstatcat = mainstat::kCritDamage;
  });
  s.clevelATKpercent = 0;
  const BlockView v = view("atk", s);
  ASSERT_EQ(shownEntries(v).size(), 3u);
  EXPECT_EQ(shownEntries(v)[0].first, "level");
  EXPECT_EQ(shownEntries(v)[1].first, "weapon");
  EXPECT_EQ(shownEntries(v)[2].first, "a2");
  EXPECT_EQ(shownSegments(v).size(), 3u);
  // The header writes base ATK as an integer and the bonus and total with one decimal. The legend
  // shows the second piece without decimals, which is why ".0" is appended to both parts here.
  EXPECT_EQ(v.header, "ATK:" + std::to_string(s.baseATK) + " + " + valueOf(v, "a2") +
                          ".0 = " + std::to_string(s.baseATK + s.a2atk) + ".0");
}

// The amounts follow from the preparation at the end of the test: base ATK 800, DEF 1500 and
// refinement 1. An entry's amount is its percentage of 800, so a label with 40.0 goes with 320.0,
// while a few entries draw on HP or DEF instead.
TEST(StatPanelsBasic, AtkEntriesWithComputedLabels) {
  const EntryCase cases[] = {
      // An entry whose condition holds shows even at 0.
      {"atk",
       [](CalcState& s) {
         s.weapon = "orthevan";
         s.orthevanstack = 0;
       },
       "Brossamund%(0.0)", "0.0"},
      {"atk",
       [](CalcState& s) {
         // Five stacks at 8% each make 40%, and 40% of 800 is 320.
         s.weapon = "orthevan";
         s.orthevanstack = 5;
       },
       "Brossamund%(40.0)", "320.0"},
      // stralmont reads its own stacks
      {"atk",
       [](CalcState& s) {
         s.weapon = "stralmont";
         // With the shield off, two stacks give 2 × 4% = 8%, or 64 ATK. The other weapon's counter
         // is set to 5 so that reading the wrong stack variable would change both label and
         // amount.
         s.stralmontstack = 2;
         s.stralmontshieldOn = false;
         s.orthevanstack = 5;
       },
       "Brossamund%(8.0)", "64.0"},
      {"atk",
       [](CalcState& s) {
         s.ossadelOn = true;
         // The share is 0.28 for each point of energy recharge above 100: (150 − 100) × 0.28 =
         // 14%. In the next case 300 × 0.28 would be 84%, so the cap of 80% applies and gives 640.
         s.finalER = 150;
       },
       "Evertholm%(14.0)", "112.0"},
      {"atk",
       [](CalcState& s) {
         s.ossadelOn = true;
         s.finalER = 400;
       },
       "Evertholm%(80.0)", "640.0"},
      // halveric alone uses its own refinement
      {"atk",
       [](CalcState& s) {
         s.halvericbuffOn = true;
         s.halvericref = 1;
         s.corvaigneref = 5;
       },
       "Halveric%(20)", "160.0"},
      {"atk",
       [](CalcState& s) {
         s.corvaignebuffOn = true;
         s.halvericref = 1;
         s.corvaigneref = 2;
       },
       "Corvaigne%(25)", "200.0"},
      // both team buffs use the larger refinement
      {"atk",
       [](CalcState& s) {
         // The larger refinement of 2 and 4 counts once: 20% + 3 × 5% = 35%, or 280 ATK. The two
         // buffs are shown as one entry with a name of its own, not as two.
         s.halvericbuffOn = s.corvaignebuffOn = true;
         s.halvericref = 2;
         s.corvaigneref = 4;
       },
       "Aenvorst%(35)", "280.0"},
      {"atk",
       [](CalcState& s) {
         s.manualatkpercentOn = true;
         s.manualatkpercent = 10;
       },
       "Manual:ATK%(10)", "80.0"},
      {"atk",
       [](CalcState& s) {
         s.weapon = "tessarin";
         // The steps are not linear: two stacks give 20%, but four give 48% instead of 40%. Both
         // cases are needed to hold on to the extra at the top.
         s.tessarinstack = 4;
       },
       "Tessarin%(48.0)", "384.0"},
      {"atk",
       [](CalcState& s) {
         s.weapon = "tessarin";
         s.tessarinstack = 2;
       },
       "Tessarin%(20.0)", "160.0"},
      // gummel's label carries the amount
      {"atk",
       [](CalcState& s) {
         s.character = "gummel";
         s.gummelqOn = true;
         // This amount comes from DEF and not from base ATK: 20% of 1500 is 300.
         s.gummelVarrowmontWitnessGummelTheTerribleDEF2ATK = 20;
       },
       "Varrowmont:Witness Gummel the Terrible(300.0)", "300.0"},
      {"atk",
       [](CalcState& s) {
         s.weapon = "tovrenna";
         s.tovrennaOn2 = true;
       },
       "Tovrenna2%(20.0)", "160.0"},
      {"atk",
       [](CalcState& s) {
         s.roussane4On = true;
         s.roussane4stack = 2;
       },
       "Roussane4%(28)", "224.0"},
      // Never more than four times base ATK.
      {"atk",
       [](CalcState& s) {
         // With a million HP the skill's own amount would be far larger, so the entry stops at the
         // limit of 4 × 800 = 3200.
         s.character = "velnira";
         s.velniraeOn = true;
         s.eskilllv = 15;
         s.finalHP = 1e6;
       },
       "Ivoressa", "3200.0"},
  };
  expectEntries(cases, [](CalcState& s) {
    s.baseATK = 800;
    s.finalHP = 20000;
    s.finalDEF = 1500;
    s.weaponref = 1;
  });
}

// Halveric alone counts its own refinement, whatever Corvaigne's drop-down
// says, and the ATK rows still add up to the final ATK.
TEST(StatPanelsBasic, HalvericAloneAddsItsOwnShareAndTheRowsAddUp) {
  // Two builds that differ only in the Halveric options isolate its share: 20% of base ATK 827 is
  // 165.4. Corvaigne's refinement of 5 is a decoy. The base value is asserted first because the
  // expected text further down depends on it.
  const CalcState before = built("tervane");
  const CalcState after = built("tervane", {}, [](CalcState& s) {
    s.halvericbuffOn = true;
    s.halvericref = 1;
    s.corvaigneref = 5;
  });
  ASSERT_EQ(before.baseATK, 827);
  EXPECT_NEAR(after.bonusATK - before.bonusATK, 165.4, 1e-9);
  const BlockView v = view("atk", after);
  EXPECT_EQ(valueOf(v, "Halveric%(20)"), "165.4");
  // ATK segments carry ATK amounts, so their sum has to equal the engine's final ATK. A
  // contribution the engine counts but the panel leaves out, or the reverse, shows up as a
  // difference here.
  double sum = 0;
  for (const auto& [colour, amount] : shownSegments(v)) sum += amount;
  EXPECT_NEAR(sum, after.finalATK, 1e-6);
}

TEST(StatPanelsBasic, EntriesBoundToAnotherSelectionStayHidden) {
  CalcState s;
  s.baseATK = 800;
  // A leftover option must not show by itself: the stack counter belongs to another weapon and the
  // skill flag to another character. rfind with position 0 tests for a prefix, because the full
  // label also contains a percentage.
  s.weapon = "grevalis";
  s.orthevanstack = 0;
  s.velniraeOn = true;  // left on from an earlier selection
  s.character = "tervane";
  const Entries e = shownEntries(view("atk", s));
  for (const auto& [label, value] : e) {
    EXPECT_NE(label.rfind("Brossamund", 0), 0u);
    EXPECT_NE(label, "Ivoressa");
  }
}

TEST(StatPanelsBasic, HpVespillonShowsOneOfItsTwoEntries) {
  CalcState s;
  s.character = "siraven";
  s.baseHP = 10000;
  for (int n = 1; n <= 4; ++n) {
    s.siraventalent1num = n;
    const Entries e = shownEntries(view("hp", s));
    // Two table rows share this name, one for counts 1 to 3 at 6% per step and one for the full
    // count of 4 at 30%. Exactly one of them may show for each count. The label also tells them
    // apart by number kind: "18.0" from the first, "30" from the second.
    int vespillon = 0;
    for (const auto& [l, v] : e) vespillon += l.rfind("Vespillon", 0) == 0;
    EXPECT_EQ(vespillon, 1) << n;
    const char* label = n == 4   ? "Vespillon%(30)"
                        : n == 1 ? "Vespillon%(6.0)"
                        : n == 2 ? "Vespillon%(12.0)"
                                 : "Vespillon%(18.0)";
    EXPECT_NE(valueOf(view("hp", s), label), "") << n;
  }
}

TEST(StatPanelsBasic, HpSegmentsSwapPlumeColoursAndWeaponEntryNeedsHpPercent) {
  CalcState s;
  s.baseHP = 10000;
  s.stat2hpOn = s.stat2hppercentOn = true;
  s.stat2hp = 300;
  s.stat2hppercent = 5.8;
  // The amount is written by hand because no engine run derives it here: 5.8% of 10000 HP is 580.
  // The label shows the percentage and the value shows the resulting HP.
  s.stat2hppercentvalue = 580;
  const BlockView v = view("hp", s);
  std::vector<std::string> legendColours, segmentColours;
  for (const EntryView& e : v.legend)
    if (e.visible && e.label.rfind("a2", 0) == 0) legendColours.push_back(e.color.name());
  EXPECT_EQ(legendColours, (std::vector<std::string>{"pink 700", "pink 500"}));
  const Segments g = shownSegments(v);
  EXPECT_EQ(valueOf(v, "a2%(5.8)"), "580.0");
  // level, a1 main, a2 flat, a2 percent: the a2 segments are pink, then pink 700.
  ASSERT_EQ(g.size(), 4u);
  // In the legend pink 700 comes before pink 500, while the segments have them the other way
  // round. A row's legend colour and segment colour are therefore separate settings, and making
  // them equal would change the display.
  EXPECT_EQ(g[2].first, "pink 500");
  EXPECT_EQ(g[3].first, "pink 700");
  EXPECT_EQ(valueOf(v, "weapon%(0.0)"), "");
}

TEST(StatPanelsBasic, HpEntries) {
  // With base HP 10000 one percent is 100 HP. The marrek bonus is all or nothing: two stacks show
  // no entry, three give 50%, or 5000. Refinement 2 of Lumivesk gives 20%, or 2000.
  const EntryCase cases[] = {
      {"hp",
       [](CalcState& s) {
         s.character = "marrek";
         s.marrekc2On = true;
         s.marrekTalviquestack = 2;
       },
       "Marrek Constellation2%(50)", ""},
      {"hp",
       [](CalcState& s) {
         s.character = "marrek";
         s.marrekc2On = true;
         s.marrekTalviquestack = 3;
       },
       "Marrek Constellation2%(50)", "5000.0"},
      {"hp",
       [](CalcState& s) {
         s.weapon = "lumivesk";
         s.weaponref = 2;
       },
       "Lumivesk%(20.0)", "2000.0"},
      {"hp",
       [](CalcState& s) {
         s.manualhppercentOn = true;
         s.manualhppercent = 12;
       },
       "Manual:HP%(12)", "1200.0"},
  };
  expectEntries(cases, [](CalcState& s) {
    s.weapon = "";
    s.baseHP = 10000;
  });
}

TEST(StatPanelsBasic, ShieldAndHealingBlocksVanishAtZero) {
  CalcState s = built("morvath", "", [](CalcState& st) {
    st.morvatheOn = true;
    st.morvathQuivarelstack = 0;
  });
  // Confirms the premise: the skill is on, yet with no stacks the total shield strength is 0. The
  // block then hides its header and its rows together, so the active flag must not bring up an
  // entry of 0.
  ASSERT_EQ(s.shieldstrengthpercent, 0);
  BlockView shield = view("shield", s);
  EXPECT_FALSE(shield.headerVisible);
  EXPECT_FALSE(shield.rowsVisible);
  EXPECT_TRUE(shownEntries(shield).empty());  // the flag is on, its amount 0

  s = built("tervane", "stralmont", [](CalcState& st) { st.weaponref = 2; });
  shield = view("shield", s);
  EXPECT_EQ(shield.header, "Shield Strength:25.0%");
  EXPECT_EQ(shownEntries(shield), (Entries{{"Brossamund", "25"}}));
}

TEST(StatPanelsBasic, HealingHeaderAddsIncomingHealingInItsLastNumberOnly) {
  CalcState s = built("dovrasi", "unknown-weapon", [](CalcState& st) { st.amorette4On = true; });
  const BlockView v = view("healing", s);
  ASSERT_TRUE(v.headerVisible);
  // The two bonuses are listed separately and added only in the last number: 25 + 20 = 45. The
  // legend entries come from integers and have no decimals, while the header always uses one.
  EXPECT_EQ(v.header, "Healing Bonus+Incoming Healing Bonus:25.0% +20.0% =45.0%");
  EXPECT_EQ(shownEntries(v), (Entries{{"dovrasi", "25"}, {"Amorette4", "20"}}));
}

TEST(StatPanelsBasic, EnergyRechargeHeaderAndEntries) {
  CalcState s = built("strevia", "unknown-weapon", [](CalcState& st) {
    // An ATK main stat keeps the third piece from adding energy recharge. What remains is the base
    // of 100, 20 from the set and 15 from the character, which gives the header's 35.0 and 135.0.
    st.artifact3mainstatcat = mainstat::kAtk;
    st.coravenne2On = true;
  });
  const BlockView v = view("er", s);
  EXPECT_EQ(v.header, "Energy Recharge:100.0% + 35.0% = 135.0%");
  EXPECT_EQ(shownEntries(v), (Entries{{"baseER%", "100.0"}, {"Coravenne%", "20"}, {"Merrovance", "15"}}));
}

TEST(StatPanelsBasic, DefSegmentsAllUseTheStatBar) {
  const BlockDef* def = findBlock("def");
  ASSERT_NE(def, nullptr);
  EXPECT_EQ(def->bar, Bar::stat);
  EXPECT_EQ(findBlock("hp")->bar, Bar::hp);
  EXPECT_EQ(findBlock("er")->bar, Bar::percent);
}

// ---- Crit panel ----------------------------------------------------------------------

TEST(StatPanelsCrit, SennaliConstellationCapsWithMaxHp) {
  // The crit rate grows by 0.6 per 1000 HP and stops at 30, which is reached at 50000 HP; crit
  // damage is twice as much. So 40000 HP gives 24 and 48. At 0 HP the entry still shows, as "0.0",
  // because its condition is the constellation and not the amount.
  struct Case {
    double hp;
    const char* rate;
    const char* dmg;
  } cases[] = {{40000, "24.0", "48.0"}, {60000, "30.0", "60.0"}, {50000, "30.0", "60.0"}, {0, "0.0", "0.0"}};
  for (const Case& c : cases) {
    CalcState s;
    s.character = "sennali";
    s.sennalic6On = true;
    s.finalHP = c.hp;
    EXPECT_EQ(valueOf(view("critrate", s), "Sennali(Constellation6)"), c.rate) << c.hp;
    EXPECT_EQ(valueOf(view("critdmg", s), "Sennali(Constellation6)"), c.dmg) << c.hp;
  }
}

TEST(StatPanelsCrit, TrawnixRaisesOnlyTheBurstCritRate) {
  for (auto [ref, text, width] : {std::tuple{1, "6.0", 12.0}, std::tuple{5, "12.0", 24.0}}) {
    const CalcState s = built("tervane", "trawnix", [ref = ref](CalcState& st) { st.weaponref = ref; });
    const BlockView v = view("burstcrit", s);
    // The drawn width is twice the percentage, as for other percent bars, so 6% gives 12 and 12%
    // gives 24. With another weapon the header goes away but the row area stays visible and empty.
    ASSERT_TRUE(v.headerVisible);
    EXPECT_EQ(v.header, std::string("Elemental Burst Critical Rate:") + text + "%");
    EXPECT_EQ(shownEntries(v), (Entries{{"Trawnix", text}}));
    ASSERT_EQ(shownSegments(v).size(), 1u);
    EXPECT_DOUBLE_EQ(barWidth(findBlock("burstcrit")->bar, shownSegments(v)[0].second, 10), width);
  }
  const BlockView other = view("burstcrit", built("tervane", "corradin"));
  EXPECT_FALSE(other.headerVisible);
  EXPECT_TRUE(other.rowsVisible);
  EXPECT_TRUE(shownEntries(other).empty());
}

TEST(StatPanelsCrit, DovrasiEntryHasNoSegmentButAGradientRow) {
  const CalcState s = built("dovrasi", "unknown-weapon", [](CalcState& st) {
    st.skadrine4On = st.skadrine4On2 = false;
    st.artifact5mainstatcat = mainstat::kCritDamage;
  });
  const BlockView v = view("critrate", s);
  // A negative contribution stays in the legend and in the header sum, 5 − 100 = −95, but gets no
  // segment, since a bar has no negative length. The extra row is tied to this case and must not
  // appear for tervane.
  EXPECT_EQ(valueOf(v, "dovrasi"), "-100");
  EXPECT_TRUE(v.extraRow);
  for (const auto& [colour, amount] : shownSegments(v)) EXPECT_GE(amount, 0) << colour;
  EXPECT_EQ(v.header, "Critical Rate:5.0% + -100.0% = -95.0%");
  EXPECT_FALSE(view("critrate", built("tervane")).extraRow);
}

TEST(StatPanelsCrit, VelniraSegmentStandsAfterSennalisWhileItsEntryKeepsItsPlace) {
  CalcState s = plain();
  s.character = "sennali";
  s.sennalic6On = true;
  s.finalHP = 40000;
  s.velnirac6On = true;
  s.weapon = "solvendry";
  const BlockView v = view("critrate", s);
  std::vector<std::string> labels;
  for (const auto& [l, val] : shownEntries(v)) labels.push_back(l);
  EXPECT_EQ(labels, (std::vector<std::string>{"character", "velnira C6", "Solvendry", "Sennali(Constellation6)"}));
  const Segments g = shownSegments(v);
  // Legend and segments follow separate orders: velnira's entry stands before Solvendry, but its
  // segment comes last. The three amounts differ (14, then 40 × 0.6 = 24, then 100), so they
  // identify the segments without looking at colours.
  ASSERT_EQ(g.size(), 4u);
  EXPECT_DOUBLE_EQ(g[1].second, 14.0);   // Solvendry
  EXPECT_DOUBLE_EQ(g[2].second, 24.0);   // Sennali
  EXPECT_DOUBLE_EQ(g[3].second, 100.0);  // velnira C6
}

TEST(StatPanelsCrit, TobraskConstellationAddsBothSkillFlags) {
  struct Case {
    bool one, three;
    const char* value;
  } cases[] = {{false, false, "0"}, {true, false, "10"}, {false, true, "30"}, {true, true, "40"}};
  // The contributions are independent and add up, 10 for the first flag and 30 for the third. With
  // neither flag the entry stays visible as "0", because the constellation alone decides whether
  // it shows.
  for (const Case& c : cases) {
    CalcState s;
    s.tobraskc6On = true;
    s.tobraske1On = c.one;
    s.tobraske3On = c.three;
    EXPECT_EQ(valueOf(view("critdmg", s), "Tobrask(C6)"), c.value);
  }
}

TEST(StatPanelsCrit, CircletCritRateEntryIsPurpleWithATealSegment) {
  CalcState s = plain();
  s.artifact5mainstatcat = mainstat::kCritRate;
  s.a5CRpercentvalue = 31.1;
  const BlockView v = view("critrate", s);
  EXPECT_EQ(valueOf(v, "a5"), "31.1");
  // The legend is searched by label instead of by a fixed index, so new rows before this one do
  // not disturb the test. The segment is different: it is expected to be the last one shown.
  for (std::size_t i = 0; i < v.legend.size(); ++i)
    if (v.legend[i].visible && v.legend[i].label == "a5") {
      EXPECT_EQ(v.legend[i].color.name(), "purple 500");
    }
  EXPECT_EQ(shownSegments(v).back(), (std::pair<std::string, double>{"teal 500", 31.1}));
}

// ---- Damage bonus panel ----------------------------------------------------------

TEST(StatPanelsBonus, AllZeroShowsNoHeaderAndOnlyEmptyRows) {
  CalcState s = plain();
  // With HP as the fourth piece's main stat no elemental bonus comes from it, so the totals can
  // all be zero.
  s.artifact4mainstatcat = mainstat::kHp;
  for (const BlockDef& b : damageBonusPanel().blocks) {
    const BlockView v = view(b.id, s);
    EXPECT_FALSE(v.headerVisible) << b.id;
    EXPECT_TRUE(shownEntries(v).empty()) << b.id;
  }
  // Plunge, skill and every element block but Pyro keep their (empty) rows.
  for (const char* id : {"plunge", "physical", "hydro", "cryo", "electro", "anemo", "geo", "dendro", "skill"})
    EXPECT_TRUE(view(id, s).rowsVisible) << id;
  // These blocks hide their rows as well as their header at a zero total. Tests that look for an
  // entry in one of them therefore have to give the block a total other than 0 first.
  for (const char* id : {"normal", "charged", "pyro", "burst", "all"}) EXPECT_FALSE(view(id, s).rowsVisible) << id;
}

TEST(StatPanelsBonus, NegativeChargedTotalShowsItsEntryWithoutSegmentAndAGap) {
  CalcState s = plain();
  s.corradinOn = true;
  s.chargedatkDMGpercent = -10;
  const BlockView v = view("charged", s);
  // A negative total still counts as something to show, so the header and the entry appear. With
  // no segment to draw, the view asks for a gap instead, and a positive total of 20 removes that
  // request.
  EXPECT_EQ(v.header, "Charged Attack Damage:-10.0%");
  EXPECT_EQ(shownEntries(v), (Entries{{"Vollicant", "-10"}}));
  EXPECT_TRUE(shownSegments(v).empty());
  EXPECT_TRUE(v.gapAfter);
  s.chargedatkDMGpercent = 20;
  EXPECT_FALSE(view("charged", s).gapAfter);
}

TEST(StatPanelsBonus, AttackTypeEntries) {
  const EntryCase cases[] = {
      {"normal",
       [](CalcState& s) {
         s.skorvaneOn2 = true;
         // The counts 1, 2 and 3 give 12, 24 and 40, so the third step adds more than the others.
         // A count of 0 with the flag on also gives 40.
         s.skorvanestack = 1;
       },
       "Brellavon2", "12"},
      {"normal",
       [](CalcState& s) {
         s.skorvaneOn2 = true;
         s.skorvanestack = 2;
       },
       "Brellavon2", "24"},
      {"normal",
       [](CalcState& s) {
         s.skorvaneOn2 = true;
         s.skorvanestack = 3;
       },
       "Brellavon2", "40"},
      {"normal",
       [](CalcState& s) {
         s.skorvaneOn2 = true;
         s.skorvanestack = 0;
       },
       "Brellavon2", "40"},
      {"normal",
       [](CalcState& s) {
         s.weapon = "qassareth";
         s.qassarethstack = 3;
       },
       "Qassareth", "14.4"},
      {"normal",
       [](CalcState& s) {
         s.valorane4On = true;
         s.character = "gummel";
       },
       "Valorane", "35"},
      {"normal",
       [](CalcState& s) {
         s.valorane4On = true;
         s.character = "tervane";
       },
       "Valorane", ""},
      {"charged",
       [](CalcState& s) {
         s.character = "tamsel";
         // The bonus is 0.06 per point of mastery: 500 gives 30 and 1000 gives 60. The third case,
         // 2500, would give 150 and shows that 60 is the cap.
         s.finalEM = 500;
       },
       "Ambreveld", "30.0"},
      {"charged",
       [](CalcState& s) {
         s.character = "tamsel";
         s.finalEM = 1000;
       },
       "Ambreveld", "60.0"},
      {"charged",
       [](CalcState& s) {
         s.character = "tamsel";
         s.finalEM = 2500;
       },
       "Ambreveld", "60.0"},
      {"burst",
       [](CalcState& s) {
         s.coravenne4On = true;
         // A quarter of the energy recharge is added: 250 gives 62.5, shown without decimals as
         // "63". At 300 the cap of 75 is reached, and 420 would give 105 without it.
         s.finalER = 250;
       },
       "Coravenne", "63"},
      {"burst",
       [](CalcState& s) {
         s.coravenne4On = true;
         s.finalER = 300;
       },
       "Coravenne", "75"},
      {"burst",
       [](CalcState& s) {
         s.coravenne4On = true;
         s.finalER = 420;
       },
       "Coravenne", "75"},
      {"burst",
       [](CalcState& s) {
         s.character = "talvessa";
         s.talvessaSolthranebuff = 0.3;
       },
       "Solthrane", "27"},
      {"burst",
       [](CalcState& s) {
         s.character = "talvessa";
         s.talvessaeOn = true;
       },
       "Talvessa(skill)", ""},
      {"burst",
       [](CalcState& s) {
         s.weapon = "trawnix";
         s.weaponref = 3;
       },
       "Trawnix", "24"},
      {"all",
       [](CalcState& s) {
         s.weapon = "mirethal";
         // Some weapon effects need a minimum setting: two stacks show no entry at all, three show
         // 12. The Tarrisel cases work the same way with a mode instead of a count.
         s.mirethalstack = 2;
       },
       "Mirethal", ""},
      {"all",
       [](CalcState& s) {
         s.weapon = "mirethal";
         s.mirethalstack = 3;
       },
       "Mirethal", "12"},
      {"all",
       [](CalcState& s) {
         s.weapon = "tarrisel";
         s.tarriselmode = 1;
       },
       "Tarrisel", ""},
      {"all",
       [](CalcState& s) {
         s.weapon = "tarrisel";
         s.tarriselmode = 2;
       },
       "Tarrisel", "48"},
      {"all",
       [](CalcState& s) {
         s.weapon = "somnivel";
         s.somnivelstack = 1;
       },
       "somnivel", "30"},
      {"all",
       [](CalcState& s) {
         s.weapon = "corvaigne";
         s.weaponref = 2;
       },
       "Corvaigne", "12.5"},
      {"all",
       [](CalcState& s) {
         s.manualDMGpercentOn = true;
         s.manualDMGpercent = -5;
       },
       "Manual", "-5.0"},
      {"skill",
       [](CalcState& s) {
         s.character = "quessa";
         // Here a zero amount hides the entry, unlike entries that depend on a flag alone. With
         // mastery 400 the bonus is 400 × 0.15 = 60.
         s.finalEM = 0;
       },
       "Ostrevine", ""},
      {"skill",
       [](CalcState& s) {
         s.character = "quessa";
         s.finalEM = 400;
       },
       "Ostrevine", "60.0"},
      {"plunge",
       [](CalcState& s) {
         s.character = "tervane";
         s.pellarnqOn = true;
       },
       "Malvorrane", ""},
  };
  expectEntries(cases, [](CalcState& s) {
    s.weapon = "";
    s.weaponref = 1;
    // The totals are set to 1 only so that the normal, charged, burst and all blocks become
    // visible; at 0 they hide their rows. The entries themselves are computed from the options and
    // not from these totals.
    s.normalatkDMGpercent = s.chargedatkDMGpercent = s.eburstDMGpercent = s.allDMGpercent = 1;
  });
}

TEST(StatPanelsBonus, TalvessaSkillBonusShowsForEveryoneButHer) {
  CalcState s = built("brunov", "", [](CalcState& st) { st.talvessaeOn = true; });
  const std::string v = valueOf(view("burst", s), "Talvessa(skill)");
  EXPECT_FALSE(v.empty());
  s = built("talvessa", "", [](CalcState& st) { st.talvessaeOn = false; });
  EXPECT_FALSE(valueOf(view("burst", s), "Solthrane").empty());
}

TEST(StatPanelsBonus, CaldrisseStackEntryShowsOnlyInTheCharactersElement) {
  CalcState s;
  s.caldrisseOn = s.caldrisseOn2 = true;
  s.character = "sennali";  // hydro
  // The Pyro block hides its rows at a zero total, so it needs a small bonus to be comparable with
  // the others. The first effect then gives 12 in all seven elements, while the second shows only
  // under hydro, the element of the selected character. Physical gets neither.
  s.PyroDMGpercent = 1;
  for (const char* id : {"pyro", "hydro", "cryo", "electro", "anemo", "geo", "dendro"}) {
    const BlockView v = view(id, s);
    EXPECT_EQ(valueOf(v, "caldrisseedge1"), "12") << id;
    EXPECT_EQ(valueOf(v, "caldrisseedge2"), std::string(id) == "hydro" ? "28" : "") << id;
  }
  EXPECT_EQ(valueOf(view("physical", s), "caldrisseedge1"), "");
  s.caldrissestack = 1;
  EXPECT_EQ(valueOf(view("hydro", s), "caldrisseedge2"), "8");
}

TEST(StatPanelsBonus, PyroBlockVanishesWhileOthersKeepTheirRows) {
  CalcState s;
  s.weaponPyroDMGpercent = 0;
  s.pyrelle2On = true;
  // The set flag is on but the stored total is 0, and the total decides. No entry may show until
  // the total changes; at 15 the header appears.
  s.PyroDMGpercent = 0;
  const BlockView pyro = view("pyro", s);
  EXPECT_FALSE(pyro.headerVisible);
  EXPECT_FALSE(pyro.rowsVisible);
  EXPECT_TRUE(shownEntries(pyro).empty());
  s.PyroDMGpercent = 15;
  EXPECT_EQ(view("pyro", s).header, "Pyro Damage:15.0%");
}

TEST(StatPanelsBonus, ElementEntries) {
  const EntryCase cases[] = {
      {"physical",
       [](CalcState& s) {
         s.ashvane2On = true;
         s.ashvane4On = false;
       },
       "ashvane2", "25"},
      {"physical",
       [](CalcState& s) {
         // The four-piece effect doubles the two-piece bonus only at two stacks: 2 × 25 = 50. With
         // one stack it stays at 25.
         s.ashvane2On = s.ashvane4On = true;
         s.ashvane4stack = 2;
       },
       "ashvane2", "50"},
      {"physical",
       [](CalcState& s) {
         s.ashvane2On = s.ashvane4On = true;
         s.ashvane4stack = 1;
       },
       "ashvane2", "25"},
      {"pyro", [](CalcState& s) { s.pyrelle2On = true; }, "pyrelle2", "15"},
      {"pyro",
       [](CalcState& s) {
         // Once the four-piece effect is on, the value is 15 × (1 + 0.5 × stacks), so three stacks
         // give 37.5. Zero stacks give the same 15, but as a double, which is why the text changes
         // from "15" to "15.0".
         s.pyrelle2On = s.pyrelle4On = true;
         s.pyrelle4stack = 0;
       },
       "pyrelle2", "15.0"},
      {"pyro",
       [](CalcState& s) {
         s.pyrelle2On = s.pyrelle4On = true;
         s.pyrelle4stack = 3;
       },
       "pyrelle2", "37.5"},
      {"hydro",
       [](CalcState& s) {
         s.oshavelle4On = true;
         s.oshavelle4stack = 1;
       },
       "Oshavelle4", "4"},
      {"hydro",
       [](CalcState& s) {
         s.oshavelle4On = true;
         s.oshavelle4stack = 3;
       },
       "Oshavelle4", "15"},
      {"hydro",
       [](CalcState& s) {
         s.oshavelle4On = true;
         // A stack count outside the known steps gives 0 but keeps the entry visible, because the
         // flag is on.
         s.oshavelle4stack = 7;
       },
       "Oshavelle4", "0"},
      {"electro",
       [](CalcState& s) {
         s.character = "talvessa";
         // Energy recharge counts only above 100: (250 − 100) × 0.4 = 60.
         s.finalER = 250;
       },
       "Pallavine", "60.0"},
      {"cryo",
       [](CalcState& s) {
         s.ryndaltOn = true;
         s.ryndalem = 800;
       },
       "Ryndal(talent)", "32.0"},
      {"anemo", [](CalcState& s) { s.ryndaltOn = true; }, "Ryndal(talent)", ""},
      {"dendro",
       [](CalcState& s) {
         s.character = "lommen";
         s.lommentalent1On2 = true;
       },
       "Lammarine", "25"},
      {"dendro",
       [](CalcState& s) {
         s.character = "tamsel";
         s.lommentalent1On2 = true;
       },
       "Lammarine", ""},
  };
  expectEntries(cases, [](CalcState& s) {
    s.PyroDMGpercent = 1;
    s.weapon = "";
  });
}

TEST(StatPanelsBonus, WeaponEntryIsGreenWithABlueSegmentExceptPhysical) {
  CalcState s;
  s.weaponPhysicalDMGpercent = 10;
  s.weaponCryoDMGpercent = 12;
  for (auto [id, legend] : {std::pair{"physical", "blue 500"}, std::pair{"cryo", "green 500"}}) {
    const BlockView v = view(id, s);
    // The weapon is expected at index 1 in both the legend and the segments. The assertion on
    // visibility comes first so that the label and colour checks are not made on a hidden row.
    ASSERT_TRUE(v.legend[1].visible) << id;
    EXPECT_EQ(v.legend[1].label, "weapon");
    EXPECT_EQ(v.legend[1].color.name(), legend);
    EXPECT_EQ(v.segments[1].color.name(), "blue 500");
  }
}

// ---- Reaction panel ----------------------------------------------------------------

TEST(StatPanelsReaction, HeaderShowsOnlyAbove100) {
  struct Case {
    double bonus;
    bool shown;
    const char* text;
  } cases[] = {{112.34, true, "Vaporize Damage Plus:12.3%"},
               {100, false, ""},
               {100.04, true, "Vaporize Damage Plus:0.0%"},
               {99, false, ""}};
  for (const Case& c : cases) {
    CalcState s;
    s.vaporizebonus = c.bonus;
    const BlockView v = view("vaporize", s);
    EXPECT_EQ(v.headerVisible, c.shown) << c.bonus;
    if (c.shown) {
      EXPECT_EQ(v.header, c.text);
    }
    EXPECT_TRUE(v.rowsVisible);
  }
}

TEST(StatPanelsReaction, NoMasteryNoBonusShowsNothingButTheMasteryHeader) {
  // Sets and main stats are chosen so that no mastery is left, which the assertion on finalEM
  // confirms. The mastery block is the exception in the loop: its header shows even when all its
  // numbers are 0.
  const CalcState s = built("tervane", "corradin", [](CalcState& st) {
    st.skadrine2On = st.skadrine4On = st.skadrine4On2 = false;
    st.artifact3mainstatcat = mainstat::kAtk;
    st.artifact4mainstatcat = mainstat::kCryo;
    st.artifact5mainstatcat = mainstat::kCritDamage;
  });
  ASSERT_EQ(s.finalEM, 0);
  for (const BlockDef& b : reactionPanel().blocks) {
    const BlockView v = view(b.id, s);
    if (b.id == "em") {
      EXPECT_EQ(v.header, "Elemental Mastery:0 + 0.0 = 0.0");
      continue;
    }
    EXPECT_FALSE(v.headerVisible) << b.id;
    EXPECT_TRUE(shownEntries(v).empty()) << b.id;
  }
  EXPECT_EQ(view("swirl", s).headerVisible, view("shattered", s).headerVisible);
}

TEST(StatPanelsReaction, PartyShareFromTypedHpOrLommensOwn) {
  struct Case {
    const char* character;
    int typedHp;
    double ownHp;
    const char* catalyze;
    double catalyzeBar;
    const char* bloom;
    double bloomBar;
  } cases[] = {
      {"tervane", 30000, 0, "24.00", 4.8, "60.00", 12},  {"tervane", 50000, 0, "40.00", 8, "100.00", 20},
      {"tervane", 80000, 0, "40.00", 8, "100.00", 20},   {"lommen", 80000, 30000, "24.00", 4.8, "60.00", 12},
      {"lommen", 1000, 62000, "40.00", 8, "100.00", 20},
  };
  // The HP used is the typed value for other characters and the character's own final HP for
  // lommen, so the value that must be ignored is set to something misleading. Per 1000 HP the
  // share is 0.8 for aggravate and spread and 2 for the bloom group, capped at 40 and 100 from
  // 50000 HP on. 30000 HP gives 24 and 60.
  for (const Case& c : cases) {
    CalcState s;
    s.character = c.character;
    s.olmveridanOn = true;
    s.lommenhp = c.typedHp;
    s.finalHP = c.ownHp;
    for (const char* id : {"aggravate", "spread", "bloom", "hyperbloom", "burgeon", "burning"}) {
      const bool catalyze = std::string(id) == "aggravate" || std::string(id) == "spread";
      const BlockView v = view(id, s);
      EXPECT_EQ(valueOf(v, "Olmveridan"), catalyze ? c.catalyze : c.bloom) << id << " " << c.character;
      // Segments in this panel are a fifth of the number shown, so 24 is drawn as 4.8 and 60 as
      // 12.
      ASSERT_EQ(shownSegments(v).size(), 1u) << id;
      EXPECT_NEAR(shownSegments(v)[0].second, catalyze ? c.catalyzeBar : c.bloomBar, 1e-12) << id;
    }
  }
}

TEST(StatPanelsReaction, SetEntriesDrawAFifthOfTheirNumber) {
  CalcState s;
  s.finalEM = 100;
  s.amplifyEMbonus = 0.25;
  s.transformEMbonus = 0.5;
  s.pyrelle4On = s.stormaval4On = s.ilvendry4On = true;
  s.ilvendry4stack = 2;
  EXPECT_EQ(shownEntries(view("vaporize", s)), (Entries{{"EM", "25.0"}, {"Pyrelle 4 Set", "15"}}));
  // The bonus of 0.25 is shown as 25.0 and drawn as 25 / 5 = 5, and the set's 15 becomes 3. In
  // hyperbloom the drawn 10, 8 and 12 stand for 50, 40 and 60; the Pyrelle set adds nothing there
  // although its flag is on.
  EXPECT_EQ(shownSegments(view("vaporize", s)), (Segments{{"gold 400", 5.0}, {"red 600", 3.0}}));
  const Segments hyper = shownSegments(view("hyperbloom", s));
  ASSERT_EQ(hyper.size(), 3u);
  EXPECT_DOUBLE_EQ(hyper[0].second, 10);
  EXPECT_DOUBLE_EQ(hyper[1].second, 8);
  EXPECT_DOUBLE_EQ(hyper[2].second, 12);
  EXPECT_EQ(valueOf(view("hyperbloom", s), "Ilvendry4"), "60");
}

TEST(StatPanelsReaction, MasteryEntries) {
  struct Case {
    void (*set)(CalcState&);
    const char* label;
    const char* value;
  } cases[] = {
      {[](CalcState& s) {
         s.weapon = "vedrossin";
         // Each stack gives 0.12% of HP as mastery, so 30000 HP and three stacks make 36 × 3 =
         // 108. The team effect in the next case gives 0.2%, or 60, and follows its own flag
         // rather than the weapon.
         s.vedrossinstack = 3;
         s.finalHP = 30000;
       },
       "Vedrossin1", "108"},
      {[](CalcState& s) {
         s.vedrossinOn = true;
         s.finalHP = 30000;
       },
       "Vedrossin2", "60"},
      {[](CalcState& s) { s.dendro2On = true; }, "2 Dendro", "50"},
      {[](CalcState& s) { s.dendro2On = s.dendro2p1On = s.dendro2p2On = true; }, "2 Dendro", "100"},
      {[](CalcState& s) {
         s.manualEMOn = true;
         s.manualEM = 120;
       },
       "Manual", "120.0"},
      {[](CalcState& s) {
         s.character = "faylinne";
         // A quarter of the highest mastery in the team is shared, up to 250. Here 1002 gives
         // 250.5, which would be shown as 251 without the cap. In the next case 602 gives 150.5,
         // which stays below the cap and is rounded up to 151.
         s.teamhighestEM = 1002;
       },
       "Orravail", "250"},
      {[](CalcState& s) {
         s.character = "faylinne";
         s.teamhighestEM = 602;
       },
       "Orravail", "151"},
      // the engine counts it whoever is selected, so the panel names it too
      {[](CalcState& s) {
         s.character = "tervane";
         s.tamselc4On1 = true;
       },
       "Tamsel(Constellation4-1)", "60"},
      {[](CalcState& s) {
         s.weapon = "somnivel";
         s.somnivelstack = 3;
       },
       "somnivel", "64"},
      {[](CalcState& s) {
         s.aurivane4On = true;
         s.aurivane4num = 2;
       },
       "aurivane4", "50"},
  };
  for (const Case& c : cases) {
    CalcState s;
    // The start weapon and its team flag are cleared before each case, so no entry comes from them
    // unless the case turns it on.
    s.weapon = "";
    s.vedrossinOn = false;
    c.set(s);
    EXPECT_EQ(valueOf(view("em", s), c.label), c.value) << c.label;
  }
}

TEST(StatPanelsReaction, AscensionMasteryShowsOnlyForCharactersWithThatTable) {
  for (const CharacterInfo& c : characterinfo()) {
    const CalcState s = built(c.key);
    // The character table decides the expectation, so a newly added character is covered without
    // changing this test. The entry must be there exactly when the table has a row for that
    // character.
    const bool has = hasCharRow(CharTable::ascEMbyLVL, c.key);
    EXPECT_EQ(valueOf(view("em", s), "baseEM").empty(), !has) << c.key;
  }
}

// ---- Enemy panels ------------------------------------------------------------------

TEST(StatPanelsEnemy, LabelsShowLevelAndTotalDefenceReduction) {
  CalcState s = built("sivette", "", [](CalcState& st) {
    st.enemydefinput = 40;
    st.sivettec4On = true;
    st.enemylv = 57;
  });
  // The defence label adds the typed reduction and the character's effect: 40 + 30 = 70. The level
  // label simply repeats the level that was set.
  EXPECT_EQ(enemyLevelLabel(s, keyAsText), "EnemyLv: 57");
  EXPECT_EQ(enemyDefenceLabel(s, keyAsText), "EnemyDefenceDebuff%: 70%");
  EXPECT_EQ(enemyTypeLabel(keyAsText), "Enemytype: ");
}

TEST(StatPanelsEnemy, SlidersStoreTheIntegerPart) {
  struct Case {
    double position;
    // The position is cut to its integer part and then held within the limits: 57.8 becomes 57,
    // not 58, and 0.2 becomes 0 and is raised to the lower limit 1. NaN has no integer part and
    // ends at the lower limit.
    int lo, hi, stored;
  } cases[] = {{57.8, 1, 100, 57}, {1.9, 1, 100, 1}, {99.99, 1, 100, 99}, {100, 1, 100, 100},
               {0.99, 0, 100, 0},  {0.2, 1, 100, 1}, {150, 0, 100, 100},  {std::nan(""), 0, 100, 0}};
  for (const Case& c : cases) EXPECT_EQ(sliderValue(c.position, c.lo, c.hi), c.stored) << c.position;
}

TEST(StatPanelsEnemy, ResistanceColumnsReadTheEngineAndKeepTheirSign) {
  const auto cols = resistanceColumns();
  ASSERT_EQ(cols.size(), 8u);
  std::vector<std::string> keys;
  for (const ResistanceColumn& c : cols) keys.emplace_back(c.key);
  EXPECT_EQ(keys, (std::vector<std::string>{"Physical", "Pyro", "Hydro", "Dendro", "Electro", "Anemo", "Cryo", "Geo"}));
  EXPECT_EQ(cols[6].color.name(), "blue 100");
  CalcState s;
  s.enemyPyrores = -20;
  // A column holds a pointer to a member of the state, so it reads whichever state it is applied
  // to. The value −20 has to come through with its sign and without decimals, as resistances are
  // integers.
  EXPECT_EQ(format(Num(s.*(cols[1].value)), Fmt::asIs), "-20");
}

TEST(StatPanelsEnemy, ReactionChipsFollowTheElement) {
  struct Case {
    const char* character;
    bool aggravate, spread;
  } cases[] = {{"quessa", true, false},
               {"tamsel", false, true},
               {"diy", true, true},
               {"callisra", false, false},
               {"nobody", false, false}};
  // The custom character gets both chips, and an unknown name must give false for both instead of
  // failing.
  for (const Case& c : cases) {
    EXPECT_EQ(showsAggravateChip(c.character), c.aggravate) << c.character;
    EXPECT_EQ(showsSpreadChip(c.character), c.spread) << c.character;
  }
}

// ---- Translations -------------------------------------------------------------------

TEST(StatPanelsTranslations, EveryKeyOfTheCardsIsInEveryLanguage) {
  std::set<std::string> keys = {"Incoming Healing Bonus",
                                "Enemytype",
                                "EnemyLv",
                                "EnemyDefenceDebuff",
                                "EnemyResistance Panel",
                                "EnemyDefence Panel",
                                "Aggravate On",
                                "Spread On",
                                "Halveric",
                                "Corvaigne",
                                "Aenvorst"};
  for (const PanelDef* p : {&basicPanel(), &critPanel(), &damageBonusPanel(), &reactionPanel()}) {
    keys.emplace(p->title);
    for (const BlockDef& b : p->blocks) {
      keys.emplace(b.key);
      for (const Row& r : b.table) {
        // A label with a fill and no key of its own has nothing to look up and is skipped. A label
        // with neither key nor fill is added on purpose as an empty key, so that the language
        // check below reports it.
        if (!r.label.key.empty() || !r.label.fill) keys.emplace(r.label.key);
        if (!r.label.key2.empty()) keys.emplace(r.label.key2);
      }
    }
  }
  for (const ResistanceColumn& c : resistanceColumns()) keys.emplace(c.key);
  for (const EnemyInfo& e : enemyinfo()) keys.emplace(e.name);
  for (const char* lang : {"en", "zh", "ja"}) {
    std::ifstream f(std::string(QM_SOURCE_DIR) + "/assets/langs/" + lang + ".json");
    // With exceptions switched off, a file that cannot be opened or parsed gives a discarded value
    // rather than a throw. That value is not an object, so the assertion below stops the test and
    // names the language.
    const nlohmann::json table = nlohmann::json::parse(f, nullptr, false);
    ASSERT_TRUE(table.is_object()) << lang;
    // contains() has to be tested first, because operator[] on a const JSON object requires the
    // key to exist. The type check also refuses entries that are present but are not text.
    for (const std::string& k : keys) EXPECT_TRUE(table.contains(k) && table[k].is_string()) << lang << ": " << k;
  }
}

}  // namespace
}  // namespace qm::panels
