// The generic part of the stat panels: a block table plus the state become
// texts, amounts and visibility. The tables live in statpanels_*.cpp.
#include "calc/statpanels.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "calc/format.h"
#include "calc/statpanels_rows.h"
#include "calc/tables.h"

namespace qm::panels {

// A width for an amount. With statScale 10 a stat of 700 gives 700 / 7 * 10 / 10 = 100, and so
// does an HP amount of 7500; a percentage is doubled and ignores statScale. Zero, negative, NaN
// and infinite amounts give 0.
double barWidth(Bar bar, double amount, int statScale) {
  if (!std::isfinite(amount) || amount <= 0) return 0.0;
  switch (bar) {
    case Bar::stat: return amount / 7 * statScale / 10;
    case Bar::hp: return amount / 75 * statScale / 10;
    case Bar::percent: return amount * 2;
  }
  return 0.0;
}

namespace {

// NaN fails both > tests, so positive and above100 hide a block whose total is NaN.
bool holds(Presence p, double total) {
  switch (p) {
    case Presence::always: return true;
    case Presence::nonZero: return total != 0;  // NaN is not 0: it shows as "-"
    case Presence::positive: return total > 0;
    case Presence::above100: return total > 100;
  }
  return false;
}

std::string headerText(const BlockDef& b, const CalcState& s, const Translate& tr) {
  // A custom header supplies its whole text, including any colon and percent sign, so it leaves
  // before those are added.
  if (b.style == HeaderStyle::custom) return b.custom(s, tr);
  const Num total = b.total(s);
  std::string t = tr(b.key);
  t += ':';
  switch (b.style) {
    case HeaderStyle::oneDecimal: t += fmt::oneDecimal(total.v); break;
    case HeaderStyle::asIsPercent: t += format(total, Fmt::asIs); break;
    // The total counts from a base of 100 and the header shows only the excess: 140 reads as 40.
    case HeaderStyle::reaction: t += fmt::oneDecimal(total.v - 100); break;
    case HeaderStyle::custom: break;
  }
  t += '%';
  return t;
}

// Both parameters deduce the same T, so value has to be a temporary of the field's own type. Equal
// text leaves the field untouched.
template <typename T>
void setIfDifferent(T& field, T&& value) {
  if (field != value) field = std::move(value);
}

}  // namespace

// Two whole parts are added as integers and stay whole, as 15 and 20 give 35; one double part
// makes the sum a double, which format can then tell apart.
Num rowAmount(const Row& r, const CalcState& s) {
  const Num v = r.value.num(s);
  if (r.extra.isZero()) return v;
  const Num e = r.extra.num(s);
  if (v.isInt && e.isInt) return Num(v.i + e.i);
  return Num(v.v + e.v);
}

// Made for reusing out between calls. The text of a hidden header or legend entry is left over
// from an earlier call, so read it only while its visible flag is set.
void evaluate(const BlockDef& b, const CalcState& s, const Translate& tr, BlockView& out) {
  const double total = b.total(s).v;
  out.headerVisible = holds(b.header, total);
  if (out.headerVisible) setIfDifferent(out.header, headerText(b, s, tr));
  out.rowsVisible = holds(b.rows, total);
  out.gapAfter = b.gapAfter && b.gapAfter(s);
  out.extraRow = b.extraRow && b.extraRow(s);

  // Sizes follow the table and not what is visible, so an entry keeps its index while rows appear
  // and disappear.
  std::size_t nl = 0, ns = 0;
  for (const Row& r : b.table) {
    nl += r.show != Show::segmentOnly;
    ns += r.show != Show::legendOnly;
  }
  out.legend.resize(nl);
  out.segments.resize(ns);

  std::size_t li = 0, si = 0;
  for (const Row& r : b.table) {
    bool shown = out.rowsVisible && r.when(s);
    Num v;
    if (shown) v = rowAmount(r, s);
    // A scale of 1 is skipped because the product is a double and a whole amount would no longer
    // count as whole.
    if (shown && b.amountScale != 1.0) v = Num(v.v * b.amountScale);
    // Tested after scaling. NaN differs from 0, so such a row stays visible.
    if (shown && r.zeroHidden) shown = v.v != 0;
    if (r.show != Show::segmentOnly) {
      EntryView& e = out.legend[li++];
      e.visible = shown;
      e.color = r.color;
      e.amount = shown ? v.v : 0.0;
      if (shown) {
        setIfDifferent(e.label, labelString(r.label, s, tr));
        setIfDifferent(e.value, format(v, r.fmt));
      }
    }
    if (r.show != Show::legendOnly) {
      SegmentView& g = out.segments[si++];
      g.visible = shown;
      g.color = r.segment.value_or(r.color);
      const double a = shown ? v.v * b.segmentScale : 0.0;
      // The legend still prints a NaN or infinite amount, but the bar needs a finite number, so
      // its segment gets 0.
      g.amount = std::isfinite(a) ? a : 0.0;
    }
  }
  // A segment placed later than its entry moves past the next ones.
  si = 0;
  for (const Row& r : b.table) {
    // A legend-only row has no segment, so si must not advance for it.
    if (r.show == Show::legendOnly) continue;
    if (r.segmentShift > 0) {
      // With segments A B C D and a shift of 2 on A, the rotation gives B C A D. A shift past the
      // end stops at the last slot; ns is at least 1 here because this row has a segment.
      const std::size_t to = std::min(si + static_cast<std::size_t>(r.segmentShift), ns - 1);
      std::rotate(out.segments.begin() + static_cast<std::ptrdiff_t>(si),
                  out.segments.begin() + static_cast<std::ptrdiff_t>(si) + 1,
                  out.segments.begin() + static_cast<std::ptrdiff_t>(to) + 1);
    }
    ++si;
  }
}

BlockView evaluate(const BlockDef& block, const CalcState& s, const Translate& tr) {
  BlockView v;
  evaluate(block, s, tr, v);
  return v;
}

// ---- The engine's sums ------------------------------------------------------------

const StatTable& statTable(Stat stat) {
  // Resolved once for all stats: the three sources are asked in turn and the first non-null table
  // wins. A new Stat needs a table in one of them, since the result is dereferenced below.
  static const std::array<const StatTable*, kStatCount> tables = [] {
    std::array<const StatTable*, kStatCount> t{};
    for (int i = 0; i < kStatCount; ++i) {
      const Stat st = static_cast<Stat>(i);
      const StatTable* found = rows::basicStatTable(st);
      if (!found) found = rows::bonusStatTable(st);
      if (!found) found = rows::reactionStatTable(st);
      t[static_cast<std::size_t>(i)] = found;
    }
    return t;
  }();
  return *tables[static_cast<std::size_t>(stat)];
}

double bonusSum(Stat stat, const CalcState& s) { return statTable(stat).sum(s, 0.0); }

// The start value goes into the sum itself; adding it to bonusSum() afterwards could change the
// last digits, as double addition depends on order.
double bonusSumFrom(Stat stat, const CalcState& s, double from) { return statTable(stat).sum(s, from); }

double bonusSumAfterFirst(Stat stat, const CalcState& s, double from) { return statTable(stat).afterFirst(s, from); }

double partSum(Stat stat, std::int16_t part, const CalcState& s) {
  const StatTable& t = statTable(stat);
  if (part == kSecond) return t.second(s);
  // Only value is added here. A row's extra, which rowAmount includes for the panel, does not
  // enter, and a part that no row carries gives 0.
  double b = 0.0;
  for (const Row& r : t.rows)
    if (r.sum == part && r.when(s)) b += r.value(s);
  return b;
}

long long baseSumInt(Stat stat, const CalcState& s) { return statTable(stat).base(s); }

// Panels are searched in the order listed and the first match wins, so an id should be unique
// across all four.
const BlockDef* findBlock(std::string_view id) {
  for (const PanelDef* p : {&basicPanel(), &critPanel(), &damageBonusPanel(), &reactionPanel()})
    for (const BlockDef& b : p->blocks)
      if (b.id == id) return &b;
  return nullptr;
}

// ---- Enemy panels -----------------------------------------------------------------

namespace {

constexpr ResistanceColumn kResistances[] = {
    {"Physical", Swatch{{}, 0, false, 0x000000}, &CalcState::enemyPhysicalres},
    {"Pyro", Swatch{"red"}, &CalcState::enemyPyrores},
    {"Hydro", Swatch{"blue"}, &CalcState::enemyHydrores},
    {"Dendro", Swatch{"green"}, &CalcState::enemyDendrores},
    {"Electro", Swatch{"purple"}, &CalcState::enemyElectrores},
    {"Anemo", Swatch{"green", 700}, &CalcState::enemyAnemores},
    {"Cryo", Swatch{"blue", 100}, &CalcState::enemyCryores},
    {"Geo", Swatch{"yellow"}, &CalcState::enemyGeores},
};

}  // namespace

std::span<const ResistanceColumn> resistanceColumns() { return kResistances; }

std::string enemyTypeLabel(const Translate& tr) { return tr("Enemytype") + ": "; }

std::string enemyLevelLabel(const CalcState& s, const Translate& tr) {
  return tr("EnemyLv") + ": " + fmt::asIs(s.enemylv);
}

std::string enemyDefenceLabel(const CalcState& s, const Translate& tr) {
  return tr("EnemyDefenceDebuff") + "%: " + fmt::asIs(s.enemydefreduction) + "%";
}

// Cuts the fraction toward zero and clamps: for 1 to 90, 89.9 gives 89 and 200 gives 90. NaN gives
// lo. The limits are tested as doubles because converting an out-of-range double to int is
// undefined.
int sliderValue(double position, int lo, int hi) {
  if (!(position == position)) return lo;
  const double t = std::trunc(position);
  if (t <= lo) return lo;
  if (t >= hi) return hi;
  return static_cast<int>(t);
}

// The custom character passes whatever its element; an unknown name finds no entry and gets no
// chip.
bool showsAggravateChip(std::string_view character) {
  if (is(character, CharacterId::diy)) return true;
  const CharacterInfo* c = findCharacter(character);
  return c && c->element == "electro";
}

bool showsSpreadChip(std::string_view character) {
  if (is(character, CharacterId::diy)) return true;
  const CharacterInfo* c = findCharacter(character);
  return c && c->element == "dendro";
}

}  // namespace qm::panels
