// Sprites are drawn from renderings kept per scale, tint, alpha and place: a change of any of
// them shows at once, and what is kept stays within its bound.
#include <gtest/gtest.h>

#include <cairo.h>

#include <cmath>
#include <memory>

#include "frame_pixels.h"
#include "platform/desktop/graphics_cairo.h"

namespace {

class SpriteCacheTest : public ::testing::Test {
 protected:
  RecordingLog log;
  CairoGraphics g{ZERINDEL_TEST_ASSETS, &log};
  std::shared_ptr<int> renders = std::make_shared<int>(0);

  // A white square, 10 units a side, origin at its top left; counts how often its art runs.
  SpriteId countedSquare(const char* name, double side = 10) {
    auto count = renders;
    return g.registerVectorSprite(name, side, side, 0, 0, 1, [count, side](cairo_t* cr, int) {
      ++*count;
      cairo_set_source_rgb(cr, 1, 1, 1);
      cairo_rectangle(cr, 0, 0, side, side);
      cairo_fill(cr);
    });
  }
  void frameWith(SpriteId s, double x, double scale, Color tint) {
    g.beginFrame(identityCamera(100, 100), 100, 100);
    g.clear(colors_basic::black);
    g.drawSprite(s, 0, x, 20, scale, scale, 0, tint);
    g.endFrame();
  }
};

TEST_F(SpriteCacheTest, AKeptSpriteIsDrawnAgainWhenItsTintOrScaleChanges) {
  struct Step {
    double scale;
    Color tint;
    Px inside, outsideAtOne;  // (25, 25), and (35, 25) which only the doubled square covers
    int renders;              // runs of the art so far: once per scale bucket, never per tint
  };
  constexpr Px black{0, 0, 0, 255};
  const Step steps[] = {
      {1, {255, 0, 0}, {255, 0, 0, 255}, black, 1},
      {1, {255, 0, 0}, {255, 0, 0, 255}, black, 1},
      {1, {0, 0, 255}, {0, 0, 255, 255}, black, 1},
      {2, {0, 0, 255}, {0, 0, 255, 255}, {0, 0, 255, 255}, 2},
      {2, {40, 160, 220}, {40, 160, 220, 255}, {40, 160, 220, 255}, 2},
      {1, {40, 160, 220}, {40, 160, 220, 255}, black, 2},
  };
  const SpriteId s = countedSquare("Test_Cache_Square");
  int i = 0;
  for (const Step& st : steps) {
    SCOPED_TRACE(testing::Message() << "step " << i++ << ", scale " << st.scale);
    frameWith(s, 20, st.scale, st.tint);
    EXPECT_EQ(framePixel(g, 25, 25), st.inside);
    EXPECT_EQ(framePixel(g, 35, 25), st.outsideAtOne);
    // Crisp at every scale: the edge falls between two pixels.
    const int edge = 20 + static_cast<int>(10 * st.scale);
    EXPECT_EQ(framePixel(g, edge - 1, 25), st.inside);
    EXPECT_EQ(framePixel(g, edge, 25), black);
    EXPECT_EQ(*renders, st.renders);
  }
}

TEST_F(SpriteCacheTest, SharpArtKeepsItsPlaceBetweenPixels) {
  const SpriteId s = countedSquare("Test_Cache_Half");
  for (double x : {20.0, 20.5, 20.25, 20.0}) {
    SCOPED_TRACE(x);
    frameWith(s, x, 1, colors_basic::white);
    // The column the left edge crosses is covered by the part of it right of the edge.
    const int covered = static_cast<int>(std::lround((21 - x) * 255));
    EXPECT_TRUE(near(framePixel(g, 20, 25), {covered, covered, covered, 255}, 3)) << framePixel(g, 20, 25);
    EXPECT_EQ(framePixel(g, 25, 25), (Px{255, 255, 255, 255}));
  }
}

TEST_F(SpriteCacheTest, WhatIsKeptStaysWithinItsBound) {
  const SpriteId s = countedSquare("Test_Cache_Big", 300);
  for (int i = 0; i < 60; ++i) {
    const double scale = 0.3 + i * 0.03;
    g.beginFrame(identityCamera(200, 200), 200, 200);
    g.clear(colors_basic::black);
    g.drawSprite(s, 0, 10 + i * 0.1, 10, scale, scale, 0,
                 Color{static_cast<std::uint8_t>(100 + i), 200, 255});
    g.endFrame();
    ASSERT_LE(g.cacheBytes(), g.cacheLimit()) << "after " << i + 1 << " scales";
    ASSERT_EQ(framePixel(g, 50, 50), (Px{100 + i, 200, 255, 255})) << "scale " << scale;
  }
  EXPECT_GT(g.cacheBytes(), 0u);
}

}  // namespace
