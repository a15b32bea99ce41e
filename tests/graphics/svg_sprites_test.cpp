#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "frame_pixels.h"
#include "platform/core/svg_sprite_table.h"
#include "platform/desktop/graphics_cairo.h"
#include "platform/headless/graphics_null.h"

namespace fs = std::filesystem;

namespace {

struct Expected {
  const char* name;
  double w, h, originX, originY;
  int frames;
  bool tinted;  // white art that takes its tint; false: art in its own colours
};

// What the screens draw, with the sizes and origins they place them by.
const Expected kExpected[] = {
    {"Spr_Hand", 120, 150, 39, 5, 1, false},         {"Spr_Button", 30, 30, 15, 15, 1, true},
    {"Spr_Button_Wide", 50, 30, 25, 15, 1, true},    {"Spr_Button_Creator", 50, 30, 25, 15, 1, true},
    {"Spr_Button_Order", 50, 30, 25, 15, 1, true},   {"Spr_Button_Menu", 30, 30, 15, 15, 1, true},
    {"Spr_Icon_Back", 72, 72, 36, 36, 1, true},      {"Spr_Icon_Undo", 72, 72, 36, 36, 1, true},
    {"Spr_Icon_Restart", 72, 72, 36, 36, 1, true},   {"Spr_Icon_Hint", 72, 72, 36, 36, 1, true},
    {"Spr_Icon_Options", 72, 72, 36, 36, 1, true},   {"Spr_Icon_Share", 72, 72, 36, 36, 1, true},
    {"Spr_Icon_Settings", 72, 72, 36, 36, 1, true},  {"Spr_Icon_Credits", 72, 72, 36, 36, 1, true},
    {"Spr_Icon_Creator", 72, 72, 36, 36, 1, true},   {"Spr_Icon_Order", 72, 72, 36, 36, 1, true},
    {"Spr_Play", 64, 64, 32, 32, 1, true},           {"Spr_Game_Star", 260, 260, 130, 130, 1, false},
    {"Spr_Game_Title", 640, 140, 320, 70, 1, false}, {"Spr_Levels_Tile", 30, 30, 15, 15, 1, true},
    {"Spr_Levels_Star", 80, 80, 40, 40, 1, true},    {"Spr_Levels_Lock", 80, 80, 40, 40, 1, true},
    {"Spr_Levels_Arrow", 100, 100, 50, 50, 1, true}, {"Spr_Sound", 64, 64, 32, 32, 2, true},
    {"Spr_Privacy", 64, 64, 32, 32, 1, true},        {"Spr_Languaje", 64, 64, 32, 32, 1, true},
    {"Spr_Review_star", 150, 150, 75, 75, 1, false}, {"Spr_Flag_en", 120, 80, 60, 40, 1, false},
    {"Spr_Flag_es", 120, 80, 60, 40, 1, false},      {"Spr_Flag_ru", 120, 80, 60, 40, 1, false},
    {"Spr_Flag_pt", 120, 80, 60, 40, 1, false},      {"Spr_Flag_de", 120, 80, 60, 40, 1, false},
    {"Spr_Flag_fr", 120, 80, 60, 40, 1, false},      {"Spr_Flag_it", 120, 80, 60, 40, 1, false},
    {"Spr_Flag_pl", 120, 80, 60, 40, 1, false},      {"Spr_Flag_ar", 120, 80, 60, 40, 1, false},
    {"Spr_Flag_id", 120, 80, 60, 40, 1, false},      {"Spr_Flag_no", 120, 80, 60, 40, 1, false},
    {"Spr_Flag_tl", 120, 80, 60, 40, 1, false},      {"Spr_Flag_sv", 120, 80, 60, 40, 1, false},
    {"Spr_Flag_fi", 120, 80, 60, 40, 1, false},      {"Spr_Flag_hr", 120, 80, 60, 40, 1, false},
    {"Spr_Flag_Ring", 136, 96, 68, 48, 1, true},
};

// One sprite frame drawn alone at the given scale into a transparent image of its box.
cairo_surface_t* renderAlone(CairoGraphics& g, SpriteId s, int frame, double scale, Color tint) {
  const int w = static_cast<int>(std::ceil(g.spriteWidth(s) * scale));
  const int h = static_cast<int>(std::ceil(g.spriteHeight(s) * scale));
  cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  g.beginFrame(identityCamera(w, h), w, h);
  g.clear(colors_basic::black, 0);
  g.drawSprite(s, frame, g.spriteOriginX(s) * scale, g.spriteOriginY(s) * scale, scale, scale, 0, tint);
  g.endFrame();
  cairo_t* cr = cairo_create(out);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_set_source_surface(cr, g.frameSurface(), 0, 0);
  cairo_paint(cr);
  cairo_destroy(cr);
  cairo_surface_flush(out);
  return out;
}

TEST(SvgSprites, TheTableHoldsEverySpriteTheScreensDrawOnceEach) {
  std::set<std::string> names;
  for (const SvgSpriteEntry& s : svgSpriteTable()) EXPECT_TRUE(names.insert(s.name).second) << s.name;
  for (const Expected& e : kExpected) EXPECT_EQ(names.count(e.name), 1u) << e.name;
  EXPECT_GE(names.size(), std::size(kExpected));
}

TEST(SvgSprites, BothServicesKnowEverySpriteWithItsSizeOriginAndFrames) {
  RecordingLog log;
  CairoGraphics cairo(ZERINDEL_TEST_ASSETS, &log);
  NullGraphics null(&log);
  for (const std::string& l : log.lines) EXPECT_EQ(l.find("left out"), std::string::npos) << l;
  for (const Expected& e : kExpected) {
    SCOPED_TRACE(e.name);
    const SpriteId c = cairo.sprite(e.name), n = null.sprite(e.name);
    ASSERT_NE(c, 0);
    EXPECT_EQ(c, n);  // the same ids, so a recorded frame means the same in both
    for (Graphics* g : {static_cast<Graphics*>(&cairo), static_cast<Graphics*>(&null)}) {
      const SpriteId s = g->sprite(e.name);
      EXPECT_EQ(g->spriteWidth(s), e.w);
      EXPECT_EQ(g->spriteHeight(s), e.h);
      EXPECT_EQ(g->spriteOriginX(s), e.originX);
      EXPECT_EQ(g->spriteOriginY(s), e.originY);
      EXPECT_EQ(g->spriteFrames(s), e.frames);
    }
  }
  // The built-in sprites keep their places in front of the SVG ones.
  EXPECT_EQ(cairo.sprite("Spr_Node"), null.sprite("Spr_Node"));
  EXPECT_LT(cairo.sprite("Spr_Particle"), cairo.sprite("Spr_Hand"));
}

// Every frame draws something, inside its box and not just a speck; white art stays neutral
// (white shapes and grey shadows only), so a tint multiplies into exactly the tint's colour.
TEST(SvgSprites, EveryFrameDrawsAndTintableArtIsNeutralAndTakesItsTint) {
  RecordingLog log;
  CairoGraphics g(ZERINDEL_TEST_ASSETS, &log);
  const Color tint{196, 122, 255};
  for (const Expected& e : kExpected) {
    const SpriteId s = g.sprite(e.name);
    ASSERT_NE(s, 0) << e.name;
    for (int f = 0; f < e.frames; ++f) {
      SCOPED_TRACE(std::string(e.name) + " frame " + std::to_string(f));
      cairo_surface_t* plain = renderAlone(g, s, f, 2, colors_basic::white);
      cairo_surface_t* tinted = renderAlone(g, s, f, 2, tint);
      const int w = cairo_image_surface_get_width(plain), h = cairo_image_surface_get_height(plain);
      int covered = 0, whiteFull = 0, offNeutral = 0;
      bool tintExact = true;
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          const Px p = surfacePixel(plain, x, y);
          if (p.a > 128) ++covered;
          if (std::max({p.r - p.g, p.g - p.r, p.g - p.b, p.b - p.g}) > 2) ++offNeutral;
          if (p == Px{255, 255, 255, 255}) {
            ++whiteFull;
            if (!near(surfacePixel(tinted, x, y), Px{tint.r, tint.g, tint.b, 255})) tintExact = false;
          }
        }
      EXPECT_GT(covered, w * h / 20) << "draws almost nothing";
      if (e.tinted) {
        EXPECT_EQ(offNeutral, 0) << "tintable art has colour of its own";
        EXPECT_GT(whiteFull, w * h / 40) << "no white to take the tint";
        EXPECT_TRUE(tintExact);
      } else {
        EXPECT_GT(offNeutral, w * h / 40) << "art in its own colours shows none";
      }
      cairo_surface_destroy(plain);
      cairo_surface_destroy(tinted);
    }
  }
}

