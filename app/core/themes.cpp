/*
 * Maps a theme index to a swatch and builds a full colour set from that swatch's shades, with a
 * neutral grey set for indexes that have none.
 */
#include "app/core/themes.h"

namespace qm {

namespace {
// Theme index -> swatch, by the element of the character with that index.
constexpr Hue kThemeHues[kThemeCount] = {
    Hue::Blue,   Hue::Red,    Hue::Blue,       Hue::Purple,     Hue::Red,    Hue::Blue,
    Hue::Brown,  Hue::Green,  Hue::Brown,      Hue::Purple,     Hue::Indigo, Hue::Indigo,
    Hue::Red,    Hue::Indigo, Hue::Indigo,     Hue::Indigo,     Hue::LightGreen, Hue::Grey,
    Hue::Indigo, Hue::Purple, Hue::LightGreen, Hue::Purple,     Hue::Purple, Hue::Green,
    Hue::LightGreen, Hue::Red, Hue::LightGreen, Hue::Green,     Hue::Brown,
};
constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kBlack = 0x000000;
}  // namespace

std::optional<Hue> themeHue(int index) {
  if (index < 0 || index >= kThemeCount) return std::nullopt;
  return kThemeHues[index];
}

ThemeColors themeColors(int index) {
  auto hue = themeHue(index);
  if (!hue) {
    // A plain light theme: neutral greys, the usual error red.
    return ThemeColors{*materialShade(Hue::BlueGrey, 500), kWhite,
                       *materialShade(Hue::BlueGrey, 50), kBlack,
                       *materialShade(Hue::Red, 700),     kWhite,
                       kWhite, kBlack, kWhite, kBlack, true};
  }
  // Values fill ThemeColors by position, each colour followed by its "on" colour. Index 1 is Red:
  // Red 100 goes with black, the yellow error colour with Red 700, the white background with Red
  // 50. Shades are dereferenced unchecked, so each hue in the table must have 50, 100 and 700.
  return ThemeColors{materialPrimary(*hue),             kWhite,
                     *materialShade(*hue, 100),          kBlack,
                     materialPrimary(Hue::Yellow),       *materialShade(*hue, 700),
                     kWhite, *materialShade(*hue, 50),   kWhite, kBlack, false};
}

}  // namespace qm
