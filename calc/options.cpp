/*
 * Builds option controls, evaluates them against a CalcState for display, and writes user input
 * back into that state. The factories fill in a Control with its label, the state member it is
 * bound to and the Tap that says how input is applied. evaluate walks the shown blocks of a
 * section and turns each control into a ControlView, while applyTap takes a Report from a control
 * and changes the state. Views are snapshots, so they have to be evaluated again after a write.
 * listOptions runs the same evaluation over the shown tiles to give a flat list.
 */
#include "calc/options.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace qm::opt {

// ---- Controls -------------------------------------------------------------------

double Var::read(const CalcState& s) const {
  // At most one binding is read, tested in the order bool, int, double; a control bound to nothing
  // reads 0.
  if (b) return s.*b ? 1.0 : 0.0;
  if (i) return static_cast<double>(s.*i);
  if (d) return s.*d;
  return 0.0;
}

Control toggleChip(Text label, bool CalcState::*v) {
  Control c;
  c.label = std::move(label);
  c.var = v;
  return c;
}

Control displayChip(Text label, StateCond selected, Tap tap) {
  Control c;
  c.chip = ChipKind::display;
  c.label = std::move(label);
  c.tap = tap;
  c.selected = selected;
  // Makes evaluateControl ask `selected`; a display chip without this flag counts as selected in
  // every state.
  c.hasSelected = true;
  return c;
}

Control choiceChip(Text label, int CalcState::*v, int k, Tap tap) {
  Control c;
  c.chip = ChipKind::choice;
  c.label = std::move(label);
  c.var = v;
  c.k = k;
  c.tap = tap;
  return c;
}

namespace {
// The texts of the numbers a choice chip may carry; a view into them stays valid.
std::string_view numberText(int k) {
  // Built once and not changed afterwards, so the views handed out stay valid for the rest of the
  // run. Numbers outside 0..100 share the text "?".
  static const std::vector<std::string> texts = [] {
    std::vector<std::string> t;
    for (int i = 0; i <= 100; ++i) t.push_back(std::to_string(i));
    return t;
  }();
  if (k >= 0 && k <= 100) return texts[static_cast<std::size_t>(k)];
  static const std::string none = "?";
  return none;
}
}  // namespace

std::vector<Control> choiceChips(int CalcState::*v, std::initializer_list<int> ks, Tap tap) {
  std::vector<Control> out;
  // Only the label is limited to 0..100: the chip still carries k itself as the number to store.
  for (int k : ks) out.push_back(choiceChip({L(numberText(k))}, v, k, tap));
  return out;
}

std::vector<Control> choiceChips(Text caption, int CalcState::*v, std::initializer_list<int> ks, Tap tap) {
  std::vector<Control> out = choiceChips(v, ks, tap);
  for (Control& c : out) c.captioned(caption);
  return out;
}

Control slider(Text caption, int CalcState::*v, Range r) {
  Control c;
  c.kind = Kind::slider;
  c.label = std::move(caption);
  c.var = v;
  c.range = r;
  c.tap = Tap::value;
  return c;
}

Control dropdown(Text caption, int CalcState::*v, std::vector<Item> items) {
  Control c;
  c.kind = Kind::dropdown;
  c.label = std::move(caption);
  c.var = v;
  c.items = std::move(items);
  c.tap = Tap::value;
  return c;
}

std::vector<Item> numberItems(int a, int b) {
  std::vector<Item> items;
  // Both ends are included, so 1 and 3 give three items; a greater than b gives an empty list.
  for (int k = a; k <= b; ++k) items.push_back({{L(numberText(k))}, k});
  return items;
}

Control checkbox(Text caption, bool CalcState::*v) {
  Control c;
  c.kind = Kind::checkbox;
  c.label = std::move(caption);
  c.var = v;
  return c;
}

Control wholeField(Text hint, int CalcState::*v, int maxLength) {
  Control c;
  c.kind = Kind::field;
  c.label = std::move(hint);
  c.var = v;
  // Counts characters kept by filterFieldText; 0 or less sets no limit.
  c.maxLength = maxLength;
  c.tap = Tap::value;
  return c;
}

Control decimalField(Text hint, double CalcState::*v, double maxValue) {
  Control c;
  c.kind = Kind::field;
  c.label = std::move(hint);
  c.var = v;
  c.decimal = true;
  // filterFieldText applies the cap while the text is read; 0 or less means no cap.
  c.maxValue = maxValue;
  c.tap = Tap::value;
  return c;
}

Control text(Text t, int pixelSize) {
  Control c;
  c.kind = Kind::text;
  c.label = std::move(t);
  c.tap = Tap::none;
  c.pixelSize = pixelSize;
  return c;
}

Line line(std::vector<Control> controls) { return Line{std::move(controls), false}; }
Line centredLine(std::vector<Control> controls) { return Line{std::move(controls), true}; }

