#pragma once
// Damage lines as data. A line names its title, scaling terms, extra bonuses,
// element, attack type, display multiplier, per-hit options and condition; a
// block groups the lines of one character into expansion tiles and loose
// lines; a panel is a title and its blocks in page order. Evaluating a line
// against the state gives its view model: the title, the three values (or
// one) with their texts and colours, and whether it is shown.
//
// Amplified lines (melt, vaporize) are not written out: a line lists the
// reactions it amplifies and evaluation derives each amplified line from it.
//
// Writing a block:
//   const ElementRule E{Element::cryo, &CalcState::sivetteInfusionOn, Element::physical};
//   BlockDesc{"sivette", {
//     TileDesc{{hitLine("Charged Attack Damage", &CalcState::ratioChargedAttackDMG, E,
//                       AttackType::charged).closing("% ×3)")},
//              {hitLine("1-Hit Damage", &CalcState::ratio1hitDMG, E, AttackType::normal), ...}},
//   }};
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <type_traits>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "calc/damage.h"
#include "calc/state.h"

namespace qm {

// ---- Numbers and conditions read from the state --------------------------------

using StateFn = double (*)(const CalcState&);
using StateTest = bool (*)(const CalcState&);

// A number of the state: a constant, a double, int or bool variable, or a
// small function (a capture-free lambda) for a computed amount.
class StateNum {
 public:
  constexpr StateNum() = default;  // the constant 0
  constexpr StateNum(double c) : kind_(Kind::constant), c_(c) {}
  constexpr StateNum(int c) : kind_(Kind::constant), c_(c), int_(true) {}
  constexpr StateNum(double CalcState::*m) : kind_(Kind::dbl), d_(m) {}
  constexpr StateNum(int CalcState::*m) : kind_(Kind::integer), i_(m), int_(true) {}
  template <class F>
    requires std::is_convertible_v<F, StateFn> && (!std::is_arithmetic_v<F>)
  constexpr StateNum(F f) : kind_(Kind::fn), f_(static_cast<StateFn>(f)) {}

  double operator()(const CalcState& s) const {
    switch (kind_) {
      case Kind::constant: return c_;
      case Kind::dbl: return s.*d_;
      case Kind::integer: return static_cast<double>(s.*i_);
      case Kind::fn: return f_(s);
    }
    return 0.0;
  }
  // Whether the number is an integer variable or constant (its plain text has
  // no decimal point).
  constexpr bool isInt() const { return int_; }

 private:
  enum class Kind : std::uint8_t { constant, dbl, integer, fn };
  Kind kind_ = Kind::constant;
  double c_ = 0.0;
  double CalcState::*d_ = nullptr;
  int CalcState::*i_ = nullptr;
  StateFn f_ = nullptr;
  bool int_ = false;
};

// A condition of the state: always true, a bool variable (possibly negated),
// or a small function.
class StateCond {
 public:
  constexpr StateCond() = default;  // always
  constexpr StateCond(bool CalcState::*m) : b_(m) {}
  template <class F>
    requires std::is_convertible_v<F, StateTest>
  constexpr StateCond(F f) : f_(static_cast<StateTest>(f)) {}

  bool operator()(const CalcState& s) const {
    bool v = true;
    if (b_) v = s.*b_;
    else if (f_) v = f_(s);
    return v != negate_;
  }
  constexpr bool isAlways() const { return !b_ && !f_ && !negate_; }
  friend constexpr StateCond operator!(StateCond c) {
    c.negate_ = !c.negate_;
    return c;
  }

