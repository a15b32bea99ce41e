// Frames drawn straight into the window's own pixels show exactly what copying each frame
// there showed, through a scripted play with the window resized in the middle (SDL's dummy
// video driver, whose window surface is plain memory it replaces after each resize, as X11's).
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/screen_table.h"
#include "board/choose_node.h"
#include "board/game_node.h"
#include "figures/figure_table.h"
#include "frame_pixels.h"
#include "platform/core/storage.h"
#include "platform/desktop/graphics_cairo.h"
#include "platform/desktop/window_presenter.h"
#include "platform/headless/headless_driver.h"
#include "records/record_files.h"

namespace {

// A window of SDL's dummy video driver with the presenter the desktop uses.
class DummyWindow {
 public:
  DummyWindow(int w, int h) {
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
    window_ = SDL_CreateWindow("test", 0, 0, w, h, SDL_WINDOW_RESIZABLE);
    std::string why;
    if (window_) presenter_ = WindowPresenter::make(window_, Renderer::Software, nullptr, why);
  }
  ~DummyWindow() {
    presenter_.reset();
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  bool ready() const { return presenter_ != nullptr; }
  WindowPresenter& presenter() { return *presenter_; }
  SDL_Surface* surface() { return SDL_GetWindowSurface(window_); }
  void resize(int w, int h) {
    SDL_SetWindowSize(window_, w, h);
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
    }
  }

