#include "appcore/themes.h"

#include <array>
#include <cstddef>

#include "appcore/contrast.h"
#include "calc/tables.h"

namespace qm {

namespace {
// Theme index -> swatch, read from the roster rows: each row's theme index
// (`color`, one per row from 0 up) takes the row's text hue.
const std::array<std::optional<Hue>, kCharacterCount>& themeHues() {
  static const std::array<std::optional<Hue>, kCharacterCount> hues = [] {
    std::array<std::optional<Hue>, kCharacterCount> out{};
    for (const CharacterInfo& c : characterinfo()) out[static_cast<std::size_t>(c.color)] = hueByName(c.tcolor);
    return out;
  }();
  return hues;
}
constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kBlack = 0x000000;
}  // namespace

std::optional<Hue> themeHue(int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= kCharacterCount) return std::nullopt;
  return themeHues()[static_cast<std::size_t>(index)];
}

namespace {
void deriveTextShades(ThemeColors& t) {
  t.primaryText = readableOn(t.primary, kWhite);
  // One shade deeper for the hover; the deepest shade stays as it is.
  t.primaryTextHover = t.primaryText;
  if (auto at = findMaterialShade(t.primaryText); at && at->second < 900)
    t.primaryTextHover = *materialShade(at->first, at->second + 100);
}
}  // namespace

ThemeColors themeColors(int index) {
  auto hue = themeHue(index);
  ThemeColors t{};
  if (!hue) {
    // A plain light theme: neutral greys, the usual error red. The shade 50
    // slot holds shade 50 as in every theme (it fills alternate rows under
    // black text, so black there hid the text).
    t = ThemeColors{*materialShade(Hue::BlueGrey, 500),
                    kWhite,
                    *materialShade(Hue::BlueGrey, 50),
                    kBlack,
                    *materialShade(Hue::Red, 700),
                    kWhite,
                    kWhite,
                    *materialShade(Hue::BlueGrey, 50),
                    kWhite,
                    kBlack,
                    true,
                    0,
                    0};
  } else {
    t = ThemeColors{materialPrimary(*hue),
                    kWhite,
                    *materialShade(*hue, 100),
                    kBlack,
                    materialPrimary(Hue::Yellow),
                    *materialShade(*hue, 700),
                    kWhite,
                    *materialShade(*hue, 50),
                    kWhite,
                    kBlack,
                    false,
                    0,
                    0};
  }
  deriveTextShades(t);
  return t;
}

std::vector<TextRole> themeTextRoles(int index) {
  const ThemeColors t = themeColors(index);
  std::vector<TextRole> roles = {
      {"app bar title", t.onSecondary, t.secondary, 20},
      {"version label", t.primaryText, kWhite, 15},
      {"section title", t.primaryText, t.background, 15, true},
      {"notice bar", t.onPrimary, t.primaryText, 15, true},
      {"primary button", t.onPrimary, t.primaryText, 13},
      {"primary button, hovered", t.onPrimary, t.primaryTextHover, 13},
      {"speed dial entry", t.onSecondary, t.secondary, 14},
      {"tool tip", t.onSecondary, t.secondary, 12},
      {"body text", t.onSurface, t.surface, 15},
      {"body text on the window", t.onSurface, t.background, 15},
      {"character column", t.onSurface, t.secondary, 15},
      {"alternate row", t.onSurface, t.onBackground, 15},
      {"selected item", t.onPrimary, t.primaryText, 15},
      {"link", t.primaryText, t.surface, 15},
      {"hint", t.primaryText, t.surface, 13},
      {"placeholder", kMutedText, t.surface, 15},
      {"disabled text", kMutedText, t.surface, 15},
  };
  for (std::uint32_t tint : kColumnTints) roles.push_back({"body text on a column", t.onSurface, tint, 15});
  return roles;
}

}  // namespace qm
