/*
 * Draws the app's icons with painter strokes instead of image files. kitIcon scales the painter so
 * that a 24-unit grid fills the asked size, then drawKitIcon picks the strokes by name;
 * paintedIcon supplies the pixmap and painter around that callback. Nothing is cached, so each
 * call paints a new pixmap.
 */
#include "widgets/kiticon.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace qm {

QIcon paintedIcon(int size, const std::function<void(QPainter&)>& draw) {
  const qreal dpr = 2.0;
  // With the ratio of 2 set before painting starts, draw works in logical units: size 24 gives a
  // 48 x 48 pixmap still addressed as 0 to 24.
  QPixmap pm(QSize(size, size) * dpr);
  pm.setDevicePixelRatio(dpr);
  // A new pixmap has undefined content, so it is cleared before strokes are blended onto it.
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  draw(p);
  // Painting must end before the pixmap is handed to the icon.
  p.end();
  return QIcon(pm);
}

namespace {

// Draws on a 24 x 24 grid.
void drawKitIcon(QPainter& p, std::string_view name, const QColor& color) {
  QPen pen(color, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  p.setPen(pen);
  p.setBrush(Qt::NoBrush);
  auto arrow = [&p](qreal x, qreal y1, qreal y2) {  // vertical arrow from y1 to y2
    p.drawLine(QPointF(x, y1), QPointF(x, y2));
    // The head's wings lie behind the tip: upload runs from 16 up to 4, so d is 5 and they end at
    // y 9.
    const qreal d = y2 > y1 ? -5 : 5;
    p.drawLine(QPointF(x, y2), QPointF(x - 5, y2 + d));
    p.drawLine(QPointF(x, y2), QPointF(x + 5, y2 + d));
  };
  if (name == "upload") {
    arrow(12, 16, 4);
    p.drawLine(QPointF(5, 20), QPointF(19, 20));
  } else if (name == "download") {
    arrow(12, 4, 16);
    p.drawLine(QPointF(5, 20), QPointF(19, 20));
  } else if (name == "share") {
    p.setBrush(color);
    p.drawEllipse(QPointF(18, 5), 2.5, 2.5);
    p.drawEllipse(QPointF(6, 12), 2.5, 2.5);
    p.drawEllipse(QPointF(18, 19), 2.5, 2.5);
    p.drawLine(QPointF(6, 12), QPointF(18, 5));
    p.drawLine(QPointF(6, 12), QPointF(18, 19));
  } else if (name == "list" || name == "menu") {
    for (qreal y : {6.0, 12.0, 18.0}) {
      // The pen's round cap turns this point into a dot as wide as the stroke.
      if (name == "list") p.drawPoint(QPointF(4, y));
      p.drawLine(QPointF(name == "list" ? 8 : 3, y), QPointF(21, y));
    }
  } else if (name == "paste") {
    p.drawRoundedRect(QRectF(5, 4, 14, 17), 2, 2);
    p.drawRect(QRectF(9, 2, 6, 4));
  } else if (name == "save") {
    p.drawRoundedRect(QRectF(4, 4, 16, 16), 2, 2);
    p.drawRect(QRectF(8, 4, 8, 5));
    p.drawEllipse(QPointF(12, 15), 2.5, 2.5);
  } else if (name == "badge") {
    p.drawRoundedRect(QRectF(3, 6, 18, 14), 2, 2);
    p.drawEllipse(QPointF(9, 12), 2, 2);
    p.drawLine(QPointF(6, 17), QPointF(12, 17));
    p.drawLine(QPointF(14, 11), QPointF(18, 11));
    p.drawLine(QPointF(14, 15), QPointF(18, 15));
  } else if (name == "restart") {
    // Arc angles are in sixteenths of a degree, counterclockwise from three o'clock: this one
    // starts at the top and sweeps 300 degrees, leaving a gap at the upper right.
    p.drawArc(QRectF(5, 5, 14, 14), 90 * 16, 300 * 16);
    p.drawLine(QPointF(12, 5), QPointF(15, 2));
    p.drawLine(QPointF(12, 5), QPointF(15, 8));
  } else if (name == "insights") {
    QPainterPath path;
    path.moveTo(3, 18);
    path.lineTo(9, 11);
    path.lineTo(14, 15);
    path.lineTo(21, 6);
    p.drawPath(path);
  } else if (name == "wand") {
    p.drawLine(QPointF(4, 20), QPointF(15, 9));
    p.drawLine(QPointF(18, 3), QPointF(18, 7));
    p.drawLine(QPointF(16, 5), QPointF(20, 5));
    p.drawLine(QPointF(20, 11), QPointF(22, 11));
  } else if (name == "pie") {
    p.drawEllipse(QRectF(3, 3, 18, 18));
    p.drawLine(QPointF(12, 12), QPointF(12, 3));
    p.drawLine(QPointF(12, 12), QPointF(20, 16));
  } else if (name == "edit") {
    p.drawLine(QPointF(4, 20), QPointF(7, 20));
    p.drawLine(QPointF(4, 20), QPointF(4, 17));
    p.drawLine(QPointF(4, 17), QPointF(16, 5));
    p.drawLine(QPointF(7, 20), QPointF(19, 8));
    p.drawLine(QPointF(16, 5), QPointF(19, 8));
  } else if (name == "barchart") {
    p.drawRect(QRectF(4, 12, 4, 8));
    p.drawRect(QRectF(10, 6, 4, 14));
    p.drawRect(QRectF(16, 9, 4, 11));
  } else if (name == "account") {
    p.drawRoundedRect(QRectF(3, 3, 18, 18), 2, 2);
    p.drawEllipse(QPointF(12, 10), 3, 3);
    p.drawArc(QRectF(6, 15, 12, 8), 0, 180 * 16);
  } else if (name == "add") {
    p.drawLine(QPointF(12, 5), QPointF(12, 19));
    p.drawLine(QPointF(5, 12), QPointF(19, 12));
  } else if (name == "close") {
    p.drawLine(QPointF(6, 6), QPointF(18, 18));
    p.drawLine(QPointF(18, 6), QPointF(6, 18));
  } else {
    p.setBrush(color);
    p.drawEllipse(QPointF(12, 12), 3, 3);
  }
}

}  // namespace

QIcon kitIcon(std::string_view name, const QColor& color, int size) {
  return paintedIcon(size, [&](QPainter& p) {
    // The pen scales along with the shapes: at size 48 the factor is 2 and the 2-wide stroke
    // becomes 4.
    p.scale(size / 24.0, size / 24.0);
    drawKitIcon(p, name, color);
  });
}

}  // namespace qm
