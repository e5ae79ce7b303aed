/*
 * Turns a calculation state into a CardModel of ready texts and pixmaps, and paints that model as
 * a card of fixed size. makeCardModel does the lookups and translations up front, so a later
 * change of the state shows only after setModel or setNote. The widget and the exported image both
 * go through paintCard, which puts the panels at fixed card coordinates. Where content varies in
 * size, the helpers measure it first and then spread, shrink or leave out parts to fit. textLines
 * puts the same model into words for the accessible description.
 */
#include "dialogs/damagecardview.h"

#include <algorithm>
#include <cmath>

#include <QPainter>
#include <QPainterPath>

#include "app/assets.h"
#include "appcore/contrast.h"
#include "appcore/urls.h"
#include "calc/artifactsets.h"
#include "calc/tables.h"
#include "calc/weapontable.h"
#include "dialogs/cardpaintkit.h"
#include "widgets/translator.h"

namespace qm {

using namespace cardkit;

namespace {

// A slot icon under the sub-stat rows shows this faintly.
constexpr double kCrossedIconOpacity = 0.3;

// ---- The damage box ------------------------------------------------------------------------------

const TextStyle kLineTitle{35, true, Qt::white};
// Measuring and drawing share these styles, so a changed size carries through to the layout.
const TextStyle kValueName{35, true, white(0.8)};
const TextStyle kValueNumber{50, true, Qt::white};

// `line` points into the model being painted, so a plan must not outlive it. The sizes are those
// before paintDamageBox scales the box.
struct LinePlan {
  const CardLine* line;
  std::array<QString, 3> values;  // "Non-Crit:" ... with their numbers
  double width = 0, height = 0;
};

double valueWidth(const QString& name, const QString& number) {
  return textSize(name, kValueName).width() + textSize(number, kValueNumber).width();
}

// Measures a line without painting it. The width is the widest of the label, the longest bar and,
// for a line with three values, the row of values. The height must add up to the same steps that
// paintLine takes, because the caller moves down by it.
LinePlan planLine(const CardLine& l, const CardModel& m) {
  LinePlan plan{&l, {}, 0, 0};
  const double title = textSize(qs(l.label), kLineTitle).width();
  const double bars = std::max({l.bars[0], l.bars[1], l.bars[2]});
  plan.width = std::max(title, bars);
  plan.height = l.spaceBefore + lineHeightOf(kLineTitle);
  if (l.kind == LineKind::valueRow) {
    // A bar 10 high takes 20 in all, with 10 of space below it; a bar of any other height takes
    // just its own.
    plan.height += l.barHeight + (l.barHeight == 10 ? 10 : 0);
    return plan;
  }
  const QString names[] = {m.nonCrit + ":", m.expectation + ":", m.crit + ":"};
  // The starting 20 is two gaps of 10, the least space paintLine leaves between the three values.
  double values = 20;
  for (int i = 0; i < 3; ++i) values += valueWidth(names[i], qs(l.texts[static_cast<std::size_t>(i)]));
  plan.width = std::max(plan.width, values);
  plan.height += 10 + lineHeightOf(kValueNumber) + 10;
  return plan;
}

void paintLine(QPainter& p, const LinePlan& plan, double x, double y, const CardModel& m) {
  const CardLine& l = *plan.line;
  y += l.spaceBefore;
  drawText(p, {x, y}, qs(l.label), kLineTitle);
  y += lineHeightOf(kLineTitle);
  if (l.kind == LineKind::valueRow) {
    p.fillRect(QRectF(x, y, l.bars[0], l.barHeight), colourOf(l.colours.nc));
    return;
  }
  // Critical under expectation under non-critical, from a common left end.
  p.fillRect(QRectF(x, y, l.bars[2], 10), colourOf(l.colours.c));
  // Each bar covers the left part of the one before it. With bars of 100, 150 and 200, the
  // non-critical colour shows up to 100, the expectation from there to 150 and the critical from
  // there to 200. Painted in the reverse order, the longest would hide the others.
  p.fillRect(QRectF(x, y, l.bars[1], 10), colourOf(l.colours.exp));
  p.fillRect(QRectF(x, y, l.bars[0], 10), colourOf(l.colours.nc));
  y += 10;
  const QString names[] = {m.nonCrit + ":", m.expectation + ":", m.crit + ":"};
  double widths[3], total = 0;
  for (int i = 0; i < 3; ++i) total += widths[i] = valueWidth(names[i], qs(l.texts[static_cast<std::size_t>(i)]));
  // Spreads the values over the planned width. If the label makes the plan 600 wide and the values
  // take 400, each of the two gaps is 100.
  const double gap = std::max(10.0, (plan.width - total) / 2);
  double vx = x;
  // The names are smaller than the numbers. Half the difference in line height would centre them;
  // three quarters sets them lower, nearer the foot of the numbers.
  const double nameDrop = (lineHeightOf(kValueNumber) - lineHeightOf(kValueName)) * 0.75;
  for (int i = 0; i < 3; ++i) {
    const QSizeF n = drawText(p, {vx, y + nameDrop}, names[i], kValueName);
    drawText(p, {vx + n.width(), y}, qs(l.texts[static_cast<std::size_t>(i)]), kValueNumber);
    vx += widths[i] + gap;
  }
}

// Works in two passes, since the scale depends on the total size: the first plans each line and
// adds up the blocks, the second paints them under one transform. An empty box paints nothing,
// which also keeps the divisions below from meeting a zero.
void paintDamageBox(QPainter& p, const QRectF& area, const CardModel& m) {
  struct BlockPlan {
    bool centred;
    std::vector<LinePlan> lines;
    double width = 0, height = 0;
  };
  std::vector<BlockPlan> blocks;
  double width = 0, height = 0;
  for (const CardBlock& b : m.box) {
    BlockPlan bp{b.centred, {}, 0, 0};
    for (const CardLine& l : b.lines) {
      bp.lines.push_back(planLine(l, m));
      bp.width = std::max(bp.width, bp.lines.back().width);
      bp.height += bp.lines.back().height;
    }
    width = std::max(width, bp.width);
    height += bp.height;
    blocks.push_back(std::move(bp));
  }
  if (blocks.empty() || width <= 0 || height <= 0) return;
  // Shrinks to fit but never enlarges. Content of 1280 x 200 in an area of 640 x 118 gives the
  // smallest of 1, 0.5 and 0.59, so it is painted 640 x 100 with 9 left free above and below.
  const double scale = std::min({1.0, area.width() / width, area.height() / height});
  p.save();
  p.translate(area.x() + (area.width() - width * scale) / 2, area.y() + (area.height() - height * scale) / 2);
  p.scale(scale, scale);
  double y = 0;
  for (const BlockPlan& b : blocks) {
    for (const LinePlan& l : b.lines) {
      // A centred line is centred within its own block, not in the whole box; a block narrower
      // than the widest one stays at the left.
      paintLine(p, l, b.centred ? (b.width - l.width) / 2 : 0, y, m);
      y += l.height;
    }
  }
  p.restore();
}

// ---- Chips ----------------------------------------------------------------------------------------

// A chip's labels sit apart with a faint rule between them; chips and their
// rows keep a gap, so no two labels run together.
constexpr double kChipPad = 3, kLabelGap = 9, kChipGap = 6, kRowGap = 4;
// The smallest text the card shows, as on the page.
constexpr int kSmallestPx = 11;

struct ChipLook {
  int px = 12;
  QColor fill, ink;
};

// The chip fill and a text colour of the theme's hue that reads on it.
ChipLook chipLook(const CardModel& m, int px) {
  // The fill is partly transparent, so contrast is judged against the colour that really results:
  // the fill over the light box over the card. The contrast needed depends on the text size, so
  // the ink is worked out anew for each `px`.
  ChipLook look;
  look.px = px;
  look.fill = white(0.85);
  const QColor ground = over(look.fill, lightBoxGround(m.cardColour));
  look.ink = QColor::fromRgb(
      static_cast<QRgb>(readableOn(m.primary.rgb() & 0xFFFFFFu, ground.rgb() & 0xFFFFFFu, neededContrast(px, true))));
  return look;
}

TextStyle chipText(const ChipLook& look) { return {look.px, true, look.ink}; }

// The width is the labels, a gap between neighbours and padding at both ends: labels of 40 and 30
// give 40 + 30 + 9 + 6 = 85. The 4 added to the height is 2 above and 2 below the text, matching
// the offset in paintChip.
QSizeF chipSize(const QStringList& labels, const ChipLook& look) {
  double w = 0;
  for (const QString& l : labels) w += textSize(l, chipText(look)).width();
  w += kLabelGap * std::max<qsizetype>(0, labels.size() - 1);
  return {w + 2 * kChipPad, lineHeightOf(chipText(look)) + 4};
}

void paintChip(QPainter& p, QPointF at, const QStringList& labels, const ChipLook& look) {
  const QSizeF s = chipSize(labels, look);
  p.setPen(Qt::NoPen);
  p.setBrush(look.fill);
  p.drawRoundedRect(QRectF(at, s), 2, 2);
  double x = at.x() + kChipPad;
  for (qsizetype i = 0; i < labels.size(); ++i) {
    if (i > 0) {
      QColor rule = look.ink;
      rule.setAlphaF(0.45f);
      // A rule 1 wide in the middle of the 9 wide gap, ending 4 short of the chip's top and
      // bottom.
      p.fillRect(QRectF(x + kLabelGap / 2 - 0.5, at.y() + 4, 1, s.height() - 8), rule);
      x += kLabelGap;
    }
    x += drawText(p, {x, at.y() + 2}, labels[i], chipText(look)).width();
  }
}

// Chip places flowing in rows of `width`, as many as fit `height`; returns
// how many fit.
std::size_t flowChips(const std::vector<QStringList>& chips, const ChipLook& look, double width, double height,
                      std::vector<QPointF>& at) {
  at.clear();
  double x = 0, y = 0;
  const double rowH = lineHeightOf(chipText(look)) + 4;
  for (const QStringList& c : chips) {
    const double w = chipSize(c, look).width();
    // With a width of 100, chips of 60 and 30 share a row, as the second starts at 66 and ends at
    // 96; a third of 20 moves down. A chip wider than the whole row still gets a place at the
    // row's start, because x is 0 there and no wrap would help.
    if (x > 0 && x + w > width) {
      x = 0;
      y += rowH + kRowGap;
    }
    // Stops at the first chip that does not fit, even if a later one is narrower. The places
    // therefore belong to the first chips in their order, and callers can match them by index.
    if (y + rowH > height) break;
    at.emplace_back(x, y);
    x += w + kChipGap;
  }
  return at.size();
}

// The chips in the area: smaller (never below the smallest text) when they
// do not fit, and when even then they do not, the last that fit give way to
// a chip counting the ones left out.
void paintChips(QPainter& p, const QRectF& area, const std::vector<QStringList>& chips, const CardModel& m) {
  std::vector<QPointF> at;
  ChipLook look;
  // If no size fits them all, the loop ends with the look and places of the smallest size, and the
  // steps below go on from those.
  for (int px = 12; px >= kSmallestPx; --px) {
    look = chipLook(m, px);
    if (flowChips(chips, look, area.width(), area.height(), at) == chips.size()) break;
  }
  std::vector<QStringList> shown(chips.begin(), chips.begin() + static_cast<std::ptrdiff_t>(at.size()));
  while (shown.size() < chips.size() && !shown.empty()) {
    // The counting chip takes the place of a real one, so that one is counted too. With 10 chips
    // of which 7 fit, the seventh becomes "+4": 10 - 7 + 1. If "+4" is too wide for the spot, it
    // is dropped and the sixth becomes "+5", and so on.
    shown.back() = QStringList{QString("+%1").arg(chips.size() - shown.size() + 1)};
    if (flowChips(shown, look, area.width(), area.height(), at) == shown.size()) break;
    shown.pop_back();
  }
  // Lays out the final list once more, so that `at` and `shown` have matching entries whichever
  // way the loop ended.
  flowChips(shown, look, area.width(), area.height(), at);
  for (std::size_t i = 0; i < at.size(); ++i) paintChip(p, area.topLeft() + at[i], shown[i], look);
}

// ---- Panels -------------------------------------------------------------------------------------

void paintArtifactPanel(QPainter& p, const QRectF& r, const CardArtifactPanel& panel,
                        const std::vector<QString>& labels, const QPixmap& icon, const CardModel& m) {
  themeBox(p, r, m.cardColour);
  const TextStyle mainLabel{18, true, white(0.8)};
  const TextStyle subLabel{16, true, white(0.8)};
  const QRectF inner = r.adjusted(10, 10, -10, -10);
  // Items: the main row (if any), the divider, the sub rows.
  std::vector<double> heights;
  // The list holds one height per painted item, the divider included: main row, 2, sub rows; or 2
  // and then the rows when there is no main one. The painting loop below relies on this same
  // order.
  for (std::size_t i = 0; i < panel.rows.size(); ++i) {
    const bool isMain = panel.hasMain && i == 0;
    if (i == 0 && !panel.hasMain) heights.push_back(2);
    heights.push_back(std::max(lineHeightOf(isMain ? mainLabel : subLabel), 1.0 * panel.rows[i].valueSize));
    if (isMain) heights.push_back(2);
  }
  if (panel.rows.empty()) heights.push_back(2);
  double sum = 0;
  for (double h : heights) sum += h;
  // Shares the free height evenly between the items, first at the top and last at the bottom. Six
  // items that add up to 86 in an inner height of 106 stand 4 apart. Content that is too tall gets
  // no gap rather than a negative one.
  const double gap = heights.size() > 1 ? std::max(0.0, (inner.height() - sum) / (heights.size() - 1)) : 0;
  // The slot icon is the box's background. Two or more sub-stat rows spread
  // over its middle: then it fades, so their texts read on it.
  const std::size_t subRows = panel.rows.size() - (panel.hasMain ? 1 : 0);
  // Saving and restoring the painter limits the fading to the icon; the texts painted afterwards
  // keep their full strength.
  p.save();
  if (subRows >= 2) p.setOpacity(kCrossedIconOpacity);
  drawScaledDown(p, r, icon);
  p.restore();
  double y = inner.y();
  std::size_t row = 0;
  for (std::size_t i = 0; i < heights.size(); ++i) {
    // The position is checked along with the height, so a text row is not taken for the divider by
    // its height alone.
    const bool isDivider = heights[i] == 2 && ((panel.hasMain && i == 1) || (!panel.hasMain && i == 0));
    if (isDivider) {
      divider(p, inner.x(), y, inner.width(), 2);
    } else {
      const CardPanelRow& pr = panel.rows[row];
      const bool isMain = panel.hasMain && row == 0;
      const TextStyle& ls = isMain ? mainLabel : subLabel;
      const TextStyle vs{pr.valueSize, true, Qt::white, 1.0};
      const double h = heights[i];
      // `row` counts separately from `i` because the divider has no row. Labels and rows are
      // matched by index, so `labels` must hold one entry for each panel row. A long label shrinks
      // into its 90 pixels, while the value keeps its size.
      drawInSlot(p, inner.x(), y + (h - lineHeightOf(ls)) / 2, 90, labels[row], ls, Align::left);
      drawInSlot(p, inner.x(), y + (h - lineHeightOf(vs)) / 2, inner.width(), qs(pr.value), vs, Align::right, false);
      ++row;
    }
    y += heights[i] + gap;
  }
}

void paintRankBox(QPainter& p, const QRectF& r, const CardModel& m) {
  themeBox(p, r, m.cardColour);
  const QRectF in = r.adjusted(10, 10, -10, -10);
  const TextStyle title{18, true, white(0.8)}, rank{44, true, Qt::white}, total{14, true, Qt::white},
      pieces{9, false, white(0.5)}, note{8, false, white(0.4), 0};
  const double hs[] = {lineHeightOf(title), 2, lineHeightOf(rank), lineHeightOf(total), lineHeightOf(pieces),
                       lineHeightOf(note)};
  double sum = 0;
  for (double h : hs) sum += h;
  // Six items leave five gaps, so the title sits at the top and the note at the bottom with equal
  // space between.
  const double gap = std::max(0.0, (in.height() - sum) / 5);
  double y = in.y();
  drawInSlot(p, in.x(), y, in.width(), m.rankTitle, title, Align::left);
  y += hs[0] + gap;
  divider(p, in.x(), y, in.width(), 2);
  y += hs[1] + gap;
  drawInSlot(p, in.x(), y, in.width(), qs(m.rank.rank), rank, Align::centre);
  y += hs[2] + gap;
  drawInSlot(p, in.x(), y, in.width(), qs(m.rank.total), total, Align::centre);
  y += hs[3] + gap;
  drawInSlot(p, in.x(), y, in.width(), qs(m.rank.pieces), pieces, Align::centre);
  y += hs[4] + gap;
  drawInSlot(p, in.x(), y, in.width(), m.rankNote, note, Align::left);
}

void paintStatBlock(QPainter& p, const QRectF& r, const CardModel& m) {
  themeBox(p, r, m.cardColour);
  const QRectF in = r.adjusted(10, 10, -10, -10);
  const TextStyle label{30, true, white(0.8)}, value{25, true, Qt::white, 1.0}, second{15, true, white(0.5), 1.0};
  // Seven rows of 45 in the 380 inside the 400 high box leave 65, or about 10.8 for each of the
  // six gaps.
  const double gap = (in.height() - 7 * 45) / 6;
  for (int i = 0; i < 7; ++i) {
    const double y = in.y() + i * (45 + gap);
    const CardStatRow& row = m.stats[static_cast<std::size_t>(i)];
    // A row with a second value centres both lines together as one group in its 45 pixels.
    const double valueH = lineHeightOf(value) + (row.second.empty() ? 0 : lineHeightOf(second));
    const double vy = y + (45 - valueH) / 2;
    drawInSlot(p, in.x(), vy, in.width(), qs(row.value), value, Align::right, false);
    if (!row.second.empty())
      drawInSlot(p, in.x(), vy + lineHeightOf(value), in.width(), qs(row.second), second, Align::right, false);
    // The first row's label lines up with the top of its value; the others are centred in their
    // row. From the fourth row on, labels shrink to 170 of the 280 inner pixels, which leaves room
    // for the value at the right.
    const double ly = i == 0 ? vy : y + (45 - lineHeightOf(label)) / 2;
    drawInSlot(p, in.x(), ly, i >= 3 ? 170 : in.width(), m.statLabels[static_cast<std::size_t>(i)], label, Align::left,
               i >= 3);
  }
}

void paintBuffs(QPainter& p, const CardModel& m) {
  lightBox(p, QRectF(420, 420, 660, 130));
  const QColor ground = lightBoxGround(m.cardColour);
  if (m.chips.empty()) {
    const TextStyle faint{30, true, readableInk(white(0.4), ground, 30, true)};
    drawInSlot(p, 420, 480, 660, m.noBuffs, faint, Align::centre);
  }
  // From top to bottom: the two enemy chips, a thin rule, the buff chips and, when there is one,
  // the note. The coordinates stay within the light box painted above, which is also the area that
  // setNote repaints.
  const QRectF in(430, 430, 640, 118);
  const ChipLook look = chipLook(m, 12);
  double x = in.x();
  for (const QString& e : m.enemy) {
    paintChip(p, {x, in.y()}, {e}, look);
    x += chipSize({e}, look).width() + kChipGap;
  }
  double y = in.y() + chipSize({m.enemy[0]}, look).height();
  p.fillRect(QRectF(in.x(), y + 2.5, in.width(), 1), white(0.4));
  y += 6;
  const double noteTop = y + 75;
  // A note takes room from the chips: they get 73 pixels with one, and everything down to the
  // bottom edge without. This is why a note can turn the last chips into a count.
  paintChips(p, QRectF(in.x(), y, 640, (m.note.isEmpty() ? in.bottom() : noteTop - 2) - y), m.chips, m);
  if (m.note.isEmpty()) return;
  // The note on a plate like the chips': no one colour reads on every theme's box.
  const QString note = m.notePrefix + m.note;
  // The plate and the text use the same limited width, so a long note shrinks to end inside its
  // plate.
  const double w = std::min(textSize(note, chipText(look)).width(), in.width() - 2 * kChipPad);
  p.setPen(Qt::NoPen);
  p.setBrush(look.fill);
  p.drawRoundedRect(QRectF(in.x(), noteTop, w + 2 * kChipPad, lineHeightOf(chipText(look)) + 4), 2, 2);
  drawText(p, {in.x() + kChipPad, noteTop + 2}, note, chipText(look), w);
}

// The showcase logo at the right end of the footer, 150 x 35 at most (its
// region is 300 x 70): at full size it would cover the footer's lines.
QRectF footerLogoRect(const CardModel& m) {
  if (m.logo.isNull()) return {};
  QSizeF s = m.logo.size();
  s.scale(150, 35, Qt::KeepAspectRatio);
  // The right edge stays at 1000 and the middle at y 745 whatever the logo's shape. A 300 x 70
  // logo becomes 150 x 35, placed at 850, 727.5.
  return {1000 - s.width(), 710 + (70 - s.height()) / 2, s.width(), s.height()};
}

void paintFooter(QPainter& p, const CardModel& m) {
  themeBox(p, QRectF(420, 700, 660, 90), m.cardColour);
  const TextStyle l1{12, false, white(0.8), 0}, l2{25, true, white(0.8), 0}, l3{12, true, white(0.8), 0};
  // The second and third lines are at least as high as their icons, 25 and 18. A third line
  // without text counts as 0, so the other two are centred by themselves.
  const double h1 = lineHeightOf(l1), h2 = std::max(25.0, lineHeightOf(l2));
  const double h3 = m.footer3.isEmpty() ? 0 : std::max(18.0, lineHeightOf(l3));
  // The lines end short of the logo; a longer one shrinks to fit.
  const QRectF logo = footerLogoRect(m);
  // Without a logo the lines may run to 1005, just short of the corner picture at 1010. With a
  // logo 150 wide they end at 840.
  const double end = logo.isNull() ? 1005 : logo.left() - 10;
  double y = 710 + (78 - (h1 + h2 + h3)) / 2;
  drawText(p, {430, y}, m.footer1, l1, end - 430);
  y += h1;
  searchIcon(p, {430, y + (h2 - 25) / 2}, 25, white(0.8));
  drawText(p, {455, y + (h2 - lineHeightOf(l2)) / 2}, m.footer2, l2, end - 455);
  y += h2;
  if (!m.footer3.isEmpty()) {
    webIcon(p, {430, y + (h3 - 18) / 2}, 18, white(0.8));
    drawText(p, {448, y + (h3 - lineHeightOf(l3)) / 2}, m.footer3, l3, end - 448);
  }
}

void paintCornerImage(QPainter& p, const QRectF& r, const QPixmap& pm) {
  if (pm.isNull()) return;
  // The picture at half opacity, white where it is transparent.
  QImage img(r.size().toSize() * 2, QImage::Format_ARGB32_Premultiplied);
  // The image has twice the box's size, which keeps the picture sharp on denser screens. It starts
  // transparent because the blend below depends on where the picture left it so.
  img.fill(Qt::transparent);
  {
    QPainter ip(&img);
    ip.setRenderHint(QPainter::SmoothPixmapTransform);
    QSizeF s = pm.size();
    s.scale(QSizeF(img.size()), Qt::KeepAspectRatio);
    ip.drawPixmap(QRectF((img.width() - s.width()) / 2, (img.height() - s.height()) / 2, s.width(), s.height()), pm,
                  QRectF(pm.rect()));
    // This mode keeps the picture on top but takes its opacity from the white fill. The result is
    // half opaque everywhere: picture where it was painted, white elsewhere, including the margins
    // of a picture that is not square.
    ip.setCompositionMode(QPainter::CompositionMode_DestinationAtop);
    ip.fillRect(img.rect(), white(0.5));
  }
  QPainterPath clip;
  clip.addRoundedRect(r, kRadius, kRadius);
  p.save();
  p.setClipPath(clip);
  p.drawImage(r, img);
  p.restore();
}

}  // namespace

std::vector<QStringList> cardChipTexts(const CalcState& s, const Translate& tr) {
  std::vector<QStringList> out;
  for (const std::vector<std::string>& chip : cardChipLabels(s, tr)) {
    QStringList labels;
    for (const std::string& l : chip) labels << qs(l);
    out.push_back(std::move(labels));
  }
  return out;
}

// ---- Model ------------------------------------------------------------------------------------

CardModel makeCardModel(const CalcState& s, const QColor& cardColour, const QColor& primary, const QString& webSite,
                        const Translator& translator) {
  // Gathers all that painting needs, so that paintCard does no lookups of its own. The colours are
  // plain arguments and the model does not follow a later change of theme.
  const Translate tr = translator.translate();
  CardModel m;
  m.cardColour = cardColour;
  m.primary = primary;
  // An unknown character has no info, and the placeholder picture stands in.
  const CharacterInfo* info = findCharacter(s.character);
  m.splash = assetPixmap(info ? info->splashimage : kPlaceholderImage);
  m.weapon = assetPixmap(weaponImage(s.weapon));
  m.setA = assetPixmap(artifactSetImage(s.artifactAselect));
  m.setB = assetPixmap(artifactSetImage(s.artifactBselect));
  m.logo = assetPixmap("images/showcaselogo.png");
  m.corner = assetPixmap("images/marlet.png");
  m.constellation = "C" + QString::number(s.Constellation);
  m.level = "Lv " + QString::number(s.level);
  m.refinement = "R" + QString::number(s.weaponref);
  m.weaponLevel = "LV " + QString::number(s.weaponlv);
  m.talents = {QString::number(s.normalatklv), QString::number(s.eskilllv), QString::number(s.eburstlv)};
  m.stats = cardStatRows(s);
  for (std::size_t i = 0; i < 7; ++i) m.statLabels[i] = translator.T(m.stats[i].key);
  m.panels = cardArtifactPanels(s);
  // Icons and labels are filled by the panels' own index and row order, which paintArtifactPanel
  // and textLines rely on.
  for (std::size_t i = 0; i < 5; ++i) {
    m.slotIcons[i] = assetPixmap(m.panels[i].icon);
    for (const CardPanelRow& r : m.panels[i].rows) m.panelLabels[i].push_back(translator.T(r.key));
  }
  m.rank = cardRank(s);
  m.rankTitle = translator.T("Rank");
  m.rankNote = translator.T("*Rank system is just for fun");
  m.chips = cardChipTexts(s, tr);
  const auto enemy = cardEnemyTexts(s, tr);
  m.enemy = {qs(enemy[0]), qs(enemy[1])};
  m.noBuffs = translator.T("No buffs have been selected");
  m.notePrefix = translator.T("Note:");
  m.note = qs(s.cardnote);
  m.box = cardDamageBox(s, tr);
  m.nonCrit = translator.T("Non-Crit");
  m.expectation = translator.T("Expectation");
  m.crit = translator.T("Crit");
  m.footer1 = translator.T("Character Damage Card") + " Made by " + translator.T("title") + " ver " +
              translator.T(s.character) + qs(s.appversion);
  m.footer2 = "\"" + translator.T("title") + " " + translator.T("Orvanta") + "\"";
  // The card is shared as a picture: the site's address goes on it in its outward form.
  m.footer3 = webSite.isEmpty() ? QString()
                                : QString::fromStdString(outwardUrl(translator.T(webSite).toStdString()).value_or(""));
  return m;
}

// ---- View ---------------------------------------------------------------------------------------

DamageCardView::DamageCardView(QWidget* parent) : QWidget(parent) {
  setFixedSize(kWidth, kHeight);
  // Qt does not clear the widget before painting with this set, so paintCard must cover every
  // pixel; its opening fill does that.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void DamageCardView::setModel(CardModel model) {
  model_ = std::move(model);
  // The description is built from model_, so it comes after the move.
  setAccessibleDescription(textLines().join('\n'));
  update();
}

void DamageCardView::setNote(const QString& note) {
  // An unchanged note costs neither a new description nor a repaint.
  if (model_.note == note) return;
  model_.note = note;
  setAccessibleDescription(textLines().join('\n'));
  // Just the buff box shows the note, so only it is repainted. The rectangle must stay equal to
  // the one in paintBuffs.
  update(QRect(420, 420, 660, 130));
}

// Follows the model rather than the painted result, so chips that the card replaces with a count
// are still named here one by one.
QStringList DamageCardView::textLines() const {
  const CardModel& m = model_;
  QStringList out{m.constellation + ' ' + m.level, m.refinement + ' ' + m.weaponLevel,
                  "A " + m.talents[0] + "  E " + m.talents[1] + "  Q " + m.talents[2]};
  for (std::size_t i = 0; i < m.stats.size(); ++i) {
    QString row = m.statLabels[i] + ' ' + qs(m.stats[i].value);
    if (!m.stats[i].second.empty()) row += " (" + qs(m.stats[i].second) + ')';
    out << row;
  }
  for (std::size_t i = 0; i < m.panels.size(); ++i)
    for (std::size_t r = 0; r < m.panels[i].rows.size() && r < m.panelLabels[i].size(); ++r)
      out << m.panelLabels[i][r] + ' ' + qs(m.panels[i].rows[r].value);
  out << m.rankTitle + ' ' + qs(m.rank.rank) << qs(m.rank.total) << qs(m.rank.pieces) << m.rankNote;
  out << m.enemy[0] + ' ' + m.enemy[1];
  if (m.chips.empty()) out << m.noBuffs;
  for (const QStringList& chip : m.chips) out << chip.join(' ');
  if (!m.note.isEmpty()) out << m.notePrefix + m.note;
  for (const CardBlock& b : m.box)
    for (const CardLine& l : b.lines) {
      QString line = qs(l.label);
      // The texts go in through one arg call, so a percent sign followed by a digit inside a text
      // is not taken for a placeholder. A value row has its label only, as on the card.
      if (l.kind != LineKind::valueRow)
        line += QStringLiteral(": %1: %2, %3: %4, %5: %6")
                    .arg(m.nonCrit, qs(l.texts[0]), m.expectation, qs(l.texts[1]), m.crit, qs(l.texts[2]));
      out << line;
    }
  out << m.footer1 << m.footer2;
  if (!m.footer3.isEmpty()) out << m.footer3;
  return out;
}

void DamageCardView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  paintCard(p);
}

