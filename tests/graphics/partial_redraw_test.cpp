// A frame that differs from the last in a few places is redrawn and shown there alone; its
// pixels are exactly those of a full redraw, whatever changed.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "app/screen_table.h"
#include "board/choose_node.h"
#include "board/game_node.h"
#include "board/pointer.h"
#include "figures/figure_table.h"
#include "frame_pixels.h"
#include "platform/core/damage.h"
#include "platform/core/storage.h"
#include "platform/desktop/graphics_cairo.h"
#include "platform/headless/headless_driver.h"
#include "presentation/palette.h"
#include "presentation/particles.h"
#include "records/record_files.h"
#include "screens/settings_popups.h"
#include "text/translator.h"

namespace {

// The first row where two frames of the same size differ, or -1.
int firstDifferentRow(const CairoGraphics& a, const CairoGraphics& b) {
  if (a.frameWidth() != b.frameWidth() || a.frameHeight() != b.frameHeight()) return 0;
  for (int y = 0; y < a.frameHeight(); ++y)
    if (std::memcmp(a.frameData() + y * a.frameStride(), b.frameData() + y * b.frameStride(),
                    static_cast<std::size_t>(a.frameWidth()) * 4) != 0)
      return y;
  return -1;
}

TEST(MergeDamage, BoxesAreGrownCutToTheWindowAndJoinedWhereThatIsCheap) {
  // Two boxes far apart stay two; two that touch become one; what lies outside goes.
  auto m = mergeDamage({{10, 10, 10, 10}, {200, 200, 10, 10}, {-50, -50, 10, 10}}, 300, 300, 2, 16);
  ASSERT_EQ(m.size(), 2u);
  EXPECT_EQ(m[0], (DamageRect{8, 8, 14, 14}));
  EXPECT_EQ(m[1], (DamageRect{198, 198, 14, 14}));
  m = mergeDamage({{10, 10, 10, 10}, {18, 10, 10, 10}}, 300, 300, 0, 16);
  ASSERT_EQ(m.size(), 1u);
  EXPECT_EQ(m[0], (DamageRect{10, 10, 18, 10}));
  // Many small boxes are joined down to the most asked for, covering all of them.
  std::vector<DamageRect> many;
  for (int i = 0; i < 40; ++i) many.push_back({(i % 8) * 100, (i / 8) * 100, 5, 5});
  m = mergeDamage(many, 1000, 1000, 0, 6);
  EXPECT_LE(m.size(), 6u);
  for (const DamageRect& b : many) {
    bool covered = false;
    for (const DamageRect& r : m)
      covered = covered || (b.x >= r.x && b.y >= r.y && b.x + b.w <= r.x + r.w && b.y + b.h <= r.y + r.h);
    EXPECT_TRUE(covered) << b.x << "," << b.y;
  }
}

// Two drawing services given the same frames, one redrawing only what changed.
class PartialPair : public ::testing::Test {
 public:
  PartialPair() { whole.setPartialRedraw(false); }
  RecordingLog log;
  CairoGraphics part{ZERINDEL_TEST_ASSETS, &log}, whole{ZERINDEL_TEST_ASSETS, &log};
  void both(const std::function<void(CairoGraphics&)>& frame) {
    for (CairoGraphics* g : {&part, &whole}) {
      g->beginFrame(identityCamera(200, 300), 200, 300);
      frame(*g);
      g->endFrame();
    }
  }
};

TEST_F(PartialPair, EveryKindOfChangeGivesTheFullRedrawsPixels) {
  struct Scene {
    double spriteX = 40, lineY = 50, textX = 20;
    std::string text = "Zerindel";
    bool second = true, swapped = false;
    Color circle{255, 0, 0};
    double guiW = 200;
  };
  auto draw = [&](const Scene& s) {
    return [&, s](CairoGraphics& g) {
      g.clear(Color{30, 40, 50});
      g.setColor(Color{0, 200, 0});
      g.line(10, s.lineY, 190, s.lineY + 20, 9);
      // Two overlapping discs whose order can change: the same commands, other pixels.
      for (int i = 0; i < 2; ++i) {
        const bool red = (i == 0) != s.swapped;
        g.setColor(red ? s.circle : Color{0, 0, 255});
        g.circle(red ? 90 : 110, 150, 30, false);
      }
      if (s.second) g.rectangle(20, 200, 60, 240, true, 3);
      g.drawSprite(g.sprite("Spr_Node"), 0, s.spriteX, 100, 1.3, 1.3, 15, Color{255, 200, 0});
      g.arrow(150, 250, 180, 280, 12, 3);
      g.setGuiSize(s.guiW, 300);
      g.setSpace(DrawSpace::Gui);
      g.setColor(colors_basic::white);
      g.text(s.textX, 260, s.text, Font::Font_30);
      g.setSpace(DrawSpace::World);
    };
  };
  struct Case {
    const char* what;
    std::function<void(Scene&)> change;
    bool partial;  // whether the change is small enough to be redrawn in its places
  };
  const Case cases[] = {
      {"a sprite moved and turned", [](Scene& s) { s.spriteX += 7.3; }, true},
      {"a line moved", [](Scene& s) { s.lineY += 3; }, true},
      {"a text changed", [](Scene& s) { s.text = "Zerindel!"; }, true},
      {"a text moved in GUI space", [](Scene& s) { s.textX += 11; }, true},
      {"a shape went", [](Scene& s) { s.second = false; }, true},
      {"a shape came back", [](Scene& s) { s.second = true; }, true},
      {"two overlapping discs swapped", [](Scene& s) { s.swapped = true; }, true},
      {"a colour changed",
       [](Scene& s) {
         s.circle = Color{255, 120, 0};
       },
       true},
      {"the GUI layer's size changed", [](Scene& s) { s.guiW = 210; }, true},
      {"nothing", [](Scene&) {}, true},
  };
  Scene s;
  both(draw(s));
  int partials = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.change(s);
    both(draw(s));
    EXPECT_EQ(firstDifferentRow(part, whole), -1);
    // The shown frame is also what the same commands give drawn whole on a clean picture.
    EXPECT_EQ(part.firstRowUnlikeWholeRedraw(), -1);
    if (!part.lastFrameSkipped() && !part.lastFrameWhole()) ++partials;
    if (c.partial && !part.lastFrameSkipped()) {
      EXPECT_FALSE(part.lastFrameWhole());
    }
  }
  EXPECT_GE(partials, 8);
  // A new window size is new everywhere.
  for (CairoGraphics* g : {&part, &whole}) {
    g->beginFrame(identityCamera(200, 300), 220, 300);
    draw(s)(*g);
    g->endFrame();
  }
  EXPECT_TRUE(part.lastFrameWhole());
  EXPECT_EQ(firstDifferentRow(part, whole), -1);
}

