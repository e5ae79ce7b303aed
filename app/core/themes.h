#pragma once
// The 29 character themes (one per theme index) and the fallback theme.
#include <cstdint>
#include <optional>

#include "app/core/materialcolors.h"

namespace qm {

inline constexpr int kThemeCount = 29;

struct ThemeColors {
  std::uint32_t primary, onPrimary;
  std::uint32_t secondary, onSecondary;
  std::uint32_t error, onError;
  std::uint32_t background, onBackground;
  std::uint32_t surface, onSurface;
  bool fallback = false;  // the plain theme of an index outside 0..28
};

// The swatch of a theme index; nullopt outside 0..28.
std::optional<Hue> themeHue(int index);

// The colours of a theme index; the plain fallback theme outside 0..28.
ThemeColors themeColors(int index);

}  // namespace qm
