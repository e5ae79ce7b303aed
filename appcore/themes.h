#pragma once
// The character themes (theme index i is the theme of the roster row whose
// `color` is i) and the fallback theme.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "appcore/materialcolors.h"

namespace qm {

struct ThemeColors {
  std::uint32_t primary, onPrimary;
  std::uint32_t secondary, onSecondary;
  std::uint32_t error, onError;
  std::uint32_t background, onBackground;
  std::uint32_t surface, onSurface;
  bool fallback = false;  // the plain theme of an index that is no character's
  // The primary hue deep enough to read as text on white, and to carry white
  // text as a fill (the ratio is the same both ways); its hover one shade
  // deeper. The light primary stays for bars, sliders and chips.
  std::uint32_t primaryText = 0, primaryTextHover = 0;
};

// A text whose colours come from the theme, on the ground it is drawn on.
struct TextRole {
  std::string_view name;
  std::uint32_t text, background;
  int pixelSize = 15;
  bool bold = false;
};

// The light tint under the cards of columns 2 to 4 (light green, yellow, red
// 50) and the darkest of them, which coloured text on a card is checked on.
inline constexpr std::uint32_t kColumnTints[3] = {0xF1F8E9, 0xFFFDE7, 0xFFEBEE};
inline constexpr std::uint32_t kCardTextGround = 0xFFEBEE;

// The swatch of a theme index: the text hue (`tcolor`) of the character whose
// theme it is; nullopt for an index that is no character's.
std::optional<Hue> themeHue(int index);

// The colours of a theme index; the plain fallback theme for an index that is
// no character's.
ThemeColors themeColors(int index);

// Every text of the shell and the page that takes its colours from the
// theme: app bar, version label, section titles, notice bar, buttons, speed
// dial, tool tips, body text on every ground, selection, links, hints,
// placeholders and disabled text.
std::vector<TextRole> themeTextRoles(int index);

// The dynamic property of a control that paints with colours of its own, not
// the theme's palette roles: a theme switch passes it by.
inline constexpr const char* kOwnColoursProperty = "qmOwnColours";

// The grey of placeholder and disabled text.
inline constexpr std::uint32_t kMutedText = 0x757575;  // grey 600

}  // namespace qm