TEST_F(PartialPair, AChangeUnderAnOpaquePanelIsNotRedrawnAndAChangeBesideItIs) {
  // A node moving behind a popup panel drawn after it (in nine slices, being stretched unevenly),
  // and a filled rectangle in front of a line.
  auto draw = [&](double nodeX, double lineY) {
    return [&, nodeX, lineY](CairoGraphics& g) {
      g.clear(Color{30, 40, 50});
      g.drawSprite(g.sprite("Spr_Node"), 0, nodeX, 120, 1, 1, 0, Color{255, 200, 0});
      g.setColor(Color{0, 200, 0});
      g.line(40, lineY, 160, lineY, 5);
      g.drawSprite(g.sprite("Spr_Popup"), 0, 100, 110, 5, 6, 0, colors_basic::white);
      g.setColor(Color{90, 20, 20});
      g.rectangle(20, 230, 180, 290, false);
    };
  };
  both(draw(100, 260));
  struct Case {
    const char* what;
    double nodeX, lineY;
    bool hidden;  // whether the whole change lies under an opaque part drawn after it
  };
  const Case cases[] = {
      {"the node moves under the panel", 104, 260, true},
      {"the line moves under the rectangle", 104, 250, true},
      {"the node moves out past the panel's edge", 190, 250, false},
      {"the line moves out below the rectangle", 190, 300, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    both(draw(c.nodeX, c.lineY));
    EXPECT_EQ(firstDifferentRow(part, whole), -1);
    EXPECT_EQ(part.firstRowUnlikeWholeRedraw(), -1);
    ASSERT_FALSE(part.lastFrameSkipped());
    ASSERT_FALSE(part.lastFrameWhole());
    EXPECT_EQ(part.lastDamage().empty(), c.hidden);
  }
}

// The whole game played with redrawing in place: the menu's demonstration, the levels screen, a
// level dragged and solved with its popup, and the figure creator; every frame is checked
// against the same frame drawn whole.
class CheckedGame {
 public:
  // asked: whether the player was asked for a language already (else the sheet opens first).
  CheckedGame(int w, int h, bool asked = true) {
    HeadlessOptions o;
    o.graphics = makeCairoGraphics;
    o.assets = ZERINDEL_TEST_ASSETS;
    o.os = "linux";
    o.windowW = w, o.windowH = h;
    driver = std::make_unique<HeadlessDriver>(o, registerScreens, "");
    if (asked) driver->storage().saveMap(kLanguageAskedFile, nlohmann::json::object());
  }
  CairoGraphics& cairo() { return dynamic_cast<CairoGraphics&>(driver->graphics()); }
  // Runs a step, then frames one at a time, checking each.
  void step(const std::function<void(HeadlessDriver&)>& input, int frames) {
    input(*driver);
    for (int f = 0; f < frames; ++f) {
      driver->frames(1);
      ++compared;
      if (cairo().lastFrameSkipped()) continue;
      ++drawn;
      if (!cairo().lastFrameWhole()) ++partials;
      const int row = cairo().firstRowUnlikeWholeRedraw();
      if (row >= 0) {
        ADD_FAILURE() << "frame " << compared << " in " << driver->runtime().roomName()
                      << " differs from a full redraw at row " << row;
        return;
      }
    }
  }
  std::unique_ptr<HeadlessDriver> driver;
  int compared = 0, drawn = 0, partials = 0;
};

TEST(PartialRedraw, AScriptedPlayLooksExactlyAsFullRedrawsWould) {
  CheckedGame games(360, 640);
  auto none = [](HeadlessDriver&) {};
  games.step(none, 240);  // start, then the menu's demonstration
  games.step([](HeadlessDriver& d) { d.runtime().startRoom("Room_Levels"); }, 30);
  games.step(
      [](HeadlessDriver& d) {
        d.runtime().game().level = 3;
        d.runtime().startRoom("Room_Game");
      },
      Game_ChooseNode::kGuardFrames + 20);
  auto record = figures::Figures_Get(*figures::Figures_Order_ByIndex(2));
  ASSERT_TRUE(record && record->fix.size() >= 2);
  auto nodeAt = [](HeadlessDriver& d, int ind) {
    return d.runtime().first<Game_Node>([&](const Game_Node& n) { return n.ind == ind; });
  };
  const int first = record->fix[0];
  games.step(
      [&](HeadlessDriver& d) {
        Game_Node* n = nodeAt(d, first);
        d.press(n->x, n->y);
      },
      30);
  for (std::size_t i = 1; i < record->fix.size(); ++i) {
    const int ind = record->fix[i];
    games.step(
        [&](HeadlessDriver& d) {
          Game_Node* n = nodeAt(d, ind);
          d.mouse(n->x, n->y);
        },
        8);
  }
  games.step(
      [&](HeadlessDriver& d) {
        Game_Node* n = nodeAt(d, record->fix.back());
        d.release(n->x, n->y);
      },
      150);  // solved: puffs, then the level-complete popup
  games.step([](HeadlessDriver& d) { d.runtime().startRoom("Room_Creator"); }, 10);
  for (int i = 0; i < 4; ++i)
    games.step(
        [&](HeadlessDriver& d) {
          d.press(300 + i * 150, 700 + (i % 2) * 200);
          d.release(300 + i * 150, 700 + (i % 2) * 200);
        },
        4);
  EXPECT_GT(games.compared, 500);
  // Most of a game's frames change in a few places.
  EXPECT_GT(games.partials, games.drawn / 3);
}

TEST(PartialRedraw, TheLanguageSheetHidesMostOfTheDemonstrationBehindIt) {
  // The first start, where the language sheet stands over the menu while its demonstration
  // plays, beside a later start, where the same demonstration plays in the open.
  long long hiddenArea = 0, openArea = 0;
  int changedBehind = 0;  // frames of the first start whose drawing changed
  for (bool asked : {false, true}) {
    CheckedGame g(360, 640, asked);  // one game at a time: a game's runtime is the process's
    g.step([](HeadlessDriver& d) { d.runtime().startRoom("Room_Menu"); }, 240);
    ASSERT_EQ(g.driver->runtime().count<Translator_Popup>(), asked ? 0 : 1);
    long long& area = asked ? openArea : hiddenArea;
    for (int f = 0; f < 240; ++f) {
      g.step([](HeadlessDriver&) {}, 1);
      CairoGraphics& c = g.cairo();
      if (c.lastFrameSkipped()) continue;
      if (!asked) ++changedBehind;
      if (c.lastFrameWhole()) continue;  // a new figure of the demonstration, say
      for (const DamageRect& d : c.lastDamage()) area += d.area();
    }
  }
  // The demonstration plays behind the sheet, but what moves behind its opaque middle is not
  // redrawn (every frame is still checked against a full redraw).
  EXPECT_GT(changedBehind, 120);
  EXPECT_GT(openArea, 0);
  EXPECT_LT(hiddenArea * 3, openArea);
}

}  // namespace