 private:
  bool CalcState::*b_ = nullptr;
  StateTest f_ = nullptr;
  bool negate_ = false;
};

// ---- Colours -------------------------------------------------------------------

// A Material Design colour by hue name ("red", "light blue", "blue grey",
// "gold") and shade (50..900, or an accent shade 100/200/400/700); "black" and
// "white" stand for themselves. The page resolves it through its colour table.
struct Swatch {
  std::string_view hue = "black";
  int shade = 500;
  bool accent = false;
  bool operator==(const Swatch&) const = default;
};
inline constexpr Swatch kBlack{"black"};
inline constexpr Swatch kRed{"red"};

// Shades 500, 700 and 900 of an element's colour: non-critical, expectation,
// critical. Any key that is not an element reads grey.
struct TripleSwatch {
  Swatch nc, exp, c;
  bool operator==(const TripleSwatch&) const = default;
};
TripleSwatch elementSwatches(std::string_view elementKey);
TripleSwatch hueSwatches(std::string_view hue);

// ---- Labels --------------------------------------------------------------------

// One piece of a shown text: a translation key, or literal text.
struct LabelPiece {
  std::string text;
  bool translate = false;
  bool operator==(const LabelPiece&) const = default;
};
using Label = std::vector<LabelPiece>;

using TranslateFn = std::function<std::string(std::string_view key)>;
// The pieces joined without separators, each key passed through `tr` (the
// keys themselves when `tr` is empty).
std::string labelText(const Label& label, const TranslateFn& tr = {});

// How a number is written into a text.
enum class NumForm : std::uint8_t {
  plain,      // as is: ints in digits, doubles in their shortest text with ".0"
  one,        // one decimal
  two,        // two decimals, read back (trailing zeros drop)
  twoFixed,   // two decimals, as formatted
  whole,      // no decimals
  none,       // the number is not written
};
std::string formatNum(double v, NumForm form, bool isInt = false);

// The usual shape of a label: tr(key) + opening + number + closing, or
// tr(key) + closing when the form is `none`. A label with a computed shape
// names a small function in `custom` instead.
struct LabelDesc {
  std::string_view key;
  StateNum value;
  NumForm form = NumForm::none;
  std::string_view opening;
  std::string_view closing;
  Label (*custom)(const CalcState&) = nullptr;
};
// tr(key) + opening + value + closing ("level" %(x): numLabel("level", x, NumForm::plain, "%(", ")")).
LabelDesc numLabel(std::string_view key, StateNum value, NumForm form, std::string_view opening,
                   std::string_view closing);
// tr(key) + a fixed text.
LabelDesc keyLabel(std::string_view key, std::string_view suffix = {});
// A label made by a small function, for the odd ones.
LabelDesc customLabel(Label (*fn)(const CalcState&));
// Writes the label into `out`, reusing its storage.
void evaluateLabel(const LabelDesc& d, const CalcState& s, Label& out);

// ---- Bar widths ------------------------------------------------------------------

// Widths in logical pixels. A width that is negative or not finite draws as
// nothing: both return 0 for it. (The stat bar widths: panels::barWidth.)
double drawableWidth(double w);
double damageBarWidth(double value, int dmgScale);  // value / 50 x dmgScale / 10

// ---- Damage lines ------------------------------------------------------------------

// A fixed element, or one chosen by a condition: `on` while it holds, else `off`.
struct ElementRule {
  Element on = Element::physical;
  StateCond when;
  Element off = Element::physical;
  constexpr ElementRule() = default;
  constexpr ElementRule(Element e) : on(e), off(e) {}
  constexpr ElementRule(Element onE, StateCond c, Element offE) : on(onE), when(c), off(offE) {}
  Element operator()(const CalcState& s) const { return when(s) ? on : off; }
};

struct TermDesc {
  StateNum ratio;
  TermType type = TermType::allatk;
};

// One hit of a combo line: its damage times `factor` counts into the sum.
struct HitDesc {
  std::vector<TermDesc> terms;
  std::vector<StateNum> bonus;
  bool ignorereaction = false;
  StateNum factor = 1.0;
};

enum class Amplifier : std::uint8_t { melt, vaporize };

// The multiplier factor of an amplifying reaction on an element: melt 2 on
// pyro and 1.5 on cryo, vaporize 1.5 on pyro and 2 on hydro; 0 where the
// reaction does not apply.
double amplifierFactor(Amplifier a, Element e);

// An amplified version of a line, placed right after it (after a tile's title
// line: first in the tile's body).
struct AmpDesc {
  AmpDesc() = default;
  AmpDesc(Amplifier k, StateCond c = {}, int gap = 10) : kind(k), shown(c), gapAfter(gap) {}
  AmpDesc& prefix(std::string_view key) { prefixKey = key; return *this; }
  AmpDesc& on(Element e) { element = e; return *this; }