TEST(SvgSprites, TheArtIsCompiledInSoNoAssetFolderIsNeeded) {
  RecordingLog log;
  CairoGraphics cairo("", &log);
  NullGraphics null(&log);
  for (Graphics* g : {static_cast<Graphics*>(&cairo), static_cast<Graphics*>(&null)})
    for (const Expected& e : kExpected) EXPECT_NE(g->sprite(e.name), 0) << e.name;
  EXPECT_FALSE(log.mentions("left out"));
  NullGraphics bare;
  EXPECT_EQ(bare.sprite("Spr_Hand"), 0);
  EXPECT_NE(bare.sprite("Spr_Node"), 0);
}

// The contact sheets: every sprite untinted on a palette's header colour and tinted on the game's
// white, at half and one and a half times the scale it is drawn at, each frame. Written to the
// build folder to be looked at; the test checks each is complete.
TEST(SvgSprites, ContactSheetsShowEverySpriteAtTwoScales) {
  RecordingLog log;
  CairoGraphics g(ZERINDEL_TEST_ASSETS, &log);
  const Color header{121, 120, 255}, tint{196, 122, 255}, white = colors_basic::white;
  auto useScale = [](const std::string& n, double& sx, double& sy) {
    sx = sy = 1;
    if (n == "Spr_Button" || n == "Spr_Button_Menu") sx = sy = 4;
    if (n == "Spr_Button_Wide" || n == "Spr_Button_Creator" || n == "Spr_Button_Order") sx = 10, sy = 4;
    if (n == "Spr_Levels_Tile") sx = 6, sy = 7;
    if (n.rfind("Spr_Flag_", 0) == 0) sx = sy = 1.5;
    if (n == "Spr_Review_star") sx = sy = 0.5;
  };
  const struct {
    const char* file;
    std::vector<std::string> prefixes;
  } sheets[] = {
      {"buttons", {"Spr_Button", "Spr_Play"}},
      {"icons", {"Spr_Icon_", "Spr_Sound", "Spr_Privacy", "Spr_Languaje"}},
      {"levels", {"Spr_Levels_"}},
      {"popups", {"Spr_Game_", "Spr_Review_star", "Spr_Hand"}},
      {"flags", {"Spr_Flag_"}},
  };
  const fs::path out = fs::path(ZERINDEL_BINARY_DIR) / "art";
  fs::create_directories(out);
  std::set<std::string> shown;
  for (const auto& sheet : sheets) {
    struct Cell {
      SpriteId s;
      int frame;
      double sx, sy;
    };
    std::vector<Cell> cells;
    for (const Expected& e : kExpected) {
      const std::string n = e.name;
      if (std::none_of(sheet.prefixes.begin(), sheet.prefixes.end(),
                       [&](const std::string& p) { return n.rfind(p, 0) == 0; }))
        continue;
      double sx, sy;
      useScale(n, sx, sy);
      for (int f = 0; f < e.frames; ++f) cells.push_back({g.sprite(n), f, sx, sy});
      shown.insert(n);
    }
    // Rows of: untinted 0.5, tinted 0.5, untinted 1.5, tinted 1.5, each in its own box.
    const double pad = 16;
    std::vector<double> colW(4, 0);
    double height = pad;
    for (const Cell& c : cells) {
      double rowH = 0;
      for (int k = 0; k < 4; ++k) {
        const double m = k < 2 ? 0.5 : 1.5;
        colW[k] = std::max(colW[k], g.spriteWidth(c.s) * std::abs(c.sx) * m + 2 * pad);
        rowH = std::max(rowH, g.spriteHeight(c.s) * c.sy * m + 2 * pad);
      }
      height += rowH;
    }
    double width = 0;
    for (double w : colW) width += w;
    const int W = static_cast<int>(std::ceil(width)), H = static_cast<int>(std::ceil(height + pad));
    g.beginFrame(identityCamera(W, H), W, H);
    g.clear({236, 238, 244});
    double y = pad;
    for (const Cell& c : cells) {
      double rowH = 0;
      for (int k = 0; k < 4; ++k)
        rowH = std::max(rowH, g.spriteHeight(c.s) * c.sy * (k < 2 ? 0.5 : 1.5) + 2 * pad);
      double x = 0;
      for (int k = 0; k < 4; ++k) {
        const double m = k < 2 ? 0.5 : 1.5;
        const bool tinted = k % 2 == 1;
        g.setColor(tinted ? white : header);
        g.rectangle(x + 4, y + 4, x + colW[k] - 4, y + rowH - 4, false);
        const double bw = g.spriteWidth(c.s) * c.sx * m, bh = g.spriteHeight(c.s) * c.sy * m;
        const double left = x + (colW[k] - bw) / 2, top = y + (rowH - bh) / 2;
        g.drawSprite(c.s, c.frame, left + g.spriteOriginX(c.s) * c.sx * m,
                     top + g.spriteOriginY(c.s) * c.sy * m, c.sx * m, c.sy * m, 0, tinted ? tint : white);
        x += colW[k];
      }
      y += rowH;
    }
    g.endFrame();
    const fs::path file = out / (std::string("sheet_") + sheet.file + ".png");
    EXPECT_TRUE(g.saveScreenPng(file.string())) << file;
    EXPECT_TRUE(fs::is_regular_file(file));
  }
  EXPECT_EQ(shown.size(), std::size(kExpected));
}

}  // namespace

