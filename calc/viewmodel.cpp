/*
 * Turns descriptor tables and the calculation state into what a page draws: label pieces, number
 * texts, colours, visibility and bar widths. evaluateStatBlock drives the work for a stat
 * breakdown, sending the header and each visible legend's label through evaluateLabel and its
 * numbers through formatNum. Results go into view objects that the caller keeps between calls, so
 * old contents are overwritten or trimmed instead of rebuilt. Segment amounts stay in the stat's
 * own units; statSegmentWidth converts them to pixels separately.
 */
#include "calc/viewmodel.h"

#include <cmath>

#include "calc/format.h"
#include "calc/tables.h"

namespace qm {

TripleSwatch hueSwatches(std::string_view hue) {
  return {{hue, 500}, {hue, 700}, {hue, 900}};
}

TripleSwatch elementSwatches(std::string_view elementKey) {
  return hueSwatches(elementtocolor(elementKey));
}

std::string labelText(const Label& label, const TranslateFn& tr) {
  std::string out;
  for (const LabelPiece& p : label) out += (p.translate && tr) ? tr(p.text) : p.text;
  return out;
}

std::string formatNum(double v, NumForm form, bool isInt) {
  switch (form) {
    case NumForm::plain:
      // An int arrives here as a double, and the cast makes 90 print as "90" rather than "90.0".
      // Infinity and NaN must skip it, because converting them to an integer is undefined.
      if (isInt && std::isfinite(v)) return fmt::asIs(static_cast<std::int64_t>(v));
      return fmt::asIs(v);
    case NumForm::one: return fmt::oneDecimal(v);
    case NumForm::two: return fmt::twoDecimalsTrimmed(v);
    case NumForm::twoFixed: return fmt::twoDecimals(v);
    case NumForm::whole: return fmt::noDecimals(v);
    case NumForm::none: return {};
  }
  return {};
}

LabelDesc numLabel(std::string_view key, StateNum value, NumForm form, std::string_view opening,
                   std::string_view closing) {
  LabelDesc d;
  d.key = key;
  d.value = value;
  d.form = form;
  d.opening = opening;
  d.closing = closing;
  return d;
}

LabelDesc keyLabel(std::string_view key, std::string_view suffix) {
  LabelDesc d;
  d.key = key;
  d.closing = suffix;
  return d;
}

LabelDesc customLabel(Label (*fn)(const CalcState&)) {
  LabelDesc d;
  d.custom = fn;
  return d;
}

namespace {

void setPiece(Label& out, std::size_t i, std::string_view text, bool translate) {
  if (out.size() <= i) out.resize(i + 1);
  LabelPiece& p = out[i];
  if (p.text != text) p.text.assign(text);
  p.translate = translate;
}

}  // namespace

void evaluateLabel(const LabelDesc& d, const CalcState& s, Label& out) {
  if (d.custom) {
    out = d.custom(s);
    return;
  }
  std::size_t n = 0;
  if (!d.key.empty()) setPiece(out, n++, d.key, true);
  // Form none drops the opening along with the number but keeps the closing. Key "level", opening
  // "%(", int 90 and closing ")" give two pieces, "level" and "%(90)".
  std::string tail(d.form == NumForm::none ? std::string_view{} : d.opening);
  if (d.form != NumForm::none) tail += formatNum(d.value(s), d.form, d.value.isInt());
  tail += d.closing;
  if (!tail.empty()) setPiece(out, n++, tail, false);
  // Removes pieces left over from a longer label evaluated earlier into the same storage.
  out.resize(n);
}

double drawableWidth(double w) { return std::isfinite(w) && w > 0 ? w : 0.0; }
double damageBarWidth(double value, int dmgScale) {
  // The double operand comes first, so no step divides as integers: value 1000 at scale 10 gives
  // 20 pixels.
  return drawableWidth(value / 50 * dmgScale / 10);
}
double statBarWidth(double value, int statScale) {
  return drawableWidth(value / 7 * statScale / 10);
}
double hpBarWidth(double value, int statScale) {
  return drawableWidth(value / 75 * statScale / 10);
}
double percentBarWidth(double value) { return drawableWidth(value * 2); }

double statSegmentWidth(StatBar kind, double value, int statScale) {
  switch (kind) {
    case StatBar::stat: return statBarWidth(value, statScale);
    case StatBar::hp: return hpBarWidth(value, statScale);
    case StatBar::percent: return percentBarWidth(value);
    case StatBar::none: return 0.0;
  }
  return 0.0;
}

void evaluateStatBlock(const StatBlockDesc& d, const CalcState& s, StatBlockView& out) {
  evaluateLabel(d.header, s, out.header);
  out.rows.resize(d.rows.size());
  for (std::size_t i = 0; i < d.rows.size(); ++i) {
    const StatRowDesc& r = d.rows[i];
    StatRowView& v = out.rows[i];
    const bool shown = r.shown(s);
    v.colour = r.colour;
    v.legendVisible = shown && r.legend;
    v.segmentColour = r.segmentColour.value_or(r.colour);
    v.bar = r.bar;
    // A segment condition replaces the row's own condition, so a segment can show while its legend
    // is hidden.
    v.segmentVisible = r.bar != StatBar::none && (r.segmentShown ? (*r.segmentShown)(s) : shown);
    // A hidden legend keeps its previous label and value text, so readers must check legendVisible
    // first.
    if (v.legendVisible) {
      evaluateLabel(r.label, s, v.label);
      const double value = r.value(s);
      std::string text = formatNum(value, r.valueForm, r.value.isInt());
      if (text != v.valueText) v.valueText = std::move(text);
    }
    v.segmentValue = v.segmentVisible ? (r.segmentValue ? (*r.segmentValue)(s) : r.value(s)) : 0.0;
  }
}

}  // namespace qm
