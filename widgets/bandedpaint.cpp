#include "widgets/bandedpaint.h"

#include <algorithm>

#include <QPainter>
#include <QRect>

namespace qm {

void paintInBands(QPainter& p, const QRect& area, const std::function<void()>& paint) {
  for (int top = area.top(); top <= area.bottom(); top += kBandRows) {
    p.save();
    p.setClipRect(QRect(area.left(), top, area.width(), std::min(kBandRows, area.bottom() + 1 - top)), Qt::IntersectClip);
    paint();
    p.restore();
  }
}

}  // namespace qm
