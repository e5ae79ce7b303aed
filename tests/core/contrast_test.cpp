// Contrast of text on its ground: the ratio itself, the deeper shade a pale
// colour is given for text, and every text role of every theme.
#include <gtest/gtest.h>

#include "appcore/contrast.h"
#include "appcore/materialcolors.h"
#include "appcore/themes.h"
#include "calc/ids.h"

namespace {

using namespace qm;

TEST(Contrast, RatioOfKnownPairs) {
  EXPECT_DOUBLE_EQ(contrastRatio(0xFFFFFF, 0x000000), 21.0);
  EXPECT_DOUBLE_EQ(contrastRatio(0x000000, 0xFFFFFF), 21.0);
  EXPECT_DOUBLE_EQ(contrastRatio(0x2196F3, 0x2196F3), 1.0);
  // The lightest grey that passes on white, and the one just below it.
  EXPECT_GE(contrastRatio(0x767676, 0xFFFFFF), 4.5);
  EXPECT_LT(contrastRatio(0x777777, 0xFFFFFF), 4.5);
  EXPECT_EQ(neededContrast(15, false), kTextContrast);
  EXPECT_EQ(neededContrast(24, false), kTextContrast);
  EXPECT_EQ(neededContrast(18, true), kTextContrast);
  EXPECT_EQ(neededContrast(20, true), kLargeTextContrast);
}

TEST(Contrast, PaleColoursDeepenWithinTheirHue) {
  struct Case {
    std::uint32_t colour;
    Hue hue;
    int shade;  // the first shade of the hue that reads; 0: even 900 does not, darkened past it
  };
  const Case cases[] = {
      {0x4FC3F7, Hue::LightBlue, 900},  // light blue 300, a pale element colour
      {0xBBDEFB, Hue::Blue, 800},       // blue 100
      {0x8BC34A, Hue::LightGreen, 900}, {0x9E9E9E, Hue::Grey, 700}, {0x40C4FF, Hue::LightBlue, 900},  // an accent
      {0xFFEB3B, Hue::Yellow, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.colour);
    const std::uint32_t text = readableOn(c.colour, kCardTextGround);
    EXPECT_GE(contrastRatio(text, kCardTextGround), kTextContrast);
    if (c.shade) {
      EXPECT_EQ(text, *materialShade(c.hue, c.shade));
      EXPECT_LT(contrastRatio(*materialShade(c.hue, c.shade - 100), kCardTextGround), kTextContrast);
    } else {
      // Darker than the darkest shade, just enough.
      EXPECT_LT(relativeLuminance(text), relativeLuminance(*materialShade(c.hue, 900)));
      EXPECT_LT(contrastRatio(text, kCardTextGround), 4.8);
    }
  }
  // Dark enough already: unchanged.
  EXPECT_EQ(readableOn(0x3F51B5, 0xFFFFFF), 0x3F51B5u);
  EXPECT_EQ(readableOn(0x000000, 0xFFFFFF), 0x000000u);
  // Outside the table: darkened just enough.
  const std::uint32_t odd = readableOn(0x66CCFF, 0xFFFFFF);
  EXPECT_GE(contrastRatio(odd, 0xFFFFFF), 4.5);
  EXPECT_LT(contrastRatio(odd, 0xFFFFFF), 4.8);
}

TEST(Contrast, EveryTextRoleOfEveryThemeReads) {
  for (int index = -1; index <= static_cast<int>(qm::kCharacterCount); ++index) {
    const ThemeColors t = themeColors(index);
    for (const TextRole& r : themeTextRoles(index)) {
      SCOPED_TRACE(testing::Message() << "theme " << index << ", " << r.name);
      EXPECT_GE(contrastRatio(r.text, r.background), neededContrast(r.pixelSize, r.bold));
    }
    // The light primary stays what the theme was; only text takes the deep one.
    if (!t.fallback) {
      EXPECT_EQ(t.primary, materialPrimary(*themeHue(index)));
    }
  }
}

}  // namespace
