#include "widgets/colors.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "appcore/contrast.h"
#include "appcore/materialcolors.h"
#include "appcore/themes.h"

namespace qm {

namespace {
// The hue of a name, found once per name: every value of every damage line
// names its hue on each refresh.
std::optional<Hue> knownHue(std::string_view name) {
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view v) const { return std::hash<std::string_view>{}(v); }
  };
  static std::unordered_map<std::string, std::optional<Hue>, Hash, std::equal_to<>> known;
  if (const auto at = known.find(name); at != known.end()) return at->second;
  if (known.size() >= 256) known.clear();
  return known.emplace(std::string(name), hueByName(name)).first->second;
}
}  // namespace

QColor swatchColor(const Swatch& s) {
  if (s.hue.empty()) return QColor::fromRgb(static_cast<QRgb>(s.rgb & 0xFFFFFFu));
  if (s.hue == "black") return Qt::black;
  if (s.hue == "white") return Qt::white;
  const auto hue = knownHue(s.hue);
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
