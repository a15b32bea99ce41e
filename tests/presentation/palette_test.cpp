/*
 * Checks how Figures_Color sets the current colours that colors() returns: by index, wrapping
 * round seven palettes, or by its own pick when no index is given. Both tests build a headless
 * driver first and read the shared colours after each call.
 */
#include <gtest/gtest.h>

#include <array>

#include "platform/desktop/graphics_cairo.h"
#include "platform/headless/headless_driver.h"
#include "presentation/palette.h"

namespace {

HeadlessDriver makeDriver() {
  HeadlessOptions o;
  o.graphics = makeCairoGraphics;
  o.assets = ZERINDEL_TEST_ASSETS;
  o.draw = false;
  return HeadlessDriver(
      o,
      [](Runtime& r) {
        r.addRoom({"Room_Test", 1080, 1920, {}, colors_basic::white});
      },
      "Room_Test");
}

}  // namespace

TEST(Palette, IndexesPickTheirPaletteModuloSeven) {
  struct Case {
    int index;
    Color c1, c2;
  };
  // The last three rows wrap: 7 gives palette 0, 12 gives 5, and 141 = 7 * 20 + 1 gives 1.
  const Case cases[] = {
      {0, {56, 229, 77}, {255, 211, 132}},    {1, {255, 136, 75}, {255, 87, 127}},
      {2, {224, 20, 76}, {255, 211, 132}},    {3, {129, 198, 232}, {88, 55, 208}},
      {4, {255, 211, 110}, {159, 180, 255}},  {5, {121, 120, 255}, {196, 122, 255}},
      {6, {255, 116, 177}, {71, 181, 255}},   {7, {56, 229, 77}, {255, 211, 132}},
      {12, {121, 120, 255}, {196, 122, 255}}, {141, {255, 136, 75}, {255, 87, 127}},
  };
  HeadlessDriver d = makeDriver();
  for (const Case& c : cases) {
    Figures_Color(c.index);
    EXPECT_EQ(colors().c1, c.c1) << c.index;
    EXPECT_EQ(colors().c2, c.c2) << c.index;
    EXPECT_EQ(colors().gray, (Color{201, 192, 221})) << c.index;
    Colors first = colors();
    Figures_Color(c.index);
    EXPECT_EQ(colors(), first) << c.index;
  }
}

TEST(Palette, WithoutAnIndexEveryPaletteComesAboutEquallyOften) {
  HeadlessDriver d = makeDriver();
  std::array<int, kPaletteCount> seen{};
  constexpr int kDraws = 7000;
  for (int i = 0; i < kDraws; ++i) {
    Figures_Color();
    int found = -1;
    for (int p = 0; p < kPaletteCount; ++p)
      if (colors() == paletteAt(p)) found = p;
    // Stops the test before a found of -1 could index the array.
    ASSERT_GE(found, 0) << "not one of the seven";
    ++seen[found];
  }
  // 7000 draws over seven palettes average 1000 each; the margin of 150 is about five standard
  // deviations for independent, even picks, so chance alone rarely fails this.
  for (int p = 0; p < kPaletteCount; ++p) {
    EXPECT_GT(seen[p], 850) << p;
    EXPECT_LT(seen[p], 1150) << p;
  }
}
