#include "dialogs/damagecard.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include <QApplication>
#include <QBuffer>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QSaveFile>
#include <QScrollBar>
#include <QScrollArea>
#include <QStandardPaths>
#include <QTextBoundaryFinder>
#include <QTimer>
#include <QVBoxLayout>

#include "app/assets.h"
#include "app/core/materialcolors.h"
#include "app/core/rating.h"
#include "app/pagecontext.h"
#include "app/http.h"
#include "app/themestore.h"
#include "calc/artifactsets.h"
#include "calc/tables.h"
#include "calc/weapontable.h"
#include "widgets/console.h"
#include "widgets/translator.h"

namespace qm {

namespace {

QString qs(const std::string& s) { return QString::fromStdString(s); }

QColor colourOf(const Swatch& s) {
  if (s.hue == "white") return Qt::white;
  const auto hue = hueByName(s.hue);
  if (!hue) return Qt::black;
  const auto rgb = s.accent ? materialAccent(*hue, s.shade) : materialShade(*hue, s.shade);
  return QColor::fromRgb(static_cast<QRgb>(rgb ? *rgb : materialPrimary(*hue)));
}

QColor white(double opacity) {
  QColor c(Qt::white);
  c.setAlphaF(static_cast<float>(opacity));
  return c;
}

// ---- Text ----------------------------------------------------------------------------------

struct TextStyle {
  int px = 12;
  bool bold = true;
  QColor colour = Qt::white;
  double lineHeight = 1.1;  // 0: the font's own
};

QFont fontOf(const TextStyle& t) {
  QFont f = QApplication::font();
  f.setPixelSize(t.px);
  f.setBold(t.bold);
  return f;
}

double lineHeightOf(const TextStyle& t) {
  return t.lineHeight > 0 ? t.lineHeight * t.px : QFontMetricsF(fontOf(t)).height();
}

QSizeF textSize(const QString& text, const TextStyle& t) {
  return {QFontMetricsF(fontOf(t)).horizontalAdvance(text), lineHeightOf(t)};
}

// Draws one line with its box's top-left at `at`; a text wider than
// `maxWidth` (when given) is shrunk as a whole. Returns the drawn size.
QSizeF drawText(QPainter& p, QPointF at, const QString& text, const TextStyle& t, double maxWidth = 0) {
  const QFont f = fontOf(t);
  const QFontMetricsF fm(f);
  const double w = fm.horizontalAdvance(text);
  const double h = lineHeightOf(t);
  const double scale = (maxWidth > 0 && w > maxWidth) ? maxWidth / w : 1.0;
  p.save();
  p.translate(at);
  p.scale(scale, scale);
  p.setFont(f);
  p.setPen(t.colour);
  p.drawText(QPointF(0, (h - fm.ascent() - fm.descent()) / 2 + fm.ascent()), text);
  p.restore();
  return {w * scale, h * scale};
}

enum class Align { left, centre, right };

// A line placed in a slot of `width` from `x`.
QSizeF drawInSlot(QPainter& p, double x, double y, double width, const QString& text, const TextStyle& t, Align a,
                  bool shrink = true) {
  const QSizeF natural = textSize(text, t);
  const double w = shrink ? std::min(natural.width(), width) : natural.width();
  const double left = a == Align::left ? x : a == Align::centre ? x + (width - w) / 2 : x + width - w;
  return drawText(p, {left, y}, text, t, shrink ? width : 0);
}

// ---- Boxes ----------------------------------------------------------------------------------

constexpr double kRadius = 10;
constexpr int kPngQuality = 50;
// A slot icon under the sub-stat rows shows this faintly.
constexpr double kCrossedIconOpacity = 0.3;

// A soft shadow of a rounded box: drawn once per size and colour, blurred by
// scaling down and up again.
const QImage& shadowImage(int w, int h, QColor colour) {
  static std::map<std::tuple<int, int, QRgb>, QImage> cache;
  const auto key = std::make_tuple(w, h, colour.rgba());
  auto it = cache.find(key);
  if (it != cache.end()) return it->second;
  constexpr int m = 16, spread = 1, down = 5;
  QImage img(w + 2 * m, h + 2 * m, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  {
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawRoundedRect(QRectF(m - spread, m - spread, w + 2 * spread, h + 2 * spread), kRadius, kRadius);
  }
  const QImage small = img.scaled(img.width() / down, img.height() / down, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  QImage blurred = small.scaled(img.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  return cache.emplace(key, std::move(blurred)).first->second;
}

void drawShadow(QPainter& p, const QRectF& r, QColor colour, QPointF offset) {
  const QImage& img = shadowImage(static_cast<int>(r.width()), static_cast<int>(r.height()), colour);
  p.drawImage(QPointF(r.x() - 16 + offset.x(), r.y() - 16 + offset.y()), img);
}

void themeBox(QPainter& p, const QRectF& r, const QColor& fill) {
  QColor black(Qt::black);
  black.setAlphaF(0.3f);
  drawShadow(p, r, black, {4, 4});
  drawShadow(p, r, white(0.15), {-4, -4});
  p.setPen(Qt::NoPen);
  p.setBrush(fill);
  p.drawRoundedRect(r, kRadius, kRadius);
}

void lightBox(QPainter& p, const QRectF& r) {
  p.setPen(Qt::NoPen);
  p.setBrush(white(0.2));
  p.drawRoundedRect(r, kRadius, kRadius);
}

// The picture shrunk to fit the box (never enlarged), centred.
void drawScaledDown(QPainter& p, const QRectF& box, const QPixmap& pm) {
  if (pm.isNull()) return;
  QSizeF s = pm.size();
  if (s.width() > box.width() || s.height() > box.height()) s.scale(box.size(), Qt::KeepAspectRatio);
  p.drawPixmap(QRectF(box.center().x() - s.width() / 2, box.center().y() - s.height() / 2, s.width(), s.height()),
               pm, QRectF(pm.rect()));
}

void divider(QPainter& p, double x, double y, double w, double h) {
  p.fillRect(QRectF(x, y, w, h), white(0.4));
}

// ---- Small icons of the footer ----------------------------------------------------------------

void searchIcon(QPainter& p, QPointF at, double size, const QColor& c) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  QPen pen(c, size * 0.1);
  p.setPen(pen);
  p.setBrush(Qt::NoBrush);
  const double r = size * 0.28;
  const QPointF centre(at.x() + size * 0.4, at.y() + size * 0.4);
  p.drawEllipse(centre, r, r);
  pen.setWidthF(size * 0.14);
  pen.setCapStyle(Qt::RoundCap);
  p.setPen(pen);
  p.drawLine(QPointF(centre.x() + r * 0.75, centre.y() + r * 0.75), QPointF(at.x() + size * 0.88, at.y() + size * 0.88));
  p.restore();
}

void webIcon(QPainter& p, QPointF at, double size, const QColor& c) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(c, size * 0.08));
  p.setBrush(Qt::NoBrush);
  const QRectF r(at.x() + size * 0.1, at.y() + size * 0.1, size * 0.8, size * 0.8);
  p.drawEllipse(r);
  p.drawEllipse(QRectF(r.center().x() - r.width() * 0.2, r.y(), r.width() * 0.4, r.height()));
  p.drawLine(QPointF(r.left(), r.center().y()), QPointF(r.right(), r.center().y()));
  p.restore();
}

// The "Save Card" button's download mark: an arrow onto a tray.
QIcon downloadIcon(const QColor& c, int size) {
  QPixmap pm(size * 2, size * 2);
  pm.setDevicePixelRatio(2);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  QPen pen(c, size * 0.1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  p.setPen(pen);
  const double s = size;
  p.drawLine(QPointF(s / 2, s * 0.15), QPointF(s / 2, s * 0.62));
  p.drawPolyline(QPolygonF{{s * 0.3, s * 0.45}, {s / 2, s * 0.65}, {s * 0.7, s * 0.45}});
  p.drawPolyline(QPolygonF{{s * 0.18, s * 0.7}, {s * 0.18, s * 0.82}, {s * 0.82, s * 0.82}, {s * 0.82, s * 0.7}});
  return QIcon(pm);
}

// ---- The damage box ------------------------------------------------------------------------------

const TextStyle kLineTitle{35, true, Qt::white};
const TextStyle kValueName{35, true, white(0.8)};
const TextStyle kValueNumber{50, true, Qt::white};

struct LinePlan {
  const CardLine* line;
  std::array<QString, 3> values;  // "Non-Crit:" ... with their numbers
  double width = 0, height = 0;
};

double valueWidth(const QString& name, const QString& number) {
  return textSize(name, kValueName).width() + textSize(number, kValueNumber).width();
}

LinePlan planLine(const CardLine& l, const CardModel& m) {
  LinePlan plan{&l, {}, 0, 0};
  const double title = textSize(qs(l.label), kLineTitle).width();
  const double bars = std::max({l.bars[0], l.bars[1], l.bars[2]});
  plan.width = std::max(title, bars);
  plan.height = l.spaceBefore + lineHeightOf(kLineTitle);
  if (l.kind == LineKind::valueRow) {
    plan.height += l.barHeight + (l.barHeight == 10 ? 10 : 0);
    return plan;
  }
  const QString names[] = {m.nonCrit + ":", m.expectation + ":", m.crit + ":"};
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
  p.fillRect(QRectF(x, y, l.bars[1], 10), colourOf(l.colours.exp));
  p.fillRect(QRectF(x, y, l.bars[0], 10), colourOf(l.colours.nc));
  y += 10;
  const QString names[] = {m.nonCrit + ":", m.expectation + ":", m.crit + ":"};
  double widths[3], total = 0;
  for (int i = 0; i < 3; ++i) total += widths[i] = valueWidth(names[i], qs(l.texts[static_cast<std::size_t>(i)]));
  const double gap = std::max(10.0, (plan.width - total) / 2);
  double vx = x;
  const double nameDrop = (lineHeightOf(kValueNumber) - lineHeightOf(kValueName)) * 0.75;
  for (int i = 0; i < 3; ++i) {
    const QSizeF n = drawText(p, {vx, y + nameDrop}, names[i], kValueName);
    drawText(p, {vx + n.width(), y}, qs(l.texts[static_cast<std::size_t>(i)]), kValueNumber);
    vx += widths[i] + gap;
  }
}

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
  const double scale = std::min({1.0, area.width() / width, area.height() / height});
  p.save();
  p.translate(area.x() + (area.width() - width * scale) / 2, area.y() + (area.height() - height * scale) / 2);
  p.scale(scale, scale);
  double y = 0;
  for (const BlockPlan& b : blocks) {
    for (const LinePlan& l : b.lines) {
      paintLine(p, l, b.centred ? (b.width - l.width) / 2 : 0, y, m);
      y += l.height;
    }
  }
  p.restore();
}

// ---- Chips ----------------------------------------------------------------------------------------

const TextStyle kChipText{12, true, Qt::black};

QSizeF chipSize(const QString& label) {
  const QSizeF t = textSize(label, kChipText);
  return {t.width() + 4, t.height() + 4};
}

void paintChip(QPainter& p, QPointF at, const QString& label, const QColor& primary) {
  const QSizeF s = chipSize(label);
  p.setPen(Qt::NoPen);
  p.setBrush(white(0.8));
  p.drawRoundedRect(QRectF(at, s), 2, 2);
  TextStyle t = kChipText;
  t.colour = primary;
  drawText(p, at + QPointF(2, 2), label, t);
}

// Chip places flowing in rows of `width`; returns the height used.
double flowChips(const QStringList& chips, double width, std::vector<QPointF>& at) {
  at.clear();
  double x = 0, y = 0, rowH = 0;
  for (const QString& c : chips) {
    const QSizeF s = chipSize(c);
    if (x > 0 && x + s.width() > width) {
      x = 0;
      y += rowH + 2;
      rowH = 0;
    }
    at.emplace_back(x, y);
    x += s.width() + 2;
    rowH = std::max(rowH, s.height());
  }
  return chips.isEmpty() ? 0 : y + rowH;
}

// Chips that do not fit the 640 x 75 area are drawn smaller, the whole area scaled.
void paintChips(QPainter& p, const QRectF& area, const QStringList& chips, const QColor& primary) {
  std::vector<QPointF> at;
  double scale = 1.0;
  while (flowChips(chips, area.width() / scale, at) * scale > area.height() && scale > 0.2) scale *= 0.95;
  flowChips(chips, area.width() / scale, at);
  p.save();
  p.translate(area.topLeft());
  p.scale(scale, scale);
  for (int i = 0; i < chips.size(); ++i) paintChip(p, at[static_cast<std::size_t>(i)], chips[i], primary);
  p.restore();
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
  for (std::size_t i = 0; i < panel.rows.size(); ++i) {
    const bool isMain = panel.hasMain && i == 0;
    if (i == 0 && !panel.hasMain) heights.push_back(2);
    heights.push_back(std::max(lineHeightOf(isMain ? mainLabel : subLabel), 1.0 * panel.rows[i].valueSize));
    if (isMain) heights.push_back(2);
  }
  if (panel.rows.empty()) heights.push_back(2);
  double sum = 0;
  for (double h : heights) sum += h;
  const double gap = heights.size() > 1 ? std::max(0.0, (inner.height() - sum) / (heights.size() - 1)) : 0;
  // The slot icon is the box's background. Two or more sub-stat rows spread
  // over its middle: then it fades, so their texts read on it.
  const std::size_t subRows = panel.rows.size() - (panel.hasMain ? 1 : 0);
  p.save();
  if (subRows >= 2) p.setOpacity(kCrossedIconOpacity);
  drawScaledDown(p, r, icon);
  p.restore();
  double y = inner.y();
  std::size_t row = 0;
  for (std::size_t i = 0; i < heights.size(); ++i) {
    const bool isDivider = heights[i] == 2 && ((panel.hasMain && i == 1) || (!panel.hasMain && i == 0));
    if (isDivider) {
      divider(p, inner.x(), y, inner.width(), 2);
    } else {
      const CardPanelRow& pr = panel.rows[row];
      const bool isMain = panel.hasMain && row == 0;
      const TextStyle& ls = isMain ? mainLabel : subLabel;
      const TextStyle vs{pr.valueSize, true, Qt::white, 1.0};
      const double h = heights[i];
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
  const double gap = (in.height() - 7 * 45) / 6;
  for (int i = 0; i < 7; ++i) {
    const double y = in.y() + i * (45 + gap);
    const CardStatRow& row = m.stats[static_cast<std::size_t>(i)];
    const double valueH = lineHeightOf(value) + (row.second.empty() ? 0 : lineHeightOf(second));
    const double vy = y + (45 - valueH) / 2;
    drawInSlot(p, in.x(), vy, in.width(), qs(row.value), value, Align::right, false);
    if (!row.second.empty())
      drawInSlot(p, in.x(), vy + lineHeightOf(value), in.width(), qs(row.second), second, Align::right, false);
    const double ly = i == 0 ? vy : y + (45 - lineHeightOf(label)) / 2;
    drawInSlot(p, in.x(), ly, i >= 3 ? 170 : in.width(), m.statLabels[static_cast<std::size_t>(i)], label,
               Align::left, i >= 3);
  }
}

void paintBuffs(QPainter& p, const CardModel& m) {
  if (m.chips.isEmpty())
    drawInSlot(p, 420, 480, 660, m.noBuffs, TextStyle{30, true, white(0.4)}, Align::centre);
  lightBox(p, QRectF(420, 420, 660, 130));
  const QRectF in(430, 430, 640, 118);
  double x = in.x();
  for (const QString& e : m.enemy) {
    paintChip(p, {x, in.y()}, e, m.primary);
    x += chipSize(e).width() + 5;
  }
  double y = in.y() + chipSize(m.enemy[0]).height();
  p.fillRect(QRectF(in.x(), y + 2.5, in.width(), 1), white(0.4));
  y += 6;
  paintChips(p, QRectF(in.x(), y, 640, 75), m.chips, m.primary);
  y += 75;
  if (!m.note.isEmpty()) drawText(p, {in.x(), y}, m.notePrefix + m.note, TextStyle{12, true, white(0.8)}, in.width());
}

// The showcase logo at the right end of the footer, 150 x 35 at most (its
// region is 300 x 70): at full size it would cover the footer's lines.
QRectF footerLogoRect(const CardModel& m) {
  if (m.logo.isNull()) return {};
  QSizeF s = m.logo.size();
  s.scale(150, 35, Qt::KeepAspectRatio);
  return {1000 - s.width(), 710 + (70 - s.height()) / 2, s.width(), s.height()};
}

void paintFooter(QPainter& p, const CardModel& m) {
  themeBox(p, QRectF(420, 700, 660, 90), m.cardColour);
  const TextStyle l1{12, false, white(0.8), 0}, l2{25, true, white(0.8), 0}, l3{12, true, white(0.8), 0};
  const double h1 = lineHeightOf(l1), h2 = std::max(25.0, lineHeightOf(l2));
  const double h3 = m.footer3.isEmpty() ? 0 : std::max(18.0, lineHeightOf(l3));
  // The lines end short of the logo; a longer one shrinks to fit.
  const QRectF logo = footerLogoRect(m);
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
  img.fill(Qt::transparent);
  {
    QPainter ip(&img);
    ip.setRenderHint(QPainter::SmoothPixmapTransform);
    QSizeF s = pm.size();
    s.scale(QSizeF(img.size()), Qt::KeepAspectRatio);
    ip.drawPixmap(QRectF((img.width() - s.width()) / 2, (img.height() - s.height()) / 2, s.width(), s.height()), pm,
                  QRectF(pm.rect()));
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

// ---- Model ------------------------------------------------------------------------------------

CardModel makeCardModel(const CalcState& s, const QColor& cardColour, const QColor& primary, const QString& webSite,
                        const Translator& translator) {
  const Translate tr = translator.translate();
  CardModel m;
  m.cardColour = cardColour;
  m.primary = primary;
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
  for (std::size_t i = 0; i < 5; ++i) {
    m.slotIcons[i] = assetPixmap(m.panels[i].icon);
    for (const CardPanelRow& r : m.panels[i].rows) m.panelLabels[i].push_back(translator.T(r.key));
  }
  m.rank = cardRank(s);
  m.rankTitle = translator.T("Rank");
  m.rankNote = translator.T("*Rank system is just for fun");
  for (const std::string& c : cardChipLabels(s, tr)) m.chips << qs(c);
  const auto enemy = cardEnemyTexts(s, tr);
  m.enemy = {qs(enemy[0]), qs(enemy[1])};
  m.noBuffs = translator.T("No buffs have been selected");
  m.notePrefix = translator.T("Note:");
  m.note = qs(s.cardnote);
  m.box = cardDamageBox(s, tr);
  m.nonCrit = translator.T("Non-Crit");
  m.expectation = translator.T("Expectation");
  m.crit = translator.T("Crit");
  m.footer1 = translator.T("Character Damage Card") + " Made by " + translator.T("title") + " ver " + translator.T(s.character) + qs(s.appversion);
  m.footer2 = "\"" + translator.T("title") + " " + translator.T("Orvanta") + "\"";
  m.footer3 = webSite.isEmpty() ? QString() : translator.T(webSite);
  return m;
}

// ---- View ---------------------------------------------------------------------------------------

DamageCardView::DamageCardView(QWidget* parent) : QWidget(parent) {
  setFixedSize(kWidth, kHeight);
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void DamageCardView::setModel(CardModel model) {
  model_ = std::move(model);
  update();
}

void DamageCardView::setNote(const QString& note) {
  if (model_.note == note) return;
  model_.note = note;
  update(QRect(420, 420, 660, 130));
}

void DamageCardView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  paintCard(p);
}

QImage DamageCardView::renderImage(qreal pixelRatio) const {
  // The card is opaque: no alpha channel to paint or to encode.
  QImage img(QSize(kWidth, kHeight) * pixelRatio, QImage::Format_RGB32);
  img.setDevicePixelRatio(pixelRatio);
  QPainter p(&img);
  paintCard(p);
  return img;
}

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
    s.scale(splash.size(), Qt::KeepAspectRatioByExpanding);
    p.drawPixmap(QRectF(splash.center().x() - s.width() / 2, splash.center().y() - s.height() / 2, s.width(), s.height()),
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
  const QPointF panelAt[] = {{730, 10}, {910, 10}, {730, 146}, {910, 146}, {730, 282}};
  for (std::size_t i = 0; i < 5; ++i)
    paintArtifactPanel(p, QRectF(panelAt[i], QSizeF(170, 126)), m.panels[i], m.panelLabels[i], m.slotIcons[i], m);
  paintRankBox(p, QRectF(910, 282, 170, 126), m);
  paintBuffs(p, m);
  lightBox(p, QRectF(420, 560, 660, 130));
  paintDamageBox(p, QRectF(430, 570, 640, 118), m);
  paintFooter(p, m);
  if (!m.logo.isNull()) p.drawPixmap(footerLogoRect(m), m.logo, QRectF(m.logo.rect()));
  paintCornerImage(p, QRectF(1010, 735, 30, 30), m.corner);

  // Talent levels over their letters.
  const TextStyle level{50, true, Qt::white};
  const QSizeF a = textSize(m.talents[0], level), q = textSize(m.talents[2], level);
  drawText(p, {115 - a.width(), 735}, m.talents[0], level);
  drawInSlot(p, 191, 735, 60, m.talents[1], level, Align::centre, false);
  drawText(p, {387 - q.width(), 735}, m.talents[2], level);
}

// ---- Dialog ---------------------------------------------------------------------------------------

QString limitGraphemes(const QString& text, int limit, bool* cut) {
  QTextBoundaryFinder f(QTextBoundaryFinder::Grapheme, text);
  int count = 0;
  qsizetype end = 0;
  while (f.toNextBoundary() != -1) {
    if (++count > limit) {
      if (cut) *cut = true;
      return text.left(end);
    }
    end = f.position();
  }
  if (cut) *cut = false;
  return text;
}

QByteArray encodeCardPng(const QImage& image) {
  QByteArray png;
  QBuffer buf(&png);
  buf.open(QIODevice::WriteOnly);
  // A lighter compression than the default: the encoding is most of a save's time.
  image.save(&buf, "PNG", kPngQuality);
  return png;
}

QString cardSaveFolder() {
  const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
  if (!pictures.isEmpty() && QFileInfo(pictures).isDir()) return pictures;
  return QDir::homePath();
}

CardPlatform desktopCardPlatform(QWidget* dialogParent, const Translator& tr) {
  QPointer<QWidget> parent(dialogParent);
  CardPlatform p;
  p.chooseSaveFile = [parent, &tr](const QString& name) {
    return QFileDialog::getSaveFileName(parent, tr.T("Save Card"), QDir(cardSaveFolder()).filePath(name),
                                        QStringLiteral("PNG (*.png)"));
  };
  p.now = [] { return QDateTime::currentDateTime(); };
  return p;
}

DamageCardDialog::DamageCardDialog(PageContext& page, CardPlatform platform, NoticeSink notices, QWidget* parent)
    : QDialog(parent), page_(page), platform_(std::move(platform)), notices_(std::move(notices)) {
  setWindowTitle(page_.T("Character Damage Card"));
  setAttribute(Qt::WA_DeleteOnClose);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* pageScroll = new QScrollArea(this);
  pageScroll->setWidgetResizable(true);
  pageScroll->setFrameShape(QFrame::NoFrame);
  outer->addWidget(pageScroll);

  auto* content = new QWidget;
  auto* col = new QVBoxLayout(content);
  col->setContentsMargins(8, 8, 8, 18);
  col->setSpacing(10);
  auto* title = new QLabel(page_.T("Character Damage Card"), content);
  QFont tf = title->font();
  tf.setPixelSize(20);
  title->setFont(tf);
  col->addWidget(title);

  scroller_ = new QScrollArea(content);
  scroller_->setFrameShape(QFrame::NoFrame);
  scroller_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroller_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  card_ = new DamageCardView;
  scroller_->setWidget(card_);
  scroller_->setFixedHeight(DamageCardView::kHeight + scroller_->horizontalScrollBar()->sizeHint().height());
  scroller_->setMaximumWidth(DamageCardView::kWidth + 2);
  col->addWidget(scroller_);

  note_ = new QLineEdit(content);
  note_->setFixedSize(200, 50);
  note_->setPlaceholderText(page_.T("Anything to Note:"));
  note_->setTextMargins(5, 5, 5, 5);
  QFont nf = note_->font();
  nf.setPixelSize(15);
  note_->setFont(nf);
  col->addWidget(note_, 0, Qt::AlignHCenter);

  save_ = new QPushButton(page_.T("Save Card"), content);
  save_->setMinimumSize(200, 40);
  save_->setIcon(downloadIcon(Qt::white, 24));
  save_->setIconSize(QSize(24, 24));
  save_->setProperty("qmRole", "primaryButton");
  save_->setCursor(Qt::PointingHandCursor);
  page_.themes.style(save_, "primaryButton");
  col->addWidget(save_, 0, Qt::AlignHCenter);
  col->addStretch(1);
  pageScroll->setWidget(content);
  page_.model.saveCardButtonKey.widget = save_;
  page_.model.cardCaptureController.key.widget = card_;

  const Theme& theme = page_.themes.current();
  card_->setModel(makeCardModel(page_.state, theme.onError, theme.primary, qs(page_.settings.webSite), page_.translator));
  note_->setText(page_.model.field("cardnote").text());
  connect(note_, &QLineEdit::textChanged, this, &DamageCardDialog::onCardNoteChanged);
  connect(save_, &QPushButton::clicked, this, &DamageCardDialog::onSaveCard);
  resize(std::min(DamageCardView::kWidth + 40, parent ? parent->width() : DamageCardView::kWidth + 40),
         std::min(DamageCardView::kHeight + 200, parent ? parent->height() : DamageCardView::kHeight + 200));
}

void DamageCardDialog::onCardNoteChanged(const QString& text) {
  bool cut = false;
  const QString kept = limitGraphemes(text, kNoteLimit, &cut);
  if (cut) {
    const int pos = std::min(note_->cursorPosition(), static_cast<int>(kept.size()));
    const QSignalBlocker block(note_);
    note_->setText(kept);
    note_->setCursorPosition(pos);
  }
  page_.state.cardnote = kept.toStdString();
  page_.model.field("cardnote").setText(kept);
  card_->setNote(kept);
}

void DamageCardDialog::onSaveCard() {
  QPointer<DamageCardDialog> self(this);
  QTimer::singleShot(10, this, [self] {
    if (!self) return;
    const qreal ratio = self->card_->devicePixelRatioF();
    self->exportCardImage(encodeCardPng(self->card_->renderImage(ratio > 0 ? ratio : 1.0)));
  });
}

void DamageCardDialog::exportCardImage(const QByteArray& png) {
  if (png.isEmpty()) return;
  const QDateTime now = platform_.now ? platform_.now() : QDateTime::currentDateTime();
  const QDate d = now.date();
  const QTime t = now.time();
  consoleLine(now.toString("yyyyMMdd") + " " + now.toString("HHmmss"));
  const LocalTime lt{d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second()};
  const QString name = qs(cardFileName(page_.state.character, lt));
  const QString path = platform_.chooseSaveFile ? platform_.chooseSaveFile(name) : QString();
  if (path.isEmpty()) return;
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(png) != png.size() || !file.commit()) {
    consoleLine("card export failed: " + file.errorString());
    showNotice(notices_, errorNotice(file.errorString().toStdString()));
    return;
  }
  consoleLine(QString("card saved: %1 bytes").arg(png.size()));
  emit exported(path);
}

// ---- Opening ---------------------------------------------------------------------------------------

DamageCard::DamageCard(PageContext& page, QObject* parent) : QObject(parent), page_(page) {
  platform_ = desktopCardPlatform(&page.host, page.translator);
  notices_ = pageNoticeSink(page);
}

void DamageCard::setPending(bool p) {
  if (pending_ == p) return;
  pending_ = p;
  emit pendingChanged(p);
}

void DamageCard::openCard() {
  // One request at a time: taps during the wait open no second card.
  if (pending_) return;
  setPending(true);
  fetchstat([this] {
    setPending(false);
    showCard();
  });
}

void DamageCard::fetchstat(std::function<void()> done) {
  const std::string& server = page_.settings.ratingServer;
  const RatingTexts before = ratingTexts(page_.state);
  if (server.empty()) {
    consoleLine("rating: no rating service is set");
    storeRatingTexts(page_.state, applyRatingReply(before, HttpReply{0, {}, "no rating service"}).texts);
    QTimer::singleShot(0, this, std::move(done));
    return;
  }
  const std::string url = ratingUrl(server, page_.state);
  page_.http.get(qs(url), this, [this, url, done = std::move(done)](const HttpReply& reply) {
    consoleLine(qs(ratingConsoleLine(url, reply)));
    const RatingOutcome o = applyRatingReply(ratingTexts(page_.state), reply);
    if (!o.rated) consoleLine(qs("rating: " + o.problem));
    storeRatingTexts(page_.state, o.texts);
    if (o.rated) page_.refresher.requestRefresh();
    done();
  });
}

void DamageCard::showCard() {
  auto* d = new DamageCardDialog(page_, platform_, notices_, page_.dialogParent());
  dialog_ = d;
  d->setModal(true);
  connect(d, &QDialog::finished, &page_.host, [page = &page_] { page->setLabelAndRefresh(std::nullopt); });
  d->open();
  emit cardOpened(d);
}

}  // namespace qm