  Amplifier kind = Amplifier::melt;
  StateCond shown;
  int gapAfter = 10;
  std::string_view prefixKey;  // translated and put before "Melt"/"Vaporize" ("Cryo")
  std::optional<Element> element;  // the amplified element when it differs from the line's
};

enum class LineKind : std::uint8_t {
  damage,       // three values through calcDMG, coloured by the element
  loop,         // three values, each the sum over a hit list
  precomputed,  // three values read from the state, three given colours
  single,       // one value in the title, one bar (dmgScale applies)
  valueRow,     // a text row and one bar of a given width, no scale
};

struct LineDesc {
  LineKind kind = LineKind::damage;
  LabelDesc title;
  bool red = false;  // red title: an amplified line
  std::vector<TermDesc> terms;
  std::vector<StateNum> bonus;
  ElementRule element;
  AttackType type = AttackType::normal;
  StateNum mult = 1.0;
  StateNum alonebonusCD, alonebonusCR, ignoreDef;
  std::vector<HitDesc> hits;             // loop
  std::array<StateNum, 3> values;        // precomputed (nc, exp, c); single and valueRow: [0]
  TripleSwatch colours;                  // precomputed; single and valueRow use nc
  StateNum width;                        // valueRow: the bar width
  StateCond shown;
  int gapAfter = 10;
  std::vector<AmpDesc> amps;           // the amplified lines derived from this one
  std::optional<AmpDesc> amplifiedBy;  // set on a derived line: the reaction it shows

