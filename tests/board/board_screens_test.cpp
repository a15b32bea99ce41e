#include <gtest/gtest.h>

#include <cairo.h>

#include <cmath>
#include <cstdint>
#include <filesystem>

#include "board_fixture.h"
#include "platform/desktop/graphics_cairo.h"

using namespace board_test;

namespace {

struct Px {
  int r, g, b;
};

Px pixelAt(Board& b, double wx, double wy) {
  auto& g = dynamic_cast<CairoGraphics&>(b.d().graphics());
  const Camera& c = b.r().camera();
  const int x = static_cast<int>(std::lround(c.toWindowX(wx))),
            y = static_cast<int>(std::lround(c.toWindowY(wy)));
  const auto v = *reinterpret_cast<const std::uint32_t*>(g.frameData() + y * g.frameStride() + x * 4);
  return {int(v >> 16 & 255), int(v >> 8 & 255), int(v & 255)};
}

bool near(Px p, Color c, int tol = 3) {
  return std::abs(p.r - c.r) <= tol && std::abs(p.g - c.g) <= tol && std::abs(p.b - c.b) <= tol;
}

// A point at fraction t along an edge.
std::pair<double, double> along(Game_Edge* e, double t) {
  return {e->X1 + (e->X2 - e->X1) * t, e->Y1 + (e->Y2 - e->Y1) * t};
}

void expectEdge(Board& b, int p1, int p2, double t, Color c) {
  auto [x, y] = along(b.edge(p1, p2), t);
  Px p = pixelAt(b, x, y);
  EXPECT_TRUE(near(p, c)) << "edge " << p1 << "-" << p2 << " at " << t << ": (" << p.r << "," << p.g << ","
                          << p.b << ") wanted (" << int(c.r) << "," << int(c.g) << "," << int(c.b) << ")";
}

}  // namespace

// Writes the board at its start, mid-path with its double edge half used, and solved, to
// build/screens/board_*.png for a person to look at; checks the colours that tell the story.
TEST(BoardScreens, StartMidPathAndSolved) {
  const std::filesystem::path dir = std::filesystem::path(ZERINDEL_BINARY_DIR) / "screens";
  std::filesystem::create_directories(dir);
  struct Window {
    int w, h;
    const char* suffix;
  };
  for (Window win : {Window{1080, 1920, ""}, Window{540, 960, "_small"}}) {
    SCOPED_TRACE(win.suffix);
    Board b({.palette = 3, .draw = true, .windowW = win.w, .windowH = win.h});
    const Colors pal = paletteAt(3);
    auto shot = [&](const std::string& name) {
      const auto path = dir / ("board_" + name + win.suffix + ".png");
      EXPECT_TRUE(b.d().screenshot(path.string()));
      EXPECT_GT(std::filesystem::file_size(path), 1000u);
    };

    b.frames(2);
    shot("start");
    expectEdge(b, 2, 3, 0.5, colors_basic::black);
    expectEdge(b, 1, 2, 0.5, pal.gray);
    EXPECT_TRUE(near(pixelAt(b, b.node(1)->x, b.node(1)->y), pal.c2))
        << "a node takes its tint in the middle";

    b.pick(2);
    for (int n : {1, 4, 3, 2}) {
      b.tap(n);
      b.settle();
    }
    b.tap(3);
    b.frames(8);  // halfway from 2 back down to 3
    shot("mid");
    expectEdge(b, 2, 3, 0.8, pal.gray);  // one traversal left, not yet reached by the pointer
    expectEdge(b, 2, 3, 0.2, pal.c1);    // the path line growing behind the pointer
    expectEdge(b, 1, 2, 0.5, pal.c1);
    expectEdge(b, 4, 1, 0.5, pal.c1);

    b.settle();
    ASSERT_EQ(b.pointer(), nullptr);
    b.frames(12);
    shot("solved");
    for (auto [p1, p2] : {std::pair{1, 2}, {2, 3}, {3, 4}, {4, 1}}) expectEdge(b, p1, p2, 0.5, pal.c1);
  }
}
