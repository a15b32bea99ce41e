// Legibility and celebration: the shadow under white text on the palette's fills, popups that
// grow into place, the level-complete popup's burst and its ribbon after the last level.
#include <gtest/gtest.h>

#include <cstdint>

#include "board/demonstration.h"
#include "platform/desktop/graphics_cairo.h"
#include "presentation/palette.h"
#include "presentation/view_scaler.h"
#include "records/sound_switch.h"
#include "screens/game_controller.h"
#include "screens/game_options_popup.h"
#include "screens_fixture.h"

using namespace screens_test;

namespace {

constexpr int kLastLevel = 141;

Game drawnGame(int level, const std::string& language = "") {
  GameSetup s;
  s.room = "Room_Game";
  s.level = level;
  s.draw = true;
  s.language = language;
  return Game(s);
}

Color pixel(Game& g, double wx, double wy) {
  auto& cg = dynamic_cast<CairoGraphics&>(g.d().graphics());
  const Camera& c = g.r().camera();
  const int x = static_cast<int>(std::lround(c.toWindowX(wx))),
            y = static_cast<int>(std::lround(c.toWindowY(wy)));
  const auto v = *reinterpret_cast<const std::uint32_t*>(cg.frameData() + y * cg.frameStride() + x * 4);
  return Color{static_cast<std::uint8_t>(v >> 16 & 255), static_cast<std::uint8_t>(v >> 8 & 255),
               static_cast<std::uint8_t>(v & 255)};
}

// Pixels of a box darker than `fill` in every channel: white text over a fill blends between
// the two and is never darker, so these are shadow.
int darkerThan(Game& g, Color fill, double x1, double y1, double x2, double y2) {
  int n = 0;
  for (double y = y1; y < y2; y += 2)
    for (double x = x1; x < x2; x += 2) {
      const Color p = pixel(g, x, y);
      if (p.r + 12 < fill.r && p.g + 12 < fill.g && p.b + 12 < fill.b) ++n;
    }
  return n;
}

Game_DONE* solve(Game& g) {
  g.frames(20);
  g.solveByDrag();
  g.frames(static_cast<int>(Game_Controller::kSolvedDelaySeconds * 60) + 2);
  return g.get<Game_DONE>();
}

}  // namespace

TEST(Legibility, WhiteTextOnThePalettesFillsHasASoftDarkShadow) {
  // The yellow palette (level 4) is the lightest behind white text.
  Game g = drawnGame(4);
  g.frames(2);
  const Color c1 = colors().c1;
  const double top = ViewScaler_getTop();
  // The header's title, "Level 4", and only near it: the bar's far ends stay plain.
  EXPECT_GT(darkerThan(g, c1, 400, top + 60, 680, top + 150), 20);
  EXPECT_EQ(darkerThan(g, c1, ViewScaler_getLeft() + 150, top + 60, 300, top + 150), 0);
  EXPECT_EQ(pixel(g, 330, top + 100), c1) << "the fill keeps its colour";
}

TEST(Celebration, APopupGrowsIntoPlaceOverTwoHundredMilliseconds) {
  Game g = drawnGame(2);
  g.frames(20);
  g.clickOn<Game_Options>();
  Game_Options_Popup* p = g.get<Game_Options_Popup>();
  ASSERT_NE(p, nullptr);
  // Just inside the frame's top-left corner: white once grown, the dimmed board while small.
  const double cx = p->frameLeft() + 40, cy = p->frameTop() + 60;
  EXPECT_NE(pixel(g, cx, cy), colors_basic::white) << "still small in its first frames";
  double last = p->openingScale();
  EXPECT_LT(last, 1);
  for (int i = 0; i < Popup::kOpeningFrames; ++i) {
    g.frames();
    EXPECT_GE(p->openingScale(), last) << "it only grows";
    last = p->openingScale();
  }
  EXPECT_EQ(last, 1);
  EXPECT_EQ(pixel(g, cx, cy), colors_basic::white) << "grown into place";
  EXPECT_EQ(Popup::kOpeningFrames, 12) << "200 ms at 60 frames a second";
}

TEST(Celebration, TheLevelCompletePopupBurstsWithStarsAndAfterTheLastLevelSaysAllAreSolved) {
  struct Case {
    int level;
    const char* ribbon;
  };
  for (const Case& c :
       {Case{3, "Fantastic!"}, Case{kLastLevel - 1, "Fantastic!"}, Case{kLastLevel, "All levels solved!"}}) {
    SCOPED_TRACE(c.level);
    GameSetup s;
    s.room = "Room_Game";
    s.level = c.level;
    Game g(s);
    Game_DONE* done = solve(g);
    ASSERT_NE(done, nullptr);
    EXPECT_EQ(done->ribbonText(), c.ribbon);
    EXPECT_TRUE(g.drew(c.ribbon));
    nlohmann::ordered_json dump = g.d().dump();
    bool burst = false;
    for (const auto& e : dump["entities"])
      if (e["kind"] == "Game_DONE") burst = e["burst"];
    EXPECT_TRUE(burst) << "the stars fly as it opens";
    g.frames(Game_DONE::kBurstFrames);
    dump = g.d().dump();
    for (const auto& e : dump["entities"]) {
      if (e["kind"] == "Game_DONE") {
        EXPECT_FALSE(e["burst"]) << "and are gone a moment later";
      }
    }
  }
}

TEST(Celebration, TheAllSolvedRibbonFitsInEveryLanguage) {
  Game g = drawnGame(1);
  g.frames(1);
  Graphics& gr = g.d().graphics();
  const double ribbon = gr.spriteWidth(gr.sprite("Spr_Game_Title"));
  for (std::string_view code : kLanguageCodes) {
    SCOPED_TRACE(code);
    Translator_setidiom(std::string(code));
    const std::string text = Trans("all_solved");
    EXPECT_NE(text, "all_solved");
    const double w50 = gr.measureText(text, Font::Font_50).w, w30 = gr.measureText(text, Font::Font_30).w;
    // The popup takes the large font where it fits the ribbon's middle, else the small one.
    EXPECT_LE(w50 > Game_DONE::kRibbonText ? w30 : w50, ribbon - 60);
  }
}

TEST(Sounds, TheMenusDemonstrationStepsQuieterThanPlay) {
  auto stepGains = [](Game& g) {
    std::vector<double> out;
    std::size_t seen = 0;
    for (const auto& c : g.d().audio().callsSince(seen))
      if (c.sound == kSoundStep) out.push_back(c.gain);
    return out;
  };
  GameSetup menu;
  Game m(menu);
  m.frames(240);
  const std::vector<double> demo = stepGains(m);
  ASSERT_FALSE(demo.empty()) << "the demonstration walks its figure";
  for (double gain : demo) EXPECT_EQ(gain, Menu_Pointer::kStepGain);
  EXPECT_LT(Menu_Pointer::kStepGain, 0.5);

  Game g = drawnGame(3);
  g.frames(20);
  g.solveByDrag();
  const std::vector<double> play = stepGains(g);
  ASSERT_FALSE(play.empty());
  for (double gain : play) EXPECT_EQ(gain, 1) << "the player's own steps at full level";
}
