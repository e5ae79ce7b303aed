#include "widgets/colors.h"

#include <unordered_map>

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

QColor textSwatchColor(const Swatch& s) {
  // Asked for every value of every damage line on each refresh, and the
  // contrast search takes powers: the answers for the few colours are kept.
  static std::unordered_map<QRgb, QRgb> known;
  const QRgb colour = swatchColor(s).rgb() & 0xFFFFFFu;
  auto at = known.find(colour);
  if (at == known.end()) {
    if (known.size() >= 4096) known.clear();
    at = known.emplace(colour, readableColor(QColor::fromRgb(colour), QColor::fromRgb(kCardTextGround)).rgb()).first;
  }
  return QColor::fromRgb(at->second);
}

}  // namespace qm
