/*
 * Paints a soft, tinted shadow of a rounded box beneath the effect's source. makeBoxShadow builds
 * the image in three steps: a white box, a Gaussian blur of its alpha, then the colour laid in
 * through that alpha. The effect keeps its last image and remakes it only when the shape differs,
 * while cachedBoxShadow shares a short list of recent images among its callers.
 */
#include "widgets/boxshadow.h"

#include <algorithm>
#include <cmath>
#include <list>
#include <utility>
#include <vector>

#include <QPaintDevice>
#include <QPainter>

namespace qm {

namespace {

// One pass of a separable kernel along the rows or the columns.
void convolve(const std::vector<float>& in, std::vector<float>& out, int w, int h, const std::vector<float>& kernel,
              bool rows) {
  const int r = static_cast<int>(kernel.size() / 2);
  const int len = rows ? w : h, lines = rows ? h : w;
  const std::size_t step = rows ? 1 : static_cast<std::size_t>(w);
  for (int l = 0; l < lines; ++l) {
    const std::size_t base =
        rows ? static_cast<std::size_t>(l) * static_cast<std::size_t>(w) : static_cast<std::size_t>(l);
    for (int i = 0; i < len; ++i) {
      float acc = 0;
      // The kernel is cut off at the borders, so pixels outside count as 0, with no rescaling to
      // make up for them. The two buffers must differ, as later sums still read earlier inputs.
      const int from = std::max(-r, -i), to = std::min(r, len - 1 - i);
      for (int k = from; k <= to; ++k)
        acc += kernel[static_cast<std::size_t>(k + r)] * in[base + static_cast<std::size_t>(i + k) * step];
      out[base + static_cast<std::size_t>(i) * step] = acc;
    }
  }
}

}  // namespace

void blurAlpha(QImage& image, qreal sigma) {
  if (image.format() != QImage::Format_ARGB32_Premultiplied) image.convertTo(QImage::Format_ARGB32_Premultiplied);
  const int w = image.width(), h = image.height();
  if (w == 0 || h == 0) return;
  const auto at = [w](int x, int y) {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x);
  };
  std::vector<float> a(at(0, h)), b(at(0, h));
  for (int y = 0; y < h; ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < w; ++x) a[at(x, y)] = static_cast<float>(qAlpha(line[x]));
  }
  if (sigma > 0) {
    // Three sigmas either side hold all but a thousandth of the weight.
    const int r = std::max(1, static_cast<int>(std::ceil(3 * sigma)));
    // With sigma 2, r is 6 and the kernel has 13 weights; dividing by their sum keeps evenly
    // filled areas away from the borders at their alpha.
    std::vector<float> kernel(static_cast<std::size_t>(2 * r + 1));
    float sum = 0;
    for (int i = -r; i <= r; ++i)
      sum += kernel[static_cast<std::size_t>(i + r)] = static_cast<float>(std::exp(-0.5 * i * i / (sigma * sigma)));
    for (float& k : kernel) k /= sum;
    convolve(a, b, w, h, kernel, true);
    convolve(b, a, w, h, kernel, false);
  }
  for (int y = 0; y < h; ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < w; ++x) {
      const int v = std::clamp(static_cast<int>(std::lround(a[at(x, y)])), 0, 255);
      // Equal channels are white premultiplied by v; any earlier colour is lost, so tinting has to
      // follow the blur.
      line[x] = qRgba(v, v, v, v);
    }
  }
}

QImage makeBoxShadow(const BoxShadowShape& s) {
  QImage img(s.area * s.ratio, QImage::Format_ARGB32_Premultiplied);
  // Set before painting, so the box can be given in logical units.
  img.setDevicePixelRatio(s.ratio);
  img.fill(0);
  {
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRoundedRect(s.box, s.corner, s.corner);
  }
  blurAlpha(img, s.sigma * s.ratio);
  {
    QPainter p(&img);
    // SourceIn multiplies the colour by the alpha already there: alpha 128 under a
    // half-transparent colour ends near 64.
    p.setCompositionMode(QPainter::CompositionMode_SourceIn);
    p.fillRect(QRectF(QPointF(0, 0), QSizeF(s.area)), s.colour);
  }
  return img;
}

const QImage& cachedBoxShadow(const BoxShadowShape& shape) {
  // Most recently used first; a handful of shapes, so a list is quick enough.
  static std::list<std::pair<BoxShadowShape, QImage>> cache;
  for (auto it = cache.begin(); it != cache.end(); ++it)
    if (it->first == shape) {
      // splice moves the node without copying the image; a returned reference lasts until its
      // entry drops off the end.
      cache.splice(cache.begin(), cache, it);
      return cache.front().second;
    }
  cache.emplace_front(shape, makeBoxShadow(shape));
  if (cache.size() > static_cast<std::size_t>(kBoxShadowCacheSize)) cache.pop_back();
  return cache.front().second;
}

BoxShadow::BoxShadow(qreal blurRadius, QPointF offset, const QColor& color, qreal corner, QObject* parent)
    : QGraphicsEffect(parent), blur_(blurRadius), offset_(offset), color_(color), corner_(corner) {}

QRectF BoxShadow::boundingRectFor(const QRectF& rect) const {
  return rect.united(rect.translated(offset_).adjusted(-blur_, -blur_, blur_, blur_));
}

const QImage& BoxShadow::shadowFor(const QRectF& box, const QRect& area, qreal ratio) {
  // The stock effect's blur radius spreads about as far as a Gaussian of a
  // quarter of it.
  const BoxShadowShape shape{
      area.size(), box.translated(-area.topLeft()).translated(offset_), corner_, blur_ / 4, color_, ratio};
  // The box is held relative to the area's corner, so a move by whole pixels matches the kept
  // shape and needs no new blur. A blur_ of 20 gives sigma 5, whose reach of 15 fits the margin of
  // 20 in boundingRectFor.
  if (shadow_.isNull() || !(shape == shape_)) {
    shape_ = shape;
    shadow_ = makeBoxShadow(shape);
  }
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
  // The box and area are already mapped, so the transform must be off for the image and back on
  // before the source draws itself.
  painter->setWorldTransform(QTransform());
  painter->drawImage(area.topLeft(), shadow);
  painter->setWorldTransform(world);
  drawSource(painter);
}

}  // namespace qm
