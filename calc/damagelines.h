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
//   BlockDesc{characterKey, {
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
#include "calc/vocab.h"

namespace qm {

// ---- Colours -------------------------------------------------------------------

// Shades 500, 700 and 900 of an element's colour: non-critical, expectation,
// critical. Any key that is not an element reads grey.
TripleSwatch elementSwatches(std::string_view elementKey);
TripleSwatch hueSwatches(std::string_view hue);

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
  AmpDesc& prefix(std::string_view key) {
    prefixKey = key;
    return *this;
  }
  AmpDesc& on(Element e) {
    element = e;
    return *this;
  }

  Amplifier kind = Amplifier::melt;
  StateCond shown;
  int gapAfter = 10;
  std::string_view prefixKey;      // translated and put before "Melt"/"Vaporize" ("Cryo")
  std::optional<Element> element;  // the amplified element when it differs from the line's
};

enum class LineKind : std::uint8_t {
  damage,       // three values through calcDMG, coloured by the element
  loop,         // three values, each the sum over a hit list
  precomputed,  // three values read from the state, three given colours
  single,       // one value in the title, one bar (dmgScale applies)
  valueRow,     // a text row and one bar of a given width, no scale
  reaction,     // a header, "label: value" in the colour, one bar value / 50 (no scale)
};

struct LineDesc {
  LineKind kind = LineKind::damage;
  LabelDesc title;
  bool red = false;             // red title: an amplified line
  Swatch titleColour = kBlack;  // the title's colour when not red (a dark red combo)
  std::vector<TermDesc> terms;
  std::vector<StateNum> bonus;
  ElementRule element;
  AttackType type = AttackType::normal;
  StateNum mult = 1.0;
  StateNum alonebonusCD, alonebonusCR, ignoreDef;
  std::vector<HitDesc> hits;       // loop
  std::array<StateNum, 3> values;  // precomputed (nc, exp, c); single and valueRow: [0]
  TripleSwatch colours;            // precomputed; single and valueRow use nc
  StateNum width;                  // valueRow: the bar width
  LabelDesc rowLabel;              // reaction: the value's label ("DMG")
  std::string_view valueSuffix;    // reaction: after the value text (" × 2")
  bool header = true;              // reaction: the header row is drawn
  bool scaled = false;             // valueRow: the bar is values[0] / 50 x dmgScale / 10
  bool scrollBar = true;           // a bar wider than the box shows a scroll bar under it
  StateCond shown;
  int gapAfter = 10;
  std::vector<AmpDesc> amps;           // the amplified lines derived from this one
  std::optional<AmpDesc> amplifiedBy;  // set on a derived line: the reaction it shows

  // Modifiers for table rows.
  LineDesc& closing(std::string_view text) {
    title.closing = text;
    return *this;
  }
  // A key put before the title's key, joined without a blank ("Physical" + "Plunge Damage").
  LineDesc& prefix(std::string_view key) {
    title.prefix = key;
    return *this;
  }
  LineDesc& form(NumForm f) {
    title.form = f;
    return *this;
  }
  LineDesc& when(StateCond c) {
    shown = c;
    return *this;
  }
  LineDesc& gap(int h) {
    gapAfter = h;
    return *this;
  }
  LineDesc& withBonus(std::vector<StateNum> b) {
    bonus = std::move(b);
    return *this;
  }
  LineDesc& withTerm(TermDesc t) {
    terms.push_back(t);
    return *this;
  }
  LineDesc& multiplier(StateNum m) {
    mult = m;
    return *this;
  }
  LineDesc& critDamage(StateNum v) {
    alonebonusCD = v;
    return *this;
  }
  LineDesc& critRate(StateNum v) {
    alonebonusCR = v;
    return *this;
  }
  LineDesc& defIgnore(StateNum v) {
    ignoreDef = v;
    return *this;
  }
  LineDesc& amplify(Amplifier a, StateCond c = {}, int gapAfterAmp = 10) {
    amps.emplace_back(a, c, gapAfterAmp);
    return *this;
  }
  LineDesc& amplify(AmpDesc a) {
    amps.push_back(a);
    return *this;
  }
  LineDesc& titled(Swatch c) {
    titleColour = c;
    return *this;
  }
  LineDesc& suffix(std::string_view text) {
    valueSuffix = text;
    return *this;
  }
  LineDesc& noHeader() {
    header = false;
    return *this;
  }
  LineDesc& noScrollBar() {
    scrollBar = false;
    return *this;
  }
};

