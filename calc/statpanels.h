#pragma once
// The stat cards of the main page's third column as data: the Basic, Crit,
// Damageplus and Reaction panels are lists of blocks, each block a header and
// a table of contributions (colour, label, value, format, bar, condition).
// evaluate() turns a block and the calculation state into texts, amounts and
// visibility; the widgets only draw that view model.
//
// No Qt here: labels are translated through the function the caller passes.
#include <concepts>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "calc/state.h"
#include "calc/vocab.h"

namespace qm::panels {

// The view vocabulary (Swatch, Num, NumForm, StateNum, StateCond, LabelDesc)
// is the one in calc/vocab.h; the stat panels' older spellings stay as names.
using qm::CondFn;
using qm::Fmt;
using qm::Num;
using qm::NumFn;
using qm::Swatch;
using qm::Translate;
using Label = qm::LabelDesc;
inline std::string format(const Num& n, Fmt f) { return formatNum(n, f); }

// How a segment's amount becomes a width (the three stat bar views).
enum class Bar {
  stat,     // amount / 7 x statScale / 10
  hp,       // amount / 75 x statScale / 10
  percent,  // amount x 2, no scale
};
// Width in pixels; 0 for a non-finite amount. Negative amounts give 0 too: a
// segment cannot take width away from the others.
double barWidth(Bar bar, double amount, int statScale);

// Where a row shows: as a legend entry and a bar segment (the rule), or only
// one of the two (an entry without segment, a segment placed elsewhere).
enum class Show { both, legendOnly, segmentOnly };

// How the stat engine counts a row: at a place (0, 1, ...) in the sum of its
// block's bonus, as a part of the block's base, or in the block's second sum
// (the incoming healing bonus, the party's Elemental Mastery share).
enum : std::int16_t { kBase = -2, kSecond = -3, kUnplaced = -100 };

// One contribution to a stat, declared once: the engine adds `value` (and
// then `extra`, on its own) while `when` holds, and the panel draws the same
// amount under the same condition. Engine and legend may list the rows in
// different orders; `sum` is the row's place in the engine's order.
struct Row {
  Swatch color;
  LabelDesc label;
  StateNum value;
  NumForm fmt;
  StateCond when;
  Show show = Show::both;
  std::optional<Swatch> segment{};  // segment colour where it differs
  std::int16_t sum = kUnplaced;
  StateNum extra{};              // a second addend the engine adds after `value`
  bool zeroHidden = false;       // the panel leaves out the entry while its amount is 0
  std::int8_t segmentShift = 0;  // the segment stands this many segments later
};

// The amount the panel shows for a row whose condition holds.
Num rowAmount(const Row& r, const CalcState& s);

// When a header, or a block's legend and bar rows, are present.
enum class Presence {
  always,
  nonZero,   // total != 0
  positive,  // total > 0
  above100,  // total > 100 (a reaction bonus; NaN shows nothing)
};

// The header text: tr(key) ":" followed by the style's part.
enum class HeaderStyle {
  custom,       // header() builds the whole text
  oneDecimal,   // total with one decimal, "%"
  asIsPercent,  // total as is, "%"
  reaction,     // total - 100 with one decimal, "%"
};

struct BlockDef {
  std::string_view id;  // stable name for tests and widgets, e.g. "atk"
  std::string_view key;
  NumFn total;
  HeaderStyle style;
  Presence header;
  Presence rows;
  Bar bar;
  std::span<const Row> table;
  std::string (*custom)(const CalcState&, const Translate&) = nullptr;
  double segmentScale = 1.0;  // reaction blocks draw a fifth of the number
  CondFn gapAfter = nullptr;  // a 20-high gap under the block
  CondFn extraRow = nullptr;  // the crit block's gradient row
  double amountScale = 1.0;   // reaction rows hold fractions, the legend shows percent
};

struct EntryView {
  bool visible = false;
  Swatch color;
  std::string label;
  std::string value;
  double amount = 0.0;  // the number the value text shows, before formatting
};

struct SegmentView {
  bool visible = false;
  Swatch color;
  double amount = 0.0;  // finite; 0 when the value is not a number
};

struct BlockView {
  bool headerVisible = false;
  std::string header;
  bool rowsVisible = false;
  std::vector<EntryView> legend;      // one per legend row of the table, in order
  std::vector<SegmentView> segments;  // one per segment row, in bar order
  bool gapAfter = false;
  bool extraRow = false;
};

// Fills `out` from the state. Texts of hidden entries are left as they were,
// so a refresh formats only what shows. The vectors keep their size, one item
// per row of the table, so widgets can be made once and updated in place.
void evaluate(const BlockDef& block, const CalcState& s, const Translate& tr, BlockView& out);
BlockView evaluate(const BlockDef& block, const CalcState& s, const Translate& tr);

struct PanelDef {
  std::string_view title;
  std::span<const BlockDef> blocks;
};

// Basic: ATK, HP, DEF, Energy Recharge, Shield, Healing.
const PanelDef& basicPanel();
// Crit: Critical Rate, Critical Damage, the burst-only Critical Rate.
const PanelDef& critPanel();
// Damageplus: normal, charged, plunge, eight elements, skill, burst, all.
const PanelDef& damageBonusPanel();
// Reaction: the Elemental Mastery block, then the thirteen reaction blocks.
const PanelDef& reactionPanel();

// ---- The engine's sums ---------------------------------------------------------

// Every stat the engine sums from rows; each is one block of a panel, except
// the Bellanth Cores' bonus, which only damage lines show.
enum class Stat : std::uint8_t {
  er,
  hp,
  def,
  em,
  atk,
  critRate,
  critDmg,
  shield,
  healing,
  normal,
  charged,
  plunge,
  skill,
  burst,
  all,
  physical,
  pyro,
  hydro,
  cryo,
  electro,
  anemo,
  geo,
  dendro,
  burstCrit,
  // Reactions: fractions, the EM factor first; the engine's bonus is
  // 100 x (1 + rows).
  vaporize,
  melt,
  aggravate,
  spread,
  superconduct,
  overloaded,
  bloom,
  hyperbloom,
  burgeon,
  electroCharged,
  shattered,
  swirl,
  burning,
  bellanthCore,
};
inline constexpr int kStatCount = 38;

// A stat's rows in panel order, and the engine's order of its bonus rows.
struct StatTable {
  std::span<const Row> rows;
  std::span<const std::uint8_t> order;
  double (*sum)(const CalcState&, double from);         // the bonus rows added in order to `from`
  double (*afterFirst)(const CalcState&, double from);  // the same but the first; reactions only
  long long (*base)(const CalcState&);                  // the kBase rows as whole numbers, in table order
  double (*second)(const CalcState&);                   // the kSecond rows from 0.0, in table order
};
const StatTable& statTable(Stat stat);

// The bonus of a stat: its counted rows, in the engine's order, from 0.0.
double bonusSum(Stat stat, const CalcState& s);
// The same rows added in order to `from`.
double bonusSumFrom(Stat stat, const CalcState& s, double from);
// The same but the first of them (a reaction's EM factor, which a caller
// takes at another EM).
double bonusSumAfterFirst(Stat stat, const CalcState& s, double from);
// The rows marked kBase or kSecond, in table order, from 0.0.
double partSum(Stat stat, std::int16_t part, const CalcState& s);
// The kBase rows as whole numbers, summed in 64 bits.
long long baseSumInt(Stat stat, const CalcState& s);

// The bellanth cores' share of max HP above 30,000 (0.009 % a point, at most
// 400 %), as a fraction the way their reaction row adds it; the cores' option
// text shows it in percent.
double bellanthCoreShare(const CalcState& s);

// The block with this id in any of the four panels; nullptr when none has it.
const BlockDef* findBlock(std::string_view id);

// ---- Enemy panels -----------------------------------------------------------

struct ResistanceColumn {
  std::string_view key;  // element name, a translation key
  Swatch color;
  int CalcState::*value;
};
// The eight columns of the resistance row, in order.
std::span<const ResistanceColumn> resistanceColumns();

std::string enemyTypeLabel(const Translate& tr);
std::string enemyLevelLabel(const CalcState& s, const Translate& tr);
std::string enemyDefenceLabel(const CalcState& s, const Translate& tr);

// A slider position stored as its integer part (truncated toward zero),
// clamped into [lo, hi]; NaN stores lo.
int sliderValue(double position, int lo, int hi);

// Whether the "Aggravate On" and "Spread On" chips show for a character.
bool showsAggravateChip(std::string_view character);
bool showsSpreadChip(std::string_view character);

}  // namespace qm::panels
