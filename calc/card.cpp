/*
 * Turns a CalcState into the strings, rows and labels of the damage card; the state is only read.
 * The artifact panels and buff chips are driven by tables of pointers to CalcState members, built
 * once on first use and applied to whichever state is passed in. Chips take two stages: makeChips
 * matches label texts to the list of buff switches, then cardChipLabels keeps the ones that are on
 * and cuts their pieces into labels. The last two functions need no state: one parses a timestamp,
 * the other builds a file name from it.
 */
#include "calc/card.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "calc/format.h"
#include "calc/options.h"
#include "calc/tables.h"

namespace qm {

namespace {

using S = CalcState;

std::string tr_(const Translate& tr, std::string_view key) { return tr ? tr(key) : std::string(key); }

std::string percent(double v) { return fmt::asIs(v) + "%"; }

}  // namespace

// ---- Stat block --------------------------------------------------------------------

std::array<CardStatRow, 7> cardStatRows(const CalcState& s) {
  // The base is an int and printed as it is, while the bonus is a double and loses its decimals:
  // 800 and 1200.0 give "800 + 1200".
  auto second = [](int base, double bonus) { return fmt::asIs(base) + " + " + fmt::noDecimals(bonus); };
  return {{
      {"ATK", fmt::noDecimals(s.finalATK), second(s.baseATK, s.bonusATK)},
      {"HP", fmt::noDecimals(s.finalHP), second(s.baseHP, s.bonusHP)},
      {"DEF", fmt::noDecimals(s.finalDEF), second(s.baseDEF, s.bonusDEF)},
      {"Energy Recharge", fmt::oneDecimal(s.finalER) + "%", {}},
      {"Critical Rate", fmt::oneDecimal(s.finalCR) + "%", {}},
      {"Critical Damage", fmt::oneDecimal(s.finalCD) + "%", {}},
      {"Elemental Mastery", fmt::noDecimals(s.finalEM), {}},
  }};
}

// ---- Artifact panels ------------------------------------------------------------------

namespace {

// A value of the state shown as a percentage (P) or as an int (I).
struct PanelValue {
  std::string_view key;
  // One of pct and num must be set: text() tests pct alone and otherwise reads through num
  // unchecked. Setting pct also adds the "%" sign.
  double S::*pct = nullptr;
  int S::*num = nullptr;
  std::string text(const S& s) const { return pct ? percent(s.*pct) : fmt::asIs(s.*num); }
};

struct SubStat {
  bool S::*on;
  PanelValue value;
};

// N is pasted into the member names, so QM_SUBS(3) reads stat3atkpercentOn, stat3atkpercent and so
// on. The order of the entries is the order of the rows on the panel. Percentage and flat versions
// of ATK, HP and DEF share a label key; only the "%" in the value tells them apart. A nullptr in
// the pct place makes the entry read the int member after it.
#define QM_SUBS(N)                                                                 \
  std::array<SubStat, 10> {                                                        \
    {                                                                              \
      {&S::stat##N##atkpercentOn, {"ATK", &S::stat##N##atkpercent}},               \
          {&S::stat##N##hppercentOn, {"HP", &S::stat##N##hppercent}},              \
          {&S::stat##N##defpercentOn, {"DEF", &S::stat##N##defpercent}},           \
          {&S::stat##N##CRpercentOn, {"Critical Rate", &S::stat##N##CRpercent}},   \
          {&S::stat##N##CDpercentOn, {"Critical Damage", &S::stat##N##CDpercent}}, \
          {&S::stat##N##EMOn, {"EM", nullptr, &S::stat##N##EM}},                   \
          {&S::stat##N##ERpercentOn, {"Energy Recharge", &S::stat##N##ERpercent}}, \
          {&S::stat##N##atkOn, {"ATK", nullptr, &S::stat##N##atk}},                \
          {&S::stat##N##hpOn, {"HP", nullptr, &S::stat##N##hp}}, {                 \
        &S::stat##N##defOn, { "DEF", nullptr, &S::stat##N##def }                   \
      }                                                                            \
    }                                                                              \
  }

struct Slot {
  std::string_view icon;
  int S::*category;               // nullptr: the main stat is always mains[0]
  std::vector<PanelValue> mains;  // by category code 1, 2, ...
  std::array<SubStat, 10> subs;
};

// Slot contains vectors, so the table is built on the first call and shared afterwards. The
// entries of mains must stay in the order of the category codes, because cardArtifactPanels
// indexes by code: code 3 on the Sands picks mains[2], DEF.
const std::array<Slot, 5>& slots() {
  static const std::array<Slot, 5> table{{
      {"images/Icon_Flower.png", nullptr, {{"HP", nullptr, &S::a1hp}}, QM_SUBS(1)},
      {"images/Icon_Plume.png", nullptr, {{"ATK", nullptr, &S::a2atk}}, QM_SUBS(2)},
      {"images/Icon_Sands.png",
       &S::artifact3mainstatcat,
       {{"HP", &S::a3HPpercent},
        {"ATK", &S::a3atkpercent},
        {"DEF", &S::a3defpercent},
        {"EM", nullptr, &S::a3EMvalue},
        {"Energy Recharge", &S::a3ERpercent}},
       QM_SUBS(3)},
      {"images/Icon_Goblet.png",
       &S::artifact4mainstatcat,
       {{"HP", &S::a4HPpercent},
        {"ATK", &S::a4atkpercent},
        {"DEF", &S::a4defpercent},
        {"EM", nullptr, &S::a4EMvalue},
        {"Physical Damage", &S::a4PhysicalDMGpercentvalue},
        {"Pyro Damage", &S::a4PyroDMGpercentvalue},
        {"Hydro Damage", &S::a4HydroDMGpercentvalue},
        {"Cryo Damage", &S::a4CryoDMGpercentvalue},
        {"Electro Damage", &S::a4ElectroDMGpercentvalue},
        {"Anemo Damage", &S::a4AnemoDMGpercentvalue},
        {"Geo Damage", &S::a4GeoDMGpercentvalue},
        {"Dendro Damage", &S::a4DendroDMGpercentvalue}},
       QM_SUBS(4)},
      {"images/Icon_Circlet.png",
       &S::artifact5mainstatcat,
       {{"HP", &S::a5HPpercent},
        {"ATK", &S::a5atkpercent},
        {"DEF", &S::a5defpercent},
        {"EM", nullptr, &S::a5EMvalue},
        {"Critical Rate", &S::a5CRpercentvalue},
        {"Critical Damage", &S::a5CDpercentvalue},
        {"Healing Bonus", &S::a5HBpercent}},
       QM_SUBS(5)},
  }};
  return table;
}

#undef QM_SUBS

}  // namespace

std::array<CardArtifactPanel, 5> cardArtifactPanels(const CalcState& s) {
  std::array<CardArtifactPanel, 5> out;
  for (std::size_t i = 0; i < 5; ++i) {
    const Slot& slot = slots()[i];
    CardArtifactPanel& p = out[i];
    p.icon = slot.icon;
    // Stays null when the category code has no entry, such as 0 or 6 on the Sands with its five
    // mains. The panel then gets no main row, hasMain stays false and rows[0], if there is one, is
    // a sub stat.
    const PanelValue* main = nullptr;
    if (!slot.category) {
      main = &slot.mains[0];
    } else {
      const int code = s.*slot.category;
      // The lower bound matters as much as the upper one: code 0 would turn into index -1 and wrap
      // to a huge size_t.
      if (code >= 1 && code <= static_cast<int>(slot.mains.size()))
        main = &slot.mains[static_cast<std::size_t>(code - 1)];
    }
    if (main) {
      p.hasMain = true;
      p.rows.push_back({main->key, main->text(s), 15});
    }
    for (const SubStat& sub : slot.subs) {
      // The switch decides, not the amount, so a sub stat that is on with value 0 still gets a
      // row.
      if (!(s.*sub.on)) continue;
      // The Flower's crit damage value is a size larger than the others.
      const int size = (i == 0 && sub.value.key == "Critical Damage") ? 16 : 15;
      p.rows.push_back({sub.value.key, sub.value.text(s), size});
    }
  }
  return out;
}

// ---- Rank box -------------------------------------------------------------------------

CardRank cardRank(const CalcState& s) {
  // The five points are strings and are joined, not added up; the total is a separate field of the
  // state.
  return {s.artifactrank, s.artifactallpt,
          s.artifactstat1pt + "+" + s.artifactstat2pt + "+" + s.artifactstat3pt + "+" + s.artifactstat4pt + "+" +
              s.artifactstat5pt};
}

// ---- Buffs and enemy ------------------------------------------------------------------

namespace {

// The label of each buff switch, in card order.
struct ChipLabel {
  bool CalcState::*flag;
  Text pieces;
};

// A switch labelled as its "Usual Buffs" chip, whose text holds the amounts it adds.
ChipLabel chipOf(bool CalcState::*flag) {
  // The first control bound to the flag wins, in the order resonance, party, weapon. Entries that
  // are not blocks and rows that are not lines are passed over. Taking the label from the options
  // keeps the card's wording in step with the dialog's.
  for (const opt::Section* sec : {&opt::resonanceSection(), &opt::partyBuffSection(), &opt::weaponBuffSection()})
    for (const opt::Entry& e : sec->entries)
      if (const auto* block = std::get_if<opt::Block>(&e))
        for (const opt::Row& row : block->rows)
          if (const auto* l = std::get_if<opt::Line>(&row))
            for (const opt::Control& c : l->controls)
              if (c.var.b == flag) return {flag, c.label};
  return {flag, {}};
}

// The order here is the order on the card. An entry only becomes a chip if its flag is also in
// buffToggles(); makeChips drops the others. A new switch can be left out of this list and still
// appears, after these entries and under its plain name.
std::vector<ChipLabel> chipLabels() {
  return {
      chipOf(&S::pyro2On),
      chipOf(&S::hydro2On),
      chipOf(&S::cryo2On),
      chipOf(&S::geo2On),
      chipOf(&S::dendro2On),
      chipOf(&S::dendro2p1On),
      chipOf(&S::dendro2p2On),
      chipOf(&S::morvatheOn),
      chipOf(&S::torvalisOn),
      chipOf(&S::sylvaren4On),
      chipOf(&S::superconductOn),
      chipOf(&S::stalwen4pOn),
      chipOf(&S::regalind4pOn),
      {&S::faylinneconstellation2On2, {K("Faylinne C2(Bloom)")}},
      {&S::faylinneconstellation2On1, {K("Faylinne C2(Quicken)")}},
      {&S::holgarqOn,
       {K("Holgar(burst)"), K("Holgar Basic atk"), L(":"), N(&S::holgarbasicatk), K("Holgar Burst lv"), L(":"),
        N(&S::holgarqlv)}},
      {&S::holgarc1On, {K("Holgar(C1)")}},
      {&S::corvessaeOn,
       {K("Corvessa(skill)"), K("Corvessa Basic atk"), L(":"), N(&S::corvessabasicatk), K("Corvessa Skill lv"), L(":"),
        N(&S::corvessaelv)}},
      {&S::corvessac6On, {K("Corvessa(C6)")}},
      {&S::ryndaltOn, {K("Ryndal(talent)"), K("Ryndal EM"), L(":"), N(&S::ryndalem)}},
      {&S::olmveridanOn, {K("Lommen(talent)"), K("Lommen HP"), L(":"), N(&S::lommenhp)}},
      {&S::astrelqOn, {K("Astrel(burst)"), K("Astrel Burst lv"), L(":"), N(&S::astrelqlv)}},
      {&S::talvessaeOn, {K("Talvessa(skill)"), K("Talvessa skill lv"), L(":"), N(&S::talvessaelv)}},
      {&S::tobraske1On, {K("Tobrask(skill:1 geo)"), K("Tobrask skill lv"), L(":"), N(&S::tobraskelv)}},
      {&S::tobraske3On, {K("Tobrask(skill:3 geo)")}},
      {&S::tobrasktalentOn, {K("Tobrask(talent)")}},
      {&S::tobraskc6On, {K("Tobrask(C6)")}},
      {&S::lirabelqOn,
       {K("Lirabel(burst)"), K("Lirabel def"), L(":"), N(&S::lirabeldef), K("Lirabel Burst lv"), L(":"),
        N(&S::lirabelqlv), K("Party Elemental Types"), L(":"), N(&S::lirabelpartynum)}},
      {&S::lirabelc2On, {K("Lirabel(Constellation2)")}},
      {&S::isveltepressOn,
       {K("Isvelt(skill:press)"), K("Isvelt atk"), L(":"), N(&S::isveltatk), K("Isvelt Skill lv"), L(":"),
        N(&S::isveltelv)}},
      {&S::isvelteholdOn,
       {K("Isvelt(skill:hold)"), K("Isvelt atk"), L(":"), N(&S::isveltatk), K("Isvelt Skill lv"), L(":"),
        N(&S::isveltelv)}},
      {&S::isveltqOn, {K("Isvelt(burst)"), K("Isvelt Burst lv"), L(":"), N(&S::isveltqlv)}},
      {&S::tavizenqOn, {K("Tavizen(burst)"), K("Tavizen Burst lv"), L(":"), N(&S::tavizenqlv)}},
      {&S::tavizentalentOn, {K("Tavizen(Talent)"), K("Tavizen basic atk"), L(":"), N(&S::tavizenbasicatk)}},
      {&S::tavizenc6On, {K("Tavizen(C6)")}},
      {&S::teodricsOn, {K("Teodric(Talent)"), K("Talent Stack"), L(":"), N(&S::teodricscount)}},
      {&S::teodricc6On, {K("Teodric(C6)")}},
      chipOf(&S::tellavossOn),
      {&S::halvericbuffOn, {K("Halveric"), K("Refinement"), L(":"), N(&S::halvericref)}},
      {&S::corvaignebuffOn, {K("Corvaigne"), K("Refinement"), L(":"), N(&S::corvaigneref)}},
      {&S::manualatkOn, {K("Bonus atk"), L(":"), N(&S::manualatk)}},
      {&S::manualCRpercentOn, {K("Bonus Crit Rate"), L(":"), N(&S::manualCRpercent), L("%")}},
      {&S::manualatkpercentOn, {K("Bonus atk"), L(":"), N(&S::manualatkpercent), L("%")}},
      {&S::manualCDpercentOn, {K("Crit Damage"), L(":"), N(&S::manualCDpercent), L("%")}},
      {&S::manualEMOn, {K("Bonus EM"), L(":"), N(&S::manualEM)}},
      {&S::manualDMGpercentOn, {K("Damage Bonus"), L(":"), N(&S::manualDMGpercent), L("%")}},
      {&S::manualresdebuffOn, {K("Enemy Res Decrease"), L(":"), N(&S::manualresdebuff)}},
      {&S::manualbasicatkOn, {K("Bonus basic atk"), L(":"), N(&S::manualbasicatk)}},
      {&S::manualhppercentOn, {K("Bonus hp"), L(":"), N(&S::manualhppercent), L("%")}},
      {&S::manualdefpercentOn, {K("Bonus def"), L(":"), N(&S::manualdefpercent), L("%")}},
      {&S::manualERpercentOn, {K("Bonus ER"), L(":"), N(&S::manualERpercent), L("%")}},
  };
}

// The switches of "Reset Buffs", one chip each, in card order; a switch
// without a label of its own shows its name. The chip of a character's own
// effect is left out while that character is selected.
std::vector<CardChipDesc> makeChips() {
  const std::span<const BuffToggle> toggles = buffToggles();
  const auto toggleOf = [&](bool CalcState::*flag) {
    return std::find_if(toggles.begin(), toggles.end(), [flag](const BuffToggle& t) { return t.flag == flag; });
  };
  const auto desc = [](const BuffToggle& t, Text pieces) {
    // notFor stays empty for a switch that is no character's own effect, which cardChipLabels
    // reads as "show for everyone".
    return CardChipDesc{t.flag, t.ownEffectOf ? name(*t.ownEffectOf) : std::string_view{}, std::move(pieces)};
  };
  std::vector<CardChipDesc> chips;
  // The list is a temporary that lives until the loop ends, so the pieces can be moved out of it
  // instead of copied.
  for (ChipLabel& l : chipLabels())
    if (const auto t = toggleOf(l.flag); t != toggles.end()) chips.push_back(desc(*t, std::move(l.pieces)));
  // Adds the switches that got no chip above, in buffToggles() order. The search covers the chips
  // added by this loop as well, so a flag listed twice still gets one chip here.
  for (const BuffToggle& t : toggles)
    if (std::none_of(chips.begin(), chips.end(), [&](const CardChipDesc& c) { return c.flag == t.flag; }))
      chips.push_back(desc(t, {L(t.name)}));
  return chips;
}

}  // namespace

const std::vector<CardChipDesc>& cardChips() {
  // The chips hold member pointers and texts but no values, so a single list serves every
  // CalcState and is never rebuilt.
  static const std::vector<CardChipDesc> chips = makeChips();
  return chips;
}

std::vector<std::vector<std::string>> cardChipLabels(const CalcState& s, const Translate& tr) {
  std::vector<std::vector<std::string>> out;
  for (const CardChipDesc& c : cardChips()) {
    // An effect of the selected character is skipped even while its switch is on.
    if (!(s.*c.flag) || (!c.notFor.empty() && s.character == c.notFor)) continue;
    std::vector<std::string> labels;
    Text label;
    // Renders the pieces gathered so far with the values of s and empties the buffer for the next
    // label. A label whose text comes out empty is dropped.
    auto close = [&] {
      if (label.empty()) return;
      std::string text;
      appendText(label, s, tr, text);
      if (!text.empty()) labels.push_back(std::move(text));
      label.clear();
    };
    for (const TextPiece& piece : c.pieces) {
      // A key that follows plain text stays in the current label; after a key or a number it opens
      // a new one. The seven pieces of holgarqOn thus become three labels of one, three and three
      // pieces: the name, the basic attack with its value, and the burst level with its value.
      if (piece.kind == TextPiece::Kind::key && !label.empty() && label.back().kind != TextPiece::Kind::text) close();
      label.push_back(piece);
    }
    // The last label has no key after it to close it.
    close();
    out.push_back(std::move(labels));
  }
  return out;
}

std::array<std::string, 2> cardEnemyTexts(const CalcState& s, const Translate& tr) {
  // The enemy's name is itself a translation key, so it goes through tr like the caption before
  // it.
  return {tr_(tr, "Enemytype") + ": " + tr_(tr, enemyInfo(s.enemytype).name),
          tr_(tr, "EnemyLv") + ": " + fmt::asIs(s.enemylv)};
}

std::string cardNoteLine(const CalcState& s, const Translate& tr) {
  // The colon belongs to the translation key, and the note follows with no space added.
  return s.cardnote.empty() ? std::string() : tr_(tr, "Note:") + s.cardnote;
}

// ---- Image file --------------------------------------------------------------------------

bool parseLocalTime(std::string_view text, LocalTime& out) {
  // The length is tested first, which keeps the fixed indexes below in range. It also turns away
  // texts with fractions of a second or a zone suffix.
  if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' || text[16] != ':')
    return false;
  // Reads exactly len digits starting at the given position. Signs and blanks fail, so a parsed
  // number is never negative.
  auto num = [&](std::size_t at, std::size_t len, int& v) {
    v = 0;
    for (std::size_t i = at; i < at + len; ++i) {
      // The cast is needed because isdigit is undefined for negative values other than EOF, which
      // a plain char may hold.
      if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
      v = v * 10 + (text[i] - '0');
    }
    return true;
  };
  // Parsing goes into a local, so the caller's out is left untouched on failure.
  LocalTime t;
  if (!num(0, 4, t.year) || !num(5, 2, t.month) || !num(8, 2, t.day) || !num(11, 2, t.hour) || !num(14, 2, t.minute) ||
      !num(17, 2, t.second))
    return false;
  // Hour, minute and second need no lower bound because num yields no negative values. Second 60
  // is let through, as in a leap second.
  if (t.month < 1 || t.month > 12 || t.day < 1 || t.day > 31 || t.hour > 23 || t.minute > 59 || t.second > 60)
    return false;
  out = t;
  return true;
}

std::string cardFileName(std::string_view character, const LocalTime& t) {
  std::string name;
  // isalnum follows the current C locale. In the default "C" locale each byte outside ASCII gets
  // its own "_", so a two-byte UTF-8 letter becomes two of them.
  for (char c : character) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  char stamp[32];
  // The widths are minimums with zero padding: month 3 becomes 03 and year 987 becomes 0987. A
  // time from parseLocalTime fills 14 characters, well within the buffer, and names of one
  // character then sort by time.
  std::snprintf(stamp, sizeof stamp, "%04d%02d%02d%02d%02d%02d", t.year, t.month, t.day, t.hour, t.minute, t.second);
  return name + stamp + ".png";
}

}  // namespace qm
