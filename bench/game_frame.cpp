// The game screen's frame, step and draw, on the last level of the order: a path dragged half
// way through it, the pointer's line following the mouse and node puffs alive; and the menu's
// demonstration. Prints the median and the 99th percentile per frame at the phone's size and
// at the window's usual size, two ways:
// - paced, as players get it: one frame every 1/60 s with the desktop loop's sleep between
//   them (the caches cool down as they do in play), each frame including its present: into a
//   real window through the desktop's presenter when there is a display (make bench runs this
//   under xvfb-run), else into a copy of the window's pixels;
// - back to back with the caches hot, frame after frame, drawing only.
//
//   game_frame [--frames N] [--size WIDTH HEIGHT] [--only game|menu] [--paced] [--whole]
//              [--sample FILE.png [WIDTH HEIGHT]]
//
// --size measures that window size alone, --only that scene alone, --paced the paced figure
// alone (for a profiler to see the frames players get and nothing else).
// --whole draws and presents every changed frame whole, as before frames were redrawn in part:
//   the figure to set beside the default one.
// --sample writes the mid-drag frame instead, to look at and to compare before and after a
// change of the drawing.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <SDL.h>

#include <cstring>
#include <thread>

#include <nlohmann/json.hpp>

#include "app/screen_table.h"
#include "board/choose_node.h"
#include "board/game_node.h"
#include "board/pointer.h"
#include "figures/figure_table.h"
#include "platform/core/storage.h"
#include "platform/desktop/graphics_cairo.h"
#include "platform/desktop/window_presenter.h"
#include "platform/headless/headless_driver.h"
#include "presentation/palette.h"
#include "presentation/particles.h"
#include "records/record_files.h"
#include "text/translator.h"

namespace {

constexpr int kLevel = 141;

// The whole game, started on the game screen of the last level (or on the menu).
class Scene {
 public:
  Scene(int w, int h, bool menu = false) : menu_(menu) {
    HeadlessOptions o;
    o.graphics = makeCairoGraphics;
    o.assets = ZERINDEL_TEST_ASSETS;
    o.os = "linux";
    o.windowW = w;
    o.windowH = h;
    driver_ = std::make_unique<HeadlessDriver>(o, registerScreens, "");
    driver_->storage().saveMap(kLanguageAskedFile, nlohmann::json::object());
    driver_->storage().saveMap(kProgressFile, {{kProgressKey, kLevel - 1}});
    Translator_init();
    driver_->runtime().game().level = kLevel;
    driver_->runtime().startRoom(menu ? "Room_Menu" : "Room_Game");
  }
  bool menu() const { return menu_; }

  // Holds the button on the first node of the level's stored solution until the path starts,
  // then drags through half of it, one node every few frames, and stays held next to the
  // last node reached.
  bool dragHalfWay() {
    HeadlessDriver& d = *driver_;
    auto record = figures::Figures_Get(*figures::Figures_Order_ByIndex(kLevel - 1));
    if (!record || record->fix.size() < 2) return false;
    const std::vector<int>& path = record->fix;
    d.frames(Game_ChooseNode::kGuardFrames + 30);
    Game_Node* start = node(path[0]);
    if (!start) return false;
    d.press(start->x, start->y);
    for (int i = 0; i < 40 && !d.runtime().first<Game_Pointer>(); ++i) d.frames(1);
    if (!d.runtime().first<Game_Pointer>()) return false;
    for (std::size_t i = 1; i <= path.size() / 2; ++i) {
      Game_Node* n = node(path[i]);
      if (!n) return false;
      d.mouse(n->x, n->y);
      d.frames(6);
    }
    end_ = node(path[path.size() / 2]);
    d.frames(10);
    Game_Pointer* p = d.runtime().first<Game_Pointer>();
    return end_ && p && !p->next_options.empty();
  }

  // One frame of the drag: the mouse circles near the last node, never reaching another, its
  // line following, and a node puffs every eighth frame, as a quick drag leaves them behind.
  void frame(int i) {
    if (menu_) {
      driver_->frames(1);  // the demonstration plays itself
      return;
    }
    const double a = i * 0.11;
    driver_->mouse(end_->x + 90 * std::cos(a), end_->y + 90 * std::sin(a));
    if (i % 8 == 0) {
      std::vector<Game_Node*> nodes;
      for (Game_Node* n : driver_->runtime().each<Game_Node>()) nodes.push_back(n);
      Game_Node* n = nodes[static_cast<std::size_t>(i / 8) % nodes.size()];
      NodeParticleShot(n->x, n->y, colors().c2);
    }
    driver_->frames(1);
  }

