#pragma once
// Building blocks of the page's view models, without Qt: numbers and
// conditions read from the state, colour names, labels made of translated
// keys and literal pieces, bar widths, and the rows of a stat breakdown.
//
// Panels are written as tables of descriptors (constant data plus a few small
// functions) and evaluated against the state into view models: texts, values,
// colours and visibility. The page draws a view model; tests read it.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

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
// nothing: every function here returns 0 for it.
double drawableWidth(double w);
double damageBarWidth(double value, int dmgScale);  // value / 50 x dmgScale / 10
double statBarWidth(double value, int statScale);   // value / 7 x statScale / 10
double hpBarWidth(double value, int statScale);     // value / 75 x statScale / 10
double percentBarWidth(double value);               // value x 2, no scale

enum class StatBar : std::uint8_t { stat, hp, percent, none };
double statSegmentWidth(StatBar kind, double value, int statScale);

// ---- Stat breakdowns ----------------------------------------------------------------

// One contribution of a stat block: a legend entry (colour square, label,
// value text) and a bar segment, each under its condition.
struct StatRowDesc {
  StatRowDesc(Swatch c, LabelDesc l, StateNum v, NumForm f = NumForm::one, StatBar b = StatBar::stat)
      : colour(c), label(l), value(v), valueForm(f), bar(b) {}
  StatRowDesc& when(StateCond c) { shown = c; return *this; }
  StatRowDesc& segment(Swatch c) { segmentColour = c; return *this; }
  StatRowDesc& segmentAmount(StateNum v) { segmentValue = v; return *this; }
  StatRowDesc& segmentWhen(StateCond c) { segmentShown = c; return *this; }
  StatRowDesc& legendOnly() { bar = StatBar::none; return *this; }
  StatRowDesc& segmentOnly() { legend = false; return *this; }

  Swatch colour;
  LabelDesc label;
  StateNum value;
  NumForm valueForm = NumForm::one;
  StatBar bar = StatBar::stat;
  StateCond shown;
  // Exceptions of a row: another segment colour, amount or condition.
  std::optional<Swatch> segmentColour;
  std::optional<StateNum> segmentValue;
  std::optional<StateCond> segmentShown;
  bool legend = true;  // false: a segment without a legend entry
};

struct StatRowView {
  Swatch colour;
  Label label;
  std::string valueText;
  bool legendVisible = false;
  Swatch segmentColour;
  double segmentValue = 0.0;
  StatBar bar = StatBar::stat;
  bool segmentVisible = false;
};

struct StatBlockDesc {
  LabelDesc header;
  std::vector<StatRowDesc> rows;
};

struct StatBlockView {
  Label header;
  std::vector<StatRowView> rows;  // one per descriptor row, hidden ones included
};

// Evaluates into `out`, keeping one view row per descriptor row so that the
// page can update its widgets in place.
void evaluateStatBlock(const StatBlockDesc& d, const CalcState& s, StatBlockView& out);

}  // namespace qm
