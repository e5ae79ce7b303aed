#pragma once
// Contrast of text on its background, by the usual relative-luminance
// formula: 4.5:1 for body text, 3:1 for large text (bold from 18.66 px or
// any weight from 24 px) and for the parts of a control that must be seen.
#include <cstdint>

namespace qm {

inline constexpr double kTextContrast = 4.5;
inline constexpr double kLargeTextContrast = 3.0;

// Relative luminance of 0xRRGGBB, 0 (black) .. 1 (white).
double relativeLuminance(std::uint32_t rgb);
// (lighter + 0.05) / (darker + 0.05): 1 .. 21, the same either way round.
double contrastRatio(std::uint32_t a, std::uint32_t b);
// The ratio text of this pixel size and weight needs.
double neededContrast(int pixelSize, bool bold);

// The colour itself when it reaches `ratio` on `background`; otherwise the
// first darker Material shade of its hue that does (a pale element colour
// becomes a deeper one of the same hue), and for a colour outside the table,
// or a hue whose darkest shade is still too light, the colour darkened
// towards black just enough. Meant for light backgrounds.
std::uint32_t readableOn(std::uint32_t colour, std::uint32_t background, double ratio = kTextContrast);

}  // namespace qm