std::vector<Control> join(std::initializer_list<std::vector<Control>> parts) {
  std::vector<Control> out;
  // The parts are copied, because the elements of an initializer_list are const and can't be moved
  // from.
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// ---- Blocks and sections --------------------------------------------------------

namespace {
bool keyMatches(const Block& b, std::string_view key) {
  return std::find(b.keys.begin(), b.keys.end(), key) != b.keys.end();
}
}  // namespace

bool entryShown(const Section& sec, const Entry& e, const CalcState& s) {
  const Block* b = std::get_if<Block>(&e);
  // Entries that aren't blocks carry no condition here and are shown in every state.
  if (!b) return true;
  bool on = true;
  // A block without keys skips the section's selection rule, so only its own `shown` condition
  // decides. For sets, a match in either of the two artifact slots is enough.
  switch (b->keys.empty() ? Select::always : sec.select) {
    case Select::character: on = keyMatches(*b, s.character); break;
    case Select::weapon: on = keyMatches(*b, s.weapon); break;
    case Select::sets: on = keyMatches(*b, s.artifactAselect) || keyMatches(*b, s.artifactBselect); break;
    case Select::always: break;
  }
  return on && b->shown(s);
}

// One flag per entry, in the order of sec.entries, so the index of a flag is the index of its
// entry.
std::vector<bool> shownEntries(const Section& sec, const CalcState& s) {
  std::vector<bool> out;
  out.reserve(sec.entries.size());
  for (const Entry& e : sec.entries) out.push_back(entryShown(sec, e, s));
  return out;
}

// ---- View models ----------------------------------------------------------------

namespace {

Range rangeOf(const Control& c, const CalcState& s) { return c.rangeOf ? c.rangeOf(s) : c.range; }

void evaluateControl(const Control& c, const CalcState& s, const Translate& tr, ControlView& v) {
  // The view only points at the control, so the section must outlive the view.
  v.desc = &c;
  v.kind = c.kind;
  v.visible = c.shown(s);
  // The strings are emptied first because evaluate reuses views that still hold an earlier
  // control's text.
  v.label.clear();
  appendText(c.label, s, tr, v.label);
  v.tooltip.clear();
  // A chip without a tooltip of its own repeats its label there; other kinds then have none.
  if (c.ownTooltip)
    appendText(c.tooltip, s, tr, v.tooltip);
  else if (c.kind == Kind::chip)
    v.tooltip = v.label;
  v.disabled.clear();
  // The reason is kept alone in `disabled` and also added to the tooltip, on a new line if that
  // already has text.
  if (c.inert && c.inert(s)) {
    appendText(c.reason, s, tr, v.disabled);
    if (!v.tooltip.empty()) v.tooltip += '\n';
    v.tooltip += v.disabled;
  }
  v.value = c.var.read(s);
  v.selected = false;
  v.valueText.clear();
  switch (c.kind) {
    case Kind::chip:
      switch (c.chip) {
        // An explicit `selected` condition wins over the bound variable; without either, a filter
        // or choice chip is unselected.
        case ChipKind::filter: v.selected = c.hasSelected ? c.selected(s) : c.var.b && s.*c.var.b; break;
        case ChipKind::choice: v.selected = c.hasSelected ? c.selected(s) : c.var.i && s.*c.var.i == c.k; break;
        case ChipKind::display: v.selected = c.hasSelected ? c.selected(s) : true; break;
      }
      break;
    case Kind::checkbox: v.selected = c.var.b && s.*c.var.b; break;
    case Kind::slider:
      v.range = rangeOf(c, s);
      // A value label replaces the number shown, not v.value, which stays the bound variable's.
      v.valueText = c.hasValueLabel ? formatNum(c.valueLabel(s), c.valueForm, c.valueLabel.isInt())
                                    : formatNum(v.value, NumForm::plain, c.var.i != nullptr);
      break;
    case Kind::dropdown:
    case Kind::field:
    case Kind::text: break;
  }
}

}  // namespace

void evaluate(const Section& sec, const CalcState& s, const Translate& tr, std::vector<ControlView>& out) {
  // Counts the views filled so far. Existing elements of `out` are overwritten before new ones are
  // added, and the final resize drops those left from a longer earlier result.
  std::size_t n = 0;
  for (const Entry& e : sec.entries) {
    const Block* b = std::get_if<Block>(&e);
    if (!b || !entryShown(sec, e, s)) continue;
    for (const Row& r : b->rows) {
      const Line* l = std::get_if<Line>(&r);
      if (!l) continue;
      for (const Control& c : l->controls) {
        // Growing can move the earlier views, so pointers into `out` don't survive a call.
        if (n == out.size()) out.emplace_back();
        evaluateControl(c, s, tr, out[n++]);
      }
    }
  }
  out.resize(n);
}

// Returns false only for Tap::none; Tap::rebuild returns true without writing, and so do the other
// taps when nothing suitable is bound.
bool applyTap(const Control& c, CalcState& s, const Report& r) {
  switch (c.tap) {
    case Tap::none: return false;
    case Tap::rebuild: return true;
    case Tap::handler:
      if (c.handler) {
        // A choice chip's handler gets the chip's own k in place of the reported value.
        if (c.kind == Kind::chip && c.chip == ChipKind::choice)
          c.handler(s, {r.on, c.k, r.text});
        else
          c.handler(s, r);
      }
      return true;
    case Tap::toggle:
      if (c.var.b) s.*c.var.b = r.on;
      return true;
    case Tap::set:
      if (c.var.i) s.*c.var.i = c.k;
      return true;
    case Tap::setOrClear:
      // Tapping the chip whose number is already stored clears it: with k = 3, a stored 3 becomes
      // 0 and a stored 1 becomes 3.
      if (c.var.i) s.*c.var.i = s.*c.var.i == c.k ? 0 : c.k;
      return true;
    case Tap::value:
      if (c.kind == Kind::field) {
        // Filtered again here, so the stored number obeys the field's limits whatever text the
        // report carries; empty text stores 0.
        const std::string t = filterFieldText(c, r.text);
        if (c.var.d) {
          // '.' is the point whatever the process's locale: stod would stop
          // at it where the point is a comma. Out of range leaves 0.
          double v = 0.0;
          std::from_chars(t.data(), t.data() + t.size(), v);
          s.*c.var.d = std::isfinite(v) ? v : 0.0;
        } else if (c.var.i) {
          long long v = 0;
          for (char ch : t) {
            if (ch < '0' || ch > '9') break;
            // Clamping after each digit keeps the product far inside long long: ten nines become
            // 2147483647, and further digits leave it there.
            v = std::min<long long>(v * 10 + (ch - '0'), std::numeric_limits<int>::max());
          }
          s.*c.var.i = static_cast<int>(v);
        }
      } else if (c.var.i) {
        s.*c.var.i = r.value;
      } else if (c.var.d) {
        s.*c.var.d = r.value;
      } else if (c.var.b) {
        s.*c.var.b = r.on;
      }
      return true;
  }
  return true;
}

// Drops characters that don't fit instead of rejecting the text. A decimal field keeps one point,
// only after a digit, and two decimals: "12.345" gives "12.34", ".5" gives "5" and "1.2.3" gives
// "1.23". Other fields keep digits only, so a minus sign is lost.
std::string filterFieldText(const Control& c, std::string_view text) {
  std::string out;
  bool point = false;
  int decimals = 0;
  for (char ch : text) {
    const bool digit = ch >= '0' && ch <= '9';
    if (c.decimal) {
      if (ch == '.' && !point && !out.empty()) {
        point = true;
        out += ch;
      } else if (digit && (!point || decimals < 2)) {
        out += ch;
        // Digits and one point after them: the text reads as a number.
        double v = 0;
        std::from_chars(out.data(), out.data() + out.size(), v);
        // The digit that passes the cap is taken back and reading ends: with a cap of 100, "1005"
        // gives "100".
        if (c.maxValue > 0 && v > c.maxValue) {
          out.pop_back();
          break;
        }
        if (point) ++decimals;
      }
    } else if (digit) {
      out += ch;
    }
    if (c.maxLength > 0 && static_cast<int>(out.size()) >= c.maxLength) break;
  }
  return out;
}

// ---- The card ---------------------------------------------------------------------

std::string_view kindName(Kind k) {
  switch (k) {
    case Kind::chip: return "chip";
    case Kind::slider: return "slider";
    case Kind::dropdown: return "dropdown";
    case Kind::checkbox: return "checkbox";
    case Kind::field: return "field";
    case Kind::text: return "text";
  }
  // Reached only by a value outside the enumerators.
  return "text";
}

std::vector<Listed> listOptions(const CalcState& s, const Translate& tr) {
  std::vector<Listed> out;
  std::vector<ControlView> views;
  for (const TileDef& t : optionTiles()) {
    if (!t.shown(s)) continue;
    for (const Section* sec : t.sections) {
      // The header is listed even if no control of the section is visible. Without a translator
      // its key serves as the text.
      if (!sec->headerKey.empty()) {
        ControlView h;
        h.label = tr ? tr(sec->headerKey) : std::string(sec->headerKey);
        out.push_back({t.titleKey, sec, std::move(h)});
      }
      evaluate(*sec, s, tr, views);
      // Moving the views out is fine although `views` is reused: the next evaluate clears their
      // strings before filling them.
      for (ControlView& v : views)
        if (v.visible) out.push_back({t.titleKey, sec, std::move(v)});
    }
  }
  return out;
}

// ---- Named handlers ---------------------------------------------------------------

void onDendroResonanceToggled(CalcState& s, const Report& r) {
  s.dendro2On = r.on;
  // Switching off also clears the two dependent flags; switching on leaves them as they are.
  if (!r.on) {
    s.dendro2p1On = false;
    s.dendro2p2On = false;
  }
}

void onTobraskThreeGeoToggled(CalcState& s, const Report& r) {
  s.tobraske3On = r.on;
  // One-way link: switching this on forces tobraske1On, switching it off leaves that flag alone.
  if (r.on) s.tobraske1On = true;
}

void onTavizenBurstToggled(CalcState& s, const Report& r) {
  s.tavizenqOn = r.on;
  // The second flag follows the first in both directions, overwriting any value set separately.
  s.tavizentalentOn = r.on;
}

}  // namespace qm::opt
