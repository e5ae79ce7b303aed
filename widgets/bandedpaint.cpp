/*
 * Walks an area from top to bottom and runs the same paint callback under a narrowed clip for each
 * exposed strip.
 */
#include "widgets/bandedpaint.h"

#include <algorithm>

#include <QPainter>
#include <QRect>
#include <QRegion>

namespace qm {

void paintInBands(QPainter& p, const QRect& area, const std::function<void()>& paint) {
  paintInBands(p, area, QRegion(area), paint);
}

void paintInBands(QPainter& p, const QRect& area, const QRegion& exposed, const std::function<void()>& paint) {
  const QRect within = area & exposed.boundingRect();
  for (int top = within.top(); top <= within.bottom(); top += kBandRows) {
    // The last band takes the rest: 150 rows give 64, 64 and 22.
    const QRect band(within.left(), top, within.width(), std::min(kBandRows, within.bottom() + 1 - top));
    if (!exposed.intersects(band)) continue;
    p.save();
    p.setClipRect(band, Qt::IntersectClip);
    paint();
    p.restore();
  }
}

}  // namespace qm
