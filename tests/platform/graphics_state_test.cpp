/*
 * Checks the bookkeeping that sits under the drawing code: frames, the drawing space, colour and
 * alpha, image targets and sprites. HookGraphics draws nothing and records a line for each hook,
 * so a test makes public calls and then compares the recorded lines, in order, with what it
 * expects. Refused values are looked for in the MemoryLog instead. The fixture's heard() empties
 * the record, so a comparison covers what happened since the one before it.
 */
#include "platform/core/graphics_state.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/core/log_file.h"

namespace {

// Draws nothing; writes down each hook as it is heard, with the state the hook can see.
class HookGraphics : public SpriteGraphicsState<SpriteRecord> {
 public:
  explicit HookGraphics(Log* log) : SpriteGraphicsState(log) {
    // This sprite takes id 1, which is why the first sprite made from an image below is number 2.
    sprites_.put(SpriteRecord{true, "Spr_Box", 20, 10, 5, 4, 2});
  }
  void clear(Color, double = 1.0) override {}
  void line(double, double, double, double, double) override {}
  void arrow(double, double, double, double, double, double) override {}
  void circle(double, double, double, bool, double = 1.0) override {}
  void rectangle(double, double, double, double, bool, double = 1.0) override {}
  void drawSprite(SpriteId, int, double, double, double = 1, double = 1, double = 0,
                  Color = colors_basic::white, double = 1) override {}
  void text(double, double, std::string_view, Font, HAlign = HAlign::Left, VAlign = VAlign::Top) override {}
  TextSize measureText(std::string_view, Font) override { return {}; }
  void drawImage(ImageId, double, double, double = 1, double = 1, double = 1) override {}
  bool saveImagePng(ImageId, const std::string&) override { return false; }
  bool saveSpritePng(SpriteId, const std::string&) override { return false; }
  bool saveScreenPng(const std::string&) override { return false; }

  std::vector<std::string> heard;
  // Makes makeImage report failure, which createImage passes on as id 0.
  bool refuseImages = false;
  // What finishFrame returns: false marks the frame as skipped and keeps it out of framesDrawn.
  bool drawFrames = true;

 protected:
  void frameBegun(bool resized) override {
    heard.push_back(std::string("begun") + (resized ? " resized" : "") + (inFrame() ? " in frame" : ""));
  }
  bool finishFrame() override {
    heard.push_back(inFrame() ? "finish in frame" : "finish outside");
    return drawFrames;
  }
  void spaceChanged() override {
    // Indexed by the value of DrawSpace, so the order has to follow the enum's.
    const char* names[] = {"world", "gui", "image"};
    heard.push_back(std::string("space ") + names[static_cast<int>(frameSpace())]);
  }
  bool makeImage(ImageId id, int w, int h) override {
    heard.push_back("make " + std::to_string(id) + " " + std::to_string(w) + "x" + std::to_string(h));
    return !refuseImages;
  }
  void dropImage(ImageId id) override {
    // The lookup is made inside the hook: "known" shows that the image can still be found while it
    // is being dropped, so its entry must be removed after this call.
    heard.push_back("drop " + std::to_string(id) + (imageExists(id) ? " known" : " gone"));
  }
  void targetPushed(ImageId id, bool exists) override {
    heard.push_back("push " + std::to_string(id) + (exists ? "" : " missing"));
  }
  void targetPopped() override { heard.push_back("pop to " + std::to_string(targetImage())); }
  void targetsDropped() override { heard.push_back("targets dropped"); }
  SpriteId makeSpriteFromImage(ImageId, int, int, int w, int h, double ox, double oy) override {
    heard.push_back("sprite from image");
    return sprites_.put(SpriteRecord{true, "", double(w), double(h), ox, oy, 1});
  }
  void dropSprite(SpriteId s) override {
    heard.push_back("drop sprite " + std::to_string(s) + (sprites_.find(s) ? " known" : " gone"));
  }
};

struct GraphicsStateTest : ::testing::Test {
  // The log is declared before g, which is built with its address; members are destroyed in
  // reverse order, so the log also outlives g.
  MemoryLog log;
  HookGraphics g{&log};
  std::vector<std::string> heard() {
    auto h = std::move(g.heard);
    // A moved-from vector is valid but its contents are unspecified, so it is cleared before it
    // records again.
    g.heard.clear();
    return h;
  }
};

using Lines = std::vector<std::string>;

}  // namespace

