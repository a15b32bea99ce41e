#include <gtest/gtest.h>

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "frame_pixels.h"
#include "platform/core/vector_art.h"
#include "platform/desktop/vector_art_cairo.h"

namespace fs = std::filesystem;

namespace {

struct Image {
  int w = 0, h = 0;
  std::vector<Px> px;
};

Image pixelsOf(cairo_surface_t* s) {
  cairo_surface_flush(s);
  Image out{cairo_image_surface_get_width(s), cairo_image_surface_get_height(s), {}};
  for (int y = 0; y < out.h; ++y)
    for (int x = 0; x < out.w; ++x) out.px.push_back(surfacePixel(s, x, y));
  cairo_surface_destroy(s);
  return out;
}

cairo_surface_t* canvasFor(double w, double h, double scale) {
  return cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(std::ceil(w * scale)),
                                    static_cast<int>(std::ceil(h * scale)));
}

Image ours(const VectorArt& art, std::span<const float> ops, double scale) {
  cairo_surface_t* s = canvasFor(art.w, art.h, scale);
  cairo_t* cr = cairo_create(s);
  cairo_scale(cr, scale, scale);
  drawVectorArt(cr, ops);
  cairo_destroy(cr);
  return pixelsOf(s);
}

std::optional<Image> librsvg(const fs::path& file, double w, double h, double scale) {
  std::ifstream in(file, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  GError* err = nullptr;
  RsvgHandle* handle =
      rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(bytes.data()), bytes.size(), &err);
  if (!handle) {
    if (err) g_error_free(err);
    return std::nullopt;
  }
  cairo_surface_t* s = canvasFor(w, h, scale);
  cairo_t* cr = cairo_create(s);
  cairo_scale(cr, scale, scale);
  const RsvgRectangle viewport{0, 0, w, h};
  const bool drawn = rsvg_handle_render_document(handle, cr, &viewport, nullptr);
  cairo_destroy(cr);
  g_object_unref(handle);
  if (!drawn) {
    cairo_surface_destroy(s);
    return std::nullopt;
  }
  return pixelsOf(s);
}

// How far two renderings are apart: the share of pixels off by more than a rounding step of
// antialiasing or blur, and the largest difference of any channel.
struct Difference {
  double offShare = 0;
  int largest = 0;
  int offPixels = 0;
};

constexpr int kRounding = 4;  // the steps two renderers of one geometry differ by at an edge

Difference compare(const Image& a, const Image& b) {
  Difference d;
  if (a.w != b.w || a.h != b.h) return {1, 255, a.w * a.h};
  for (std::size_t i = 0; i < a.px.size(); ++i) {
    const Px &p = a.px[i], &q = b.px[i];
    const int most =
        std::max({std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b), std::abs(p.a - q.a)});
    d.largest = std::max(d.largest, most);
    if (most > kRounding) ++d.offPixels;
  }
  d.offShare = double(d.offPixels) / double(a.px.size());
  return d;
}

// Close enough to be the same picture; a wrong colour, a missing shape or a path moved by a
// fraction of a unit is far outside this.
bool samePicture(const Difference& d) {
  return d.offShare <= 0.001 && d.largest <= 16;
}

const VectorArt* artNamed(const std::string& name) {
  for (const VectorArt& a : vectorArtTable())
    if (name == a.name) return &a;
  return nullptr;
}

constexpr double kScales[] = {0.5, 1.5, 4};

}  // namespace

// The fixture art of tests/fixtures/art, converted by the same build step.
std::span<const VectorArt> fixtureArtTable();

TEST(VectorArt, EverySvgFileIsConvertedOnceAndEveryStreamIsWellFormed) {
  std::set<std::string> files, names;
  for (const auto& f : fs::directory_iterator(ZERINDEL_TEST_ART))
    if (f.path().extension() == ".svg") files.insert(f.path().stem().string());
  for (const VectorArt& a : vectorArtTable()) {
    SCOPED_TRACE(a.name);
    EXPECT_TRUE(names.insert(a.name).second);
    EXPECT_GT(a.w, 0);
    EXPECT_GT(a.h, 0);
    std::string why;
    EXPECT_TRUE(vectorArtWellFormed(a.ops, &why)) << why;
  }
  EXPECT_EQ(files, names);
}

// Every file drawn from the table and by librsvg from the SVG itself, at three scales.
TEST(VectorArt, EveryFileDrawsAsLibrsvgDrawsItAtThreeScales) {
  for (const VectorArt& a : vectorArtTable()) {
    for (double scale : kScales) {
      SCOPED_TRACE(std::string(a.name) + " at " + std::to_string(scale));
      const std::optional<Image> expected =
          librsvg(fs::path(ZERINDEL_TEST_ART) / (std::string(a.name) + ".svg"), a.w, a.h, scale);
      ASSERT_TRUE(expected) << "librsvg cannot draw the file";
      const Difference d = compare(ours(a, a.ops, scale), *expected);
      EXPECT_TRUE(samePicture(d)) << d.offPixels << " pixels (" << d.offShare * 100
                                  << " %) differ by more than " << kRounding << ", the most by " << d.largest;
    }
  }
}