namespace {

// Sprites put together the way the screens put them, on a 1080 x 1920 canvas: a level's header,
// board with the hint hand and footer buttons, the menu's buttons, level tiles and page buttons
// (first sheet); the level-complete popup, settings rows and the language chooser (second).
void drawScreenA(CairoGraphics& g, Color c1, Color c2) {
  const Color grey{128, 128, 128}, white = colors_basic::white;
  g.clear(white);
  g.setColor(c1);
  g.rectangle(0, 0, 1080, 200, false);
  g.drawSprite(g.sprite("Spr_Button"), 0, 70, 100, 3.5, 3.5);
  g.drawSprite(g.sprite("Spr_Icon_Back"), 0, 70, 100, 1, 1, 0, c1);
  g.drawSprite(g.sprite("Spr_Button"), 0, 1010, 100, 3.5, 3.5);
  g.drawSprite(g.sprite("Spr_Icon_Options"), 0, 1010, 100, 1, 1, 0, c1);
  g.setColor(white);
  g.text(540, 100, "Level 12", Font::Font_50, HAlign::Center, VAlign::Middle);
  // A small board: three nodes, two edges, the hand on the middle node.
  const double nodes[3][2] = {{300, 420}, {540, 330}, {780, 420}};
  g.setColor(c1);
  g.line(300, 420, 540, 330, 24);
  g.setColor({40, 40, 40});
  g.line(540, 330, 780, 420, 24);
  for (const auto& n : nodes) g.drawSprite(g.sprite("Spr_Node"), 0, n[0], n[1], 1, 1, 0, c1);
  g.drawSprite(g.sprite("Spr_Hand"), 0, 540, 330, 1, 1, 45);
  // Footer of the game screen, with the hint's badge.
  const char* footer[] = {"Spr_Icon_Undo", "Spr_Icon_Restart", "Spr_Icon_Hint"};
  for (int i = 0; i < 3; ++i) {
    const double x = 540 - 180 + 180 * i, y = 640;
    g.drawSprite(g.sprite("Spr_Button"), 0, x, y, 4, 4, 0, c1);
    g.drawSprite(g.sprite(footer[i]), 0, x, y);
  }
  g.setColor({230, 30, 30});
  g.circle(720 + 60, 640 - 60, 30, false);
  g.setColor(white);
  g.text(780, 580, "AD", Font::Font_30, HAlign::Center, VAlign::Middle);
  // The menu's buttons.
  g.drawSprite(g.sprite("Spr_Button_Wide"), 0, 540, 860, 10, 4, 0, c2);
  g.drawSprite(g.sprite("Spr_Play"), 0, 540 - 250 + 50, 860);
  g.text(590, 860, "Play", Font::Font_50, HAlign::Center, VAlign::Middle);
  const char* menu[] = {"Spr_Icon_Share", "Spr_Icon_Settings", "Spr_Icon_Credits"};
  for (int i = 0; i < 3; ++i) {
    g.drawSprite(g.sprite("Spr_Button"), 0, 340 + 200 * i, 1030, 4, 4, 0, c2);
    g.drawSprite(g.sprite(menu[i]), 0, 340 + 200 * i, 1030);
  }
  g.drawSprite(g.sprite("Spr_Button_Creator"), 0, 290, 1180, 10, 4, 0, c2);
  g.drawSprite(g.sprite("Spr_Button_Order"), 0, 790, 1180, 10, 4, 0, c2);
  g.drawSprite(g.sprite("Spr_Button_Menu"), 0, 540, 1290, 3, 3, 0, grey);
  // Level tiles: solved, current, locked, locked; then the page buttons and label.
  const Color tileTint[] = {c1, grey, c2, c2};
  for (int k = 0; k < 4; ++k) {
    const double x = 190 + 240 * k, y = 1450;
    g.drawSprite(g.sprite("Spr_Levels_Tile"), 0, x, y, 6, 7, 0, tileTint[k]);
    if (k == 0) g.drawSprite(g.sprite("Spr_Levels_Star"), 0, x, y + 40);
    if (k >= 2) g.drawSprite(g.sprite("Spr_Levels_Lock"), 0, x, y + 40);
    g.setColor(white);
    g.text(x, y - 50, std::to_string(17 + k), Font::Font_50, HAlign::Center, VAlign::Middle);
  }
  g.drawSprite(g.sprite("Spr_Levels_Arrow"), 0, 390, 1750, 1, 1, 0, c2);
  g.drawSprite(g.sprite("Spr_Levels_Arrow"), 0, 690, 1750, -1, 1, 0, c2);
  g.setColor(c1);
  g.text(540, 1750, "1 - 7", Font::Font_50, HAlign::Center, VAlign::Middle);
}

void drawScreenB(CairoGraphics& g, Color c1, Color) {
  const Color white = colors_basic::white;
  g.clear(white);
  // The level-complete popup over a dimmed screen, on a plain panel.
  g.setColor(c1);
  g.setAlpha(0.3);
  g.rectangle(0, 0, 1080, 1920, false);
  g.setAlpha(1);
  g.setColor(white);
  g.rectangle(120, 120, 960, 800, false);
  const double x = 540, y = 460;
  g.drawSprite(g.sprite("Spr_Game_Star"), 0, x, y - 200);
  const double small[4][3] = {{-180, -90, 0.11}, {-150, -315, 0.14}, {180, -150, 0.12}, {160, -330, 0.19}};
  for (const auto& s : small) g.drawSprite(g.sprite("Spr_Game_Star"), 0, x + s[0], y + s[1], s[2], s[2], 10);
  g.drawSprite(g.sprite("Spr_Game_Title"), 0, x, y + 130);
  g.setColor(c1);
  g.text(x, y + 130, "Fantastic!", Font::Font_50, HAlign::Center, VAlign::Middle);
  const double review[5][2] = {{180, -50}, {-180, -50}, {90, -60}, {-90, -60}, {0, -70}};
  for (const auto& r : review)
    g.drawSprite(g.sprite("Spr_Review_star"), 0, x + r[0], y + 330 + r[1], 0.5, 0.5);
  // Settings rows on their coloured squares.
  const char* rows[] = {"Spr_Sound", "Spr_Sound", "Spr_Privacy", "Spr_Languaje"};
  const char* labels[] = {"Sound: On", "Sound: Off", "Privacy", "Language"};
  for (int i = 0; i < 4; ++i) {
    const double rx = 200, ry = 900 + 130 * i;
    g.drawSprite(g.sprite("Spr_Levels_Tile"), 0, rx, ry, 3.2, 2.8, 0, c1);
    g.drawSprite(g.sprite(rows[i]), i == 0 ? 1 : 0, rx, ry);
    g.setColor(c1);
    g.text(rx + 100, ry, labels[i], Font::Font_50, HAlign::Left, VAlign::Middle);
  }
  // The language chooser's flags, "de" picked and ringed.
  const char* iso[] = {"en", "es", "ru", "pt", "de", "fr", "it", "pl",
                       "ar", "id", "no", "tl", "sv", "fi", "hr"};
  for (int i = 0; i < 15; ++i) {
    const double fx = 540 + 240 * (i % 3) - 240, fy = 1440 + 140 * (i / 3);
    const double s = i == 4 ? 1.7 : 1.5;
    g.drawSprite(g.sprite(std::string("Spr_Flag_") + iso[i]), 0, fx, fy, s, s);
    if (i == 4) g.drawSprite(g.sprite("Spr_Flag_Ring"), 0, fx, fy, s, s, 0, c1);
  }
}

}  // namespace