TEST_F(GraphicsStateTest, FramesAreCountedAndTheWindowHeldToItsBounds) {
  // Width 0 is raised to 1, and 20000 is lowered to kMaxImageSide, which is 16384.
  g.beginFrame(Camera{}, 0, 20000);
  EXPECT_EQ(g.windowWidth(), 1);
  EXPECT_EQ(g.windowHeight(), GraphicsState::kMaxImageSide);
  g.endFrame();
  g.beginFrame(Camera{}, 1, GraphicsState::kMaxImageSide);  // the same size after holding
  g.drawFrames = false;
  g.endFrame();
  g.endFrame();  // no frame to end: nothing happens
  EXPECT_EQ(heard(),
            (Lines{"begun resized in frame", "finish in frame", "begun in frame", "finish in frame"}));
  // Of three endFrame calls the first draws, the second is skipped because finishFrame returned
  // false, and the third has no frame to end.
  EXPECT_EQ(g.framesDrawn(), 1u);
  EXPECT_TRUE(g.lastFrameSkipped());
}

TEST_F(GraphicsStateTest, TheSpaceIsAppliedOnlyWhenItsChangeCanShow) {
  g.beginFrame(Camera{}, 100, 100);
  heard();
  g.setSpace(DrawSpace::Gui);
  g.setGuiSize(540, 960);
  g.setGuiSize(0, 5);  // refused, with a line
  g.setGuiPort(Rect{1, 2, 3, 4});
  g.setWorldZoom(2, 10, 10);  // the world space is not in force
  // One line each for the switch, the GUI size and the port. The refused size and the world zoom
  // add none.
  EXPECT_EQ(heard(), (Lines{"space gui", "space gui", "space gui"}));
  EXPECT_EQ(g.guiWidth(), 540);
  EXPECT_EQ(g.guiHeight(), 960);
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_EQ(log.lines[0], "graphics: ignored a GUI size that is not positive");

  g.setSpace(DrawSpace::World);
  g.setWorldZoom(2, 10, 10);  // as it was: nothing new
  g.setWorldZoom(1, 10, 10);  // a scale of 1 is about the origin
  g.setWorldZoom(NAN, 0, 0);  // the same as 1
  g.setGuiSize(100, 100);     // the GUI space is not in force
  // The switch itself brings in the zoom of 2 set earlier, and the return to 1 gives the second
  // line. NAN counts as 1, which is already in force.
  EXPECT_EQ(heard(), (Lines{"space world", "space world"}));

  // While an image is the target, nothing reaches the frame's space.
  const ImageId image = g.createImage(4, 4);
  g.setTarget(image);
  EXPECT_EQ(g.space(), DrawSpace::Image);
  // The choice is kept for the frame and shows once the target is reset. No space hook is heard
  // for it, so drawing code that follows these hooks has to pick up the frame's space again in
  // targetPopped.
  g.setSpace(DrawSpace::Gui);
  g.setGuiPort(std::nullopt);
  g.resetTarget();
  EXPECT_EQ(g.space(), DrawSpace::Gui);
  EXPECT_EQ(heard(), (Lines{"make 1 4x4", "push 1", "pop to 0"}));
}

TEST_F(GraphicsStateTest, ColourAlphaAndFontSizes) {
  g.setColor(Color{1, 2, 3});
  EXPECT_EQ(g.color(), (Color{1, 2, 3}));
  // NAN needs a case of its own, because it fails every ordered comparison and would pass through
  // a plain clamp. It ends as 1, fully opaque.
  const std::pair<double, double> alphas[] = {{0.5, 0.5}, {-1, 0}, {7, 1}, {NAN, 1}};
  for (const auto& [in, out] : alphas) {
    g.setAlpha(in);
    EXPECT_EQ(g.alpha(), out) << in;
  }
  EXPECT_EQ(GraphicsState::fontSize(Font::Font_30), 30);
  EXPECT_EQ(GraphicsState::fontSize(Font::Font_50), 50);
}

