#pragma once
// The damage card's damage box as data: the key lines of each built-in
// character, written in damage-line terms, and their view model (labels,
// values, value texts and bar lengths) for the card's painter and for tools.
//
// Card lines differ from the page's: white titles, a non-critical bar of a
// fixed 400 with the expectation and critical bars measured against it, and
// a few rows that are not damage views (heal rows, bloom cores).
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calc/damagelines.h"

namespace qm {

// A reaction line derived from a base line: its title is `head` followed by
// tr("Melt"/"Vaporize") and ":(" + factor x bonus (one decimal) + "%)", or by
// `tail` when one is given; its values are the base line's amplified.
struct CardAmp {
  Amplifier kind = Amplifier::vaporize;
  LabelDesc head;
};

struct CardLineDesc {
  explicit CardLineDesc(LineDesc l) : line(std::move(l)) {}
  LineDesc line;
  std::optional<CardAmp> amp;
  int barHeight = 10;   // the bar of a value row (the stat bar is 20 high)
  int spaceBefore = 0;  // empty space above the line
};

// The lines of one character; `centred` lines stand centred on each other,
// else they are aligned at their left edges.
struct CardBlockDesc {
  std::string_view character;
  bool centred = true;
  std::vector<CardLineDesc> lines;
};

// Every block in the order the box compares them; "diy" has none.
const std::vector<CardBlockDesc>& cardBlocks();

// Bars of a card line: the non-critical bar is 400 long and the others are
// measured against it. No bars (all 0) when the non-critical value is 0 or
// not finite; a length that is not finite or negative is 0.
inline constexpr double kCardBarLength = 400.0;
std::array<double, 3> cardBars(const DamageTriple& v);

struct CardLine {
  LineKind kind = LineKind::damage;  // damage, loop, precomputed or valueRow
  std::string label;                 // as shown (translated)
  DamageTriple values;               // a value row: values.nc only
  std::array<std::string, 3> texts;  // one decimal each; empty for a value row
  std::array<double, 3> bars{};      // nc, exp, c lengths; a value row: its one bar
  TripleSwatch colours;
  int barHeight = 10;
  int spaceBefore = 0;
};

struct CardBlock {
  bool centred = true;
  std::vector<CardLine> lines;
};

// The blocks of the selected character with their shown lines.
std::vector<CardBlock> cardDamageBox(const CalcState& s, const Translate& tr = {});
// The same, flattened in order.
std::vector<CardLine> cardLines(const CalcState& s, const Translate& tr = {});

}  // namespace qm