// Title "tr(key):(value%)", the value in its plain form unless `form` says otherwise.
LabelDesc ratioTitle(std::string_view key, StateNum value, NumForm form = NumForm::plain);
// Title tr(key) followed by a fixed text.
LabelDesc fixedTitle(std::string_view key, std::string_view suffix = {});
// The combo title: tr("Normal Attack Damage") + "/" + tr("per loop") + ":".
LabelDesc comboTitle();

// The most common row: title key + ratio, one term ratio -> allatk.
LineDesc hitLine(std::string_view key, StateNum ratio, ElementRule e, AttackType t, NumForm form = NumForm::plain);
LineDesc damageLine(LabelDesc title, std::vector<TermDesc> terms, ElementRule e, AttackType t);
LineDesc loopLine(LabelDesc title, std::vector<HitDesc> hits, ElementRule e, AttackType t);
LineDesc precomputedLine(LabelDesc title, StateNum nc, StateNum exp, StateNum c, TripleSwatch colours);
LineDesc singleLine(LabelDesc title, StateNum value, Swatch colour);
LineDesc valueRowLine(LabelDesc title, StateNum width, Swatch colour);
// A value row whose bar is `value` / 50 x dmgScale / 10, like a damage bar.
LineDesc scaledValueRowLine(LabelDesc title, StateNum value, Swatch colour);
// A reaction row: header `title`, then tr(label) + ":" and the value (one
// decimal) in `colour`, and a bar value / 50 wide that no scale changes.
LineDesc reactionLine(LabelDesc title, LabelDesc label, StateNum value, Swatch colour);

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
  TileDesc& when(StateCond c) {
    shown = c;
    return *this;
  }
  std::vector<LineDesc> head;  // the title: one line, or several 10 apart
  std::vector<LineDesc> body;  // shown while the tile is open
  bool expanded = false;       // open at start
  StateCond shown;             // the whole tile is left out while this fails
  int bodyTop = 0;             // a gap above the body's first line
  TileDesc& topGap(int h) {
    bodyTop = h;
    return *this;
  }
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
  Element element = Element::physical;  // damage and loop lines: the element calcDMG used
  Label title;
  Swatch titleColour;
  DamageTriple values;
  TripleSwatch colours;
  std::array<std::string, 3> valueTexts;  // one decimal; empty for single and valueRow
  double width = 0.0;                     // valueRow and reaction
  Label label;                            // reaction: the value's label
  bool header = true;                     // reaction: the title row is drawn
  bool scaled = false;                    // valueRow: the bar is values.nc scaled as a damage bar
  bool scrollBar = true;                  // the box shows its scroll bar when the line is wider
  // An amplified line of a block: how many lines before it, in the block's
  // page order (a tile's head, then its body), the line it amplifies stands;
  // 0 for every other line. Its title is read there, never copied here.
  std::uint8_t baseBack = 0;
  int gapAfter = 10;
};

struct TileView {
  std::vector<LineView> head;
  std::vector<LineView> body;
  bool expanded = false;
  int bodyTop = 0;
  bool visible = true;  // while its condition holds and any line of its title shows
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
// The same into `out`, reusing its storage (a refresh allocates nothing).
void blocksFor(const PanelDesc& p, std::string_view character, std::vector<const BlockDesc*>& out);

// Every shown line of the blocks of `character`, flattened in page order
// (tile heads, then bodies), for tools and tests.
std::vector<LineView> shownLines(const PanelDesc& p, const CalcState& s);

}  // namespace qm
