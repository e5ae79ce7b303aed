/*
 * Turns the descriptors of labels, texts and numbers into strings or into label pieces still
 * awaiting translation. evaluateLabel writes pieces into a caller's label and reuses its storage,
 * while labelString produces the translated text directly, going through evaluateLabel only for
 * labels that are filled or built from parts. Both try the label shapes in the same order: custom,
 * fill, parts, then the plain fields. A change to the plain shape therefore has to be made in both
 * functions.
 */
#include "calc/vocab.h"

#include <cmath>
#include <cstdio>

#include "calc/format.h"

namespace qm {

std::string Swatch::name() const {
  if (hue.empty()) {
    char buf[8];
    // The mask limits the value to six hex digits, which with "#" and the terminator exactly fill
    // the eight bytes.
    std::snprintf(buf, sizeof buf, "#%06X", static_cast<unsigned>(rgb & 0xFFFFFFu));
    return buf;
  }
  std::string n(hue);
  n += accent ? " A" : " ";
  n += std::to_string(shade);
  return n;
}

std::string formatNum(double v, NumForm form, bool isInt) {
  switch (form) {
    case NumForm::plain:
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

std::string formatNum(const Num& n, NumForm form) {
  // Reads the integer member, since the double copy loses digits above 2^53: 9007199254740993
  // would print as 9007199254740992.
  if (form == NumForm::plain && n.isInt) return fmt::asIs(static_cast<std::int64_t>(n.i));
  return formatNum(n.v, form);
}

std::string labelText(const Label& label, const Translate& tr) {
  std::string out;
  for (const LabelPiece& p : label) out += (p.translate && tr) ? tr(p.text) : p.text;
  return out;
}

// Grows the label but never shrinks it, so a caller must resize it to the final piece count or old
// pieces remain at the end.
void setLabelPiece(Label& out, std::size_t i, std::string_view text, bool translate) {
  if (out.size() <= i) out.resize(i + 1);
  LabelPiece& p = out[i];
  if (p.text != text) p.text.assign(text);
  p.translate = translate;
}

namespace {
constexpr auto setPiece = setLabelPiece;
}  // namespace

// Adds to whatever out already holds; a caller that wants only this text clears it first.
void appendText(const Text& text, const CalcState& s, const Translate& tr, std::string& out) {
  for (const TextPiece& p : text) {
    if (!p.shown(s)) continue;
    switch (p.kind) {
      case TextPiece::Kind::key:
        if (tr)
          out += tr(p.text);
        else
          out += p.text;
        break;
      case TextPiece::Kind::text: out += p.text; break;
      case TextPiece::Kind::number: out += formatNum(p.value.num(s), p.form); break;
    }
  }
}

std::string textOf(const Text& text, const CalcState& s, const Translate& tr) {
  std::string out;
  appendText(text, s, tr, out);
  return out;
}

LabelDesc partsLabel(Text parts) {
  LabelDesc d;
  d.parts = std::move(parts);
  return d;
}

namespace {

// Parts into pieces, reusing the pieces' storage: after the first evaluation
// a label of short texts allocates nothing.
void evaluateParts(const Text& parts, const CalcState& s, Label& out) {
  std::size_t n = 0;
  // True while the last written piece is literal and can still be extended. Key "1-Hit Damage",
  // text ":(", int 120 and text "%)" thus become two pieces, the key and ":(120%)". A skipped
  // piece does not end the run.
  bool literalOpen = false;
  for (const TextPiece& p : parts) {
    if (!p.shown(s)) continue;
    if (p.kind == TextPiece::Kind::key) {
      setPiece(out, n++, p.text, true);
      literalOpen = false;
      continue;
    }
    if (!literalOpen) {
      if (out.size() <= n) out.resize(n + 1);
      out[n].translate = false;
      // The slot may hold text from the previous evaluation, which the appends below would
      // otherwise extend.
      out[n].text.clear();
      ++n;
      literalOpen = true;
    }
    std::string& t = out[n - 1].text;
    if (p.kind == TextPiece::Kind::text)
      t += p.text;
    else
      t += formatNum(p.value.num(s), p.form);
  }
  out.resize(n);
}

}  // namespace

void evaluateLabel(const LabelDesc& d, const CalcState& s, Label& out) {
  if (d.custom) {
    out = d.custom(s);
    return;
  }
  if (d.fill) {
    // The label is handed over with its previous contents, and nothing trims it afterwards, so the
    // fill function sets the final size itself.
    d.fill(s, out);
    return;
  }
  if (!d.parts.empty()) {
    evaluateParts(d.parts, s, out);
    return;
  }
  std::size_t n = 0;
  if (!d.prefix.empty()) setPiece(out, n++, d.prefix, true);
  if (!d.key.empty()) setPiece(out, n++, d.key, true);
  if (!d.key2.empty()) {
    setPiece(out, n++, ":", false);
    setPiece(out, n++, d.key2, true);
  }
  // The tail is written into its piece in place, so a refresh reuses its storage.
  const bool number = d.form != NumForm::none;
  if (number || !d.closing.empty()) {
    if (out.size() <= n) out.resize(n + 1);
    // The reference is taken after the resize, which could move the pieces; the label must not
    // grow while it is in use.
    LabelPiece& tail = out[n++];
    tail.translate = false;
    tail.text.clear();
    if (number) {
      tail.text += d.opening;
      tail.text += formatNum(d.value.num(s), d.form);
    }
    tail.text += d.closing;
  }
  out.resize(n);
}

std::string labelString(const LabelDesc& d, const CalcState& s, const Translate& tr) {
  if (d.custom) return labelText(d.custom(s), tr);
  if (d.fill || !d.parts.empty()) {
    Label l;
    evaluateLabel(d, s, l);
    return labelText(l, tr);
  }
  // From here tr is called directly, so it must hold a function: an empty std::function throws
  // std::bad_function_call. The key is passed to tr even when empty, whereas evaluateLabel skips
  // an empty key.
  std::string t = d.prefix.empty() ? std::string() : tr(d.prefix);
  t += tr(d.key);
  if (!d.key2.empty()) {
    t += ':';
    t += tr(d.key2);
  }
  if (d.form != NumForm::none) {
    t += d.opening;
    t += formatNum(d.value.num(s), d.form);
  }
  t += d.closing;
  return t;
}

}  // namespace qm