// What the game's art does not use yet is carried as faithfully: dashed and gradient strokes, a
// clip, a mask with a black stroke, an even-odd fill, a radial gradient with its focal point off
// centre, a blur of two deviations on a reused shape, all under a group's opacity.
TEST(VectorArt, TheFixtureOfEveryFeatureDrawsAsLibrsvgDrawsItAtThreeScales) {
  ASSERT_FALSE(fixtureArtTable().empty());
  for (const VectorArt& a : fixtureArtTable()) {
    std::string why;
    EXPECT_TRUE(vectorArtWellFormed(a.ops, &why)) << a.name << ": " << why;
    for (double scale : kScales) {
      SCOPED_TRACE(std::string(a.name) + " at " + std::to_string(scale));
      const std::optional<Image> expected =
          librsvg(fs::path(ZERINDEL_TEST_FIXTURE_ART) / (std::string(a.name) + ".svg"), a.w, a.h, scale);
      ASSERT_TRUE(expected) << "librsvg cannot draw the file";
      const Difference d = compare(ours(a, a.ops, scale), *expected);
      EXPECT_TRUE(samePicture(d)) << d.offPixels << " pixels (" << d.offShare * 100
                                  << " %) differ by more than " << kRounding << ", the most by " << d.largest;
    }
  }
}

// The comparison itself tells a changed drawing apart: the table of one flag with one thing
// wrong never passes for librsvg's rendering of the file.
TEST(VectorArt, TheComparisonCatchesAWrongColourAMissingShapeAndAShiftedPath) {
  const VectorArt* flag = artNamed("Spr_Flag_de");
  ASSERT_NE(flag, nullptr);
  const std::vector<float> good(flag->ops.begin(), flag->ops.end());
  // Where the red stripe is: its fill, and the path before it.
  std::vector<std::size_t> paths, fills;
  for (std::size_t i = 0; i < good.size(); ++i) {
    if (good[i] == vector_art::Path && i + 3 < good.size() && good[i + 2] == vector_art::Move)
      paths.push_back(i);
    if (good[i] == vector_art::Fill && i + 7 < good.size() && good[i + 2] == vector_art::Over &&
        good[i + 3] == vector_art::Solid && good[i + 4] == 221 && good[i + 5] == 0 && good[i + 7] == 1)
      fills.push_back(i);
  }
  ASSERT_FALSE(fills.empty());
  struct Change {
    const char* what;
    std::vector<float> ops;
  };
  std::vector<Change> changes;
  {
    std::vector<float> v = good;
    v[fills.front() + 5] += 40;  // the red stripe's green channel
    changes.push_back({"a wrong colour", v});
  }
  {
    std::vector<float> v = good;
    v[fills.front() + 7] = 0;  // the red stripe invisible
    changes.push_back({"a missing shape", v});
  }
  for (double shift : {0.5, 1.0}) {
    std::vector<float> v = good;
    // The path of the red stripe: every coordinate pair after its move code, moved down.
    std::size_t path = 0;
    for (std::size_t p : paths)
      if (p < fills.front()) path = p;
    const std::size_t n = static_cast<std::size_t>(v[path + 1]);
    for (std::size_t i = path + 2; i < path + 2 + n;) {
      const int seg = static_cast<int>(v[i]);
      const int coords = seg == vector_art::Curve ? 6 : seg == vector_art::Close ? 0 : 2;
      for (int k = 1; k < coords; k += 2) v[i + 1 + k] += static_cast<float>(shift);
      i += 1 + coords;
    }
    changes.push_back({shift < 1 ? "a path moved half a unit" : "a path moved one unit", v});
  }
  const fs::path file = fs::path(ZERINDEL_TEST_ART) / "Spr_Flag_de.svg";
  for (double scale : kScales) {
    const std::optional<Image> expected = librsvg(file, flag->w, flag->h, scale);
    ASSERT_TRUE(expected);
    EXPECT_TRUE(samePicture(compare(ours(*flag, good, scale), *expected))) << "the flag itself at " << scale;
    for (const Change& c : changes) {
      SCOPED_TRACE(std::string(c.what) + " at " + std::to_string(scale));
      const Difference d = compare(ours(*flag, c.ops, scale), *expected);
      EXPECT_FALSE(samePicture(d)) << d.offPixels << " pixels differ, the most by " << d.largest;
    }
  }
}