QImage DamageCardView::renderImage(qreal pixelRatio) const {
  // The card is opaque: no alpha channel to paint or to encode.
  QImage img(QSize(kWidth, kHeight) * pixelRatio, QImage::Format_RGB32);
  // With the ratio set, the painter still works in card pixels while the image holds more of them:
  // a ratio of 2 gives 2180 x 1600 pixels for the same 1090 x 800 layout.
  img.setDevicePixelRatio(pixelRatio);
  QPainter p(&img);
  paintCard(p);
  return img;
}

// Later steps paint over earlier ones, so the order counts: the background first, each box before
// its contents, and the logo and corner picture after the footer's box.
void DamageCardView::paintCard(QPainter& p) const {
  const CardModel& m = model_;
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  p.fillRect(QRect(0, 0, kWidth, kHeight), m.cardColour);

  // Splash, covering its box.
  const QRectF splash(10, 10, 400, 400);
  themeBox(p, splash, m.cardColour);
  if (!m.splash.isNull()) {
    QPainterPath clip;
    clip.addRoundedRect(splash, kRadius, kRadius);
    p.save();
    p.setClipPath(clip);
    QSizeF s = m.splash.size();
    // Scales until the picture fills both sides, and the rounded clip cuts off the rest. An 800 x
    // 600 picture becomes about 533 x 400 and loses some 67 at the left and the right.
    s.scale(splash.size(), Qt::KeepAspectRatioByExpanding);
    p.drawPixmap(
        QRectF(splash.center().x() - s.width() / 2, splash.center().y() - s.height() / 2, s.width(), s.height()),
        m.splash, QRectF(m.splash.rect()));
    p.restore();
  }
  drawText(p, {20, 10}, m.constellation, {50, true, Qt::white});
  drawText(p, {28, 60}, m.level, {15, true, Qt::white});

  lightBox(p, QRectF(10, 420, 260, 270));
  drawScaledDown(p, QRectF(10, 420, 260, 270), m.weapon);
  drawText(p, {200, 610}, m.refinement, {50, true, Qt::white});
  drawText(p, {208, 657}, m.weaponLevel, {15, true, Qt::white});
  lightBox(p, QRectF(280, 420, 130, 130));
  drawScaledDown(p, QRectF(280, 420, 130, 130), m.setA);
  lightBox(p, QRectF(280, 560, 130, 130));
  drawScaledDown(p, QRectF(280, 560, 130, 130), m.setB);

  const TextStyle letter{90, true, white(0.4)};
  const double boxX[] = {10, 146, 283}, letterX[] = {20, 156, 292};
  const char* letters[] = {"A", "E", "Q"};
  for (int i = 0; i < 3; ++i) {
    themeBox(p, QRectF(boxX[i], 700, 126, 90), m.cardColour);
    drawText(p, {letterX[i], 700}, letters[i], letter);
  }

  paintStatBlock(p, QRectF(420, 10, 300, 400), m);
  // Two columns and three rows; the sixth place, at 910, 282, goes to the rank box.
  const QPointF panelAt[] = {{730, 10}, {910, 10}, {730, 146}, {910, 146}, {730, 282}};
  for (std::size_t i = 0; i < 5; ++i)
    paintArtifactPanel(p, QRectF(panelAt[i], QSizeF(170, 126)), m.panels[i], m.panelLabels[i], m.slotIcons[i], m);
  paintRankBox(p, QRectF(910, 282, 170, 126), m);
  paintBuffs(p, m);
  lightBox(p, QRectF(420, 560, 660, 130));
  paintDamageBox(p, QRectF(430, 570, 640, 118), m);
  paintFooter(p, m);
  if (!m.logo.isNull()) p.drawPixmap(footerLogoRect(m), m.logo, QRectF(m.logo.rect()));
  // Comes after the footer, whose box would otherwise cover it.
  paintCornerImage(p, QRectF(1010, 735, 30, 30), m.corner);

  // Talent levels over their letters.
  const TextStyle level{50, true, Qt::white};
  const QSizeF a = textSize(m.talents[0], level), q = textSize(m.talents[2], level);
  // The first and last levels are set by their right edges, 115 and 387, so a second digit grows
  // to the left and stays in the box. The middle one is centred in a slot of 60.
  drawText(p, {115 - a.width(), 735}, m.talents[0], level);
  drawInSlot(p, 191, 735, 60, m.talents[1], level, Align::centre, false);
  drawText(p, {387 - q.width(), 735}, m.talents[2], level);
}

}  // namespace qm
