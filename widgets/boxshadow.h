#pragma once
#include <QColor>
#include <QGraphicsEffect>
#include <QImage>
#include <QPointF>

namespace qm {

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
  QRectF shadowBox_;  // what the shadow was made for: the box, its area and pixel ratio
  QRect shadowArea_;
  qreal shadowRatio_ = 0;
};

}  // namespace qm
