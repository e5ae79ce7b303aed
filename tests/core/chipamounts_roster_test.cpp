// Every character chip that shows a number shows what the engine adds: turned
// on and off, one of the stat rows (or the enemy's RES or DEF) moves by that
// number. The chips whose number goes to a damage line are named with the reason.
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "calc/damagepanels.h"
#include "calc/elementpanels.h"
#include "calc/engine.h"
#include "calc/ids.h"
#include "calc/options.h"
#include "calc/state.h"
#include "calc/statpanels.h"
#include "tests/core/built_state.h"
#include "tests/core/option_views.h"

namespace qm {
namespace {

// Chips whose number no stat row adds as it stands, by character and the
// start of the chip's text (keys untranslated), with the reason: all their
// numbers, or those of the positions `numbers` names (bit 0 the first). A
// per-stack chip's numbers are steps: its row moves by a whole multiple.
constexpr unsigned kAll = ~0u;
struct Excepted {
  std::string_view character, chip, why;
  unsigned numbers = kAll;
  bool perStack = false;
  StateTest only = nullptr;  // excepted only while this holds
};
constexpr Excepted kExcepted[] = {
    {"brenwyn", "Toskavel1: Physical RES & Cyro RES - ",
     "the talent's decrease as its table gives it; the enemy's RES, a whole number, drops by its whole part"},
    {"brenwyn", "Constellation4: Brannvel SwordsDMG +", "a bonus of the Brannvel Sword damage lines only"},
    {"zerevan", "Sollendry: Pellisand/Quorindel DMG +", "a bonus of the Pellisand and Quorindel damage lines only"},
    {"vorhun", "Pyrrhalis: Veiled Rite: Vandrossel DMG +", "a bonus of the Dreskalon damage line only"},
    {"vorhun", "Kelmirath: Normal Attack DMG + ", "shares of EM the burst's hits add, on their damage lines"},
    {"karveth", "Constellation1: HP", "the skill's and the burst's shares of max HP, on their damage lines", 0b110},
    {"karveth", "Constellation2: Skarvessa:Field DMG", "a bonus of the field's damage lines only"},
    {"karveth", "Constellation6: Dravossa", "crit rate and crit damage of the burst's damage lines only"},
    {"kestrin", "Constellation2: Bellamorn", "a bonus of the burst's damage lines only"},
    {"sennali", "Ilsomarre: Bellanth Cores DMG +", "the cores' reaction row, which only their damage lines show"},
    {"sennali", "Constellation1: Phalvine DMG + ", "a bonus of the Phalvine damage line only"},
    {"sennali", "Constellation4: Dance of Kormessa DMG +", "a bonus of the burst's damage lines only"},
    {"marrek", "Constellation1: Moirevan DMG + ", "a bonus of the Moirevan damage lines only"},
    {"marrek", "Constellation2: Talvique Max Stack increase to 5.Max HP +", "the HP row adds it from three stacks on",
     kAll, false, [](const CalcState& s) { return s.marrekTalviquestack < 3; }},
    {"kestrin", "Qavarine: cause ", "the wind arrows' share of ATK, on their damage line"},
    {"kestrin", "Constellation1: Wind Arrow cause additional damage with ", "more share of ATK for the wind arrows"},
    {"kestrin", "Constellation6: Skivvar: Malverre cause additional DMG with ",
     "the extra hits' share, on their lines"},
    {"velnira", "Constellation2: Ruthmere DMG +", "a share of max HP the Ruthmere damage line adds"},
    {"tamsel", "Constellation1: Tamsel's Charged Attack Crit Rate + ", "crit rate of her charged shots' lines only"},
    {"tarvanne", "Constellation6: Breskalon addtionally increases ATK be ",
     "a share of DEF; the ATK row adds that share"},
    {"lommen", "Constellation6: Nerrowin DMG +", "a share of max HP the Nerrowin damage line adds"},
    {"gummel", "Tessikorn: Dorrak Skarnelt DMG increased by ", "a share of DEF his combo slashes' lines add"},
    {"gummel", "Constellation6: Charged Attacks Crit DMG +", "crit damage of his combo slashes' lines only"},
    {"siraven", "Constellation4: Every enemy marked by Threnvale + ", "HP a marked enemy, and its cap at four", 0b10,
     true},
    {"morvath", "Quivarel: When Dunhallow takes DMG + ", "shield strength a stack of Quivarel", 0, true},
    {"siraven", "Tovarisse:As Marquelle is in play + ",
     "its rise a second and its cap; the DMG row adds what the seconds reach", 0b110},
    // Extra hits and DEF ignored: their damage lines use them, no stat row.
    {"strevia", "Constellation1: Orriskal cause ", "the AoE hit's share of ATK, on its damage line"},
    {"pipsa", "Constellation2: Last Normal Attack applies ", "the AoE hit's share of ATK, on its damage line"},
    {"tarvanne", "Constellation4: Addtional ", "the hit's share of ATK, on its damage line"},
    {"siraven", "Constellation2: Marquelle fire an additional water arrow with ",
     "the arrow's share of max HP, on its damage line"},
    {"siraven", "Constellation6: Mastermind state make ", "the special Skevarro's share of the normal one"},
    {"orzella", "Vantorrel: Hits Nyxet with charged Aim Shoot cause ", "a share of the arrow, on its damage line"},
    {"orzella", "Skaldrine: Electro-related Elemental Reaction cause ", "the hit's share of ATK, on its damage line"},
    {"orzella", "Constellation1: Nightwing eyes joint attack with ", "the hit's share of ATK, on its damage line"},
    {"orzella", "Constellation2: Additional Nyxet’s Summoning DMG with ", "more share of ATK for the summoning hit"},
    {"orzella", "Constellation4: Additional Ebrovanne DMG with ", "the hit's share of ATK, on its damage line"},
    {"orzella", "Constellation6: Nyxet’s Joint attack with ", "the hit's share of ATK, on its damage line"},
    {"marrek", "Constellation6: 2 extra Moirevan, DMG based on ", "the hits' share of ATK, on their damage line"},
    {"loranth", "Constellation4:For the duration of Lanvesse Sword:Pellavorn", "a bonus of the Shalvarro lines only"},
    {"tamsel", "Constellation6: Tannavel charing time", "the arrow's share of ATK, on its damage line"},
    {"quessa", "Constellation6: Kirravel ignore ", "DEF the Kirravel lines ignore"},
    {"talvessa", "Constellation2: Sorreval and Varanthe ignore ", "DEF the burst's lines ignore"},
    {"dovrasi", "Constellation1: During Lisvandre final Normal Attack",
     "the fish's share of max HP, on its damage line"},
    // Checked against their damage lines in the next test.
    {"faylinne", "Constellation2-1: ", "crit rate and crit damage of the reaction lines only"},
    {"dovrasi", "Vossamere: ", "a share of the healing bonus the attacks' lines add to their share of max HP"},
    {"adrissa", "Sellivar: ", "the healing line's share of ATK"},
    {"adrissa", "Constellation1: Ostrellin DMG", "a bonus of the Ostrellin damage line only"},
};

const Excepted* excepted(std::string_view character, std::string_view chip, const CalcState& s) {
  for (const Excepted& e : kExcepted)
    if (e.character == character && chip.starts_with(e.chip) && (!e.only || e.only(s))) return &e;
  return nullptr;
}

// A number as a text shows it, and half a unit of its last digit.
struct Shown {
  double value = 0.0, halfUnit = 0.5;
  std::string text;
};
Shown parse(std::string_view t) {
  Shown n;
  n.text = std::string(t);
  std::from_chars(t.data(), t.data() + t.size(), n.value);
  const std::size_t dot = t.find('.');
  const int decimals = dot == std::string_view::npos ? 0 : static_cast<int>(t.size() - dot - 1);
  n.halfUnit = 0.5 * std::pow(10.0, -decimals) + 1e-9;
  return n;
}

// The numbers a chip's text shows, as written.
std::vector<Shown> chipNumbers(const opt::Control& c, const CalcState& s) {
  std::vector<Shown> out;
  for (const TextPiece& p : c.label)
    if (p.kind == TextPiece::Kind::number && p.shown(s)) out.push_back(parse(formatNum(p.value.num(s), p.form)));
  return out;
}

// Every legend entry of every stat block: its amount (0 while hidden) and
// the percent its label shows ("Toskavel%(60.0)"), if any.
struct Entry {
  double amount = 0.0;
  std::string label;
};
std::map<std::string, Entry> legends(const CalcState& s) {
  const Translate keys = [](std::string_view key) { return std::string(key); };
  std::map<std::string, Entry> out;
  for (const panels::PanelDef* p :
       {&panels::basicPanel(), &panels::critPanel(), &panels::damageBonusPanel(), &panels::reactionPanel()})
    for (const panels::BlockDef& b : p->blocks) {
      const panels::BlockView v = panels::evaluate(b, s, keys);
      for (std::size_t i = 0; i < v.legend.size(); ++i)
        if (v.legend[i].visible)
          out[std::string(b.id) + "#" + std::to_string(i)] = {v.legend[i].amount, v.legend[i].label};
    }
  // The enemy's RES and DEF, as the shreds that lower them.
  for (const panels::ResistanceColumn& r : panels::resistanceColumns())
    out["res " + std::string(r.key)] = {-static_cast<double>(s.*r.value), {}};
  out["def"] = {static_cast<double>(s.enemydefreduction), {}};
  return out;
}

// What moved between two states: each entry's change, and the percent in
// the label of an entry that moved.
std::vector<double> moves(const std::map<std::string, Entry>& off, const std::map<std::string, Entry>& on) {
  std::vector<double> out;
  std::set<std::string> ids;
  for (const auto& [id, e] : off) ids.insert(id);
  for (const auto& [id, e] : on) ids.insert(id);
  for (const std::string& id : ids) {
    const auto a = off.find(id), b = on.find(id);
    const double before = a == off.end() ? 0.0 : a->second.amount, after = b == on.end() ? 0.0 : b->second.amount;
    if (before == after && (a == off.end()) == (b == on.end())) continue;
    out.push_back(after - before);
    const std::string& label = b != on.end() ? b->second.label : a->second.label;
    if (const std::size_t open = label.rfind("%("); open != std::string::npos)
      out.push_back(parse(std::string_view(label).substr(open + 2)).value);
  }
  return out;
}

// The filter chips (on/off switches) and the choices of the character's
// talent and constellation options.
std::vector<const opt::Control*> controls(const CalcState& s) {
  std::vector<const opt::Control*> out;
  for (const opt::ControlView& v : qmtest::shownControls({&opt::talentSection(), &opt::constellationSection()}, s))
    if (v.desc) out.push_back(v.desc);
  return out;
}
bool isSwitch(const opt::Control& c) { return c.kind == opt::Kind::chip && c.chip == opt::ChipKind::filter && c.var.b; }

// The values an int control can write: a choice chip's number, a
// drop-down's items, a slider's ends and middle.
std::vector<int> choices(const opt::Control& c) {
  if (!c.var.i) return {};
  if (c.kind == opt::Kind::chip && c.chip == opt::ChipKind::choice) return {c.k};
  if (c.kind == opt::Kind::dropdown) {
    std::vector<int> v;
    for (const opt::Item& it : c.items) v.push_back(it.value);
    return v;
  }
  if (c.kind == opt::Kind::slider) return {c.range.min, (c.range.min + c.range.max) / 2, c.range.max};
  return {};
}

TEST(ChipAmountsRoster, EachCharacterChipsNumberIsWhatItsStatRowAdds) {
  std::set<std::string> exceptedSeen;
  int checked = 0;
  for (std::string_view character : ids::kCharacterNames) {
    const CalcState start = qmtest::builtFor(character);
    std::vector<const opt::Control*> all = controls(start);
    // The states to try: as started, with every switch on, and with every
    // switch on and one choice made.
    std::vector<CalcState> states{start};
    CalcState allOn = start;
    for (const opt::Control* c : all)
      if (isSwitch(*c)) allOn.*(c->var.b) = true;
    buildcalc(allOn);
    states.push_back(allOn);
    for (const opt::Control* c : controls(allOn))
      for (int k : choices(*c)) {
        CalcState v = allOn;
        v.*(c->var.i) = k;
        buildcalc(v);
        states.push_back(v);
      }
    for (const CalcState& base : states)
      for (const opt::Control* c : controls(base)) {
        if (!isSwitch(*c)) continue;
        CalcState on = base, off = base;
        on.*(c->var.b) = true;
        off.*(c->var.b) = false;
        buildcalc(on);
        buildcalc(off);
        const std::vector<Shown> numbers = chipNumbers(*c, on);
        const std::string chip = textOf(c->label, on, {});
        if (numbers.empty()) continue;
        const Excepted* e = excepted(character, chip, on);
        if (e) exceptedSeen.insert(std::string(character) + "/" + std::string(e->chip));
        const std::vector<double> moved = moves(legends(off), legends(on));
        for (std::size_t i = 0; i < numbers.size(); ++i) {
          const Shown& n = numbers[i];
          if (e && (e->numbers >> i & 1u)) continue;
          if (n.value == 0) continue;  // nothing to add, nothing to find
          ++checked;
          const auto matches = [&](double m) {
            if (e && e->perStack) return m / n.value >= 1 && std::fabs(m / n.value - std::round(m / n.value)) < 1e-9;
            return std::fabs(m - n.value) <= n.halfUnit;
          };
          const bool found = std::any_of(moved.begin(), moved.end(), matches);
          EXPECT_TRUE(found) << character << ": \"" << chip << "\" shows " << n.text << " but no stat row moves by it";
        }
      }
  }
  // Every exception still names a chip that shows a number.
  for (const Excepted& e : kExcepted)
    EXPECT_TRUE(exceptedSeen.count(std::string(e.character) + "/" + std::string(e.chip)))
        << e.character << " \"" << e.chip << "\" is excepted but shows no number";
  EXPECT_GT(checked, 0);
}

// The numbers the shown chip of `character` starting with `prefix` shows.
std::vector<double> numbersOf(const CalcState& s, std::string_view character, std::string_view prefix) {
  std::vector<double> out;
  for (const opt::Control* c : controls(s))
    if (textOf(c->label, s, {}).starts_with(prefix))
      for (const Shown& n : chipNumbers(*c, s)) out.push_back(n.value);
  EXPECT_FALSE(out.empty()) << character << ": no chip \"" << prefix << "\" with a number";
  return out;
}

// The values of the shown line whose title starts with `prefix`.
DamageTriple lineOf(const PanelDesc& panel, const CalcState& s, std::string_view prefix) {
  for (const LineView& l : shownLines(panel, s))
    if (labelText(l.title).starts_with(prefix)) return l.values;
  ADD_FAILURE() << "no line \"" << prefix << "\"";
  return {};
}

void expectNear(double got, double want, const std::string& what) {
  EXPECT_NEAR(got, want, 1e-12 * std::max(1.0, std::fabs(want))) << what;
}

// The chips whose numbers only damage lines use: each line moves as the
// numbers the chip shows say, so a number changed in one place is caught.
TEST(ChipAmountsRoster, ChipsOfDamageLinesTellWhatTheirLinesAdd) {
  {
    // Reactions that can crit: on average by rate x damage, on a crit by the damage.
    const CalcState s = qmtest::builtFor("faylinne", [](CalcState& x) { x.faylinneconstellation2On2 = true; });
    const std::vector<double> n = numbersOf(s, "faylinne", "Constellation2-1: ");
    ASSERT_EQ(n.size(), 2u);
    for (std::string_view reaction : {"Bloom:(", "Hyperbloom:(", "Burgeon:(", "Burning:("}) {
      const DamageTriple v = lineOf(reactionsPanel(), s, reaction);
      ASSERT_GT(v.nc, 0) << reaction;
      expectNear(v.exp / v.nc, 1 + n[0] / 100 * n[1] / 100, std::string(reaction) + " on average");
      expectNear(v.c / v.nc, 1 + n[1] / 100, std::string(reaction) + " on a crit");
    }
  }
  {
    // Raising the healing bonus by h raises the attacks' share of max HP by n % of h.
    CalcState s = qmtest::builtFor("dovrasi", [](CalcState& x) { x.dovrasiqOn = true; });
    const std::vector<double> n = numbersOf(s, "dovrasi", "Vossamere: ");
    ASSERT_EQ(n.size(), 1u);
    s.HBpercent = 0;
    CalcState healing = s, shares = s;
    healing.HBpercent = 37.5;
    shares.dovrasiLisvandreNormalAttackDMGBonus += n[0] / 100 * 37.5;
    shares.dovrasiLisvandreChargedAttackDMGBonus += n[0] / 100 * 37.5;
    for (std::string_view hit : {"1-Hit", "Charged Attack"}) {
      const double with = lineOf(normalAttackPanel(), healing, hit).nc;
      EXPECT_GT(with, lineOf(normalAttackPanel(), s, hit).nc) << hit;
      expectNear(with, lineOf(normalAttackPanel(), shares, hit).nc, std::string(hit));
    }
  }
  {
    // The heal is n % of ATK, raised by the healing bonuses.
    const CalcState s = qmtest::builtFor("adrissa", [](CalcState& x) { x.adrissatalent1On = true; });
    const std::vector<double> n = numbersOf(s, "adrissa", "Sellivar: ");
    ASSERT_EQ(n.size(), 1u);
    const double heal = lineOf(normalAttackPanel(), s, "Sellivar Healing").nc;
    expectNear(heal / (1 + s.HBpercent / 100 + s.healingreceivedpercent / 100), s.finalATK * n[0] / 100, "Sellivar");
    bool told = false;  // the line's title tells the same share
    for (const LineView& l : shownLines(normalAttackPanel(), s))
      told = told || labelText(l.title).ends_with("(" + formatNum(n[0], NumForm::plain, true) + "%ATK)");
    EXPECT_TRUE(told);
  }
  {
    // The constellation adds n % points of DMG bonus to the skill's line.
    const CalcState on = qmtest::builtFor("adrissa", [](CalcState& x) { x.adrissac1On = true; });
    const std::vector<double> n = numbersOf(on, "adrissa", "Constellation1: Ostrellin DMG");
    ASSERT_EQ(n.size(), 1u);
    CalcState off = on;
    off.adrissac1On = false;
    off.allDMGpercent += n[0];
    expectNear(lineOf(skillPanel(), on, "Ostrellin DMG").nc, lineOf(skillPanel(), off, "Ostrellin DMG").nc, "C1");
  }
}

}  // namespace
}  // namespace qm