TEST_F(GraphicsStateTest, ImagesAndTargets) {
  EXPECT_EQ(g.createImage(0, 5), 0);
  EXPECT_EQ(g.createImage(5, GraphicsState::kMaxImageSide + 1), 0);
  g.refuseImages = true;
  EXPECT_EQ(g.createImage(3, 3), 0);  // the service could not: the id is not spent
  g.refuseImages = false;
  const ImageId a = g.createImage(3, 2);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(g.imageWidth(a), 3);
  EXPECT_EQ(g.imageHeight(a), 2);
  EXPECT_EQ(g.imageWidth(99), 0);

  g.setTarget(a);
  g.setTarget(42);  // no such image: still pushed, so the resets stay matched
  g.resetTarget();
  g.resetTarget();
  g.resetTarget();  // one too many: a line
  g.freeImage(a);
  g.freeImage(a);  // gone already: nothing
  EXPECT_FALSE(g.imageExists(a));
  // The first line is the refused 3 x 3 image: it was offered id 1, and the next image gets the
  // same id. Each pop names the target now in force, with 0 for none.
  EXPECT_EQ(heard(), (Lines{"make 1 3x3", "make 1 3x2", "push 1", "push 42 missing", "pop to 1", "pop to 0",
                            "drop 1 known"}));

  // Targets left set when a frame begins are dropped at once, with one line.
  const ImageId b = g.createImage(2, 2);
  g.setTarget(b);
  g.setTarget(b);
  heard();
  g.beginFrame(Camera{}, 10, 10);
  // Two targets were set, yet one call drops them both, and it comes before frameBegun, so that
  // hook starts without a target.
  EXPECT_EQ(heard(), (Lines{"targets dropped", "begun resized in frame"}));
  EXPECT_EQ(g.space(), DrawSpace::World);
  // Sizes out of bounds are logged here, while the image that makeImage refused leaves no line.
  EXPECT_EQ(log.lines,
            (Lines{"graphics: cannot make an image of 0 x 5", "graphics: cannot make an image of 5 x 16385",
                   "graphics: drawing target 42 is not an image; its drawing is dropped",
                   "graphics: resetTarget without a target",
                   "graphics: a new frame began with image targets still set; they are reset"}));
}

TEST_F(GraphicsStateTest, SpritesByNameAndFromImages) {
  const SpriteId box = g.sprite("Spr_Box");
  EXPECT_EQ(g.spriteFrames(box), 2);
  EXPECT_EQ(g.spriteWidth(box), 20);
  EXPECT_EQ(g.spriteHeight(box), 10);
  EXPECT_EQ(g.spriteOriginX(box), 5);
  EXPECT_EQ(g.spriteOriginY(box), 4);
  EXPECT_EQ(g.sprite("Spr_Nothing"), 0);
  EXPECT_EQ(g.spriteWidth(77), 0);

  const ImageId image = g.createImage(8, 8);
  // A width of 0, an origin that is not finite and an unknown image are all turned away before
  // makeSpriteFromImage, which is heard once, for the good call.
  EXPECT_EQ(g.spriteFromImage(image, 0, 0, 0, 4, 0, 0), 0);
  EXPECT_EQ(g.spriteFromImage(image, 0, 0, 4, 4, INFINITY, 0), 0);
  EXPECT_EQ(g.spriteFromImage(99, 0, 0, 4, 4, 0, 0), 0);
  const SpriteId s = g.spriteFromImage(image, 1, 1, 4, 3, 2, 1);
  EXPECT_EQ(g.spriteWidth(s), 4);
  EXPECT_EQ(g.spriteOriginY(s), 1);
  g.freeSprite(s);
  g.freeSprite(s);
  EXPECT_EQ(g.spriteWidth(s), 0);
  EXPECT_EQ(heard(), (Lines{"make 1 8x8", "sprite from image", "drop sprite 2 known"}));
  EXPECT_EQ(log.lines, (Lines{"graphics: there is no sprite named Spr_Nothing",
                              "graphics: cannot make a sprite from image 1 at 0 x 4",
                              "graphics: cannot make a sprite from image 1 at 4 x 4",
                              "graphics: cannot make a sprite from image 99 at 4 x 4"}));
}

TEST(GraphicsStateQuiet, WithoutALogBadValuesAreRefusedSilently) {
  // With a log, each of the first four calls below would write a line, so each of them has to cope
  // with a null log.
  HookGraphics g(nullptr);
  g.setGuiSize(-1, 1);
  g.resetTarget();
  EXPECT_EQ(g.createImage(0, 0), 0);
  EXPECT_EQ(g.sprite("nothing"), 0);
  // The refused size leaves the default of 1080 x 1920 in place.
  EXPECT_EQ(g.guiWidth(), 1080);
  EXPECT_EQ(g.guiHeight(), 1920);
}