  // Modifiers for table rows.
  LineDesc& closing(std::string_view text) { title.closing = text; return *this; }
  LineDesc& form(NumForm f) { title.form = f; return *this; }
  LineDesc& when(StateCond c) { shown = c; return *this; }
  LineDesc& gap(int h) { gapAfter = h; return *this; }
  LineDesc& withBonus(std::vector<StateNum> b) { bonus = std::move(b); return *this; }
  LineDesc& withTerm(TermDesc t) { terms.push_back(t); return *this; }
  LineDesc& multiplier(StateNum m) { mult = m; return *this; }
  LineDesc& critDamage(StateNum v) { alonebonusCD = v; return *this; }
  LineDesc& critRate(StateNum v) { alonebonusCR = v; return *this; }
  LineDesc& defIgnore(StateNum v) { ignoreDef = v; return *this; }
  LineDesc& amplify(Amplifier a, StateCond c = {}, int gapAfterAmp = 10) {
    amps.emplace_back(a, c, gapAfterAmp);
    return *this;
  }
  LineDesc& amplify(AmpDesc a) { amps.push_back(a); return *this; }
};

// Title "tr(key):(value%)", the value in its plain form unless `form` says otherwise.
LabelDesc ratioTitle(std::string_view key, StateNum value, NumForm form = NumForm::plain);
// Title tr(key) followed by a fixed text.
LabelDesc fixedTitle(std::string_view key, std::string_view suffix = {});
// The combo title: tr("Normal Attack Damage") + "/" + tr("per loop") + ":".
LabelDesc comboTitle();

// The most common row: title key + ratio, one term ratio -> allatk.
LineDesc hitLine(std::string_view key, StateNum ratio, ElementRule e, AttackType t,
                 NumForm form = NumForm::plain);
LineDesc damageLine(LabelDesc title, std::vector<TermDesc> terms, ElementRule e, AttackType t);
LineDesc loopLine(LabelDesc title, std::vector<HitDesc> hits, ElementRule e, AttackType t);
LineDesc precomputedLine(LabelDesc title, StateNum nc, StateNum exp, StateNum c,
                         TripleSwatch colours);
LineDesc singleLine(LabelDesc title, StateNum value, Swatch colour);
LineDesc valueRowLine(LabelDesc title, StateNum width, Swatch colour);

// The amplified version of `base`: red title tr(prefix) + tr("Melt"/"Vaporize")
// + ":(" + factor x bonus (one decimal) + "%)", the same terms, bonuses, type
// and options, multiplier base multiplier x factor x bonus / 100 (a combo
// line multiplies each hit's factor instead). Shown while the base line is
// shown and `amp.shown` holds.
LineDesc amplified(const LineDesc& base, const AmpDesc& amp);

// ---- Blocks and panels ------------------------------------------------------------

struct TileDesc {
  TileDesc(std::vector<LineDesc> h, std::vector<LineDesc> b = {}, bool open = false)
      : head(std::move(h)), body(std::move(b)), expanded(open) {}
  std::vector<LineDesc> head;  // the title: one line, or several 10 apart
  std::vector<LineDesc> body;  // shown while the tile is open
  bool expanded = false;       // open at start
};

struct GapDesc {
  explicit GapDesc(int h = 10, StateCond c = {}) : height(h), shown(c) {}
  int height = 10;
  StateCond shown;
};

using ItemDesc = std::variant<TileDesc, LineDesc, GapDesc>;

// The items of one character ("" for items shown whatever the character).
struct BlockDesc {
  BlockDesc(std::string_view c, std::vector<ItemDesc> i) : character(c), items(std::move(i)) {}
  std::string_view character;
  std::vector<ItemDesc> items;
};

struct PanelDesc {
  explicit PanelDesc(std::string_view t, std::vector<BlockDesc> b = {}, StateCond c = {})
      : titleKey(t), blocks(std::move(b)), shown(c) {}
  std::string_view titleKey;
  std::vector<BlockDesc> blocks;  // in page order
  StateCond shown;                // the whole card is left out while this fails
};

// ---- View models ---------------------------------------------------------------------

// What one line shows. `values` are what the texts and bars show (the
// multiplier already applied); a single line uses values.nc only.
struct LineView {
  LineKind kind = LineKind::damage;
  bool visible = false;
  Label title;
  Swatch titleColour;
  DamageTriple values;
  TripleSwatch colours;
  std::array<std::string, 3> valueTexts;  // one decimal; empty for single and valueRow
  double width = 0.0;                     // valueRow only
  int gapAfter = 10;
};

struct TileView {
  std::vector<LineView> head;
  std::vector<LineView> body;
  bool expanded = false;
};

struct GapView {
  int height = 10;
  bool visible = true;
};

using ItemView = std::variant<TileView, LineView, GapView>;

struct BlockView {
  std::vector<ItemView> items;
};

// The three values of a line (before visibility): calcDMG per mode times the
// multiplier, the sum over the hits for a combo line, the state's values for
// a precomputed line.
DamageTriple lineValues(const LineDesc& d, const CalcState& s);

// Evaluates one line (its amplified lines not included) into `out`.
void evaluateLine(const LineDesc& d, const CalcState& s, LineView& out);

// Evaluates a block into `out`. The item and line structure depends on the
// descriptor alone (every amplified line and every conditional line has its
// view, hidden when its condition fails), so a block evaluated again into the
// same view keeps its shape and only its texts, values and visibility change.
void evaluateBlock(const BlockDesc& d, const CalcState& s, BlockView& out);

// The blocks of a panel shown for a character, in page order.
std::vector<const BlockDesc*> blocksFor(const PanelDesc& p, std::string_view character);

// Every shown line of the blocks of `character`, flattened in page order
// (tile heads, then bodies), for tools and tests.
std::vector<LineView> shownLines(const PanelDesc& p, const CalcState& s);

}  // namespace qm
