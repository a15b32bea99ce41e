/*
 * Draws short strings through the Cairo service and checks them two ways: by the sizes measureText
 * returns, and by the bounding box of the dark pixels left in the frame. The fixture's drawn()
 * renders black on white and hands the finished frame to inkOf(); tests that need another colour
 * or camera run their own sequence from beginFrame to endFrame. Pixels are read only after
 * endFrame, and positions are compared with tolerances of a few pixels.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "frame_pixels.h"
#include "platform/desktop/graphics_cairo.h"

namespace {

// Inclusive bounds, started inverted so that the first ink pixel sets all four edges through min
// and max. Without ink count stays 0 and the edges mean nothing.
struct Box {
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1, count = 0;
  // The 1 makes up for the inclusive right edge: pixels 10 to 19 cover 10 to 20, so the centre is
  // 15.
  double centreX() const { return (left + right + 1) / 2.0; }
  double centreY() const { return (top + bottom + 1) / 2.0; }
};

// Where the frame is darker than half grey: the ink of black text on white.
Box inkOf(const CairoGraphics& g) {
  Box b;
  for (int y = 0; y < g.frameHeight(); ++y)
    for (int x = 0; x < g.frameWidth(); ++x)
      if (framePixel(g, x, y).g < 128) {
        b.left = std::min(b.left, x), b.right = std::max(b.right, x);
        b.top = std::min(b.top, y), b.bottom = std::max(b.bottom, y);
        ++b.count;
      }
  return b;
}

class TextTest : public ::testing::Test {
 protected:
  // Must stay above g, which takes its address: members are built in this order and destroyed in
  // reverse.
  RecordingLog log;
  CairoGraphics g{ZERINDEL_TEST_ASSETS, &log};

  Box drawn(const std::string& s, Font f, HAlign h, VAlign v, double x, double y, int w = 300,
            int hgt = 160) {
    g.beginFrame(identityCamera(w, hgt), w, hgt);
    g.clear(colors_basic::white);
    g.setColor(colors_basic::black);
    g.text(x, y, s, f, h, v);
    g.endFrame();
    return inkOf(g);
  }
};

TEST_F(TextTest, FontFileIsRegisteredFromTheAssets) {
  EXPECT_FALSE(log.mentions("DejaVuSans.ttf")) << log.lines.front();
  RecordingLog other;
  CairoGraphics missing("/nonexistent/assets", &other);
  EXPECT_TRUE(other.mentions("/nonexistent/assets/fonts/DejaVuSans.ttf"));
  EXPECT_GT(missing.measureText("Level", Font::Font_30).w, 0);  // the system's fonts still serve
}

TEST_F(TextTest, MeasureGrowsWithTextLinesAndFont) {
  const TextSize level30 = g.measureText("Level", Font::Font_30);
  const TextSize level50 = g.measureText("Level", Font::Font_50);
  const TextSize longer = g.measureText("Level 12", Font::Font_30);
  const TextSize lines = g.measureText("Level\n12\nDone", Font::Font_30);
  // One line of a 30 unit em is a little taller than 30.
  EXPECT_GT(level30.h, 30);
  EXPECT_LT(level30.h, 40);
  EXPECT_GT(longer.w, level30.w);
  EXPECT_NEAR(level50.w / level30.w, 50.0 / 30.0, 0.02);
  EXPECT_NEAR(level50.h / level30.h, 50.0 / 30.0, 0.02);
  EXPECT_NEAR(lines.h, 3 * level30.h, 0.1 * level30.h);
  EXPECT_LT(lines.w, level30.w + 1);  // as wide as its widest line

  // Sizes are world units: neither the window nor the camera changes them.
  Camera cam;
  // A quarter scale, 1080 to 270 and 1920 to 480, measured inside the open frame, where a size
  // that picked up the camera would differ.
  cam.view = {0, 0, 1080, 1920};
  cam.port = {0, 0, 270, 480};
  g.beginFrame(cam, 270, 480);
  EXPECT_DOUBLE_EQ(g.measureText("Level", Font::Font_30).w, level30.w);
  g.endFrame();
}

TEST_F(TextTest, AlignmentPlacesTheBlockAroundItsPoint) {
  const double x = 150, y = 80;
  struct Case {
    HAlign h;
    VAlign v;
  };
  const Case cases[] = {{HAlign::Left, VAlign::Top},     {HAlign::Center, VAlign::Middle},
                        {HAlign::Right, VAlign::Bottom}, {HAlign::Center, VAlign::Top},
                        {HAlign::Left, VAlign::Middle},  {HAlign::Right, VAlign::Top}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "h " << int(c.h) << " v " << int(c.v));
    // Capitals without descenders in a symmetric string, so the ink's centre can stand for the
    // block's.
    const Box b = drawn("ЖMЖ", Font::Font_30, c.h, c.v, x, y);
    // Stops the whole test before the bounds of an empty box are compared.
    ASSERT_GT(b.count, 50);
    switch (c.h) {
      case HAlign::Left:
        EXPECT_NEAR(b.left, x + 1, 3);
        break;
      case HAlign::Center:
        EXPECT_NEAR(b.centreX(), x, 2);
        break;
      case HAlign::Right:
        EXPECT_NEAR(b.right + 1, x - 1, 3);
        break;
    }
    // Capitals sit between the line's ascent and its baseline.
    switch (c.v) {
      case VAlign::Top:
        EXPECT_NEAR(b.top, y + 6, 4);
        break;
      case VAlign::Middle:
        EXPECT_NEAR(b.centreY(), y, 3);
        break;
      case VAlign::Bottom:
        // Bottom aligns the line's descent, not the baseline, so the ink ends about 7 above y:
        // between 70 and 76 here.
        EXPECT_NEAR(b.bottom + 1, y - 7, 3);
        break;
    }
  }
}

TEST_F(TextTest, ColourAndAlphaApplyToText) {
  g.beginFrame(identityCamera(200, 80), 200, 80);
  g.clear(colors_basic::white);
  g.setColor({255, 0, 0});
  g.setAlpha(0.5);
  // The full block gives solid pixels, free of antialiased edges, for the darkest value.
  g.text(100, 40, "█ Level", Font::Font_50, HAlign::Center, VAlign::Middle);
  g.endFrame();
  int darkest = 255;
  for (int py = 0; py < 80; ++py)
    for (int px = 0; px < 200; ++px) {
      const Px p = framePixel(g, px, py);
      // Red over white keeps red at 255 whatever the coverage; only green and blue drop.
      EXPECT_EQ(p.r, 255);
      darkest = std::min(darkest, p.g);
    }
  // Green goes from 255 to 255 * (1 - 0.5) = 127.5.
  EXPECT_NEAR(darkest, 128, 2);  // solid red at half alpha over white
}

TEST_F(TextTest, ArabicAndCyrillicShapeAndDraw) {
  // Joined Arabic letters take their linked forms, whose widths differ from the lone letter's.
  const double lone = g.measureText("ب", Font::Font_50).w;
  const double joined = g.measureText("ببب", Font::Font_50).w;
  EXPECT_GT(lone, 0);
  EXPECT_GT(std::abs(joined - 3 * lone), 1.0);

  const Box arabic = drawn("مستوى ١٢", Font::Font_50, HAlign::Center, VAlign::Middle, 150, 80);
  EXPECT_GT(arabic.count, 200);
  EXPECT_NEAR(arabic.centreX(), 150, 4);
  const Box cyrillic = drawn("Уровень\nГотово", Font::Font_30, HAlign::Center, VAlign::Middle, 150, 80);
  EXPECT_GT(cyrillic.count, 200);
  EXPECT_GT(cyrillic.bottom - cyrillic.top, 50);  // two lines
  // The streamed front() is evaluated only on failure, when the log has a line.
  EXPECT_TRUE(log.lines.empty()) << log.lines.front();
}

TEST_F(TextTest, TextFollowsTheWindowScale) {
  // The same world text on a window twice as large comes out twice as large.
  auto width = [&](int windowW) {
    Camera cam;
    cam.view = {0, 0, 400, 100};
    // The port keeps the view's 4:1 shape, so the scale is 1 at 400 and 2 at 800.
    cam.port = {0, 0, double(windowW), windowW / 4.0};
    g.beginFrame(cam, windowW, windowW / 4);
    g.clear(colors_basic::white);
    g.setColor(colors_basic::black);
    g.text(200, 50, "Level 12", Font::Font_30, HAlign::Center, VAlign::Middle);
    g.endFrame();
    const Box b = inkOf(g);
    return b.right - b.left + 1;
  };
  const int small = width(400), large = width(800);
  EXPECT_NEAR(large, 2 * small, 3);
}

}  // namespace