TEST(SvgSprites, SheetsOfTheSpritesAsTheScreensCombineThem) {
  RecordingLog log;
  CairoGraphics g(ZERINDEL_TEST_ASSETS, &log);
  const fs::path out = fs::path(ZERINDEL_BINARY_DIR) / "art";
  fs::create_directories(out);
  for (double scale : {0.5, 1.0}) {
    Camera cam;
    cam.view = {0, 0, 1080, 1920};
    const int w = static_cast<int>(1080 * scale), h = static_cast<int>(1920 * scale);
    cam.port = {0, 0, double(w), double(h)};
    // The menu's palette, and the palette whose light yellow is the hardest on white icons.
    const struct {
      const char* name;
      void (*draw)(CairoGraphics&, Color, Color);
      Color c1, c2;
    } sheets[] = {{"a", drawScreenA, {121, 120, 255}, {196, 122, 255}},
                  {"a_light", drawScreenA, {255, 211, 110}, {159, 180, 255}},
                  {"b", drawScreenB, {224, 20, 76}, {255, 211, 132}}};
    for (const auto& sheet : sheets) {
      g.beginFrame(cam, w, h);
      sheet.draw(g, sheet.c1, sheet.c2);
      g.endFrame();
      const std::string name = std::string("screens_") + sheet.name + "_" + (scale < 1 ? "half" : "full");
      EXPECT_TRUE(g.saveScreenPng((out / (name + ".png")).string()));
    }
  }
  // The hand turns about its fingertip. Seen close up (four window pixels a unit) where it points
  // at the middle node: just inside the tip along the finger it is white, just outside it is the
  // dark outline, and a little farther out there is only the node.
  Camera close;
  close.view = {440, 230, 200, 200};
  close.port = {0, 0, 800, 800};
  g.beginFrame(close, 800, 800);
  drawScreenA(g, {121, 120, 255}, {196, 122, 255});
  g.endFrame();
  auto along = [&](double t) {  // t units from the pivot, out along the finger (up and left)
    return framePixel(g, static_cast<int>(std::lround((100 - t * std::sqrt(0.5)) * 4)),
                      static_cast<int>(std::lround((100 - t * std::sqrt(0.5)) * 4)));
  };
  EXPECT_TRUE(near(along(-2), Px{255, 255, 255, 255}, 10)) << along(-2);
  EXPECT_LT(along(2.5).r + along(2.5).g + along(2.5).b, 3 * 90) << along(2.5);
  // The node is shaded by distance from its centre: compare with a point as far out on its left.
  EXPECT_TRUE(near(along(12), framePixel(g, (100 - 12) * 4, 100 * 4), 6)) << along(12);
}
