#include "calc/vocab.h"

#include <cmath>
#include <cstdio>

#include "calc/format.h"

namespace qm {

std::string Swatch::name() const {
  if (hue.empty()) {
    char buf[8];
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
  if (form == NumForm::plain && n.isInt) return fmt::asIs(static_cast<std::int64_t>(n.i));
  return formatNum(n.v, form);
}

std::string labelText(const Label& label, const Translate& tr) {
  std::string out;
  for (const LabelPiece& p : label) out += (p.translate && tr) ? tr(p.text) : p.text;
  return out;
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
  if (!d.key2.empty()) {
    setPiece(out, n++, ":", false);
    setPiece(out, n++, d.key2, true);
  }
  std::string tail(d.form == NumForm::none ? std::string_view{} : d.opening);
  if (d.form != NumForm::none) tail += formatNum(d.value.num(s), d.form);
  tail += d.closing;
  if (!tail.empty()) setPiece(out, n++, tail, false);
  out.resize(n);
}

std::string labelString(const LabelDesc& d, const CalcState& s, const Translate& tr) {
  if (d.custom) return labelText(d.custom(s), tr);
  std::string t = tr(d.key);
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