 private:
  SDL_Window* window_ = nullptr;
  std::unique_ptr<WindowPresenter> presenter_;
};

// What the window shows: its surface's pixels, row by row, hashed.
std::uint64_t shownHash(SDL_Surface* s) {
  std::uint64_t h = 1469598103934665603ull;
  const auto* p = static_cast<const unsigned char*>(s->pixels);
  for (int y = 0; y < s->h; ++y)
    for (int x = 0; x < s->w * 4; ++x) h = (h ^ p[y * s->pitch + x]) * 1099511628211ull;
  return h ^ (static_cast<std::uint64_t>(s->w) << 32 | static_cast<std::uint64_t>(s->h));
}

// One scripted play shown on a dummy window, either as the desktop shows it (drawn into the
// window's pixels where they fit) or by copying every frame there, as before; what the window
// showed after each frame.
struct Play {
  std::vector<std::uint64_t> shown;
  int frames = 0, intoWindow = 0, partialIntoWindow = 0;
  bool ok = false;
};

Play play(bool drawIntoWindow) {
  Play out;
  HeadlessOptions o;
  o.graphics = makeCairoGraphics;
  o.assets = ZERINDEL_TEST_ASSETS;
  o.os = "linux";
  o.windowW = 360, o.windowH = 640;
  HeadlessDriver d(o, registerScreens, "");
  d.storage().saveMap(kLanguageAskedFile, nlohmann::json::object());
  auto& g = dynamic_cast<CairoGraphics&>(d.graphics());
  DummyWindow window(360, 640);  // after the drawing service, which outlives it
  if (!window.ready()) return out;
  std::uint64_t presented = 0;
  auto frames = [&](int n) {
    for (int i = 0; i < n; ++i) {
      d.frames(1);
      if (drawIntoWindow) {
        window.presenter().show(g);
      } else if (g.framesDrawn() != presented) {
        const bool few = presented != 0 && g.framesDrawn() == presented + 1 && !g.lastFrameWhole();
        window.presenter().present(g.frameData(), g.frameStride(), g.frameWidth(), g.frameHeight(),
                                   few ? &g.lastDamage() : nullptr);
        presented = g.framesDrawn();
      }
      SDL_Surface* s = window.surface();
      ++out.frames;
      if (s && g.frameData() == s->pixels) {
        ++out.intoWindow;
        if (!g.lastFrameSkipped() && !g.lastFrameWhole()) ++out.partialIntoWindow;
      }
      // The frame as the service keeps it is a full redraw's, wherever it lies.
      const int row = g.firstRowUnlikeWholeRedraw();
      if (row >= 0) {
        ADD_FAILURE() << "frame " << out.frames << " differs from a full redraw at row " << row;
        return false;
      }
      out.shown.push_back(s ? shownHash(s) : 0);
    }
    return true;
  };
  auto nodeAt = [&](int ind) {
    return d.runtime().first<Game_Node>([&](const Game_Node& n) { return n.ind == ind; });
  };
  if (!frames(120)) return out;  // the menu's demonstration
  d.runtime().startRoom("Room_Levels");
  if (!frames(20)) return out;
  d.runtime().game().level = 3;
  d.runtime().startRoom("Room_Game");
  if (!frames(Game_ChooseNode::kGuardFrames + 20)) return out;
  auto record = figures::Figures_Get(*figures::Figures_Order_ByIndex(2));
  if (!record || record->fix.size() < 3) return out;
  Game_Node* n = nodeAt(record->fix[0]);
  d.press(n->x, n->y);
  if (!frames(20)) return out;
  for (std::size_t i = 1; i < record->fix.size(); ++i) {
    if (i == record->fix.size() / 2) {
      // The window grows mid-drag, a frame is drawn at the old size (the game has not seen the
      // new one yet), then the game follows; and back, as F11 and back would.
      window.resize(400, 700);
      if (!frames(2)) return out;
      d.host(400, 700);
      if (!frames(10)) return out;
      window.resize(360, 640);
      d.host(360, 640);
      if (!frames(10)) return out;
    }
    n = nodeAt(record->fix[i]);
    d.mouse(n->x, n->y);
    if (!frames(8)) return out;
  }
  n = nodeAt(record->fix.back());
  d.release(n->x, n->y);
  if (!frames(90)) return out;  // solved: puffs, then the level-complete popup
  out.ok = true;
  return out;
}

TEST(WindowPixels, FramesDrawnIntoTheWindowShowWhatCopyingThemShowed) {
  const Play copied = play(false);
  if (!copied.ok && copied.frames == 0) GTEST_SKIP() << "SDL's dummy video driver cannot open here";
  ASSERT_TRUE(copied.ok);
  const Play drawn = play(true);
  ASSERT_TRUE(drawn.ok);
  ASSERT_EQ(drawn.shown.size(), copied.shown.size());
  for (std::size_t i = 0; i < drawn.shown.size(); ++i)
    ASSERT_EQ(drawn.shown[i], copied.shown[i]) << "the window shows other pixels after frame " << i + 1;
  // The copying play never drew into the window; the other did for almost every frame (not
  // the first, nor those between a resize and the frame after the next present), most of them
  // redrawn in part there.
  EXPECT_EQ(copied.intoWindow, 0);
  EXPECT_GT(drawn.intoWindow, drawn.frames * 9 / 10);
  EXPECT_GT(drawn.partialIntoWindow, drawn.frames / 3);
}

TEST(WindowPixels, AResizeGivesTheFrameBackBeforeTheOldPixelsGo) {
  RecordingLog log;
  CairoGraphics g(ZERINDEL_TEST_ASSETS, &log);
  auto owned = std::make_unique<DummyWindow>(200, 300);
  DummyWindow& window = *owned;
  if (!window.ready()) GTEST_SKIP() << "SDL's dummy video driver cannot open here";
  auto frame = [&](int w, int h, double x) {
    g.beginFrame(identityCamera(w, h), w, h);
    g.clear(Color{30, 40, 50});
    g.setColor(Color{0, 200, 0});
    g.circle(x, 100, 20, false);
    g.endFrame();
    window.presenter().show(g);
  };
  // Lent before the first frame, as the desktop loop does: that frame goes there, whole.
  window.presenter().lend(g);
  frame(200, 300, 50);
  SDL_Surface* before = window.surface();
  ASSERT_EQ(g.frameData(), before->pixels);
  EXPECT_TRUE(g.lastFrameWhole());
  EXPECT_EQ(g.firstRowUnlikeWholeRedraw(), -1);
  frame(200, 300, 60);
  frame(200, 300, 70);  // in part there
  EXPECT_FALSE(g.lastFrameWhole());
  ASSERT_EQ(g.frameData(), before->pixels);
  // SDL tells of the new size as it takes it; the frame is copied out before the surface goes.
  window.resize(220, 300);
  EXPECT_NE(g.frameData(), nullptr);
  EXPECT_EQ(g.firstRowUnlikeWholeRedraw(), -1);
  SDL_Surface* after = window.surface();  // SDL frees the old surface here
  EXPECT_NE(g.frameData(), after->pixels);
  EXPECT_EQ(g.firstRowUnlikeWholeRedraw(), -1);
  // The next frame, at the new size, is copied there; the one after goes into the new pixels,
  // whole, though its drawing is the same.
  frame(220, 300, 70);
  EXPECT_TRUE(g.lastFrameWhole());
  frame(220, 300, 70);
  EXPECT_FALSE(g.lastFrameSkipped());
  EXPECT_TRUE(g.lastFrameWhole());
  EXPECT_EQ(g.frameData(), window.surface()->pixels);
  EXPECT_EQ(g.firstRowUnlikeWholeRedraw(), -1);
  frame(220, 300, 70);
  EXPECT_TRUE(g.lastFrameSkipped());
  frame(220, 300, 80);
  ASSERT_EQ(g.frameData(), window.surface()->pixels);
  EXPECT_FALSE(g.lastFrameWhole());
  // A presenter that goes gives the pixels back too, before the window and its pixels go.
  owned.reset();
  ASSERT_NE(g.frameData(), nullptr);
  EXPECT_EQ(g.firstRowUnlikeWholeRedraw(), -1);
  EXPECT_EQ(g.frameWidth(), 220);
}

TEST(WindowPixels, LentPixelsGetAWholeFrameFirstAndTheirOwnRowLength) {
  RecordingLog log;
  CairoGraphics g(ZERINDEL_TEST_ASSETS, &log);
  auto frame = [&](double x) {
    g.beginFrame(identityCamera(100, 60), 100, 60);
    g.clear(Color{30, 40, 50});
    g.setColor(Color{200, 0, 0});
    g.circle(x, 30, 12, false);
    g.endFrame();
  };
  frame(40);
  frame(45);
  // Pixels that hold anything but the last frame, with rows longer than the picture's: the
  // next frame is drawn whole there, though its drawing is the same as the last one's.
  const int stride = 100 * 4 + 64;
  std::vector<unsigned char> px(static_cast<std::size_t>(stride) * 60, 0x5a);
  ASSERT_TRUE(g.drawInto(px.data(), 100, 60, stride));
  frame(45);
  EXPECT_FALSE(g.lastFrameSkipped());
  EXPECT_TRUE(g.lastFrameWhole());
  ASSERT_EQ(g.frameData(), px.data());
  EXPECT_EQ(g.frameStride(), stride);
  EXPECT_EQ(g.firstRowUnlikeWholeRedraw(), -1);
  frame(50);  // then in part
  EXPECT_FALSE(g.lastFrameWhole());
  EXPECT_EQ(g.firstRowUnlikeWholeRedraw(), -1);
  EXPECT_EQ(px[100 * 4], 0x5a);  // nothing is written past a row's end
  // Given back, the frame stays readable (and right) in pixels of the service's own.
  g.stopDrawingInto();
  std::fill(px.begin(), px.end(), 0);
  ASSERT_NE(g.frameData(), px.data());
  EXPECT_EQ(g.firstRowUnlikeWholeRedraw(), -1);
  frame(55);
  EXPECT_FALSE(g.lastFrameWhole());
  EXPECT_EQ(g.firstRowUnlikeWholeRedraw(), -1);
}

TEST(WindowPixels, PixelsCairoCannotDrawIntoAreRefused) {
  RecordingLog log;
  CairoGraphics g(ZERINDEL_TEST_ASSETS, &log);
  std::vector<unsigned char> px(100 * 4 * 10);
  EXPECT_FALSE(g.drawInto(px.data(), 100, 10, 398));  // rows not whole 32-bit words
  EXPECT_FALSE(g.drawInto(px.data(), 100, 10, 200));  // rows shorter than the picture
  EXPECT_FALSE(g.drawInto(nullptr, 100, 10, 400));
  EXPECT_FALSE(g.drawInto(px.data(), 0, 10, 400));
  EXPECT_TRUE(g.drawInto(px.data(), 100, 10, 400));
  g.stopDrawingInto();
}

}  // namespace
