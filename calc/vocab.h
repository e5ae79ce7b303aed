#pragma once
// The words every view description is written in: stat rows, damage lines,
// option controls, analysis blocks and the damage card all describe what they
// show with these.
//
//   Swatch      a colour by Material hue and shade, or a fixed RGB
//   Num         a number that knows whether it is an int ("as is" text)
//   NumForm     how a number is written into a text
//   StateNum    a number read from the state (constant, variable or function)
//   StateCond   a condition on the state (always, bool variable or function)
//   LabelDesc   a label: tr(key) [":" tr(key2)] [opening number] closing
//
// No Qt here: texts are translated through the function the caller passes.
#include <concepts>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "calc/state.h"

namespace qm {

// ---- Colours -------------------------------------------------------------------

// A Material Design colour by hue name ("red", "light blue", "blue grey",
// "gold") and shade (50..900, or an accent shade 100/200/400/700); "black" and
// "white" stand for themselves. An empty hue is the fixed colour `rgb`
// (0xRRGGBB). The page resolves it through its colour table.
struct Swatch {
  std::string_view hue = "black";
  int shade = 500;
  bool accent = false;
  std::uint32_t rgb = 0;  // read only when hue is empty

  // "red 300", "teal A200", "#6480FF"; for tests and diagnostics.
  std::string name() const;
  friend bool operator==(const Swatch&, const Swatch&) = default;
};
inline constexpr Swatch kBlack{"black"};
inline constexpr Swatch kRed{"red"};

// Shades 500, 700 and 900 of one hue: non-critical, expectation, critical.
struct TripleSwatch {
  Swatch nc, exp, c;
  bool operator==(const TripleSwatch&) const = default;
};

// ---- Numbers -------------------------------------------------------------------

// A number with its kind: "as is" prints an int without decimals and a double
// with at least one ("6.0").
struct Num {
  double v = 0.0;
  long long i = 0;
  bool isInt = false;

  constexpr Num() = default;
  template <std::integral I>
  constexpr Num(I x) : v(static_cast<double>(x)), i(static_cast<long long>(x)), isInt(true) {}
  template <std::floating_point F>
  constexpr Num(F x) : v(static_cast<double>(x)) {}
};

// a x b as an int while it fits in 64 bits; past that the double product,
// which is what the engine's sums always added. Loaded builds can hold any int,
// so every text and row that multiplies loaded numbers goes through this.
constexpr Num product(long long a, long long b) {
  long long p = 0;
  if (__builtin_mul_overflow(a, b, &p)) return Num(static_cast<double>(a) * static_cast<double>(b));
  return Num(p);
}

// How a number is written into a text. The second spellings are the stat
// panels' older names of the same forms.
enum class NumForm : std::uint8_t {
  plain,     // as is: ints in digits, doubles in their shortest text with ".0"
  one,       // one decimal
  two,       // two decimals, read back (trailing zeros drop)
  twoFixed,  // two decimals, as formatted
  whole,     // no decimals
  none,      // the number is not written
  asIs = plain,
  oneDecimal = one,
  twoDecimals = twoFixed,
  noDecimals = whole,
};
using Fmt = NumForm;

std::string formatNum(double v, NumForm form, bool isInt = false);
std::string formatNum(const Num& n, NumForm form);

// ---- Numbers and conditions read from the state ----------------------------------

using StateFn = double (*)(const CalcState&);
using NumFn = Num (*)(const CalcState&);
using StateTest = bool (*)(const CalcState&);
using CondFn = StateTest;

// A number of the state: a constant, a double, int or bool variable, or a
// small function (a capture-free lambda) giving a double or a Num.
class StateNum {
 public:
  constexpr StateNum() = default;  // the constant 0
  constexpr StateNum(double c) : kind_(Kind::constant), c_(c) {}
  constexpr StateNum(int c) : kind_(Kind::constant), c_(c), int_(true) {}
  constexpr StateNum(double CalcState::*m) : kind_(Kind::dbl), d_(m) {}
  constexpr StateNum(int CalcState::*m) : kind_(Kind::integer), i_(m), int_(true) {}
  template <class F>
  requires std::is_convertible_v<F, StateFn> &&(!std::is_arithmetic_v<F>)constexpr StateNum(F f)
      : kind_(Kind::fn), f_(static_cast<StateFn>(f)) {}
  template <class F>
  requires std::is_convertible_v<F, NumFn> &&(!std::is_convertible_v<F, StateFn>)constexpr StateNum(F f)
      : kind_(Kind::num), n_(static_cast<NumFn>(f)) {}

  double operator()(const CalcState& s) const {
    switch (kind_) {
      case Kind::constant: return c_;
      case Kind::dbl: return s.*d_;
      case Kind::integer: return static_cast<double>(s.*i_);
      case Kind::fn: return f_(s);
      case Kind::num: return n_(s).v;
    }
    return 0.0;
  }
  // The number with its kind, for "as is" texts.
  Num num(const CalcState& s) const {
    switch (kind_) {
      case Kind::constant: return int_ ? Num(static_cast<long long>(c_)) : Num(c_);
      case Kind::dbl: return Num(s.*d_);
      case Kind::integer: return Num(s.*i_);
      case Kind::fn: return Num(f_(s));
      case Kind::num: return n_(s);
    }
    return {};
  }
  // Whether the number is an integer variable or constant (its plain text has
  // no decimal point). A Num function decides per value.
  constexpr bool isInt() const { return int_; }
  constexpr bool isZero() const { return kind_ == Kind::constant && c_ == 0.0; }

