/*
 * Painting helpers for cards: colours from swatches, lines of text, boxes with shadows, contrast
 * checks and small icons. Text is measured and drawn with the same font and line height, so a
 * layout worked out from the measured size fits what is painted. Lines placed in a slot also go
 * through the one drawing function, which reports them to a recorder while one is alive. That
 * recorder pointer is the state the helpers share; the rest depends on the arguments and the
 * application's font.
 */
#include "dialogs/cardpaintkit.h"

#include <cmath>

#include <QApplication>
#include <QFontMetricsF>
#include <QImage>
#include <QPen>
#include <QPolygonF>

#include "appcore/contrast.h"
#include "appcore/materialcolors.h"
#include "widgets/boxshadow.h"

namespace qm::cardkit {

namespace {
std::vector<PaintedText>* recording = nullptr;
}  // namespace

// One recorder at a time: the destructor clears the pointer and does not bring back an earlier
// one. The vector must outlive the recorder, as only its address is kept.
TextRecorder::TextRecorder(std::vector<PaintedText>& out) { recording = &out; }
TextRecorder::~TextRecorder() { recording = nullptr; }

QString qs(const std::string& s) { return QString::fromStdString(s); }

// White is no hue of the table and is handled first. An unknown hue gives black; a known hue
// without the asked shade falls back to its primary colour.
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

QFont fontOf(const TextStyle& t) {
  QFont f = QApplication::font();
  f.setPixelSize(t.px);
  f.setBold(t.bold);
  return f;
}

double lineHeightOf(const TextStyle& t) {
  // lineHeight is a factor of the font size: 1.5 at 20 px gives 30. Zero or less takes the font's
  // own height.
  return t.lineHeight > 0 ? t.lineHeight * t.px : QFontMetricsF(fontOf(t)).height();
}

QSizeF textSize(const QString& text, const TextStyle& t) {
  return {QFontMetricsF(fontOf(t)).horizontalAdvance(text), lineHeightOf(t)};
}

// The point is the top left corner of the line, not its baseline. Text wider than maxWidth is
// scaled down as a whole: 200 wide and 30 high with a limit of 150 is drawn at 0.75 and returned
// as 150 x 22.5. A limit of zero or less means none.
QSizeF drawText(QPainter& p, QPointF at, const QString& text, const TextStyle& t, double maxWidth) {
  const QFont f = fontOf(t);
  const QFontMetricsF fm(f);
  const double w = fm.horizontalAdvance(text);
  const double h = lineHeightOf(t);
  const double scale = (maxWidth > 0 && w > maxWidth) ? maxWidth / w : 1.0;
  p.save();
  p.translate(at);
  p.scale(scale, scale);
  if (recording) {
    // Recorded as it lands after the painter's transforms, the shrinking included. The root of the
    // determinant is the overall scale, so 20 px text drawn at 0.75 is noted as 15 px.
    const QTransform& world = p.worldTransform();
    recording->push_back(
        {text, world.mapRect(QRectF(0, 0, w, h)), t.px * std::sqrt(std::abs(world.determinant())), t.bold, t.colour});
  }
  p.setFont(f);
  p.setPen(t.colour);
  // Centres ascent plus descent in the line and moves down to the baseline: height 30, ascent 18
  // and descent 5 give 3.5 + 18 = 21.5.
  p.drawText(QPointF(0, (h - fm.ascent() - fm.descent()) / 2 + fm.ascent()), text);
  p.restore();
  return {w * scale, h * scale};
}

QSizeF drawInSlot(QPainter& p, double x, double y, double width, const QString& text, const TextStyle& t, Align a,
                  bool shrink) {
  const QSizeF natural = textSize(text, t);
  const double w = shrink ? std::min(natural.width(), width) : natural.width();
  // A 60 wide text centred in a slot of 100 at x 10 starts at 30. Without shrinking, a text of 140
  // starts at -10 and sticks out by 20 on both sides.
  const double left = a == Align::left ? x : a == Align::centre ? x + (width - w) / 2 : x + width - w;
  return drawText(p, {left, y}, text, t, shrink ? width : 0);
}

// ---- Boxes ----------------------------------------------------------------------------------

// A soft shadow of a rounded box: drawn once per size and colour, blurred by
// scaling down and up again.
namespace {

// A soft shadow of a rounded box, the box spread by a pixel and blurred.
void drawShadow(QPainter& p, const QRectF& r, QColor colour, QPointF offset) {
  // The image has 16 px of room on each side for the blur, and drawing starts 16 px earlier to
  // make up for it. The position is not part of the shape, so boxes of equal size and colour ask
  // for the same shadow.
  constexpr int m = 16, spread = 1;
  constexpr double sigma = 1.8;
  const QSize size(static_cast<int>(r.width()), static_cast<int>(r.height()));
  const BoxShadowShape shape{size + QSize(2 * m, 2 * m),
                             QRectF(m - spread, m - spread, size.width() + 2 * spread, size.height() + 2 * spread),
                             kRadius,
                             sigma,
                             colour,
                             1.0};
  p.drawImage(QPointF(r.x() - m + offset.x(), r.y() - m + offset.y()), cachedBoxShadow(shape));
}

}  // namespace

void themeBox(QPainter& p, const QRectF& r, const QColor& fill) {
  QColor black(Qt::black);
  black.setAlphaF(0.3f);
  // Dark to the lower right and light to the upper left make the box look raised. Both come before
  // the fill, which covers their inner parts.
  drawShadow(p, r, black, {4, 4});
  drawShadow(p, r, white(0.15), {-4, -4});
  p.setPen(Qt::NoPen);
  p.setBrush(fill);
  p.drawRoundedRect(r, kRadius, kRadius);
}

// Mixes by the top colour's opacity: white at 0.2 over a channel of 100 gives 51 + 80 = 131. The
// result is opaque, and the opacity of the lower colour is ignored.
QColor over(const QColor& top, const QColor& under) {
  const double a = top.alphaF();
  auto mix = [a](int t, int u) { return static_cast<int>(std::lround(t * a + u * (1 - a))); };
  return QColor(mix(top.red(), under.red()), mix(top.green(), under.green()), mix(top.blue(), under.blue()));
}

QColor readableInk(const QColor& preferred, const QColor& ground, int px, bool bold) {
  const double needed = neededContrast(px, bold);
  const auto rgb = [](const QColor& c) { return static_cast<std::uint32_t>(c.rgb() & 0xFFFFFFu); };
  // A translucent ink is judged as it looks on the ground, but returned with its opacity
  // unchanged.
  if (contrastRatio(rgb(over(preferred, ground)), rgb(ground)) >= needed) return preferred;
  // The card's text is white: it stays so wherever white is enough.
  const QColor dark(0x21, 0x21, 0x21);
  const double onWhite = contrastRatio(0xFFFFFF, rgb(ground));
  // Dark is taken only when white falls short and dark has the higher contrast. If neither reaches
  // the needed value, the better of the two is used.
  return onWhite >= needed || onWhite >= contrastRatio(rgb(dark), rgb(ground)) ? QColor(Qt::white) : dark;
}

// The colour a lightBox() has on this ground, for checking ink against it; the 0.2 must match the
// one used there.
QColor lightBoxGround(const QColor& ground) { return over(white(0.2), ground); }

void lightBox(QPainter& p, const QRectF& r) {
  p.setPen(Qt::NoPen);
  p.setBrush(white(0.2));
  p.drawRoundedRect(r, kRadius, kRadius);
}

void drawScaledDown(QPainter& p, const QRectF& box, const QPixmap& pm) {
  if (pm.isNull()) return;
  QSizeF s = pm.size();
  // Shrinks but never enlarges: 100 x 50 in a box of 60 x 60 becomes 60 x 30, and a smaller
  // picture is centred at its own size.
  if (s.width() > box.width() || s.height() > box.height()) s.scale(box.size(), Qt::KeepAspectRatio);
  p.drawPixmap(QRectF(box.center().x() - s.width() / 2, box.center().y() - s.height() / 2, s.width(), s.height()), pm,
               QRectF(pm.rect()));
}

void divider(QPainter& p, double x, double y, double w, double h) { p.fillRect(QRectF(x, y, w, h), white(0.4)); }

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
  // The handle starts 0.75 r along both axes, about 1.06 r from the centre, so it meets the ring's
  // edge and does not run into the lens.
  p.drawLine(QPointF(centre.x() + r * 0.75, centre.y() + r * 0.75),
             QPointF(at.x() + size * 0.88, at.y() + size * 0.88));
  p.restore();
}

void webIcon(QPainter& p, QPointF at, double size, const QColor& c) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(c, size * 0.08));
  p.setBrush(Qt::NoBrush);
  const QRectF r(at.x() + size * 0.1, at.y() + size * 0.1, size * 0.8, size * 0.8);
  p.drawEllipse(r);
  // The narrow ellipse stands for a meridian and the line below for the equator, which makes the
  // circle a globe.
  p.drawEllipse(QRectF(r.center().x() - r.width() * 0.2, r.y(), r.width() * 0.4, r.height()));
  p.drawLine(QPointF(r.left(), r.center().y()), QPointF(r.right(), r.center().y()));
  p.restore();
}

QIcon downloadIcon(const QColor& c, int size) {
  QPixmap pm(size * 2, size * 2);
  // Set before the painter starts, so the drawing below works in units of size: at 24 the pixmap
  // is 48 x 48, yet the coordinates run from 0 to 24.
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

}  // namespace qm::cardkit
