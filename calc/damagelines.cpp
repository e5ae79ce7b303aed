/*
 * Turns descriptions of damage lines, tiles and blocks into views ready to draw for one
 * calculation state. Builder functions fill a description for each kind of line; evaluating a
 * block walks its items and sends each line through one routine that settles visibility, title,
 * values, colours, texts and width. A reaction line has no description of its own: it is its base
 * line evaluated again with an amplifier on top. Views are meant to be passed in again, so their
 * strings and vectors are reused and `visible` must be checked before anything else in a line view
 * is read.
 */
#include "calc/damagelines.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "calc/format.h"
#include "calc/tables.h"

namespace qm {

TripleSwatch hueSwatches(std::string_view hue) { return {{hue, 500}, {hue, 700}, {hue, 900}}; }

TripleSwatch elementSwatches(std::string_view elementKey) { return hueSwatches(elementtocolor(elementKey)); }

// NaN, infinities, zero and negative numbers all become 0, so a bad value gives an empty bar and
// never reaches the layout.
double drawableWidth(double w) { return std::isfinite(w) && w > 0 ? w : 0.0; }
// A value of 10000 at scale 10 gives 10000 / 50 x 10 / 10 = 200; at scale 5 the bar is 100 long.
double damageBarWidth(double value, int dmgScale) { return drawableWidth(value / 50 * dmgScale / 10); }

namespace {

// A line's terms or bonuses evaluated against the state, without allocating
// for the usual few.
template <class Out>
class SmallBuffer {
 public:
  // Up to eight results live in the inline array; a ninth moves the whole list to the heap. Each
  // entry is evaluated once, in list order.
  template <class Desc, class Eval>
  SmallBuffer(const std::vector<Desc>& in, Eval eval) {
    if (in.size() > kInline) heap_.resize(in.size());
    Out* out = in.size() > kInline ? heap_.data() : inline_.data();
    for (std::size_t i = 0; i < in.size(); ++i) out[i] = eval(in[i]);
    span_ = std::span<const Out>(out, in.size());
  }
  SmallBuffer(const SmallBuffer&) = delete;  // the span may point into this object
  SmallBuffer& operator=(const SmallBuffer&) = delete;
  // The span is valid only while the buffer lives, so callers keep the buffer in a named local
  // until the damage call has returned.
  std::span<const Out> span() const { return span_; }