 private:
  enum class Kind : std::uint8_t { constant, dbl, integer, fn, num };
  Kind kind_ = Kind::constant;
  double c_ = 0.0;
  double CalcState::*d_ = nullptr;
  int CalcState::*i_ = nullptr;
  StateFn f_ = nullptr;
  NumFn n_ = nullptr;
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
    if (b_)
      v = s.*b_;
    else if (f_)
      v = f_(s);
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

// ---- Labels --------------------------------------------------------------------

using Translate = std::function<std::string(std::string_view key)>;

// One piece of a shown text: a translation key, or literal text.
struct LabelPiece {
  std::string text;
  bool translate = false;
  bool operator==(const LabelPiece&) const = default;
};
using Label = std::vector<LabelPiece>;

// The pieces joined without separators, each key passed through `tr` (the
// keys themselves when `tr` is empty).
std::string labelText(const Label& label, const Translate& tr = {});

// One piece of a text as written in a table: a translation key, literal
// text, or a number of the state in a form. Written K("key"), L(": ") and
// N(&CalcState::x[, form]). A label joins literal text and numbers that follow
// each other into one untranslated piece.
struct TextPiece {
  enum class Kind : std::uint8_t { key, text, number };
  Kind kind = Kind::text;
  std::string_view text;
  StateNum value;
  NumForm form = NumForm::plain;
  StateCond shown;  // the piece is left out while this fails
  constexpr TextPiece when(StateCond c) const {
    TextPiece p = *this;
    p.shown = c;
    return p;
  }
};
using Text = std::vector<TextPiece>;
constexpr TextPiece K(std::string_view key) { return {TextPiece::Kind::key, key, {}, NumForm::none, {}}; }
constexpr TextPiece L(std::string_view text) { return {TextPiece::Kind::text, text, {}, NumForm::none, {}}; }
constexpr TextPiece N(StateNum v, NumForm f = NumForm::plain) { return {TextPiece::Kind::number, {}, v, f, {}}; }

// The pieces joined, keys through `tr` (the keys themselves when `tr` is empty).
std::string textOf(const Text& text, const CalcState& s, const Translate& tr);
// Appends the same into `out` (no allocation once `out` has room).
void appendText(const Text& text, const CalcState& s, const Translate& tr, std::string& out);

// The usual shape of a label: [tr(prefix)] tr(key) [":" tr(key2)] + opening +
// number + closing, or without opening and number when the form is `none`.
// A label with a computed shape names a small function instead: `custom`
// returns the pieces; `fill` writes them into the label it is given, reusing
// its storage (no allocation per refresh).
using LabelFillFn = void (*)(const CalcState&, Label& out);
struct LabelDesc {
  std::string_view key;
  std::string_view key2{};
  std::string_view opening{};
  StateNum value{};
  NumForm form = NumForm::none;
  std::string_view closing{};
  Label (*custom)(const CalcState&) = nullptr;
  LabelFillFn fill = nullptr;
  std::string_view prefix{};  // a key translated on its own and put before `key` ("Physical")
  Text parts{};               // when not empty: the label is these pieces
};
// A label written as a list of pieces (several numbers or keys):
//   partsLabel({K("1-Hit Damage"), L(":("), N(&CalcState::ratio1hitDMG), L("%)")})
LabelDesc partsLabel(Text parts);
// tr(key) + opening + value + closing ("level" %(x): numLabel("level", x, NumForm::plain, "%(", ")")).
constexpr LabelDesc numLabel(std::string_view key, StateNum value, NumForm form, std::string_view opening,
                             std::string_view closing) {
  return LabelDesc{key, {}, opening, value, form, closing};
}
// tr(key) + a fixed text.
constexpr LabelDesc keyLabel(std::string_view key, std::string_view suffix = {}) {
  return LabelDesc{key, {}, {}, {}, NumForm::none, suffix};
}
// A label made by a small function, for the odd ones.
constexpr LabelDesc customLabel(Label (*fn)(const CalcState&)) {
  LabelDesc d;
  d.custom = fn;
  return d;
}
constexpr LabelDesc fillLabel(LabelFillFn fn) {
  LabelDesc d;
  d.fill = fn;
  return d;
}
// Sets piece `i` of `out` (growing it when needed) without reallocating an
// unchanged text; for labels that fill themselves.
void setLabelPiece(Label& out, std::size_t i, std::string_view text, bool translate);
// Writes the label into `out` as pieces, reusing its storage.
void evaluateLabel(const LabelDesc& d, const CalcState& s, Label& out);
// The label as one translated text.
std::string labelString(const LabelDesc& d, const CalcState& s, const Translate& tr);

}  // namespace qm