  HeadlessDriver& driver() { return *driver_; }

 private:
  Game_Node* node(int ind) {
    return driver_->runtime().first<Game_Node>([&](const Game_Node& n) { return n.ind == ind; });
  }

  std::unique_ptr<HeadlessDriver> driver_;
  Game_Node* end_ = nullptr;
  bool menu_ = false;
};

// Where a paced frame goes: a real window, or a copy of the window's pixels standing in for it.
class Screen {
 public:
  Screen(int w, int h) : w_(w), h_(h) {
    if ((std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY")) &&
        SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
      window_ = SDL_CreateWindow("game_frame", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, w, h, 0);
      std::string why;
      if (window_) presenter_ = WindowPresenter::make(window_, Renderer::Software, nullptr, why);
    }
    if (!presenter_) copy_.assign(static_cast<std::size_t>(w) * h * 4, 0);
  }
  ~Screen() {
    presenter_.reset();
    if (window_) SDL_DestroyWindow(window_);
    if (window_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  const char* kind() const { return presenter_ ? "into a window" : "into a copy of the window"; }
  // As the desktop host does: a frame changed in a few places goes there alone (and into a
  // window, the frames are drawn straight into its pixels where those can hold them).
  void present(CairoGraphics& g, std::uint64_t& shown) {
    if (presenter_) {
      SDL_Event e;
      while (SDL_PollEvent(&e)) {
      }
      presenter_->show(g);
      return;
    }
    if (g.framesDrawn() == shown) return;
    const bool few = shown != 0 && g.framesDrawn() == shown + 1 && !g.lastFrameWhole();
    shown = g.framesDrawn();
    const int w = std::min(w_, g.frameWidth()), h = std::min(h_, g.frameHeight());
    auto copyRect = [&](int x, int y, int rw, int rh) {
      for (int row = y; row < y + rh; ++row)
        std::memcpy(copy_.data() + (static_cast<std::size_t>(row) * w_ + x) * 4,
                    g.frameData() + row * g.frameStride() + x * 4, static_cast<std::size_t>(rw) * 4);
    };
    if (!few) {
      copyRect(0, 0, w, h);
      return;
    }
    for (const DamageRect& r : g.lastDamage())
      copyRect(r.x, r.y, std::min(r.w, w - r.x), std::min(r.h, h - r.y));
  }

 private:
  int w_, h_;
  SDL_Window* window_ = nullptr;
  std::unique_ptr<WindowPresenter> presenter_;
  std::vector<unsigned char> copy_;
};

struct Figures {
  double median = 0, p99 = 0;
  double redrawn = 100;      // the share of the window redrawn per drawn frame, in per cent
  double presentMedian = 0;  // paced: the present's own part
};

Figures percentiles(std::vector<double> ms) {
  std::sort(ms.begin(), ms.end());
  auto at = [&](double q) { return ms[static_cast<std::size_t>(q * static_cast<double>(ms.size() - 1))]; };
  return {at(0.5), at(0.99)};
}

bool drawWhole = false;

Scene* prepared(std::unique_ptr<Scene>& scene, int w, int h, bool menu) {
  scene = std::make_unique<Scene>(w, h, menu);
  if (drawWhole) dynamic_cast<CairoGraphics&>(scene->driver().graphics()).setPartialRedraw(false);
  if (!menu && !scene->dragHalfWay()) {
    std::fprintf(stderr, "game_frame: could not drag through level %d\n", kLevel);
    std::exit(1);
  }
  for (int i = 0; i < 120; ++i) scene->frame(i);  // warm the caches
  return scene.get();
}

// Back to back: the drawing's own cost with every cache hot.
Figures measure(int w, int h, int frames, bool menu) {
  std::unique_ptr<Scene> owner;
  Scene& scene = *prepared(owner, w, h, menu);
  std::vector<double> ms;
  ms.reserve(static_cast<std::size_t>(frames));
  for (int i = 0; i < frames; ++i) {
    const auto t0 = std::chrono::steady_clock::now();
    scene.frame(120 + i);
    const auto t1 = std::chrono::steady_clock::now();
    ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
  }
  return percentiles(std::move(ms));
}

// Paced as the desktop loop paces it, each frame with its present.
Figures measurePaced(int w, int h, int frames, bool menu, const char*& kind) {
  std::unique_ptr<Scene> owner;
  Scene& scene = *prepared(owner, w, h, menu);
  Screen screen(w, h);
  kind = screen.kind();
  auto& g = dynamic_cast<CairoGraphics&>(scene.driver().graphics());
  std::uint64_t shown = 0;
  screen.present(g, shown);
  std::vector<double> ms, presentMs;
  ms.reserve(static_cast<std::size_t>(frames));
  presentMs.reserve(static_cast<std::size_t>(frames));
  double redrawn = 0;
  int drawn = 0;
  const auto step = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
      std::chrono::duration<double>(1.0 / 60));
  auto next = std::chrono::steady_clock::now() + step;
  for (int i = 0; i < frames; ++i) {
    std::this_thread::sleep_until(next);
    next += step;
    const auto t0 = std::chrono::steady_clock::now();
    scene.frame(120 + i);
    const auto drawn1 = std::chrono::steady_clock::now();
    screen.present(g, shown);
    const auto t1 = std::chrono::steady_clock::now();
    ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    presentMs.push_back(std::chrono::duration<double, std::milli>(t1 - drawn1).count());
    if (!g.lastFrameSkipped()) {
      ++drawn;
      double area = 0;
      for (const DamageRect& r : g.lastDamage()) area += r.area();
      redrawn += g.lastFrameWhole() ? 1.0 : area / (double(w) * h);
    }
  }
  Figures f = percentiles(std::move(ms));
  f.redrawn = drawn ? redrawn / drawn * 100 : 0;
  f.presentMedian = percentiles(std::move(presentMs)).median;
  return f;
}

int writeSample(const char* path, int w, int h) {
  Scene scene(w, h);
  if (!scene.dragHalfWay()) {
    std::fprintf(stderr, "game_frame: could not drag through level %d\n", kLevel);
    return 1;
  }
  for (int i = 0; i < 60; ++i) scene.frame(i);
  if (std::getenv("BENCH_DUMP")) std::printf("%s\n", scene.driver().dump().dump().c_str());
  if (!scene.driver().screenshot(path)) {
    std::fprintf(stderr, "game_frame: cannot write %s\n", path);
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  int frames = 2000;
  bool pacedOnly = false;
  std::vector<bool> scenes = {false, true};  // the game screen, the menu
  std::vector<std::pair<int, int>> sizes = {{1080, 1920}, {530, 942}};
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--sample" && i + 1 < argc) {
      const bool sized = i + 3 < argc;
      const int w = sized ? std::atoi(argv[i + 2]) : 1080, h = sized ? std::atoi(argv[i + 3]) : 1920;
      return writeSample(argv[i + 1], w > 0 ? w : 1080, h > 0 ? h : 1920);
    }
    if (a == "--whole") drawWhole = true;
    if (a == "--paced") pacedOnly = true;
    if (a == "--only" && i + 1 < argc) {
      const std::string which = argv[++i];
      if (which != "game" && which != "menu") {
        std::fprintf(stderr, "game_frame: --only takes game or menu, not %s\n", which.c_str());
        return 2;
      }
      scenes = {which == "menu"};
    }
    if (a == "--frames" && i + 1 < argc) frames = std::max(10, std::atoi(argv[++i]));
    if (a == "--size" && i + 2 < argc) {
      sizes = {{std::max(1, std::atoi(argv[i + 1])), std::max(1, std::atoi(argv[i + 2]))}};
      i += 2;
    }
  }
  // Paced frames take 1/60 s each: fewer of them, so the bench stays short.
  const int paced = std::max(10, std::min(frames, 600));
  for (bool menu : scenes) {
    std::printf("%s\n", menu ? "menu demonstration, step and draw"
                             : "game frame, step and draw, level 141 mid-drag with particles");
    for (auto [w, h] : sizes) {
      const char* kind = "";
      const Figures p = measurePaced(w, h, paced, menu, kind);
      std::printf(
          "  %4d x %4d   paced, with the present %s (%d frames): median %.3f ms   p99 %.3f ms   redrawn %.1f "
          "%%   (the present alone: median %.3f ms)\n",
          w, h, kind, paced, p.median, p.p99, p.redrawn, p.presentMedian);
      if (pacedOnly) continue;
      const Figures f = measure(w, h, frames, menu);
      std::printf("  %4d x %4d   back to back (%d frames):        median %.3f ms   p99 %.3f ms\n", w, h,
                  frames, f.median, f.p99);
    }
  }
  return 0;
}
