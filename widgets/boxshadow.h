#pragma once
#include <QColor>
#include <QGraphicsEffect>
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QSize>

namespace qm {

// Blurs the alpha of a premultiplied image in place by a Gaussian of `sigma`
// pixels (of the image's own pixels) and leaves it white where it was
// opaque: a mask to fill with a colour. Outside the image counts as clear.
void blurAlpha(QImage& image, qreal sigma);

// A rounded box's soft shadow: the box, blurred, in the colour, on a clear
// image of `area` (device-independent pixels, at `ratio`).
struct BoxShadowShape {
  QSize area;
  QRectF box;
  qreal corner = 0;
  qreal sigma = 0;
  QColor colour;
  qreal ratio = 1;
  bool operator==(const BoxShadowShape&) const = default;
};
QImage makeBoxShadow(const BoxShadowShape& shape);
// The same, kept for the few most recently used shapes: a painter that draws
// the same boxes on every paint blurs each once.
const QImage& cachedBoxShadow(const BoxShadowShape& shape);
inline constexpr int kBoxShadowCacheSize = 16;

// The drop shadow of a widget whose own painting is an opaque box with
// rounded corners (a card): the blur, offset and colour of
// QGraphicsDropShadowEffect, but the blurred box is made once per size, and
// the widget paints straight onto the page. The stock effect paints the
// widget and its children into an off-screen copy on every paint, which
// first walks every widget of the window: that made each repaint of the page
// several times dearer.
class BoxShadow : public QGraphicsEffect {
  Q_OBJECT
 public:
  BoxShadow(qreal blurRadius, QPointF offset, const QColor& color, qreal corner, QObject* parent = nullptr);
  QRectF boundingRectFor(const QRectF& rect) const override;

 protected:
  void draw(QPainter* painter) override;

 private:
  const QImage& shadowFor(const QRectF& box, const QRect& area, qreal ratio);

  qreal blur_;
  QPointF offset_;
  QColor color_;
  qreal corner_;
  QImage shadow_;
  BoxShadowShape shape_;  // what shadow_ was made for
};

}  // namespace qm
