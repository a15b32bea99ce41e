// A frame whose drawing equals the last one's is kept instead of drawn again; any change that
// can show makes the frame a drawn one.
#include <gtest/gtest.h>

#include <cairo.h>

#include <functional>
#include <string>

#include "frame_pixels.h"
#include "platform/core/entity.h"
#include "platform/desktop/graphics_cairo.h"
#include "platform/headless/headless_driver.h"

namespace {

constexpr Color kRed{255, 0, 0};
constexpr Color kBlue{0, 0, 255};

// What a frame of the table below draws, and the knobs a case turns between two frames.
struct Scene {
  int windowW = 100, windowH = 100;
  Camera camera = identityCamera(100, 100);
  Color lineColor = kRed;
  double spriteX = 60;
  Color tint = colors_basic::white;
  std::string text = "A";
  double guiW = 1080;
};

class FrameSkipTest : public ::testing::Test {
 public:
  RecordingLog log;
  CairoGraphics g{ZERINDEL_TEST_ASSETS, &log};
  // A square of one colour; registering it again replaces the art under the same id.
  SpriteId squareArt(double r, double gr, double b) {
    return g.registerVectorSprite("Test_Skip_Square", 10, 10, 0, 0, 1, [=](cairo_t* cr, int) {
      cairo_set_source_rgb(cr, r, gr, b);
      cairo_rectangle(cr, 0, 0, 10, 10);
      cairo_fill(cr);
    });
  }
  SpriteId square = squareArt(1, 1, 1);
  ImageId image = g.createImage(10, 10);

