// The normal-attack panel's blocks evaluated into view models from hand-set
// states: rows in order with their titles and elements, combos against their
// hit rows, the custom character's tiles, the weapon lines, and the talent
// step behind every shown hit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "calc/damagepanels.h"
#include "calc/engine.h"
#include "calc/format.h"
#include "calc/tables.h"

namespace qm {
namespace {

// Known ratios, so every title is predictable: hit n is 10 + n, the charged
// attack 31.456 (31.46 with two decimals), plunges 41 to 43.
CalcState handState(const std::string& character) {
  CalcState s;
  s.character = character;
  // Without a weapon the panel adds no weapon lines, so the expected lists below end with the
  // character's own block.
  s.weapon = "none";
  s.ratio1hitDMG = 11;
  s.ratio2hitDMG = 12;
  s.ratio3hitDMG = 13;
  s.ratio4hitDMG = 14;
  s.ratio5hitDMG = 15;
  s.ratio6hitDMG = 16;
  s.ratioAimShootDMG = 21;
  // Three decimals are needed here. A title that prints the ratio as stored reads 31.456 and one
  // that trims to two decimals reads 31.46, so a block using the wrong form is caught.
  s.ratioChargedAttackDMG = 31.456;
  s.ratioChargedAttackCyclicDMG = 32;
  s.ratioChargedAttackFinalDMG = 33;
  s.ratioPlungeDMG = 41;
  s.ratioLPlungeDMG = 42;
  s.ratioHPlungeDMG = 43;
  s.tervaneChargedAimShootDMG = 51;
  s.tervaneGlissaraArrowDMG = 52;
  s.tervaneGlissaraArrowBloomDMG = 53;
  s.callisraChargedAimShootDMG = 54;
  s.callisraLoskavarDMG = 55;
  s.gummelDorrakSkarneltComboSlashDMG = 56;
  s.gummelDorrakSkarneltFinalSlashDMG = 57;
  s.gummelDavrellinSlashDMG = 58;
  s.siravenSkevarroDMG = 59;
  s.siravenChargedAimShootDMG = 60;
  s.brunovChargedAimShootDMG = 61;
  s.brunovMarroskFlashDMG = 62;
  s.brunovMarroskBurstDMG = 63;
  s.tamselChargedAimShootDMG = 64;
  s.tamselTannavelDMG = 65;
  s.tamselAmbrisolArrowDMG = 66;
  s.orzellaChargedAimShootDMG = 67;
  // The custom character takes its ratios from these three inputs. They differ so that its normal,
  // charged and plunge tiles cannot be swapped unnoticed.
  s.manualnormalatk = 100;
  s.manualchargedatk = 110;
  s.manualplungeatk = 120;
  // With both bonuses at 100 the reaction titles show the bare factors: 1.5 * 100 gives 150.0% and
  // 2 * 100 gives 200.0%.
  s.meltbonus = s.vaporizebonus = 100;
  // The scaling stats have different sizes, so a term that reads the wrong stat changes the
  // damage. Round numbers also keep titles easy to check: 15% of 1000 ATK is the 150.00 in the
  // healing title.
  s.finalATK = 1000;
  s.finalDEF = 800;
  s.finalHP = 20000;
  s.finalEM = 100;
  s.baseATK = 700;
  s.finalCR = 50;
  s.finalCD = 100;
  s.level = 90;
  s.enemylv = 90;
  // Equal resistance multipliers keep the element of a row from changing its damage through
  // resistance, so elements have to be checked by name and not by size of the numbers.
  s.Physicalresmult = s.Pyroresmult = s.Hydroresmult = s.Electroresmult = s.Cryoresmult = s.Anemoresmult =
      s.Georesmult = s.Dendroresmult = 0.9;
  return s;
}

std::vector<LineView> panelLines(const CalcState& s) { return shownLines(normalAttackPanel(), s); }

// ---- Expected titles ------------------------------------------------------------------------

using Titles = std::vector<std::string>;

// Spells one hit title from the ratios of handState: hit(3) is "3-Hit Damage:(13.0%)" and hit(3,
// 2) is "3-Hit Damage:(13.0% ×2)". The count only appears from two upwards.
std::string hit(int n, int times = 1) {
  return std::to_string(n) + "-Hit Damage:(" + std::to_string(10 + n) + ".0%" +
         (times > 1 ? " ×" + std::to_string(times) + ")" : ")");
}
const std::string kCombo = "Normal Attack Damage/per loop:";
// Two spellings of the same charged ratio. Blocks differ in which one they use, so the choice of
// constant in a case is part of what is tested.
const std::string kCA = "Charged Attack Damage:(31.456%)";
const std::string kCA2 = "Charged Attack Damage:(31.46%)";
const std::string kAim = "Aim Shoot Damage:(21.0%)";
const std::string kMelt15 = "Melt:(150.0%)", kMelt20 = "Melt:(200.0%)";
const std::string kVap15 = "Vaporize:(150.0%)", kVap20 = "Vaporize:(200.0%)";
const Titles kPlunges = {"Plunge Damage:(41.0%)", "Low Plunge Damage:(42.0%)", "High Plunge Damage:(43.0%)"};
// Only the first of the three titles carries the prefix; the low and high plunges read the same as
// in kPlunges.
const Titles kPhysPlunges = {"PhysicalPlunge Damage:(41.0%)", "Low Plunge Damage:(42.0%)",
                             "High Plunge Damage:(43.0%)"};

// Pieces joined into one list: strings and lists of strings.
void put(Titles& out, const std::string& t) { out.push_back(t); }
void put(Titles& out, const Titles& t) { out.insert(out.end(), t.begin(), t.end()); }
// Flattens its arguments in order through the put overloads, so a case can mix single titles with
// whole groups such as hits(...) or kPlunges. A new kind of argument needs its own put.
template <class... P>
Titles T(const P&... parts) {
  Titles out;
  (put(out, parts), ...);
  return out;
}

// The list holds how often each hit lands, and the hit number comes from the position: {1, 1, 2}
// gives hits 1 and 2 once and hit 3 with "×2".
Titles hits(std::initializer_list<int> times) {
  Titles out;
  int n = 1;
  for (int t : times) out.push_back(hit(n++, t));
  return out;
}

// The twelve lines of one custom tile. Plain rows repeat the attack name and ratio, while reaction
// rows name only element and reaction, so the key is left out of them. Their percentages depend on
// the bonuses of 100 in handState.
Titles diyTitles(const std::string& key, const std::string& ratio) {
  auto r = [&](const std::string& el) { return el + key + ":(" + ratio + "%)"; };
  return {r("Physical"),
          r("Cryo"),
          "CryoMelt:(150.0%)",
          r("Pyro"),
          "PyroVaporize:(150.0%)",
          "PyroMelt:(200.0%)",
          r("Anemo"),
          r("Electro"),
          r("Geo"),
          r("Hydro"),
          "HydroVaporize:(200.0%)",
          r("Dendro")};
}

// Element letters, one per shown line: physical, cryo, y = pyro, hydro,
// electro, anemo, geo, dendro; "-" for a line without an element.
char letter(const LineView& l) {
  // Only damage and loop lines are read for an element. Healing and weapon lines are of other
  // kinds and get the dash, whatever their element field holds.
  if (l.kind != LineKind::damage && l.kind != LineKind::loop) return '-';
  switch (l.element) {
    case Element::physical: return 'p';
    case Element::cryo: return 'c';
    case Element::pyro: return 'y';
    case Element::hydro: return 'h';
    case Element::electro: return 'e';
    case Element::anemo: return 'a';
    case Element::geo: return 'g';
    case Element::dendro: return 'd';
  }
  // Reached for an element value outside the cases above. No expected string contains a question
  // mark, so such a line shows up as a mismatch.
  return '?';
}

// One character in one setting of its options. The titles and the letters run in parallel, so a
// row added to a block needs an entry in both, at the same place.
struct BlockCase {
  const char* character;
  std::function<void(CalcState&)> set;  // options of this case
  Titles titles;                        // every shown line, tile bodies included, in page order
  const char* elements;                 // one letter per shown line
};

// Characters whose options change the element or the rows appear once per setting. Other tests
// walk this list too, and one of them counts the combo titles in it, so a new case with a combo
// also changes the total expected there.
std::vector<BlockCase> blockCases() {
  // For blocks shown as handState leaves them; the callable is still needed because the tests
  // invoke set for each case.
  auto none = [](CalcState&) {};
  return {
      {"tervane", none,
       T("Charged Aim Shoot Damage:(51.0%)", kMelt15, hits({1, 1, 1, 1, 1, 1}), kAim, kPlunges,
         "Glissara Arrow:(52.0%)", kMelt15, "Glissara Bloom:(53.0%)", kMelt15, "Glissara Arrow All:", kMelt15),
       "ccppppppppppcccccc"},
      {"callisra", none,
       T("Charged Aim Shoot Damage:(54.0%)", hits({2, 1, 1, 2, 1}), kAim, kPlunges, "Loskavar:(55.0% ×3)"),
       "ypppppppppy"},
      {"sivette", [](CalcState& s) { s.sivetteInfusionOn = false; },
       T("Charged Attack Damage:(31.456% ×3)", hits({1, 1, 3, 1, 1}), kPlunges), "ppppppppp"},
      {"sivette", [](CalcState& s) { s.sivetteInfusionOn = true; },
       T("Charged Attack Damage:(31.456% ×3)", hits({1, 1, 3, 1, 1}), kPlunges), "ccccccccc"},
      {"talvessa", none, T(kCombo, hits({1, 1, 1, 2, 1}), kCA2, kPlunges), "pppppppppp"},
      {"velnira", [](CalcState& s) { s.velniraeOn = false; }, T(kCA, hits({1, 1, 2, 2, 2, 2}), kPlunges), "pppppppppp"},
      {"velnira", [](CalcState& s) { s.velniraeOn = true; },
       T(kCA, kVap15, kMelt20, hits({1, 1, 2, 2, 2, 2}), kPlunges), "yyyyyyyyyyyy"},
      {"gummel", [](CalcState& s) { s.gummelqOn = false; },
       T("Dorrak Skarnelt Combo Slash:(56.0%)", "Dorrak Skarnelt Final Slash:(57.0%)", "Davrellin Slash:(58.0%)",
         hits({1, 1, 2, 2}), kPlunges),
       "pppppppppp"},
      {"gummel", [](CalcState& s) { s.gummelqOn = true; },
       T("Dorrak Skarnelt Combo Slash:(56.0%)", "Dorrak Skarnelt Final Slash:(57.0%)", "Davrellin Slash:(58.0%)",
         hits({1, 1, 2, 2}), kPlunges),
       "gggggggggg"},
      {"brenwyn", none,
       T(kCombo, hits({1, 1, 2, 1, 2}), "Charged Attack Spinning Damage:(32.0%)", "Charged Attack Final Damage:(33.0%)",
         kPlunges),
       "ppppppppppp"},
      {"pellarn", [](CalcState& s) { s.pellarnqOn = true; },
       T("High Plunge Damage:(43.0%)", hits({1, 1, 2, 2, 2, 2}), kCA2, "Plunge Damage:(41.0%)",
         "Low Plunge Damage:(42.0%)"),
       "aaaaaaaaaa"},
      {"morvath", none, T(kCombo, hits({1, 1, 1, 1, 4, 1}), kCA, kPlunges), "ppppppppppp"},
      {"quessa", none, T(kCA, hits({1, 1, 1}), kPlunges), "eeeeeee"},
      {"marrek", none, T(kCombo, hits({1, 1, 1, 2, 1}), kCA2, kPhysPlunges), "pppppppppp"},
      {"pipsa", [](CalcState& s) { s.pipsac2On = false; }, T(kCombo, hits({1, 1, 2, 4, 1}), kCA2, kPlunges),
       "pppppppppp"},
      {"pipsa", [](CalcState& s) { s.pipsac2On = true; },
       T(kCombo, hits({1, 1, 2, 4, 1}), kCA2, kPlunges, "Tallowin Damage:(75%)", kVap15), "ppppppppppyy"},
      {"loranth", none, T(kCombo, hits({1, 1, 2, 1, 2}), kCA2, kPlunges), "pppppppppp"},
      {"siraven", [](CalcState& s) { s.siravenc6On = false; },
       T("Skevarro Damage:(59.0%)", kVap20, hits({1, 1, 1, 1}), kAim, kPlunges, "Charged Aim Shoot Damage:(60.0%)",
         kVap20),
       "hhpppppppphh"},
      {"siraven", [](CalcState& s) { s.siravenc6On = true; },
       T("Skevarro Damage:(59.0%)", kVap20, hits({1, 1, 1, 1}), kAim, kPlunges, "Charged Aim Shoot Damage:(60.0%)",
         kVap20, "Special Skevarro Damage:(59.0% * 156%)", kVap20),
       "hhpppppppphhhh"},
      {"brunov", none,
       T("Charged Aim Shoot Damage:(61.0%)", hits({1, 1, 1, 1, 1, 1}), kAim, kPlunges,
         "Marrosk Flash Damage:(62.0% × 3)", "Marrosk Burst Damage:(63.0%)"),
       "hpppppppppphh"},
      {"dovrasi", [](CalcState& s) { s.dovrasic1On = false; }, T(kCA, hits({1, 1, 1}), kPlunges), "hhhhhhh"},
      {"dovrasi", [](CalcState& s) { s.dovrasic1On = true; },
       T(kCA, hits({1, 1, 1}), kPlunges, "Swimming Fish Damage:(30%HP)"), "hhhhhhhh"},
      {"tamsel", [](CalcState& s) { s.tamselc6On = false; },
       T("Charged Aim Shoot Damage:(64.0%)", hits({1, 1, 2, 1}), kAim, kPlunges, "Tannavel DMG:(65.0%)",
         "Ambrisol Arrow DMG:(66.0%) ×4"),
       "dppppppppdd"},
      {"tamsel", [](CalcState& s) { s.tamselc6On = true; },
       T("Charged Aim Shoot Damage:(64.0%)", hits({1, 1, 2, 1}), kAim, kPlunges, "Tannavel DMG:(65.0%)",
         "Ambrisol Arrow DMG:(66.0%) ×4", "Ambrisol Arrow DMG:(150%)"),
       "dppppppppddd"},
      {"sennali", none, T(kCA2, hits({1, 1, 1}), kPhysPlunges), "ppppppp"},
      {"vorhun", [](CalcState& s) { s.vorhunqOn = true; },
       T(kCombo, hits({1, 1, 1, 2, 1}), "PhysicalCharged Attack Damage:(31.46%)", kPhysPlunges), "eeeeeeeeee"},
      {"vorhun", [](CalcState& s) { s.vorhunqOn = false; },
       T(kCombo, hits({1, 1, 2, 1}), "PhysicalCharged Attack Damage:(31.46%)", kPhysPlunges), "ppppppppp"},
      {"faylinne", none, T(kCA2, hits({1, 1, 1, 1}), kPlunges), "dddddddd"},
      {"strevia", [](CalcState& s) { s.streviatalent1On = true; }, T(kCA2, hits({1, 1, 1, 1, 1}), kPlunges),
       "eeeeeeeee"},
      {"strevia", [](CalcState& s) { s.streviatalent1On = false; }, T(kCA2, hits({1, 1, 1, 1, 1}), kPlunges),
       "ppppppppp"},
      {"orzella", [](CalcState& s) { s.orzellac1On = true; },
       T(kCombo, hits({1, 1, 1, 1, 1}), kAim, kPlunges, "Charged Aim Shoot Damage:(67.0%)",
         "Nightwing eyes Joint attack DMG:(22%)"),
       "pppppppppp"
       "ep"},
      {"orzella", [](CalcState& s) { s.orzellac1On = false; },
       T(kCombo, hits({1, 1, 1, 1, 1}), kAim, kPlunges, "Charged Aim Shoot Damage:(67.0%)"),
       "pppppppppp"
       "e"},
      {"kestrin", none, T(kCA2, hits({1, 1, 2}), kPlunges), "aaaaaaa"},
      {"zerevan", [](CalcState& s) { s.zerevanCaldimircount = 0; },
       T("Charged Attack Damage:(31.46% ×2)", hits({1, 1, 2, 1, 1}), kPlunges), "ppppppppp"},
      {"zerevan", [](CalcState& s) { s.zerevanCaldimircount = 2; },
       T("Charged Attack Damage:(31.46% ×2)", hits({1, 1, 2, 1, 1}), kPlunges), "ddddddddd"},
      {"karveth", none,
       T(kCombo, hits({1, 1, 2, 1}), "Charged Attack Spinning Damage:(32.0%)", "Charged Attack Final Damage:(33.0%)",
         kPlunges),
       "pppppppppp"},
      {"tarvanne", [](CalcState& s) { s.tarvanneqOn = true; },
       T(kCombo, hits({1, 1, 2, 1}), "Charged Attack Spinning Damage:(32.0%)", "Charged Attack Final Damage:(33.0%)",
         kPlunges),
       "gggggggggg"},
      {"tarvanne", [](CalcState& s) { s.tarvanneqOn = false; },
       T(kCombo, hits({1, 1, 2, 1}), "Charged Attack Spinning Damage:(32.0%)", "Charged Attack Final Damage:(33.0%)",
         kPlunges),
       "pppppppppp"},
      {"adrissa", [](CalcState& s) { s.adrissatalent1On = true; },
       T(kCombo, hits({1, 1, 1, 1, 1}), kCA2, kPlunges, "Sellivar Healing:150.00(15%ATK)"), "pppppppppp-"},
      {"adrissa", [](CalcState& s) { s.adrissatalent1On = false; }, T(kCombo, hits({1, 1, 1, 1, 1}), kCA2, kPlunges),
       "pppppppppp"},
      {"lommen", none, T(kCA2, hits({1, 1, 1, 1}), kPlunges), "dddddddd"},
      {"diy", none,
       T(diyTitles("Normal Attack Damage", "100.0"), diyTitles("Charged Attack Damage", "110.0"),
         diyTitles("Plunge Damage", "120.0")),
       "pccyyyaeghhd"
       "pccyyyaeghhd"
       "pccyyyaeghhd"},
  };
}

TEST(NormalAttackPanel, EveryBlockShowsItsRowsInOrderWithTheirElements) {
  for (const BlockCase& c : blockCases()) {
    CalcState s = handState(c.character);
    // The options go on after handState, which returns a fresh state with only the ratios and
    // stats filled in.
    c.set(s);
    const std::vector<LineView> lines = panelLines(s);
    Titles titles;
    std::string elements;
    for (const LineView& l : lines) {
      titles.push_back(labelText(l.title));
      elements += letter(l);
    }
    // Non-fatal checks, so one wrong block does not hide the others, and the character's name is
    // printed with the difference.
    EXPECT_EQ(titles, c.titles) << c.character;
    EXPECT_EQ(elements, c.elements) << c.character;
  }
}

TEST(NormalAttackPanel, OnlyAmplifiedLinesHaveRedTitles) {
  for (const BlockCase& c : blockCases()) {
    CalcState s = handState(c.character);
    c.set(s);
    for (const LineView& l : panelLines(s)) {
      const std::string t = labelText(l.title);
      // Reaction lines are recognised by their title text. The search accepts a prefix, so it
      // finds "Melt:(150.0%)" and "CryoMelt:(150.0%)" alike. A reaction line without a bracketed
      // ratio would not be recognised here.
      const bool amplified = t.find("Melt:(") != std::string::npos || t.find("Vaporize:(") != std::string::npos;
      // Both directions are tested: an amplified line must be red, and a plain one must not be.
      EXPECT_EQ(l.titleColour, amplified ? kRed : kBlack) << c.character << " " << t;
    }
  }
}

// Every character of the roster has exactly one block, and the panel keeps
// the gap after talvessa's place and the weapon lines for everyone. The
// characters named here keep their page order; one added since sits among
// them by its placement, the custom character's block always last.
TEST(NormalAttackPanel, OneBlockPerCharacterInPageOrder) {
  // The order is read from the panel description itself, without a state, so options that hide
  // lines play no part here.
  const PanelDesc& p = normalAttackPanel();
  std::vector<std::string_view> order;
  for (const BlockDesc& b : p.blocks) order.push_back(b.character);
  // An empty name stands for a block shown for everyone. There are two: the gap after talvessa and
  // the weapon lines at the end.
  const std::vector<std::string_view> want = {
      "tervane", "callisra", "sivette",  "talvessa", "",         "velnira", "gummel",  "brenwyn",
      "pellarn", "morvath",  "quessa",   "marrek",   "pipsa",    "loranth", "siraven", "brunov",
      "dovrasi", "tamsel",   "sennali",  "vorhun",   "faylinne", "strevia", "orzella", "kestrin",
      "zerevan", "karveth",  "tarvanne", "adrissa",  "lommen",   "diy",     ""};
  // Blocks of characters missing from the list are filtered out before comparing, so a new
  // character does not break the order check. The listed ones still have to keep their relative
  // order, and the total below counts the new block.
  std::vector<std::string_view> known;
  for (std::string_view k : order)
    if (std::find(want.begin(), want.end(), k) != want.end()) known.push_back(k);
  EXPECT_EQ(known, want);
  // Together with the count of exactly one per key further down, this total leaves no room for a
  // block whose name is in no roster entry.
  ASSERT_EQ(order.size(), characterinfo().size() + 2);  // and the gap and the weapon lines
  EXPECT_EQ(order[order.size() - 2], "diy");
  EXPECT_EQ(order.back(), "");
  for (const CharacterInfo& c : characterinfo()) {
    EXPECT_EQ(std::count(order.begin(), order.end(), c.key), 1) << c.key;
    // Three means the character's own block plus the two shared ones. An unknown name gets just
    // the shared two.
    EXPECT_EQ(blocksFor(p, c.key).size(), 3u) << c.key;
  }
  EXPECT_EQ(blocksFor(p, "nobody").size(), 2u);
}

// A combo equals the sum of its hit rows, each counted as often as its "×n"
// closing says: so karveth's and tarvanne's third hit counts twice.
TEST(NormalAttackPanel, EveryComboEqualsItsHitRowsTimesTheirCounts) {
  // Counts the cases that really had a combo, because the loop skips the rest and would otherwise
  // pass without comparing anything.
  int combos = 0;
  for (const BlockCase& c : blockCases()) {
    CalcState s = handState(c.character);
    c.set(s);
    const std::vector<LineView> lines = panelLines(s);
    const LineView* combo = nullptr;
    // The sum is kept for non-crit, expected and crit damage apart, as a combo could be right in
    // one and wrong in another.
    DamageTriple sum;
    for (const LineView& l : lines) {
      const std::string t = labelText(l.title);
      if (t == kCombo) combo = &l;
      // The text has to start at index 1, right after a one-digit hit number. That leaves out the
      // combo, charged and plunge titles, and it would also skip a hit numbered 10 or higher.
      if (t.find("-Hit Damage:(") != 1) continue;
      const auto x = t.find("×");
      // The multiplication sign takes two bytes in UTF-8, hence x + 2. For "(13.0% ×2)" the
      // remaining text is "2)", and stod reads 2 and stops at the bracket.
      const double times = x == std::string::npos ? 1.0 : std::stod(t.substr(x + 2));
      sum.nc += l.values.nc * times;
      sum.exp += l.values.exp * times;
      sum.c += l.values.c * times;
    }
    if (!combo) continue;
    ++combos;
    // A sum of zero would match a combo of zero and prove nothing, and it would also shrink the
    // tolerance below to nothing.
    ASSERT_GT(sum.nc, 0.0) << c.character;
    // The tolerance is relative to the sum, since the panel and this loop may add and multiply in
    // a different order and differ in the last bits.
    EXPECT_NEAR(combo->values.nc, sum.nc, sum.nc * 1e-12) << c.character;
    EXPECT_NEAR(combo->values.exp, sum.exp, sum.exp * 1e-12) << c.character;
    EXPECT_NEAR(combo->values.c, sum.c, sum.c * 1e-12) << c.character;
  }
  // Cases are counted, not characters: eleven characters have a combo row, and five of them
  // (pipsa, vorhun, orzella, tarvanne, adrissa) appear twice, which makes 16.
  EXPECT_EQ(combos, 16);
}

TEST(NormalAttackPanel, KarvethAndTarvanneCountTheirThirdHitTwice) {
  for (const char* who : {"karveth", "tarvanne"}) {
    CalcState s = handState(who);
    const std::vector<LineView> lines = panelLines(s);
    // Fatal, because the comparison below takes lines[0] to be the combo and also borrows its
    // element.
    ASSERT_EQ(labelText(lines[0].title), kCombo);
    // Hits 1, 2, 3, 3, 4: 11 + 12 + 2 x 13 + 14 = 63 % of ATK, against one 63 % hit.
    const LineDesc one =
        damageLine(fixedTitle("x"), {{63.0, TermType::allatk}}, ElementRule(lines[0].element), AttackType::normal);
    // Damage is linear in the ratio when element and attack type stay the same, so one hit of the
    // summed ratio must equal the sum of the hits. Taking the element from the panel's line keeps
    // this independent of the options' default state.
    EXPECT_NEAR(lines[0].values.nc, lineValues(one, s).nc, 1e-9) << who;
  }
}

TEST(NormalAttackPanel, TitleForms) {
  struct Case {
    double ratio;
    const char* plain;
    const char* two;
  };
  // 57 shows that a whole ratio keeps ".0" in both forms, 162.456 that only the trimmed form
  // rounds, and 162.5 that trimming adds no trailing zero.
  for (const Case& c : {Case{57, "57.0", "57.0"}, Case{162.456, "162.456", "162.46"}, Case{162.5, "162.5", "162.5"}}) {
    CalcState s = handState("talvessa");
    s.ratioChargedAttackDMG = c.ratio;
    s.ratio1hitDMG = c.ratio;
    const auto lines = panelLines(s);
    EXPECT_EQ(labelText(lines[1].title), std::string("1-Hit Damage:(") + c.plain + "%)");
    EXPECT_EQ(labelText(lines[6].title), std::string("Charged Attack Damage:(") + c.two + "%)");
  }
  // Keys joined by + stay apart as pieces, each translated on its own.
  CalcState s = handState("diy");
  const auto lines = panelLines(s);
  // labelText takes a function that is applied to each key. Wrapping keys in angle brackets makes
  // the borders visible: the element and the attack name are looked up separately, and the ratio
  // text stays outside.
  EXPECT_EQ(labelText(lines[0].title, [](std::string_view k) { return "<" + std::string(k) + ">"; }),
            "<Physical><Normal Attack Damage>:(100.0%)");
  EXPECT_EQ(labelText(lines[2].title, [](std::string_view k) { return "<" + std::string(k) + ">"; }),
            "<Cryo><Melt>:(150.0%)");
}

// The line values follow the rows' terms, options and multipliers.
TEST(NormalAttackPanel, RowValuesFollowTheirTerms) {
  // Computes the expected damage by calling the engine's formula directly with terms written out
  // by hand, with no extra bonus list. A row then agrees only if its terms, element, attack type
  // and options are all the same.
  auto valuesOf = [](const CalcState& s, std::vector<BaseSectionItem> terms, Element e, AttackType t,
                     HitOptions opt = {}) { return calcDMGAll(s, terms, {}, e, t, opt); };
  // Returns a copy, because the callers often pass a temporary list that is gone after the
  // statement. A missing title is reported as a failure and yields an empty line, so the remaining
  // checks still run.
  auto find = [](const std::vector<LineView>& lines, const std::string& title) {
    for (const LineView& l : lines)
      if (labelText(l.title) == title) return l;
    ADD_FAILURE() << "no line " << title;
    return LineView{};
  };
  {  // gummel: 35 % DEF and +70 crit damage on the slashes with the options on.
    CalcState s = handState("gummel");
    s.gummeltalent4On = s.gummelc6On = true;
    const LineView l = find(panelLines(s), "Davrellin Slash:(58.0%)");
    const DamageTriple want = valuesOf(s, {{58, TermType::allatk}, {35, TermType::alldef}}, Element::physical,
                                       AttackType::charged, {.alonebonusCD = 70});
    // The crit value is compared because the additional crit damage shows only there and in the
    // expected value; the non-crit number would agree even without it.
    EXPECT_DOUBLE_EQ(l.values.c, want.c);
    // With both options off the DEF term and the crit damage have to vanish together, leaving the
    // plain 58% ATK hit.
    s.gummeltalent4On = s.gummelc6On = false;
    EXPECT_DOUBLE_EQ(find(panelLines(s), "Davrellin Slash:(58.0%)").values.c,
                     valuesOf(s, {{58, TermType::allatk}}, Element::physical, AttackType::charged).c);
  }
  {  // dovrasi: the HP shares during the burst, none without.
    // The HP share is the stored bonus plus 0.15 times the healing bonus: hit 2 adds 4 + 0.15 * 20
    // = 7% of HP, and the charged attack 6 + 3 = 9%. Different stored bonuses make sure each row
    // reads its own.
    CalcState s = handState("dovrasi");
    s.dovrasiqOn = true;
    s.dovrasiLisvandreNormalAttackDMGBonus = 4;
    s.dovrasiLisvandreChargedAttackDMGBonus = 6;
    s.HBpercent = 20;
    const auto lines = panelLines(s);
    EXPECT_DOUBLE_EQ(
        find(lines, hit(2)).values.nc,
        valuesOf(s, {{12, TermType::allatk}, {4 + 0.15 * 20, TermType::allHP}}, Element::hydro, AttackType::normal).nc);
    EXPECT_DOUBLE_EQ(
        find(lines, kCA).values.nc,
        valuesOf(s, {{31.456, TermType::allatk}, {6 + 0.15 * 20, TermType::allHP}}, Element::hydro, AttackType::charged)
            .nc);
    // The plunge gets no HP share even during the burst, so its expected terms contain ATK alone.
    EXPECT_DOUBLE_EQ(find(lines, "Plunge Damage:(41.0%)").values.nc,
                     valuesOf(s, {{41, TermType::allatk}}, Element::hydro, AttackType::plunge).nc);
    s.dovrasiqOn = false;
    EXPECT_DOUBLE_EQ(find(panelLines(s), hit(2)).values.nc,
                     valuesOf(s, {{12, TermType::allatk}}, Element::hydro, AttackType::normal).nc);
  }
  {  // morvath: the HP share on every hit and plunge.
    // The share goes in as a percentage of HP, so 1.39 of 20000 HP adds 278 before the
    // multipliers.
    CalcState s = handState("morvath");
    s.morvathHPratio = 1.39;
    EXPECT_DOUBLE_EQ(
        find(panelLines(s), "High Plunge Damage:(43.0%)").values.exp,
        valuesOf(s, {{43, TermType::allatk}, {1.39, TermType::allHP}}, Element::physical, AttackType::plunge).exp);
  }
  {  // vorhun: 150 % EM only with both the burst and the fourth talent.
    // Hit 5 is looked up first because the block shows a fifth hit only with the burst on. With
    // the burst off the fourth talent stays set, and hit 1 must still lose the EM term and turn
    // physical.
    CalcState s = handState("vorhun");
    s.vorhunqOn = s.vorhuntalent4On = true;
    EXPECT_DOUBLE_EQ(
        find(panelLines(s), hit(5)).values.nc,
        valuesOf(s, {{15, TermType::allatk}, {150, TermType::allEM}}, Element::electro, AttackType::normal).nc);
    s.vorhunqOn = false;
    EXPECT_DOUBLE_EQ(find(panelLines(s), hit(1)).values.nc,
                     valuesOf(s, {{11, TermType::allatk}}, Element::physical, AttackType::normal).nc);
  }
  {  // siraven: the second tile scales the HP share by 1.56, its title shows the plain ratio.
    CalcState s = handState("siraven");
    s.siravenc6On = true;
    // The row multiplies the ratio, 1.56 * 59 = 92.04% of HP, while the title keeps 59.0% and
    // names the factor beside it. A change to the factor has to be made in both places.
    EXPECT_DOUBLE_EQ(find(panelLines(s), "Special Skevarro Damage:(59.0% * 156%)").values.nc,
                     valuesOf(s, {{1.56 * 59, TermType::allHP}}, Element::hydro, AttackType::charged).nc);
  }
  {  // tamsel: +15 crit rate on the dendro shots only.
    // Expected damage is compared, since crit rate changes neither the crit nor the non-crit
    // number. The physical hit is checked without the bonus, so a rate applied to the whole panel
    // would fail.
    CalcState s = handState("tamsel");
    s.tamselc1On = true;
    const auto lines = panelLines(s);
    EXPECT_DOUBLE_EQ(
        find(lines, "Tannavel DMG:(65.0%)").values.exp,
        valuesOf(s, {{65, TermType::allatk}}, Element::dendro, AttackType::charged, {.alonebonusCR = 15}).exp);
    EXPECT_DOUBLE_EQ(find(lines, hit(1)).values.exp,
                     valuesOf(s, {{11, TermType::allatk}}, Element::physical, AttackType::normal).exp);
  }
  {  // adrissa: 15 % ATK times the healing bonuses, two decimals kept, green accent 400.
    CalcState s = handState("adrissa");
    s.finalATK = 2000;
    s.HBpercent = 10;
    s.healingreceivedpercent = 5.5;
    // The healing row closes the block and no weapon line follows, so back() reaches it.
    const LineView l = panelLines(s).back();
    EXPECT_EQ(l.kind, LineKind::single);
    // The two healing bonuses are added before multiplying: 2000 * 0.15 = 300, times 1 + 0.10 +
    // 0.055 = 1.155, gives 346.5. Multiplying them one after the other would give 348.15.
    EXPECT_DOUBLE_EQ(l.values.nc, 2000 * 0.15 * (1 + 10.0 / 100 + 5.5 / 100));
    EXPECT_EQ(labelText(l.title), "Sellivar Healing:346.50(15%ATK)");
    EXPECT_EQ(l.colours.nc, (Swatch{"green", 400, true}));
  }
  {  // diy: the pyro melt row is the pyro row times 2 x meltbonus / 100.
    CalcState s = handState("diy");
    // A bonus other than 100 separates the factor from the bonus: 2 * 115 gives the 230.0% of the
    // title, and the damage is multiplied by 2.3.
    s.meltbonus = 115;
    const auto lines = panelLines(s);
    const LineView pyro = find(lines, "PyroNormal Attack Damage:(100.0%)");
    const LineView melt = find(lines, "PyroMelt:(230.0%)");
    EXPECT_DOUBLE_EQ(melt.values.nc, pyro.values.nc * (2 * 115.0 / 100));
    // The first value text is the non-crit damage, rounded to one decimal for display while values
    // keeps the full number.
    EXPECT_EQ(pyro.valueTexts[0], fmt::oneDecimal(pyro.values.nc));
  }
}

// The tervane bloom lines and the combo carry the quintarel bonus; the melt of
// the combo multiplies each hit.
TEST(NormalAttackPanel, TervaneBloomCarriesTheWeaponBonus) {
  CalcState s = handState("tervane");
  s.quintarelDMGpercent = 20;
  const auto lines = panelLines(s);
  // The bonus belongs to the bloom alone, so the arrow below is computed with an empty bonus list.
  // The two are kept apart to show that the combo takes each hit with its own bonus.
  const double bonus[] = {20};
  const BaseSectionItem bloom[] = {{53, TermType::allatk}};
  const BaseSectionItem arrow[] = {{52, TermType::allatk}};
  const DamageTriple b = calcDMGAll(s, bloom, bonus, Element::cryo, AttackType::charged, {});
  const DamageTriple a = calcDMGAll(s, arrow, {}, Element::cryo, AttackType::charged, {});
  // Counted through the block: charged shot and melt, six hits, aim shot and three plunges fill 0
  // to 11, the arrow and its melt are 12 and 13, and the bloom follows. A row added before this
  // point shifts the indices.
  EXPECT_DOUBLE_EQ(lines[14].values.nc, b.nc);        // Glissara Bloom
  EXPECT_DOUBLE_EQ(lines[15].values.nc, b.nc * 1.5);  // its melt
  EXPECT_DOUBLE_EQ(lines[16].values.c, a.c + b.c);    // the combo
  EXPECT_DOUBLE_EQ(lines[17].values.c, a.c * 1.5 + b.c * 1.5);
}

// ---- Weapon lines -----------------------------------------------------------------------------

TEST(NormalAttackPanel, WeaponLinesTitlesFollowTheRefinement) {
  // The titles expected at refinements 1, 3 and 5. Testing the middle as well as the ends shows
  // that the percentage grows with the refinement and is not merely switched between two values.
  struct Case {
    const char* weapon;
    std::function<void(CalcState&)> on;
    Titles r1, r3, r5;
  };
  // Turns a pointer to a boolean member into a function that sets it. Weapons whose line depends
  // on a passive flag use it; the others pass none.
  auto flag = [](bool CalcState::*f) { return [f](CalcState& s) { s.*f = true; }; };
  auto none = [](CalcState&) {};
  const Case cases[] = {
      {"aerlith",
       flag(&CalcState::aerlithOn),
       {"Talvarunne Physical AoE:(125%)"},
       {"Talvarunne Physical AoE:(125%)"},
       {"Talvarunne Physical AoE:(125%)"}},
      {"aubrevin",
       flag(&CalcState::aubrevinOn2),
       {"Ferrovane additional ATK:(20%)"},
       {"Ferrovane additional ATK:(30%)"},
       {"Ferrovane additional ATK:(40%)"}},
      {"aurimel",
       flag(&CalcState::aurimelOn2),
       {"Sabravel Vacuum Blade AoE:(40%)"},
       {"Sabravel Vacuum Blade AoE:(70%)"},
       {"Sabravel Vacuum Blade AoE:(100%)"}},
      {"aulderon", none, {"Vacuum Blade:(80%)"}, {"Vacuum Blade:(120%)"}, {"Vacuum Blade:(160%)"}},
      {"aurenthe",
       none,
       {"AurenthePhysical DMG:(160%)"},
       {"AurenthePhysical DMG:(240%)"},
       {"AurenthePhysical DMG:(320%)"}},
      {"vaeldrin",
       none,
       {"Galdrisse:(80%)", "Galdrisse(Affected by Cryo):(200%)"},
       {"Galdrisse:(110%)", "Galdrisse(Affected by Cryo):(280%)"},
       {"Galdrisse:(140%)", "Galdrisse(Affected by Cryo):(360%)"}},
      {"pescarel",
       none,
       {"a great surge of fish:(100%)"},
       {"a great surge of fish:(150%)"},
       {"a great surge of fish:(200%)"}},
      {"gastrow", none, {"GastrowDMG:(40%)"}, {"GastrowDMG:(60%)"}, {"GastrowDMG:(80%)"}},
      {"kaldorin",
       none,
       {"Kaldorin:(80%)", "KaldorinCryo:(200%)"},
       {"Kaldorin:(110%)", "KaldorinCryo:(280%)"},
       {"Kaldorin:(140%)", "KaldorinCryo:(360%)"}},
      {"halbrenn", none, {"Halbrenn:(20%)"}, {"Halbrenn:(30%)"}, {"Halbrenn:(40%)"}},
  };
  for (const Case& c : cases) {
    for (int r : {1, 3, 5}) {
      CalcState s = handState("lommen");
      s.weapon = c.weapon;
      s.weaponref = r;
      c.on(s);
      std::vector<LineView> lines = panelLines(s);
      // The block has eight lines: the charged attack, four hits and three plunges. What is left
      // after them belongs to the weapon.
      lines.erase(lines.begin(), lines.begin() + 8);  // lommen's block
      Titles titles;
      for (const LineView& l : lines) {
        titles.push_back(labelText(l.title));
        // Weapon damage comes from numbers already stored in the state, so these lines are of a
        // separate kind, with grey values and a black title, and carry no element colour.
        EXPECT_EQ(l.kind, LineKind::precomputed);
        EXPECT_EQ(l.colours, hueSwatches("grey"));
        EXPECT_EQ(l.titleColour, kBlack);
      }
      EXPECT_EQ(titles, r == 1 ? c.r1 : r == 3 ? c.r3 : c.r5) << c.weapon << " r" << r;
    }
  }
}

TEST(NormalAttackPanel, WeaponLinesShowTheEnginesValuesAndGaps) {
  // The engine is not run here. The results are placed in the state by hand, with different
  // numbers in each column, to show that the panel copies them and computes nothing of its own.
  CalcState s = handState("lommen");
  s.weapon = "vaeldrin";
  s.vaeldrinDMGnc = 1.25;
  s.vaeldrinDMGexp = 2.5;
  s.vaeldrinDMGc = 3.75;
  s.vaeldrincryoDMGc = 9;
  const auto lines = panelLines(s);
  // Eight lines of lommen and two of the weapon. The indices 8 and 9 below need this, so the check
  // is fatal.
  ASSERT_EQ(lines.size(), 10u);
  EXPECT_EQ(lines[8].values.nc, 1.25);
  EXPECT_EQ(lines[8].values.exp, 2.5);
  // 3.75 is an exact half in binary, and the one-decimal format rounds it away from zero to 3.8.
  EXPECT_EQ(lines[8].valueTexts[2], "3.8");
  EXPECT_EQ(lines[9].values.c, 9.0);
  // The gap stands between the two lines of a weapon, and the last line has none after it. Its
  // size belongs to the weapon: 5 here and 10 for kaldorin.
  EXPECT_EQ(lines[8].gapAfter, 5);
  EXPECT_EQ(lines[9].gapAfter, 0);
  s.weapon = "kaldorin";
  const auto k = panelLines(s);
  EXPECT_EQ(k[8].gapAfter, 10);
  EXPECT_EQ(k[9].gapAfter, 0);
  // A weapon passive flag off hides its line although the values are there.
  s.weapon = "aerlith";
  s.aerlithOn = false;
  // Only the eight lines of the character's block remain.
  EXPECT_EQ(panelLines(s).size(), 8u);
}

// ---- The talent step behind every shown value ------------------------------------------------

// Every hit ratio a block shows must be one its character's talent step
// writes: the shared hit values start as NaN, the engine runs, and no shown
// line may carry a NaN, with every character option off and on.
TEST(NormalAttackPanel, BlocksShowOnlyHitValuesTheirTalentStepWrites) {
  // The ratios that characters have in common. A new shared ratio has to be listed here, or a
  // block could show it without its talent step writing it and this test would not notice.
  double CalcState::*const shared[] = {&CalcState::ratio1hitDMG,
                                       &CalcState::ratio2hitDMG,
                                       &CalcState::ratio3hitDMG,
                                       &CalcState::ratio4hitDMG,
                                       &CalcState::ratio5hitDMG,
                                       &CalcState::ratio6hitDMG,
                                       &CalcState::ratioAimShootDMG,
                                       &CalcState::ratioChargedAttackDMG,
                                       &CalcState::ratioChargedAttackCyclicDMG,
                                       &CalcState::ratioChargedAttackFinalDMG,
                                       &CalcState::ratioPlungeDMG,
                                       &CalcState::ratioLPlungeDMG,
                                       &CalcState::ratioHPlungeDMG};
  for (const CharacterInfo& c : characterinfo()) {
    // The custom character has no place in this check, as its ratios are the manual inputs and not
    // the shared fields listed above.
    if (c.key == "diy") continue;
    for (bool on : {false, true}) {
      CalcState s;
      s.character = std::string(c.key);
      for (const VarInfo& v : allVars()) {
        // Only boolean options are switched, and all of them at once, so rows that appear only
        // with an option are covered along with rows that depend on one being off.
        if (v.role == Role::option && v.type == VarType::Bool) {
          ASSERT_EQ(setVar(s, v.name, on), "");
        }
      }
      // This option is a count, so the loop over booleans passes it by. 0 keeps zerevan's block
      // physical and 2 turns it dendro, which covers both forms.
      s.zerevanCaldimircount = on ? 2 : 0;
      // The NaNs must be in place before buildcalc. A field that the talent step writes gets a
      // real number again, and one it leaves alone stays NaN, which then spreads through the
      // damage arithmetic to the shown value.
      for (auto m : shared) s.*m = std::numeric_limits<double>::quiet_NaN();
      buildcalc(s);
      for (const LineView& l : panelLines(s)) {
        const std::string t = labelText(l.title);
        EXPECT_FALSE(std::isnan(l.values.nc) || std::isnan(l.values.c)) << c.key << ": " << t;
        // The title is checked apart from the values, because it prints a ratio of its own. A NaN
        // there appears as the no-number text, and the percent sign is part of the search so that
        // the hyphen in "1-Hit" does not match.
        EXPECT_EQ(t.find(std::string(fmt::kNoNumber) + "%"), std::string::npos) << c.key << ": " << t;
      }
    }
  }
}

}  // namespace
}  // namespace qm