TEST(VectorArt, StreamsThatEndEarlyOrNestBadlyAreNotWellFormed) {
  using namespace vector_art;
  const struct {
    const char* what;
    std::vector<float> ops;
    bool good;
  } cases[] = {
      {"nothing", {}, true},
      {"a filled square",
       {Matrix, 1, 0, 0,    1, 0, 0,     Path, 13, Move, 0,     0,   Line, 1, 0,
        Line,   1, 1, Line, 0, 1, Close, Fill, 0,  Over, Solid, 255, 0,    0, 1},
       true},
      {"a layer with a blur and a mask",
       {Layer, Blur, 2,     2,   Mask, Path, 3, Move,    0,        0, Fill,
        0,     Over, Solid, 255, 255,  255,  1, EndMask, EndLayer, 1},
       true},
      {"a matrix cut short", {Matrix, 1, 0, 0}, false},
      {"a path longer than the stream", {Path, 9, Move, 0, 0}, false},
      {"a curve cut short inside its path", {Path, 4, Curve, 0, 0, 1}, false},
      {"an unknown segment", {Path, 3, 7, 0, 0}, false},
      {"an unknown paint", {Path, 0, Fill, 0, 0, 9, 1, 1, 1, 1}, false},
      {"a gradient without stops", {Path, 0, Fill, 0, 0, Linear, 0, 0, 1, 0, 0}, false},
      {"a layer left open", {Layer}, false},
      {"a layer closed twice", {Layer, EndLayer, 1, EndLayer, 1}, false},
      {"a blur outside a layer", {Blur, 1, 1}, false},
      {"a mask outside a layer", {Mask, EndMask}, false},
      {"a layer ended inside its mask", {Layer, Mask, EndLayer, 1, EndMask}, false},
      {"an unknown operation", {42}, false},
      {"a fraction for an operation", {1.5f}, false},
      {"a number that is not finite", {Matrix, 1, 0, 0, 1, 0, std::nanf("")}, false},
  };
  for (const auto& c : cases) {
    std::string why;
    EXPECT_EQ(vectorArtWellFormed(c.ops, &why), c.good) << c.what << ": " << why;
    // Whatever it holds, playing it draws without harm.
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 8, 8);
    cairo_t* cr = cairo_create(s);
    drawVectorArt(cr, c.ops);
    EXPECT_EQ(cairo_status(cr), CAIRO_STATUS_SUCCESS) << c.what;
    cairo_destroy(cr);
    cairo_surface_destroy(s);
  }
}

TEST(VectorArt, ASpriteWithoutArtOfItsShapeIsLeftOutWithOneLogLine) {
  const float square[] = {vector_art::Layer, vector_art::EndLayer, 1};
  const float broken[] = {vector_art::Layer};
  std::vector<VectorArt> table;
  for (const VectorArt& a : vectorArtTable()) table.push_back(a);
  auto replace = [&](const char* name, VectorArt art) {
    for (VectorArt& a : table)
      if (std::string(a.name) == name) a = art;
  };
  replace("Spr_Flag_fr", {"Spr_Flag_fr", 80, 80, square});  // a square for a flag's box
  replace("Spr_Flag_it", {"Spr_Flag_it", 120, 80, broken});
  std::erase_if(table, [](const VectorArt& a) { return std::string(a.name) == "Spr_Sound_1"; });
  RecordingLog log;
  const std::vector<SvgSpriteArt> sprites = svgSpriteArt(table, &log);
  std::set<std::string> kept;
  for (const SvgSpriteArt& s : sprites) kept.insert(s.entry.name);
  for (const char* gone : {"Spr_Flag_fr", "Spr_Flag_it", "Spr_Sound"})
    EXPECT_EQ(kept.count(gone), 0u) << gone;
  EXPECT_EQ(kept.size(), svgSpriteTable().size() - 3);
  ASSERT_EQ(log.lines.size(), 3u);
  for (const char* file : {"Spr_Flag_fr.svg", "Spr_Flag_it.svg", "Spr_Sound_1.svg"})
    EXPECT_TRUE(log.mentions(file)) << file;
}

// The blur stays where its coverage was: a square's total weight is kept, spread symmetrically.
TEST(VectorArt, ABlurKeepsTheWeightOfWhatItSpreads) {
  for (double sigma : {0.8, 1.9, 2.0, 3.3, 6.0}) {
    SCOPED_TRACE(sigma);
    const int n = 64;
    std::vector<std::uint32_t> px(n * n, 0);
    for (int y = 28; y < 36; ++y)
      for (int x = 28; x < 36; ++x) px[y * n + x] = 0xFFFFFFFFu;
    blurPixels(reinterpret_cast<unsigned char*>(px.data()), n, n, n * 4, sigma, sigma);
    double total = 0, left = 0, right = 0;
    for (int y = 0; y < n; ++y)
      for (int x = 0; x < n; ++x) {
        const double a = px[y * n + x] >> 24;
        total += a;
        (x < 32 ? left : right) += a;
      }
    EXPECT_NEAR(total, 64 * 255, 64 * 255 * 0.03);
    EXPECT_NEAR(left, right, 64 * 255 * 0.03);
    EXPECT_LT(px[32 * n + 28] >> 24, 255u);                          // the square's edge spreads out...
    EXPECT_GT(px[32 * n + 27 - static_cast<int>(sigma)] >> 24, 0u);  // ...beyond the next pixel
    EXPECT_EQ(px[32 * n + 2] >> 24, 0u);                             // and not across the image
  }
}