  void draw(const Scene& s) {
    g.beginFrame(s.camera, s.windowW, s.windowH);
    g.clear(colors_basic::black);
    g.setColor(s.lineColor);
    g.line(10, 10, 40, 10, 6);
    g.drawSprite(square, 0, s.spriteX, 60, 1, 1, 0, s.tint);
    g.drawImage(image, 10, 80);
    g.setGuiSize(s.guiW, 1920);
    g.setSpace(DrawSpace::Gui);
    g.setColor(colors_basic::white);
    g.text(20, 400, s.text, Font::Font_30);
    g.setSpace(DrawSpace::World);
    g.endFrame();
  }
  void fillImage(Color c) {
    g.setTarget(image);
    g.clear(c);
    g.resetTarget();
  }
};

TEST_F(FrameSkipTest, AnUnchangedFrameIsKeptAndEveryVisibleChangeIsDrawn) {
  constexpr Px white{255, 255, 255, 255}, red{255, 0, 0, 255}, green{0, 255, 0, 255}, blue{0, 0, 255, 255};
  struct Case {
    const char* what;
    std::function<void(Scene&, FrameSkipTest&)> change;
    bool drawn;
    Px square = white, image = red;  // what the frame shows of them afterwards
  };
  const Case cases[] = {
      {"nothing", [](Scene&, FrameSkipTest&) {}, false},
      {"a line's colour", [](Scene& s, FrameSkipTest&) { s.lineColor = kBlue; }, true},
      {"a sprite a pixel over", [](Scene& s, FrameSkipTest&) { s.spriteX += 1; }, true},
      {"a sprite's tint", [](Scene& s, FrameSkipTest&) { s.tint = kRed; }, true, red},
      {"a text", [](Scene& s, FrameSkipTest&) { s.text = "B"; }, true},
      {"the GUI size", [](Scene& s, FrameSkipTest&) { s.guiW = 540; }, true},
      {"the window size", [](Scene& s, FrameSkipTest&) { s.windowW = 120; }, true},
      {"the camera", [](Scene& s, FrameSkipTest&) { s.camera.view.x = 5; }, true},
      {"an image drawn into", [](Scene&, FrameSkipTest& t) { t.fillImage(kBlue); }, true, white, blue},
      {"a sprite's art replaced", [](Scene&, FrameSkipTest& t) { t.square = t.squareArt(0, 1, 0); }, true,
       green},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    square = squareArt(1, 1, 1);
    fillImage(kRed);
    Scene scene;
    draw(scene);
    draw(scene);  // the same again: kept
    ASSERT_TRUE(g.lastFrameSkipped());
    const std::uint64_t before = g.framesDrawn();
    c.change(scene, *this);
    draw(scene);
    EXPECT_EQ(g.lastFrameSkipped(), !c.drawn);
    EXPECT_EQ(g.framesDrawn(), before + (c.drawn ? 1 : 0));
    // Drawn or kept, the frame shows the scene as it now stands.
    const int dx = -static_cast<int>(scene.camera.view.x);
    EXPECT_EQ(g.frameWidth(), scene.windowW);
    EXPECT_EQ(framePixel(g, 25 + dx, 10), (Px{scene.lineColor.r, scene.lineColor.g, scene.lineColor.b, 255}));
    EXPECT_EQ(framePixel(g, static_cast<int>(scene.spriteX) + 5 + dx, 65), c.square);
    EXPECT_EQ(framePixel(g, 15 + dx, 85), c.image);
  }
}

TEST_F(FrameSkipTest, DrawingIntoAnImageMidFrameKeepsWhatTheFrameShowedOfItBefore) {
  fillImage(kRed);
  g.beginFrame(identityCamera(100, 100), 100, 100);
  g.clear(colors_basic::black);
  g.drawImage(image, 0, 0);  // red, as it is now
  g.setTarget(image);
  g.clear(kBlue);
  g.resetTarget();
  g.drawImage(image, 50, 0);  // blue
  g.endFrame();
  EXPECT_EQ(framePixel(g, 5, 5), (Px{255, 0, 0, 255}));
  EXPECT_EQ(framePixel(g, 55, 5), (Px{0, 0, 255, 255}));
  // The same calls again are not the same frame: the image changed during the last one.
  const std::uint64_t drawn = g.framesDrawn();
  g.beginFrame(identityCamera(100, 100), 100, 100);
  g.clear(colors_basic::black);
  g.drawImage(image, 0, 0);
  g.drawImage(image, 50, 0);
  g.endFrame();
  EXPECT_EQ(g.framesDrawn(), drawn + 1);
  EXPECT_EQ(framePixel(g, 5, 5), (Px{0, 0, 255, 255}));
}

// A box that the test moves; nothing else on its screen changes.
class Box : public Entity {
 public:
  std::string_view kind() const override { return "Box"; }
  void onDraw() override {
    Graphics& g = runtime().graphics();
    g.setColor({0, 0, 255});
    g.rectangle(x, y, x + 100, y + 100, false);
  }
};

TEST(FrameSkipRuntimeTest, AStillScreenIsDrawnOnceAndAMoveIsDrawnAtOnce) {
  HeadlessOptions o;
  o.graphics = makeCairoGraphics;
  o.assets = ZERINDEL_TEST_ASSETS;
  o.windowW = 270;
  o.windowH = 480;
  Box* box = nullptr;
  HeadlessDriver d(
      o,
      [&](Runtime& r) {
        r.addRoom({"Room_Still", 1080, 1920, [&](Runtime& rr) { box = rr.create<Box>(100, 100, 0); },
                   colors_basic::white});
      },
      "Room_Still");
  auto& g = dynamic_cast<CairoGraphics&>(d.graphics());
  d.frames(10);
  EXPECT_EQ(g.framesDrawn(), 1u);
  EXPECT_TRUE(g.lastFrameSkipped());
  ASSERT_NE(box, nullptr);
  box->x = 600;
  d.frames(1);
  EXPECT_EQ(g.framesDrawn(), 2u);
  EXPECT_EQ(framePixel(g, 160, 37), (Px{0, 0, 255, 255}));     // world (640, 150): the box now
  EXPECT_EQ(framePixel(g, 37, 37), (Px{255, 255, 255, 255}));  // where it was
  d.frames(5);
  EXPECT_EQ(g.framesDrawn(), 2u);
}

}  // namespace
