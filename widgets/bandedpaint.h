#pragma once
// The raster engine hands a fill of more than about a hundred rows to the
// global thread pool in pieces and waits for them; on a busy machine that
// wait outlasts the fill many times over. A paint split into bands of fewer
// rows stays on the calling thread. Clipping leaves every pixel as it was.
#include <functional>

class QPainter;
class QRect;
class QRegion;

namespace qm {

// Rows of a band: under the 96 at which the raster engine starts to split a fill.
inline constexpr int kBandRows = 64;

// Calls `paint` once per band of `area`, with the painter clipped to it.
void paintInBands(QPainter& p, const QRect& area, const std::function<void()>& paint);
// The same for the bands that meet `exposed` (what a paint event asks for):
// the others would draw nothing, yet each costs a whole pass of `paint`.
void paintInBands(QPainter& p, const QRect& area, const QRegion& exposed, const std::function<void()>& paint);

}  // namespace qm