 private:
  static constexpr std::size_t kInline = 8;
  std::array<Out, kInline> inline_{};
  std::vector<Out> heap_;
  std::span<const Out> span_;
};

struct TermBuffer : SmallBuffer<BaseSectionItem> {
  TermBuffer(const std::vector<TermDesc>& terms, const CalcState& s)
      : SmallBuffer(terms, [&](const TermDesc& t) {
          return BaseSectionItem{t.ratio(s), t.type};
        }) {}
};

struct BonusBuffer : SmallBuffer<double> {
  BonusBuffer(const std::vector<StateNum>& bonus, const CalcState& s)
      : SmallBuffer(bonus, [&](const StateNum& b) { return b(s); }) {}
};

std::string_view amplifierKey(Amplifier a) { return a == Amplifier::melt ? "Melt" : "Vaporize"; }

double amplifierBonus(Amplifier a, const CalcState& s) { return a == Amplifier::melt ? s.meltbonus : s.vaporizebonus; }

// Equal text is left alone, so an unchanged value keeps its existing string and buffer.
void setText(std::string& dst, std::string src) {
  if (dst != src) dst = std::move(src);
}

}  // namespace

// An element that can't trigger the reaction gives 0, which turns the amplified line's values into
// 0 as well instead of leaving them unamplified.
double amplifierFactor(Amplifier a, Element e) {
  if (a == Amplifier::melt) return e == Element::pyro ? 2.0 : e == Element::cryo ? 1.5 : 0.0;
  return e == Element::hydro ? 2.0 : e == Element::pyro ? 1.5 : 0.0;
}

LabelDesc ratioTitle(std::string_view key, StateNum value, NumForm form) {
  return numLabel(key, value, form, ":(", "%)");
}

LabelDesc fixedTitle(std::string_view key, std::string_view suffix) { return keyLabel(key, suffix); }

// The flag on each piece says whether it is a key to translate, so the two phrases are marked and
// the punctuation is not. The final resize drops pieces left over from a longer title in a reused
// label.
LabelDesc comboTitle() {
  return fillLabel([](const CalcState&, Label& out) {
    setLabelPiece(out, 0, "Normal Attack Damage", true);
    setLabelPiece(out, 1, "/", false);
    setLabelPiece(out, 2, "per loop", true);
    setLabelPiece(out, 3, ":", false);
    out.resize(4);
  });
}

// One ratio feeds both the title's number and the ATK term, so the percentage shown can't drift
// from the one calculated.
LineDesc hitLine(std::string_view key, StateNum ratio, ElementRule e, AttackType t, NumForm form) {
  return damageLine(ratioTitle(key, ratio, form), {{ratio, TermType::allatk}}, e, t);
}

LineDesc damageLine(LabelDesc title, std::vector<TermDesc> terms, ElementRule e, AttackType t) {
  LineDesc d;
  d.kind = LineKind::damage;
  d.title = title;
  d.terms = std::move(terms);
  d.element = e;
  d.type = t;
  return d;
}

// The hits bring their own terms, bonuses and factors, but share the one element and attack type
// given here.
LineDesc loopLine(LabelDesc title, std::vector<HitDesc> hits, ElementRule e, AttackType t) {
  LineDesc d;
  d.kind = LineKind::loop;
  d.title = title;
  d.hits = std::move(hits);
  d.element = e;
  d.type = t;
  return d;
}

LineDesc precomputedLine(LabelDesc title, StateNum nc, StateNum exp, StateNum c, TripleSwatch colours) {
  LineDesc d;
  d.kind = LineKind::precomputed;
  d.title = title;
  d.values = {nc, exp, c};
  d.colours = colours;
  return d;
}

LineDesc singleLine(LabelDesc title, StateNum value, Swatch colour) {
  LineDesc d;
  d.kind = LineKind::single;
  d.title = title;
  // Only the first value is read for this kind; the empty ones just fill the triple.
  d.values = {value, StateNum(), StateNum()};
  d.colours = {colour, colour, colour};
  return d;
}

LineDesc reactionLine(LabelDesc title, LabelDesc label, StateNum value, Swatch colour) {
  LineDesc d;
  d.kind = LineKind::reaction;
  d.title = title;
  d.rowLabel = label;
  d.values = {value, StateNum(), StateNum()};
  d.colours = {colour, colour, colour};
  return d;
}

// Here the number itself goes into the view's `values.nc` next to the `scaled` flag, while the
// width is left empty. A plain value row does the opposite and gives a ready width.
LineDesc scaledValueRowLine(LabelDesc title, StateNum value, Swatch colour) {
  LineDesc d = valueRowLine(title, {}, colour);
  d.scaled = true;
  d.values = {value, StateNum(), StateNum()};
  return d;
}

LineDesc valueRowLine(LabelDesc title, StateNum width, Swatch colour) {
  LineDesc d;
  d.kind = LineKind::valueRow;
  d.title = title;
  d.width = width;
  d.colours = {colour, colour, colour};
  return d;
}

namespace {

// The reaction a line shows, if any: the one given, else the line's own.
const AmpDesc* ampOf(const LineDesc& d, const AmpDesc* amp) {
  // An amplifier passed in wins over the line's own, so a line made by amplified() can still be
  // evaluated under another reaction.
  return amp ? amp : (d.amplifiedBy ? &*d.amplifiedBy : nullptr);
}

// The amplifier's element replaces the line's throughout: it selects the element bonus, RES
// multiplier and flats, the reaction factor and the colours.
Element elementOf(const LineDesc& d, const AmpDesc* amp, const CalcState& s) {
  return amp && amp->element ? *amp->element : d.element(s);
}

// factor x bonus of an amplified line (150 for melt on cryo without a bonus).
double ampPercent(const AmpDesc& a, Element e, const CalcState& s) {
  return amplifierFactor(a.kind, e) * amplifierBonus(a.kind, s);
}

DamageTriple valuesOf(const LineDesc& d, const AmpDesc* amp, const CalcState& s) {
  switch (d.kind) {
    case LineKind::damage: {
      const Element e = elementOf(d, amp, s);
      const TermBuffer terms(d.terms, s);
      const BonusBuffer bonus(d.bonus, s);
      const HitOptions opt{
          .alonebonusCD = d.alonebonusCD(s), .alonebonusCR = d.alonebonusCR(s), .ignoreDef = d.ignoreDef(s)};
      const DamageTriple t = calcDMGAll(s, terms.span(), bonus.span(), e, d.type, opt);
      // The line's multiplier and the reaction are applied after the damage formula, equally to
      // all three modes. A multiplier of 2 with a reaction of 150 percent gives 3.
      double m = d.mult(s);
      if (amp) m = m * (ampPercent(*amp, e, s) / 100);
      return {t.nc * m, t.exp * m, t.c * m};
    }
    case LineKind::loop: {
      const Element e = elementOf(d, amp, s);
      const double ampMult = amp ? ampPercent(*amp, e, s) / 100 : 1.0;
      DamageTriple sum;
      // Each mode walks the hits in list order, so the sums add up as written.
      for (const HitDesc& h : d.hits) {
        const TermBuffer terms(h.terms, s);
        const BonusBuffer bonus(h.bonus, s);
        // A loop takes its options from the hit alone; the line's own crit extras, DEF ignore,
        // bonuses and multiplier are read for damage lines only.
        const HitOptions opt{.ignorereaction = h.ignorereaction};
        const DamageTriple t = calcDMGAll(s, terms.span(), bonus.span(), e, d.type, opt);
        // The factor weighs the hit within the loop: 1000 damage with factor 2 adds 2000, or 3000
        // under a 150 percent reaction.
        const double f = amp ? h.factor(s) * ampMult : h.factor(s);
        sum.nc += t.nc * f;
        sum.exp += t.exp * f;
        sum.c += t.c * f;
      }
      return sum;
    }
    case LineKind::precomputed: return {d.values[0](s), d.values[1](s), d.values[2](s)};
    case LineKind::single:
    case LineKind::valueRow:
    case LineKind::reaction: return {d.values[0](s), 0.0, 0.0};
  }
  return {};
}

// How many lines before an amplified line its base line stands, in the
// byte its view holds: a block that put it further back would name the bar
// after another line, so it stops here, where its view is built.
[[noreturn, gnu::cold, gnu::noinline]] void tooFarBack() {
  throw std::length_error("an amplified line stands more lines after the line it amplifies than a line view counts");
}
std::size_t lineBack(std::size_t back) {
  // A distance of 255 still fits and 256 throws, before the cast in evaluateAs could wrap it to 0
  // and make the line look like its own base.
  if (back > std::numeric_limits<decltype(LineView::baseBack)>::max()) [[unlikely]]
    tooFarBack();
  return back;
}

// Without `amp` the line is evaluated as described; with it, title, gap, element and values follow
// the reaction. `back` is 0 for a line that isn't placed behind a base line.
void evaluateAs(const LineDesc& d, const AmpDesc* amp, const CalcState& s, LineView& out, std::size_t back = 0) {
  out.kind = d.kind;
  out.baseBack = static_cast<std::uint8_t>(back);
  out.gapAfter = amp ? amp->gapAfter : d.gapAfter;
  // A reaction line needs both conditions, so hiding the base line hides its reactions too.
  out.visible = d.shown(s) && (!amp || amp->shown(s));
  if (!out.visible) return;  // a hidden line keeps its last texts; nobody reads them

  out.titleColour = (d.red || amp) ? kRed : d.titleColour;
  out.header = d.header;
  out.scaled = d.scaled;
  out.scrollBar = d.scrollBar;
  if (amp) {
    const Element e = elementOf(d, amp, s);
    std::size_t n = 0;
    if (!amp->prefixKey.empty()) setLabelPiece(out.title, n++, amp->prefixKey, true);
    setLabelPiece(out.title, n++, amplifierKey(amp->kind), true);
    // The piece for the percentage may not exist yet in a fresh title. It is made before the
    // reference to its text is taken, because growing the title could move the pieces.
    if (out.title.size() <= n) out.title.resize(n + 1);
    std::string& tail = out.title[n].text;
    out.title[n++].translate = false;
    tail.assign(":(");
    tail += fmt::oneDecimal(ampPercent(*amp, e, s));
    tail += "%)";
    // Cuts pieces left from an earlier, longer title. Two remain without a prefix, such as "Melt"
    // and ":(150.0%)", and three with one.
    out.title.resize(n);
  } else {
    evaluateLabel(d.title, s, out.title);
  }

  out.values = valuesOf(d, amp, s);
  out.element = elementOf(d, amp, s);
  switch (d.kind) {
    case LineKind::damage:
    case LineKind::loop: out.colours = elementSwatches(toKey(elementOf(d, amp, s))); break;
    case LineKind::precomputed:
    case LineKind::single:
    case LineKind::valueRow:
    case LineKind::reaction: out.colours = d.colours; break;
  }
  if (d.kind == LineKind::single || d.kind == LineKind::valueRow) {
    // The view may have shown another kind of line before, so old texts are cleared.
    for (auto& t : out.valueTexts) t.clear();
  } else if (d.kind == LineKind::reaction) {
    std::string& t = out.valueTexts[0];
    t = fmt::oneDecimal(out.values.nc);
    t += d.valueSuffix;
    evaluateLabel(d.rowLabel, s, out.label);
  } else {
    setText(out.valueTexts[0], fmt::oneDecimal(out.values.nc));
    setText(out.valueTexts[1], fmt::oneDecimal(out.values.exp));
    setText(out.valueTexts[2], fmt::oneDecimal(out.values.c));
  }
  // A reaction's bar follows from its value, 5000 giving 100, and a value row brings its own
  // width. The other kinds get 0 because their width isn't settled here.
  out.width = d.kind == LineKind::valueRow   ? drawableWidth(d.width(s))
              : d.kind == LineKind::reaction ? drawableWidth(out.values.nc / 50)
                                             : 0.0;
}

}  // namespace

// Visibility isn't checked, so a hidden line still gives its values.
DamageTriple lineValues(const LineDesc& d, const CalcState& s) { return valuesOf(d, ampOf(d, nullptr), s); }

void evaluateLine(const LineDesc& d, const CalcState& s, LineView& out) { evaluateAs(d, ampOf(d, nullptr), s, out); }

namespace {

// The number of views a list of lines gives: each line and its amplified lines.
std::size_t viewCount(const std::vector<LineDesc>& lines) {
  // Hidden lines are counted too, which keeps every line at the same index whatever the state.
  // Three lines, one of them with two reactions, give five views.
  std::size_t n = 0;
  for (const LineDesc& l : lines) n += 1 + l.amps.size();
  return n;
}

// Evaluates `d` and its amplified lines into out[i], out[i + 1] ...; the
// amplified lines of a tile head go to the start of the body instead.
void evaluateWithAmps(const LineDesc& d, const CalcState& s, std::vector<LineView>& out, std::size_t& i,
                      std::vector<LineView>* ampOut, std::size_t* ampIndex) {
  const std::size_t at = i;
  evaluateLine(d, s, out[i++]);
  for (const AmpDesc& a : d.amps) {
    // The distance runs through the rest of the head and on into the body: in a head of two lines,
    // the first line's reaction at body index 0 stands 2 + 0 - 0 = 2 lines after it.
    if (ampOut) {
      // After the whole head (`out`), in the body.
      evaluateAs(d, &a, s, (*ampOut)[*ampIndex], lineBack(out.size() + *ampIndex - at));
      ++*ampIndex;
    } else {
      evaluateAs(d, &a, s, out[i], lineBack(i - at));
      ++i;
    }
  }
}

std::size_t ampCount(const std::vector<LineDesc>& lines) {
  std::size_t n = 0;
  for (const LineDesc& l : lines) n += l.amps.size();
  return n;
}

void evaluateTile(const TileDesc& d, const CalcState& s, TileView& out) {
  out.expanded = d.expanded;
  out.bodyTop = d.bodyTop;
  out.head.resize(d.head.size());
  // The sizes must equal what the two loops below write, since the views are filled by index. The
  // head runs first and leaves `b` just past its reactions, where the body's own lines begin.
  out.body.resize(ampCount(d.head) + viewCount(d.body));
  std::size_t h = 0, b = 0;
  for (const LineDesc& l : d.head) evaluateWithAmps(l, s, out.head, h, &out.body, &b);
  for (const LineDesc& l : d.body) evaluateWithAmps(l, s, out.body, b, nullptr, nullptr);
  // A tile with no visible head line is hidden as a whole, even if its body has visible lines.
  out.visible =
      d.shown(s) && std::any_of(out.head.begin(), out.head.end(), [](const LineView& l) { return l.visible; });
}

}  // namespace

void evaluateBlock(const BlockDesc& d, const CalcState& s, BlockView& out) {
  // Loose lines expand into several items when they carry amplified lines.
  std::size_t count = 0;
  for (const ItemDesc& item : d.items)
    count += std::holds_alternative<LineDesc>(item) ? 1 + std::get<LineDesc>(item).amps.size() : 1;
  // The views are rebuilt only when their number changes; otherwise they are filled in place and
  // keep their storage.
  if (out.items.size() != count) out.items.assign(count, ItemView{});

  std::size_t i = 0;
  for (const ItemDesc& item : d.items) {
    if (const auto* tile = std::get_if<TileDesc>(&item)) {
      // An equal count doesn't mean equal kinds: the view may last have held another block, so an
      // item of the wrong kind is replaced before it is filled.
      if (!std::holds_alternative<TileView>(out.items[i])) out.items[i] = TileView{};
      evaluateTile(*tile, s, std::get<TileView>(out.items[i++]));
    } else if (const auto* line = std::get_if<LineDesc>(&item)) {
      auto place = [&](const LineDesc& l, const AmpDesc* amp, std::size_t back) {
        if (!std::holds_alternative<LineView>(out.items[i])) out.items[i] = LineView{};
        // A base line placed without a reaction still uses its own `amplifiedBy`, so lines from
        // amplified() look the same here as in evaluateLine.
        evaluateAs(l, amp ? amp : ampOf(l, nullptr), s, std::get<LineView>(out.items[i++]), back);
      };
      place(*line, nullptr, 0);
      std::size_t back = 0;
      for (const AmpDesc& a : line->amps) place(*line, &a, lineBack(++back));
    } else {
      const auto& gap = std::get<GapDesc>(item);
      out.items[i++] = GapView{gap.height, gap.shown(s)};
    }
  }
}

// A block without a character belongs to all of them. The pointers lead into the panel's own list,
// so the panel must outlive them and its blocks must not be moved.
void blocksFor(const PanelDesc& p, std::string_view character, std::vector<const BlockDesc*>& out) {
  out.clear();
  for (const BlockDesc& b : p.blocks)
    if (b.character.empty() || b.character == character) out.push_back(&b);
}

std::vector<const BlockDesc*> blocksFor(const PanelDesc& p, std::string_view character) {
  std::vector<const BlockDesc*> out;
  blocksFor(p, character, out);
  return out;
}

// Lines are copied out of temporary views, so the result stands alone. Their `baseBack` was
// counted with hidden lines included and can't be used as an offset in this shortened list.
std::vector<LineView> shownLines(const PanelDesc& p, const CalcState& s) {
  std::vector<LineView> out;
  auto take = [&out](const std::vector<LineView>& lines) {
    for (const LineView& l : lines)
      if (l.visible) out.push_back(l);
  };
  for (const BlockDesc* b : blocksFor(p, s.character)) {
    BlockView view;
    evaluateBlock(*b, s, view);
    for (const ItemView& item : view.items) {
      if (const auto* tile = std::get_if<TileView>(&item)) {
        // A tile hidden by its own condition can still hold lines marked visible, so the tile is
        // checked before its lines are taken.
        if (!tile->visible) continue;
        take(tile->head);
        take(tile->body);
      } else if (const auto* line = std::get_if<LineView>(&item)) {
        if (line->visible) out.push_back(*line);
      }
    }
  }
  return out;
}

// Gives a reaction line that stands by itself, without its base line beside it. The copy drops the
// base's list of reactions, which would otherwise be placed again after it, and keeps the
// amplifier in `amplifiedBy`, where evaluation picks it up.
LineDesc amplified(const LineDesc& base, const AmpDesc& amp) {
  LineDesc d = base;
  d.amps.clear();
  d.red = true;
  d.gapAfter = amp.gapAfter;
  if (amp.element) d.element = ElementRule(*amp.element);
  d.amplifiedBy = amp;
  return d;
}

}  // namespace qm
