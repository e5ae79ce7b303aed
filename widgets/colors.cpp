#include "widgets/colors.h"

#include "app/core/contrast.h"
#include "app/core/materialcolors.h"
#include "app/core/themes.h"

namespace qm {

QColor swatchColor(const Swatch& s) {
  if (s.hue.empty()) return QColor::fromRgb(static_cast<QRgb>(s.rgb & 0xFFFFFFu));
  if (s.hue == "black") return Qt::black;
  if (s.hue == "white") return Qt::white;
  const auto hue = hueByName(s.hue);
  if (!hue) return Qt::black;
  const auto rgb = s.accent ? materialAccent(*hue, s.shade) : materialShade(*hue, s.shade);
  return rgb ? QColor::fromRgb(static_cast<QRgb>(*rgb)) : QColor::fromRgb(materialPrimary(*hue));
}

QColor readableColor(const QColor& c, const QColor& ground) {
  return QColor::fromRgb(readableOn(c.rgb() & 0xFFFFFFu, ground.rgb() & 0xFFFFFFu));
}

QColor textSwatchColor(const Swatch& s) { return readableColor(swatchColor(s), QColor::fromRgb(kCardTextGround)); }

}  // namespace qm
