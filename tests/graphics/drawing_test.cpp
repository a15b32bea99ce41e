#include <gtest/gtest.h>

#include <cairo.h>

#include <filesystem>
#include <limits>
#include <string>

#include "frame_pixels.h"
#include "platform/desktop/graphics_cairo.h"

namespace {

constexpr Px kWhite{255, 255, 255, 255};
constexpr Px kBlack{0, 0, 0, 255};
constexpr Px kRed{255, 0, 0, 255};
constexpr Px kGreen{0, 255, 0, 255};
constexpr Px kBlue{0, 0, 255, 255};

class DrawingTest : public ::testing::Test {
 protected:
  RecordingLog log;
  CairoGraphics g{ZERINDEL_TEST_ASSETS, &log};

  // A frame in window pixels, cleared to the colour.
  void pixelFrame(int w, int h, Color background) {
    g.beginFrame(identityCamera(w, h), w, h);
    g.clear(background);
  }
  std::filesystem::path tempFile(const std::string& name) {
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "zerindel_graphics_test";
    std::filesystem::create_directories(dir);
    return dir / name;
  }
  // A sprite of two squares side by side, red then green, origin at the middle of its left edge.
  SpriteId redGreenSprite() {
    return g.registerVectorSprite("Test_RedGreen", 20, 10, 0, 5, 1, [](cairo_t* cr, int) {
      cairo_set_source_rgb(cr, 1, 0, 0);
      cairo_rectangle(cr, 0, 0, 10, 10);
      cairo_fill(cr);
      cairo_set_source_rgb(cr, 0, 1, 0);
      cairo_rectangle(cr, 10, 0, 10, 10);
      cairo_fill(cr);
    });
  }
  SpriteId squareSprite(double r, double gr, double b) {
    return g.registerVectorSprite("Test_Square", 10, 10, 0, 0, 1, [=](cairo_t* cr, int) {
      cairo_set_source_rgb(cr, r, gr, b);
      cairo_rectangle(cr, 0, 0, 10, 10);
      cairo_fill(cr);
    });
  }
};

TEST_F(DrawingTest, WorldShapesLandWhereTheMovedAndScaledCameraPutsThem) {
  // The view shows world (100, 200) to (640, 1160) at half size, on a port inset in the window.
  Camera cam;
  cam.view = {100, 200, 540, 960};
  cam.port = {20, 30, 270, 480};
  g.beginFrame(cam, 310, 540);
  g.clear(colors_basic::white);
  g.setColor(colors_basic::black);
  g.circle(300, 400, 20, false);  // window (20 + 100, 30 + 100), radius 10
  g.setColor({255, 0, 0});
  g.line(100, 800, 640, 800, 10);  // window y 30 + 300, 5 pixels wide
  g.setColor({0, 0, 255});
  g.rectangle(-1000, 1100, 2000, 3000, false);  // runs past the view: clipped to the port
  g.endFrame();

  EXPECT_EQ(framePixel(g, 120, 130), kBlack);
  EXPECT_EQ(framePixel(g, 127, 130), kBlack);
  EXPECT_EQ(framePixel(g, 120, 137), kBlack);
  EXPECT_EQ(framePixel(g, 132, 130), kWhite);
  EXPECT_EQ(framePixel(g, 120, 143), kWhite);

  EXPECT_EQ(framePixel(g, 150, 330), kRed);
  EXPECT_EQ(framePixel(g, 150, 331), kRed);
  EXPECT_EQ(framePixel(g, 150, 334), kWhite);
  EXPECT_EQ(framePixel(g, 150, 326), kWhite);

  EXPECT_EQ(framePixel(g, 150, 500), kBlue);   // world y 1140, inside the port
  EXPECT_EQ(framePixel(g, 150, 515), kWhite);  // below the port: the view ends at 1160
  EXPECT_EQ(framePixel(g, 10, 500), kWhite);   // left of the port
  EXPECT_EQ(framePixel(g, 295, 500), kWhite);  // right of the port
}

TEST_F(DrawingTest, GuiSpaceStretchesOverTheWholeWindow) {
  Camera cam;
  cam.view = {500, 500, 100, 100};  // the camera does not matter to the GUI layer
  cam.port = {0, 0, 270, 480};
  g.setGuiSize(540, 960);
  g.beginFrame(cam, 270, 480);
  g.clear(colors_basic::white);
  g.setSpace(DrawSpace::Gui);
  EXPECT_EQ(g.space(), DrawSpace::Gui);
  g.setColor({0, 0, 255});
  g.rectangle(54, 96, 108, 192, false);  // window 27..54, 48..96
  g.endFrame();
  EXPECT_EQ(framePixel(g, 28, 49), kBlue);
  EXPECT_EQ(framePixel(g, 53, 95), kBlue);
  EXPECT_EQ(framePixel(g, 25, 60), kWhite);
  EXPECT_EQ(framePixel(g, 56, 60), kWhite);
  EXPECT_EQ(framePixel(g, 40, 98), kWhite);
}

TEST_F(DrawingTest, ArrowHasItsHeadAtTheEnd) {
  pixelFrame(200, 100, colors_basic::white);
  g.setColor(colors_basic::black);
  g.arrow(20, 50, 180, 50, 40, 4);  // head from x 140 (half width 20) to the tip at 180
  g.endFrame();
  EXPECT_EQ(framePixel(g, 100, 50), kBlack);  // shaft
  EXPECT_EQ(framePixel(g, 100, 55), kWhite);  // beside the shaft
  EXPECT_EQ(framePixel(g, 145, 65), kBlack);  // head, near its base
  EXPECT_EQ(framePixel(g, 170, 52), kBlack);  // head, near its tip
  EXPECT_EQ(framePixel(g, 170, 58), kWhite);  // outside the narrowing head
  EXPECT_EQ(framePixel(g, 184, 50), kWhite);  // past the tip
}

TEST_F(DrawingTest, TintMultipliesTheArtAndAlphaFades) {
  struct Case {
    double r, g, b;  // art colour
    Color tint;
    double alpha;
    Px expect;  // over black
  };
  const Case cases[] = {
      {1, 1, 1, colors_basic::white, 1, kWhite},
      {1, 1, 1, {255, 0, 0}, 1, kRed},
      {1, 1, 1, {255, 0, 0}, 0.5, {128, 0, 0, 255}},
      {1, 1, 1, {40, 160, 220}, 1, {40, 160, 220, 255}},
      {0, 0, 1, colors_basic::white, 1, kBlue},  // art keeps its own colours under white
      {0, 0, 1, {255, 0, 0}, 1, kBlack},         // blue times red is nothing
      {0, 0, 1, {128, 128, 128}, 1, {0, 0, 128, 255}},
  };
  for (const Case& c : cases) {
    SpriteId s = squareSprite(c.r, c.g, c.b);
    pixelFrame(100, 100, colors_basic::black);
    g.drawSprite(s, 0, 20, 20, 4, 4, 0, c.tint, c.alpha);
    g.endFrame();
    EXPECT_TRUE(near(framePixel(g, 40, 40), c.expect, 1))
        << "tint " << int(c.tint.r) << "," << int(c.tint.g) << "," << int(c.tint.b) << " alpha " << c.alpha
        << ": got " << framePixel(g, 40, 40) << " want " << c.expect;
  }
}

TEST_F(DrawingTest, BuiltInNodeTakesTheTintAtItsMiddleAndShadesItsRim) {
  SpriteId node = g.sprite("Spr_Node");
  ASSERT_NE(node, 0);
  EXPECT_DOUBLE_EQ(g.spriteOriginX(node), g.spriteWidth(node) / 2);
  EXPECT_DOUBLE_EQ(g.spriteOriginY(node), g.spriteHeight(node) / 2);
  pixelFrame(200, 200, colors_basic::black);
  g.drawSprite(node, 0, 100, 100, 1, 1, 0, {40, 160, 220});
  g.endFrame();
  EXPECT_TRUE(near(framePixel(g, 100, 100), {40, 160, 220, 255}, 1)) << framePixel(g, 100, 100);
  const Px rim = framePixel(g, 100 + 42, 100);
  EXPECT_LT(rim.b, 215);  // darker than the tint, yet the tint's hue
  EXPECT_GT(rim.b, 120);
  EXPECT_GT(rim.b, rim.g);
  EXPECT_EQ(framePixel(g, 100 + 47, 100), kBlack);
  EXPECT_NE(g.sprite("Spr_Particle"), 0);
}

TEST_F(DrawingTest, SpritesMirrorAndRotateAboutTheirOrigin) {
  struct Case {
    double xscale, yscale, angle;
    int redX, redY, greenX, greenY, emptyX, emptyY;
  };
  const Case cases[] = {
      {1, 1, 0, 105, 100, 115, 100, 95, 100},
      {-1, 1, 0, 95, 100, 85, 100, 105, 100},   // mirrored: art runs to the left
      {1, 1, 90, 100, 95, 100, 85, 100, 105},   // counterclockwise: art runs up
      {2, 1, 180, 90, 100, 70, 100, 105, 100},  // turned half round and stretched
  };
  SpriteId s = redGreenSprite();
  for (const Case& c : cases) {
    pixelFrame(200, 200, colors_basic::white);
    g.drawSprite(s, 0, 100, 100, c.xscale, c.yscale, c.angle);
    g.endFrame();
    SCOPED_TRACE(testing::Message() << "scale " << c.xscale << "," << c.yscale << " angle " << c.angle);
    EXPECT_EQ(framePixel(g, c.redX, c.redY), kRed);
    EXPECT_EQ(framePixel(g, c.greenX, c.greenY), kGreen);
    EXPECT_EQ(framePixel(g, c.emptyX, c.emptyY), kWhite);
  }
}

TEST_F(DrawingTest, VectorSpritesStaySharpWhenTheCameraMagnifies) {
  SpriteId s = squareSprite(1, 1, 1);
  // World magnified 2 times, the sprite 10 times: a 200 pixel square from window (20, 20).
  Camera cam;
  cam.view = {0, 0, 100, 100};
  cam.port = {0, 0, 200, 200};
  g.beginFrame(cam, 200, 200);
  g.clear(colors_basic::black);
  g.drawSprite(s, 0, 10, 10, 10, 10);
  g.endFrame();
  EXPECT_EQ(framePixel(g, 18, 100), kBlack);
  EXPECT_EQ(framePixel(g, 21, 100), kWhite);
  EXPECT_EQ(framePixel(g, 100, 21), kWhite);
  EXPECT_EQ(framePixel(g, 100, 18), kBlack);
}

TEST_F(DrawingTest, OffScreenImageIsDrawnSavedAndCutIntoASprite) {
  ImageId img = g.createImage(40, 30);
  ASSERT_NE(img, 0);
  EXPECT_EQ(g.imageWidth(img), 40);
  EXPECT_EQ(g.imageHeight(img), 30);
  g.setTarget(img);
  EXPECT_EQ(g.space(), DrawSpace::Image);
  g.setColor({0, 0, 255});
  g.rectangle(10, 10, 20, 20, false);
  g.resetTarget();

  const std::filesystem::path png = tempFile("image.png");
  ASSERT_TRUE(g.saveImagePng(img, png.string()));
  cairo_surface_t* back = cairo_image_surface_create_from_png(png.c_str());
  ASSERT_EQ(cairo_surface_status(back), CAIRO_STATUS_SUCCESS);
  EXPECT_EQ(cairo_image_surface_get_width(back), 40);
  EXPECT_EQ(cairo_image_surface_get_height(back), 30);
  EXPECT_EQ(surfacePixel(back, 15, 15), kBlue);
  EXPECT_EQ(surfacePixel(back, 5, 5), (Px{0, 0, 0, 0}));  // the rest stays transparent
  cairo_surface_destroy(back);

  // The blue square as a sprite whose origin is its centre.
  SpriteId s = g.spriteFromImage(img, 10, 10, 10, 10, 5, 5);
  ASSERT_NE(s, 0);
  g.freeImage(img);  // the sprite holds its own copy
  EXPECT_FALSE(g.imageExists(img));
  EXPECT_DOUBLE_EQ(g.spriteWidth(s), 10);
  EXPECT_DOUBLE_EQ(g.spriteOriginX(s), 5);
  EXPECT_EQ(g.spriteFrames(s), 1);
  pixelFrame(100, 100, colors_basic::white);
  g.drawSprite(s, 0, 50, 50);
  g.drawSprite(s, 0, 80, 80, 1, 1, 0, {255, 0, 0});  // blue tinted red: black
  g.endFrame();
  EXPECT_EQ(framePixel(g, 46, 46), kBlue);
  EXPECT_EQ(framePixel(g, 54, 54), kBlue);
  EXPECT_EQ(framePixel(g, 56, 50), kWhite);
  EXPECT_EQ(framePixel(g, 44, 50), kWhite);
  EXPECT_EQ(framePixel(g, 80, 80), kBlack);

  const std::filesystem::path spritePng = tempFile("sprite.png");
  ASSERT_TRUE(g.saveSpritePng(s, spritePng.string()));
  g.freeSprite(s);
  EXPECT_EQ(g.spriteWidth(s), 0);
  EXPECT_FALSE(g.saveSpritePng(s, spritePng.string()));
}

TEST_F(DrawingTest, TargetsNestAndABadTargetDropsItsDrawing) {
  ImageId outer = g.createImage(10, 10), inner = g.createImage(10, 10);
  pixelFrame(10, 10, colors_basic::white);
  g.setTarget(outer);
  g.setTarget(inner);
  g.clear({255, 0, 0});
  g.resetTarget();
  g.clear({0, 255, 0});
  g.setTarget(9999);  // no such image
  g.clear({0, 0, 255});
  g.resetTarget();
  g.resetTarget();
  EXPECT_EQ(g.space(), DrawSpace::World);
  g.setColor(colors_basic::black);
  g.rectangle(0, 0, 5, 10, false);
  g.endFrame();
  EXPECT_TRUE(log.mentions("9999"));

  const std::filesystem::path a = tempFile("outer.png"), b = tempFile("inner.png");
  ASSERT_TRUE(g.saveImagePng(outer, a.string()));
  ASSERT_TRUE(g.saveImagePng(inner, b.string()));
  cairo_surface_t* sa = cairo_image_surface_create_from_png(a.c_str());
  cairo_surface_t* sb = cairo_image_surface_create_from_png(b.c_str());
  EXPECT_EQ(surfacePixel(sa, 5, 5), kGreen);
  EXPECT_EQ(surfacePixel(sb, 5, 5), kRed);
  cairo_surface_destroy(sa);
  cairo_surface_destroy(sb);
  EXPECT_EQ(framePixel(g, 2, 5), kBlack);
  EXPECT_EQ(framePixel(g, 7, 5), kWhite);
}

TEST_F(DrawingTest, ScreenPngIsTheLastFinishedFrame) {
  EXPECT_FALSE(g.saveScreenPng(tempFile("none.png").string()));
  pixelFrame(64, 48, {10, 200, 30});
  g.endFrame();
  pixelFrame(64, 48, {200, 10, 30});  // drawn but not finished
  const std::filesystem::path png = tempFile("screen.png");
  ASSERT_TRUE(g.saveScreenPng(png.string()));
  cairo_surface_t* back = cairo_image_surface_create_from_png(png.c_str());
  ASSERT_EQ(cairo_surface_status(back), CAIRO_STATUS_SUCCESS);
  EXPECT_EQ(cairo_image_surface_get_width(back), 64);
  EXPECT_EQ(cairo_image_surface_get_height(back), 48);
  EXPECT_EQ(surfacePixel(back, 30, 20), (Px{10, 200, 30, 255}));
  cairo_surface_destroy(back);
  g.endFrame();
  EXPECT_EQ(framePixel(g, 30, 20), (Px{200, 10, 30, 255}));

  // A new window size gives a frame of that size.
  pixelFrame(32, 20, colors_basic::black);
  g.endFrame();
  EXPECT_EQ(g.frameWidth(), 32);
  EXPECT_EQ(g.frameHeight(), 20);
  EXPECT_GE(g.frameStride(), 32 * 4);
}

TEST_F(DrawingTest, BadInputDrawsNothingAndBreaksNothing) {
  pixelFrame(50, 50, colors_basic::white);
  g.setColor(colors_basic::black);
  g.line(0, 0, std::numeric_limits<double>::infinity(), 10, 5);
  g.circle(25, 25, -4, false);
  g.drawSprite(g.sprite("Spr_Node"), 0, 25, 25, 0, 1);
  g.drawSprite(12345, 0, 25, 25);
  EXPECT_EQ(g.sprite("Spr_Nothing"), 0);
  EXPECT_TRUE(log.mentions("Spr_Nothing"));
  EXPECT_EQ(g.createImage(0, 10), 0);
  EXPECT_EQ(g.registerVectorSprite("Spr_Bad", 0, 10, 0, 0, 1, [](cairo_t*, int) {}), 0);
  g.resetTarget();  // nothing to reset: a log line, no harm
  // Still drawing normally afterwards.
  g.rectangle(10, 10, 40, 40, false);
  g.endFrame();
  EXPECT_EQ(framePixel(g, 5, 5), kWhite);
  EXPECT_EQ(framePixel(g, 25, 25), kBlack);
}

}  // namespace
