// Sprites with nine slices keep round corners of one radius when scaled unevenly.
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/desktop/graphics_cairo.h"

namespace {

std::uint32_t at(CairoGraphics& g, int x, int y) {
  return *reinterpret_cast<const std::uint32_t*>(g.frameData() + y * g.frameStride() + x * 4) & 0xFFFFFF;
}

}  // namespace

TEST(NineSlice, AButtonScaledTwelveByFiveKeepsRoundCornersOfOneRadius) {
  CairoGraphics g(ZERINDEL_TEST_ASSETS, nullptr);
  const SpriteId s = g.sprite("Spr_9slice");
  ASSERT_NE(s, 0);
  Camera cam;
  cam.view = {0, 0, 600, 400};
  cam.port = {0, 0, 600, 400};
  g.beginFrame(cam, 600, 400);
  g.clear(colors_basic::black);
  // 32 units at 12 x 5: a box of 384 x 160 from (108, 120); its corners are 7 units round at the
  // smaller scale, 35 pixels both ways.
  g.drawSprite(s, 0, 300, 200, 12, 5, 0, Color{0, 0, 255});
  g.endFrame();
  const std::uint32_t blue = 0x0000FF, black = 0;
  EXPECT_EQ(at(g, 300, 200), blue);   // the middle
  EXPECT_EQ(at(g, 110, 200), blue);   // the left edge's middle
  EXPECT_EQ(at(g, 300, 122), blue);   // the top edge's middle
  EXPECT_EQ(at(g, 110, 122), black);  // the very corner is cut away
  EXPECT_EQ(at(g, 150, 123), blue);   // 42 in from the left on the top edge: past a 35 corner
  EXPECT_EQ(at(g, 111, 162), blue);   // 42 down the left edge: past a 35 corner
  EXPECT_EQ(at(g, 490, 278), black);  // the opposite corner too
  EXPECT_EQ(at(g, 100, 200), black);  // outside the box
  // Scaled evenly it is the plain sprite: a 96 square with corners of 21.
  g.beginFrame(cam, 600, 400);
  g.clear(colors_basic::black);
  g.drawSprite(s, 0, 300, 200, 3, 3, 0, Color{0, 0, 255});
  g.endFrame();
  EXPECT_EQ(at(g, 300, 200), blue);
  EXPECT_EQ(at(g, 253, 153), black);
  EXPECT_EQ(at(g, 280, 154), blue);
}
