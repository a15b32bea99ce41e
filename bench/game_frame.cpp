// The game screen's frame, step and draw, on the last level of the order: a path dragged half
// way through it, the pointer's line following the mouse and node puffs alive. Prints the
// median and the 99th percentile per frame at the phone's size and at the window's usual size.
//
//   game_frame [--frames N] [--size WIDTH HEIGHT] [--sample FILE.png [WIDTH HEIGHT]]
//
// --size measures that window size alone.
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

#include <nlohmann/json.hpp>

#include "app/screen_table.h"
#include "board/choose_node.h"
#include "board/game_node.h"
#include "board/pointer.h"
#include "figures/figure_table.h"
#include "platform/desktop/graphics_cairo.h"
#include "platform/headless/headless_driver.h"
#include "presentation/palette.h"
#include "presentation/particles.h"
#include "records/record_files.h"
#include "text/translator.h"

namespace {

constexpr int kLevel = 141;

// The whole game, started on the game screen of the last level.
class Scene {
 public:
  Scene(int w, int h) {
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
    driver_->runtime().level = kLevel;
    driver_->runtime().startRoom("Room_Game");
  }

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
    const double a = i * 0.11;
    driver_->mouse(end_->x + 90 * std::cos(a), end_->y + 90 * std::sin(a));
    if (i % 8 == 0) {
      std::vector<Game_Node*> nodes;
      for (Game_Node* n : driver_->runtime().each<Game_Node>()) nodes.push_back(n);
      Game_Node* n = nodes[static_cast<std::size_t>(i / 8) % nodes.size()];
      NodeParticleShot(n->x, n->y, colors.c2);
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
};

struct Figures {
  double median = 0, p99 = 0;
};

Figures measure(int w, int h, int frames) {
  Scene scene(w, h);
  if (!scene.dragHalfWay()) {
    std::fprintf(stderr, "game_frame: could not drag through level %d\n", kLevel);
    std::exit(1);
  }
  for (int i = 0; i < 120; ++i) scene.frame(i);  // warm the caches
  std::vector<double> ms;
  ms.reserve(static_cast<std::size_t>(frames));
  for (int i = 0; i < frames; ++i) {
    const auto t0 = std::chrono::steady_clock::now();
    scene.frame(120 + i);
    const auto t1 = std::chrono::steady_clock::now();
    ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
  }
  std::sort(ms.begin(), ms.end());
  auto at = [&](double q) { return ms[static_cast<std::size_t>(q * static_cast<double>(ms.size() - 1))]; };
  return {at(0.5), at(0.99)};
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
  std::vector<std::pair<int, int>> sizes = {{1080, 1920}, {530, 942}};
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--sample" && i + 1 < argc) {
      const bool sized = i + 3 < argc;
      const int w = sized ? std::atoi(argv[i + 2]) : 1080, h = sized ? std::atoi(argv[i + 3]) : 1920;
      return writeSample(argv[i + 1], w > 0 ? w : 1080, h > 0 ? h : 1920);
    }
    if (a == "--frames" && i + 1 < argc) frames = std::max(10, std::atoi(argv[++i]));
    if (a == "--size" && i + 2 < argc) {
      sizes = {{std::max(1, std::atoi(argv[i + 1])), std::max(1, std::atoi(argv[i + 2]))}};
      i += 2;
    }
  }
  std::printf("game frame, step and draw, level %d mid-drag with particles (%d frames each)\n", kLevel,
              frames);
  for (auto [w, h] : sizes) {
    const Figures f = measure(w, h, frames);
    std::printf("  %4d x %4d   median %.3f ms   p99 %.3f ms\n", w, h, f.median, f.p99);
  }
  return 0;
}
