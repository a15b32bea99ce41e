// One busy frame of the drawing service at phone and half-phone window sizes.
// `graphics_bench --sample FILE.png [WIDTH HEIGHT]` writes that frame instead (1080 × 1920 unless
// told), to look at.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/desktop/graphics_cairo.h"

namespace {

// Draws one fixed scene and either times it with Google Benchmark or saves it as a PNG, main
// choosing between the two. Both benchmarks and the sample build the same figure, take sprite ids
// from their own CairoGraphics, and call drawScene between beginFrame and endFrame; pixels are
// read or saved only after endFrame. The scene is laid out in 1080 by 1920 units, and cameraFor
// fits those to the window. Colour and alpha are state held by the graphics object, so drawScene
// depends on the order of its calls.
constexpr Color kBackground{246, 244, 238};
constexpr Color kC1{52, 152, 219};
constexpr Color kC2{231, 96, 76};
constexpr Color kGray{190, 196, 202};

struct Point {
  double x, y;
};

// A 5 × 4 lattice of nodes in the work area, joined to its neighbours and across.
struct Figure {
  std::vector<Point> nodes;
  std::vector<std::pair<int, int>> edges;
};

// Nodes are stored row by row, so node r, c has index r * 4 + c, and odd rows sit 40 units to the
// right. Node 5 is row 1, column 1, at 180 + 240 + 40 = 460, 650.
Figure makeFigure() {
  Figure f;
  for (int r = 0; r < 5; ++r)
    for (int c = 0; c < 4; ++c) f.nodes.push_back({180 + c * 240.0 + (r % 2) * 40, 420 + r * 230.0});
  auto at = [](int r, int c) { return r * 4 + c; };
  for (int r = 0; r < 5; ++r)
    for (int c = 0; c < 4; ++c) {
      // Links go only right or down, so this pass adds no pair twice: 15 across, 16 down and 12 on
      // each diagonal, 55 in all.
      if (c + 1 < 4) f.edges.push_back({at(r, c), at(r, c + 1)});
      if (r + 1 < 5) f.edges.push_back({at(r, c), at(r + 1, c)});
      if (r + 1 < 5 && c + 1 < 4) f.edges.push_back({at(r, c), at(r + 1, c + 1)});
      if (r + 1 < 5 && c > 0) f.edges.push_back({at(r, c), at(r + 1, c - 1)});
    }
  // Tops the list up from 55 to exactly 60 with 0-11, 1-18, 2-5, 3-12 and 4-19. The pair 2-5
  // repeats a diagonal, so one line is drawn twice.
  for (int i = 0; f.edges.size() < 60; ++i) f.edges.push_back({i % 20, (i * 7 + 11) % 20});
  return f;
}

// An asymmetric pointer, so mirroring and turning show.
SpriteId pointerSprite(CairoGraphics& g) {
  return g.registerVectorSprite("Spr_Bench_Pointer", 80, 60, 10, 30, 1, [](cairo_t* cr, int) {
    cairo_move_to(cr, 4, 30);
    cairo_line_to(cr, 52, 6);
    cairo_line_to(cr, 52, 20);
    cairo_line_to(cr, 76, 20);
    cairo_line_to(cr, 76, 40);
    cairo_line_to(cr, 52, 40);
    cairo_line_to(cr, 52, 54);
    cairo_close_path(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    // Keeps the path after filling, so the same outline can be stroked below; a plain cairo_fill
    // would clear it.
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
    cairo_set_line_width(cr, 3);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
  });
}

// `shift` moves one pointer, so that consecutive frames differ and each one is drawn.
void drawScene(CairoGraphics& g, const Figure& f, SpriteId node, SpriteId particle, SpriteId pointer,
               double shift = 0) {
  g.clear(kBackground);
  g.setAlpha(1);

  // 60 wide edges, the doubled ones black.
  for (std::size_t i = 0; i < f.edges.size(); ++i) {
    const Point a = f.nodes[f.edges[i].first], b = f.nodes[f.edges[i].second];
    // Blackens edges 4, 13, 22 and so on up to 58: seven of the 60.
    g.setColor(i % 9 == 4 ? colors_basic::black : kC2);
    g.line(a.x, a.y, b.x, b.y, 14);
  }
  g.setColor(colors_basic::black);
  const Point a = f.nodes[0], b = f.nodes[5];
  // Ends halfway between nodes 0 and 5, at 320, 535.
  g.arrow(a.x, a.y, (a.x + b.x) / 2, (a.y + b.y) / 2, 34, 6);

  // 60 circles: halos, rings and small dots.
  for (std::size_t i = 0; i < f.nodes.size(); ++i) {
    const Point p = f.nodes[i];
    g.setColor(kGray);
    g.setAlpha(0.45);
    g.circle(p.x + 4, p.y + 6, 48, false);
    // Back to opaque before the ring and dot; otherwise they would take on the halo's 0.45.
    g.setAlpha(1);
    g.setColor(kC1);
    g.circle(p.x, p.y, 58, true, 4);
    g.setColor(colors_basic::white);
    g.circle(p.x + 70, p.y - 60, 8, false);
  }

  // 40 sprites: the nodes, puffs, and pointers turned and mirrored.
  for (const Point& p : f.nodes) g.drawSprite(node, 0, p.x, p.y, 1, 1, 0, kC1);
  for (int i = 0; i < 16; ++i) {
    // Since 3 and 20 share no factor, the 16 puffs land on 16 different nodes. Their scale grows
    // from 0.6 to 1.35, and i serves as an angle in radians to scatter them 30 units off centre.
    const Point p = f.nodes[(i * 3) % 20];
    g.drawSprite(particle, 0, p.x + 30 * std::cos(i), p.y + 30 * std::sin(i), 0.6 + 0.05 * i, 0.6 + 0.05 * i,
                 0, i % 2 ? kC2 : colors_basic::white, 0.8);
  }
  g.drawSprite(pointer, 0, 160 + shift, 1420, 1, 1, 0);
  g.drawSprite(pointer, 0, 920, 1420, -1, 1, 0);
  g.drawSprite(pointer, 0, 400, 1430, 1.5, 1.5, 30, kC1);
  // Negated x scale and angle, placed as far right of x = 540 as the previous pointer is left of
  // it, make the two a mirrored pair.
  g.drawSprite(pointer, 0, 680, 1430, -1.5, 1.5, -30, kC2);

  // The header and its texts.
  g.setColor(kC1);
  g.rectangle(0, 0, 1080, 200, false);
  g.setColor(colors_basic::white);
  g.text(540, 100, "Level 12", Font::Font_50, HAlign::Center, VAlign::Middle);
  g.setColor(colors_basic::black);
  g.text(40, 230, "Уровень 12 · Готово", Font::Font_30, HAlign::Left, VAlign::Top);
  g.text(1040, 230, "مستوى ١٢", Font::Font_50, HAlign::Right, VAlign::Top);
  g.text(40, 300, "Ж ü ñ ç ★ — Font_30", Font::Font_30);

  // A popup over a full-screen shade.
  g.setColor(colors_basic::black);
  g.setAlpha(0.25);
  g.rectangle(0, 0, 1080, 1920, false);
  // The shade alone is translucent; without this reset the popup and its texts would be drawn at
  // 0.25 too.
  g.setAlpha(1);
  g.setColor(colors_basic::white);
  g.rectangle(140, 1520, 940, 1860, false);
  g.setColor(kC1);
  g.rectangle(140, 1520, 940, 1860, true, 6);
  g.text(540, 1580, "Well done!", Font::Font_50, HAlign::Center, VAlign::Middle);
  g.setColor(kC2);
  g.text(540, 1655, "أحسنت! لقد أكملت المستوى", Font::Font_30, HAlign::Center, VAlign::Middle);
  g.setColor(colors_basic::black);
  g.text(540, 1720, "Готово\nNext level", Font::Font_30, HAlign::Center, VAlign::Middle);
  g.text(920, 1840, "Font_50", Font::Font_50, HAlign::Right, VAlign::Bottom);
  g.text(160, 1840, "تم", Font::Font_30, HAlign::Left, VAlign::Bottom);
}

// The view keeps its size whatever the window, so scene coordinates never change: at 540 by 960
// one unit covers half a pixel.
Camera cameraFor(int w, int h) {
  Camera c;
  c.view = {0, 0, 1080, 1920};
  c.port = {0, 0, double(w), double(h)};
  return c;
}

// Each frame differs from the last a little, as while something moves: every frame is drawn.
void BM_BusyFrame(benchmark::State& state) {
  const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  // Setup stays outside the timed loop, so loading assets and registering sprites do not count
  // towards the frame time.
  CairoGraphics g(ZERINDEL_TEST_ASSETS, nullptr);
  const Figure f = makeFigure();
  const SpriteId node = g.sprite("Spr_Node"), particle = g.sprite("Spr_Particle"), pointer = pointerSprite(g);
  int i = 0;
  for (auto _ : state) {
    g.beginFrame(cameraFor(w, h), w, h);
    // The shift alternates 0, 3, 0, 3, which is enough to make neighbouring frames differ.
    drawScene(g, f, node, particle, pointer, (i++ % 2) * 3);
    g.endFrame();
    benchmark::DoNotOptimize(g.frameData());
  }
}
BENCHMARK(BM_BusyFrame)->Args({1080, 1920})->Args({540, 960})->Unit(benchmark::kMillisecond);

// The same frame over and over, as on a screen where nothing moves: only the first is drawn.
void BM_StillFrame(benchmark::State& state) {
  const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  CairoGraphics g(ZERINDEL_TEST_ASSETS, nullptr);
  const Figure f = makeFigure();
  const SpriteId node = g.sprite("Spr_Node"), particle = g.sprite("Spr_Particle"), pointer = pointerSprite(g);
  for (auto _ : state) {
    g.beginFrame(cameraFor(w, h), w, h);
    drawScene(g, f, node, particle, pointer);
    g.endFrame();
    benchmark::DoNotOptimize(g.frameData());
  }
  // Read after the loop, this count shows whether repeats were skipped: if it grows with the
  // iterations, still frames are being redrawn.
  state.counters["drawn"] = static_cast<double>(g.framesDrawn());
}
BENCHMARK(BM_StillFrame)->Args({1080, 1920})->Unit(benchmark::kMillisecond);

// Returns the process exit code: 0 once the PNG is written, 1 if saving fails.
int writeSample(const char* path, int w, int h) {
  CairoGraphics g(ZERINDEL_TEST_ASSETS, nullptr);
  const Figure f = makeFigure();
  const SpriteId pointer = pointerSprite(g);
  g.beginFrame(cameraFor(w, h), w, h);
  drawScene(g, f, g.sprite("Spr_Node"), g.sprite("Spr_Particle"), pointer);
  g.endFrame();
  if (!g.saveScreenPng(path)) {
    std::fprintf(stderr, "graphics_bench: cannot write %s\n", path);
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // Stops one short of the end so that a path always follows the flag. A trailing --sample is not
  // matched here and goes on to the benchmark library's argument check.
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::string(argv[i]) != "--sample") continue;
    // Both sizes or neither: with a width alone, the default size is used.
    const bool sized = i + 3 < argc;
    const int w = sized ? std::atoi(argv[i + 2]) : 1080, h = sized ? std::atoi(argv[i + 3]) : 1920;
    // Text that is not a number reads as 0 and falls back to the default for that side alone, so
    // "540 x" gives 540 by 1920.
    return writeSample(argv[i + 1], w > 0 ? w : 1080, h > 0 ? h : 1920);
  }
  benchmark::Initialize(&argc, argv);
  // Initialize has already taken out the flags it knows, so whatever is left ends the run with an
  // error.
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
