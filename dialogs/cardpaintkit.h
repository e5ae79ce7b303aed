#pragma once
// The damage card's painting kit: text styles and one-line text, the card's
// boxes and their shadows, and the small icons of the footer and the save
// button. Everything paints in card pixels (the card is 1090 x 800).
#include <string>
#include <vector>

#include <QColor>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QRectF>
#include <QString>

#include "calc/damagelines.h"

namespace qm::cardkit {

QString qs(const std::string& s);
QColor colourOf(const Swatch& s);
QColor white(double opacity);

// ---- Text ----

struct TextStyle {
  int px = 12;
  bool bold = true;
  QColor colour = Qt::white;
  double lineHeight = 1.1;  // 0: the font's own
};

QFont fontOf(const TextStyle& t);
double lineHeightOf(const TextStyle& t);
QSizeF textSize(const QString& text, const TextStyle& t);

// Draws one line with its box's top-left at `at`; a text wider than
// `maxWidth` (when given) is shrunk as a whole. Returns the drawn size.
QSizeF drawText(QPainter& p, QPointF at, const QString& text, const TextStyle& t, double maxWidth = 0);

enum class Align { left, centre, right };

// A line placed in a slot of `width` from `x`.
QSizeF drawInSlot(QPainter& p, double x, double y, double width, const QString& text, const TextStyle& t, Align a,
                  bool shrink = true);

// A line of text as it was painted: its box and pixel size in card pixels
// (after every scaling), its colour as given.
struct PaintedText {
  QString text;
  QRectF box;
  double px = 0;
  bool bold = false;
  QColor colour;
};

// While one lives, drawText also notes each line it paints (one at a time;
// they do not nest).
class TextRecorder {
 public:
  explicit TextRecorder(std::vector<PaintedText>& out);
  ~TextRecorder();
  TextRecorder(const TextRecorder&) = delete;
  TextRecorder& operator=(const TextRecorder&) = delete;
};

// The colour text of `px` and weight is best drawn in over the opaque
// `ground`: `preferred` when it reads there, else white when that reads,
// else whichever of white and near-black reads better.
QColor readableInk(const QColor& preferred, const QColor& ground, int px, bool bold);
// `top` (with its alpha) laid over the opaque `under`.
QColor over(const QColor& top, const QColor& under);

// ---- Boxes ----

inline constexpr double kRadius = 10;

// A box of the theme's colour, standing out by a dark and a light shadow.
void themeBox(QPainter& p, const QRectF& r, const QColor& fill);
// A faint white box.
void lightBox(QPainter& p, const QRectF& r);
// The fill lightBox leaves over an opaque `ground`.
QColor lightBoxGround(const QColor& ground);
// The picture shrunk to fit the box (never enlarged), centred.
void drawScaledDown(QPainter& p, const QRectF& box, const QPixmap& pm);
void divider(QPainter& p, double x, double y, double w, double h);

// ---- Icons ----

void searchIcon(QPainter& p, QPointF at, double size, const QColor& c);
void webIcon(QPainter& p, QPointF at, double size, const QColor& c);
// The "Save Card" button's download mark: an arrow onto a tray.
QIcon downloadIcon(const QColor& c, int size);

}  // namespace qm::cardkit
