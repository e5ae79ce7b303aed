/*
 * Builds the damage lines of the card for the selected character. The block descriptions of all
 * characters are gathered once; cardDamageBox picks the matching blocks, drops hidden lines and
 * evaluates the rest against the state. cardLines runs the same path and flattens the blocks into
 * one list.
 */
#include "calc/cardlines.h"

#include <algorithm>
#include <cmath>

#include "calc/format.h"
#include "calc/roster.h"

namespace qm {

namespace {

std::string_view ampKey(Amplifier a) { return a == Amplifier::melt ? "Melt" : "Vaporize"; }

void evaluateCardLine(const CardLineDesc& d, const CalcState& s, const Translate& tr, CardLine& out) {
  const LineDesc& l = d.line;
  Label title;
  if (d.amp) {
    evaluateLabel(d.amp->head, s, title);
    // The bonus must belong to the same reaction as the factor below, since the title shows their
    // product.
    const double bonus = d.amp->kind == Amplifier::melt ? s.meltbonus : s.vaporizebonus;
    title.push_back({std::string(ampKey(d.amp->kind)), true});
    title.push_back({":(" + fmt::oneDecimal(amplifierFactor(d.amp->kind, l.element(s)) * bonus) + "%)", false});
  } else {
    evaluateLabel(l.title, s, title);
  }
  out.kind = l.kind;
  out.label = labelText(title, tr);
  out.values = lineValues(l, s);
  out.barHeight = d.barHeight;
  out.spaceBefore = d.spaceBefore;
  // A value row has one bar with its own width and no damage texts, so it returns before the
  // element colours and cardBars.
  if (l.kind == LineKind::valueRow) {
    out.colours = l.colours;
    out.texts = {};
    out.bars = {drawableWidth(l.width(s)), 0.0, 0.0};
    return;
  }
  out.colours = l.kind == LineKind::precomputed ? l.colours : elementSwatches(toKey(l.element(s)));
  out.texts = {fmt::oneDecimal(out.values.nc), fmt::oneDecimal(out.values.exp), fmt::oneDecimal(out.values.c)};
  out.bars = cardBars(out.values);
}

}  // namespace

const std::vector<CardBlockDesc>& cardBlocks() {
  static const std::vector<CardBlockDesc> blocks = [] {
    std::vector<CardBlockDesc> all;
    for (const CharacterParts& p : allCharacterParts()) all.insert(all.end(), p.card.begin(), p.card.end());
    return all;
  }();
  return blocks;
}

std::array<double, 3> cardBars(const DamageTriple& v) {
  // nc is the divisor below; zero, infinity or NaN gives three empty bars.
  if (!std::isfinite(v.nc) || v.nc == 0) return {0.0, 0.0, 0.0};
  // The first bar is always full length and the others scale against it: nc 100, exp 150 and c 200
  // ask for 1.5 and 2 times that length.
  return {kCardBarLength, drawableWidth(kCardBarLength * v.exp / v.nc), drawableWidth(kCardBarLength * v.c / v.nc)};
}

std::vector<CardBlock> cardDamageBox(const CalcState& s, const Translate& tr) {
  std::vector<CardBlock> out;
  for (const CardBlockDesc& b : cardBlocks()) {
    if (b.character != s.character) continue;
    CardBlock block;
    block.centred = b.centred;
    for (const CardLineDesc& d : b.lines) {
      if (!d.line.shown(s)) continue;
      evaluateCardLine(d, s, tr, block.lines.emplace_back());
    }
    // A block is kept even if all its lines are hidden.
    out.push_back(std::move(block));
  }
  return out;
}

std::vector<CardLine> cardLines(const CalcState& s, const Translate& tr) {
  std::vector<CardLine> out;
  for (CardBlock& b : cardDamageBox(s, tr))
    for (CardLine& l : b.lines) out.push_back(std::move(l));
  return out;
}

}  // namespace qm
