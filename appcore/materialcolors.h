#pragma once
// The Material Design colour table: every colour of the app is named by hue
// and shade and read from here.
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

namespace qm {

enum class Hue {
  Red,
  Pink,
  Purple,
  DeepPurple,
  Indigo,
  Blue,
  LightBlue,
  Cyan,
  Teal,
  Green,
  LightGreen,
  Lime,
  Yellow,
  Amber,
  Orange,
  DeepOrange,
  Brown,
  Grey,
  BlueGrey
};

// 0xRRGGBB of a shade 50, 100, 200 ... 900; nullopt for another shade.
std::optional<std::uint32_t> materialShade(Hue hue, int shade);
// 0xRRGGBB of an accent shade 100, 200, 400 or 700 (A100 ...); nullopt where
// the hue has none (brown, grey, blue grey) or for another shade.
std::optional<std::uint32_t> materialAccent(Hue hue, int shade);
// The hue and shade of a colour of the table; an accent counts as the shade
// it sits nearest (A100 as 200, A200 as 400, A400 as 500, A700 as 700).
std::optional<std::pair<Hue, int>> findMaterialShade(std::uint32_t rgb);
// Shade 500, the primary colour of the hue.
std::uint32_t materialPrimary(Hue hue);

// "red", "light green", "blue grey", "deep purple", ... ; "gold" is amber.
std::optional<Hue> hueByName(std::string_view name);

}  // namespace qm
