#include "widgets/boxshadow.h"

#include <QPaintDevice>
#include <QPainter>

// Qt's own blur, exported by Qt Widgets for its other modules; the stock drop
// shadow uses it, so the shadow here has the same pixels.
void qt_blurImage(QPainter* p, QImage& blurImage, qreal radius, bool quality, bool alphaOnly, int transposed);

namespace qm {

BoxShadow::BoxShadow(qreal blurRadius, QPointF offset, const QColor& color, qreal corner, QObject* parent)
    : QGraphicsEffect(parent), blur_(blurRadius), offset_(offset), color_(color), corner_(corner) {}

QRectF BoxShadow::boundingRectFor(const QRectF& rect) const {
  return rect.united(rect.translated(offset_).adjusted(-blur_, -blur_, blur_, blur_));
}

const QImage& BoxShadow::shadowFor(const QRectF& box, const QRect& area, qreal ratio) {
  const QRectF local = box.translated(-area.topLeft());
  if (!shadow_.isNull() && local == shadowBox_ && area.size() == shadowArea_.size() && ratio == shadowRatio_)
    return shadow_;
  shadowBox_ = local;
  shadowArea_ = area;
  shadowRatio_ = ratio;
  // The box as the widget paints it, in the area the stock effect pads to.
  QImage box1(area.size() * ratio, QImage::Format_ARGB32_Premultiplied);
  box1.setDevicePixelRatio(ratio);
  box1.fill(0);
  {
    QPainter p(&box1);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRoundedRect(local, corner_, corner_);
  }
  // Then what the stock filter does with it: moved by the offset, its alpha
  // blurred, filled with the colour.
  QImage moved(box1.size(), QImage::Format_ARGB32_Premultiplied);
  moved.setDevicePixelRatio(ratio);
  moved.fill(0);
  {
    QPainter p(&moved);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(offset_, box1);
  }
  QImage blurred(moved.size(), QImage::Format_ARGB32_Premultiplied);
  blurred.setDevicePixelRatio(ratio);
  blurred.fill(0);
  {
    QPainter p(&blurred);
    qt_blurImage(&p, moved, blur_, false, true, 0);
  }
  {
    QPainter p(&blurred);
    p.setCompositionMode(QPainter::CompositionMode_SourceIn);
    p.fillRect(blurred.rect(), color_);
  }
  shadow_ = std::move(blurred);
  return shadow_;
}

void BoxShadow::draw(QPainter* painter) {
  const QTransform world = painter->worldTransform();
  if (!world.isAffine() || world.isRotating() || world.isScaling()) {
    drawSource(painter);  // no shadow where it cannot stand as made
    return;
  }
  const QRectF box = world.mapRect(sourceBoundingRect(Qt::LogicalCoordinates));
  const QRect area = boundingRectFor(box).toAlignedRect();
  const qreal ratio = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
  const QImage& shadow = shadowFor(box, area, ratio);
  painter->setWorldTransform(QTransform());
  painter->drawImage(area.topLeft(), shadow);
  painter->setWorldTransform(world);
  drawSource(painter);
}

}  // namespace qm
