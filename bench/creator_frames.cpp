// The creator's frames while it solves (Space) or exports (S) figures that keep the solver
// busy: the longest frame (step and draw, at the window's usual size, the runtime's clock
// being the real one), how many frames the search took, and how it ended. A frame that
// searches stops its slice after a few milliseconds, so none should come near 100 ms.
//
//   creator_frames [--size WIDTH HEIGHT]
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "../tests/figures/hard_cases.h"
#include "app/screen_table.h"
#include "platform/desktop/graphics_cairo.h"
#include "platform/headless/dialogs_headless.h"
#include "platform/headless/headless_driver.h"
#include "tools/creator.h"
#include "tools/creator_search.h"

namespace {

// The runtime's clock made real, so the slices end by time as on the desktop.
class SteadyClock : public Clock {
 public:
  double seconds() override {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
  }
  std::int64_t unixSeconds() override { return 0; }
};

// All solutions of this one take more than 6 000 000 positions.
constexpr const char* kBeyondTheBound =
    "5-6 2-4 2-1 3-2 6-5 4>6 2>1 4>3 3-4 4-2 6>5 5>6 4>2 2-3 1-3 4-6 2>5 5>1 1>5 1>3 2-6 1-3 1-2 2-3 4>1 4>5 "
    "1>3 4-3 4-3 2-4 4>6 6-1 5>6 1-4 3>1 3>6 3-5 3-5 4>3 5>2 4-5 1>2 5>6 4-1 4>2 3>2 1-3 5-3";

struct Figure {
  std::string name;
  figures::EdgeList edges;
};

// Loop-free figures, as an author can draw them: the hard cases that have no loops, one that
// takes some 400 000 positions, one that takes 2 800 000, and one that needs more than the
// creator's bound.
std::vector<Figure> figuresToDraw() {
  std::vector<Figure> out;
  for (const auto& c : hard_cases::all())
    if (c.name.find("noloops") != std::string::npos) out.push_back({c.name, c.edges});
  out.push_back(
      {"slow47", hard_cases::parseEdges(
                     "2>1 2-3 1-5 2>3 2-1 5>1 3-2 3-1 1-4 3>2 5>2 4-5 3-1 5>2 5>2 5>3 1>5 3>1 2>1 3>4 4>3 "
                     "3-1 4>5 1-5 3>1 5-1 1>3 5>4 1>4 4>1 5-3 5-4 5>3 4>2 3>5 1>5 5>3 1-5 5-1 5-1 1>3 "
                     "5>2 5-1 5>4 1-2 3-2 5>3")});
  out.push_back(
      {"long48", hard_cases::parseEdges(
                     "4-2 4-2 2>1 2-6 4>2 1-5 3>5 4>3 3>6 3-4 6-4 5>1 3>5 2>5 1-3 3-1 2>6 3>4 6>2 2-4 "
                     "6-4 6>1 2-3 3-2 6>4 6>4 2>5 2-4 2>3 6>1 1>3 3-1 5-2 2>3 1>6 3-5 3>2 4>3 1-6 6>4 "
                     "4-5 6>2 6>5 6-1 4-1 5>2 6>1 6>3")});
  out.push_back({"beyond48", hard_cases::parseEdges(kBeyondTheBound)});
  return out;
}

// Node n of `count`, round a circle.
double nodeX(int n, int count) {
  return 540 + 350 * std::cos((n - 1) * 2 * 3.14159265358979 / count);
}
double nodeY(int n, int count) {
  return 1000 + 350 * std::sin((n - 1) * 2 * 3.14159265358979 / count);
}

struct Run {
  double longestMs = 0;
  int frames = 0;
  double totalMs = 0;
  std::string verdict;
};

Run measure(const Figure& figure, bool exporting, int w, int h) {
  HeadlessOptions o;
  o.graphics = makeCairoGraphics;
  o.assets = ZERINDEL_TEST_ASSETS;
  o.os = "windows";
  o.windowW = w;
  o.windowH = h;
  HeadlessDriver d(o, registerScreens, "Room_Creator");
  SteadyClock clock;
  d.runtime().services().clock = &clock;
  d.frames(2);
  int nodes = 0;
  for (const auto& e : figure.edges) nodes = std::max({nodes, e.p1, e.p2});
  auto step = [&](auto&& act) {
    act();
    d.frames(1);
  };
  for (int n = 1; n <= nodes; ++n) {
    step([&] { d.press(nodeX(n, nodes), nodeY(n, nodes)); });
    step([&] { d.release(nodeX(n, nodes), nodeY(n, nodes)); });
  }
  for (const auto& e : figure.edges) {
    if (e.diode) {
      step([&] { d.rpress(nodeX(e.p1, nodes), nodeY(e.p1, nodes)); });
      step([&] { d.rrelease(nodeX(e.p2, nodes), nodeY(e.p2, nodes)); });
    } else {
      step([&] { d.press(nodeX(e.p1, nodes), nodeY(e.p1, nodes)); });
      step([&] { d.release(nodeX(e.p2, nodes), nodeY(e.p2, nodes)); });
    }
  }
  d.mouse(540, 1700);
  d.dialogs().takeMessages();

  Run run;
  auto timedFrame = [&] {
    const auto t0 = std::chrono::steady_clock::now();
    d.frames(1);
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    run.longestMs = std::max(run.longestMs, ms);
    run.totalMs += ms;
    ++run.frames;
  };
  if (exporting) {
    d.key('S');
    d.frames(1);
    d.answer("Figure01");
  } else {
    d.key(' ');
  }
  // The frame that starts it (for the export, the answer's), then every frame of the search.
  do timedFrame();
  while (creatorSearching() && run.frames < 100'000);
  const auto messages = d.dialogs().takeMessages();
  for (const auto& m : messages) run.verdict += (run.verdict.empty() ? "" : " | ") + m.substr(0, 60);
  return run;
}

}  // namespace

int main(int argc, char** argv) {
  int w = 529, h = 942;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--size" && i + 2 < argc) {
      w = std::atoi(argv[++i]);
      h = std::atoi(argv[++i]);
    }
  }
  std::printf("creator frames while searching, window %d x %d\n", w, h);
  std::printf("%-12s %-7s %12s %8s %10s  %s\n", "figure", "key", "longest ms", "frames", "total ms",
              "verdict");
  for (const Figure& f : figuresToDraw()) {
    for (bool exporting : {false, true}) {
      const Run r = measure(f, exporting, w, h);
      std::printf("%-12s %-7s %12.2f %8d %10.1f  %s\n", f.name.c_str(), exporting ? "S" : "Space",
                  r.longestMs, r.frames, r.totalMs, r.verdict.c_str());
    }
  }
  return 0;
}
