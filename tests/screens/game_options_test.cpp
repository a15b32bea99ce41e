// The game screen's options: their rows, their record, what they change on the board and in
// the dump.
#include <gtest/gtest.h>

#include "board/game_edge.h"
#include "platform/desktop/graphics_cairo.h"
#include "presentation/palette.h"
#include "presentation/view_scaler.h"
#include "records/game_options.h"
#include "records/sound_switch.h"
#include "screens/game_controller.h"
#include "screens/game_options_popup.h"
#include "screens/settings_popups.h"
#include "screens_fixture.h"

using namespace screens_test;

namespace {

// The directions test asserts that this level has both one-way and two-way edges, so a different
// value here must name a level with both kinds.
constexpr int kLastLevel = 141;

// A null default for the options is the same input as the "none stored" case below. Stored options
// go into the setup before the Game is built, so tests read them back without touching the popup.
Game gameAt(int level, nlohmann::json options = nullptr) {
  GameSetup s;
  s.room = "Room_Game";
  s.level = level;
  s.gameOptions = std::move(options);
  return Game(s);
}

// Opens the options popup and waits out its input guard.
Game_Options_Popup* openOptions(Game& g) {
  // The frames after the click matter to callers: a row pressed straight after this returns must
  // not fall within the popup's guard. Callers check the result for null before they use it.
  g.frames(20);
  g.clickOn<Game_Options>();
  g.frames(4);
  return g.get<Game_Options_Popup>();
}

// A press and release at the right end of a row, well away from its icon.
void pressRow(Game& g, Game_Options_Popup* p, int row) {
  // Rows count from 0 at the top: 0 is directions, 1 is contrast and 2 is sound.
  g.click(p->frameRight() - 40, p->rowLineY(row));
}

// Every edge entity of the dump: whether it is one-way, and its arrow.
std::vector<std::pair<bool, bool>> dumpedArrows(Game& g) {
  std::vector<std::pair<bool, bool>> out;
  // The dump is held in a local because the loop walks a part of it. Ranging straight over a part
  // of a returned temporary would, before C++23, leave the loop reading a destroyed object.
  const nlohmann::ordered_json dump = g.d().dump();
  // Indexing a const json object requires the key to exist, so each Game_Edge entity in the dump
  // has to carry both "diode" and "arrow", as booleans.
  for (const auto& e : dump["entities"])
    if (e["kind"] == "Game_Edge") out.emplace_back(e["diode"].get<bool>(), e["arrow"].get<bool>());
  return out;
}

}  // namespace

TEST(GameOptions, RecordReadsOnlyTheValuesItWritesAndDefaultsOtherwise) {
  struct Case {
    const char* what;
    nlohmann::json stored;
    GameOptions expected;
  };
  // Each field falls back on its own: the text "true" leaves directions off while the "high"
  // beside it is still read. The contrast is matched exactly, so "HIGH" counts as normal, and a
  // value that is not a map gives both defaults.
  const Case cases[] = {
      {"none stored", nullptr, {}},
      {"both on", {{"directions", true}, {"contrast", "high"}}, {true, true}},
      {"both off", {{"directions", false}, {"contrast", "normal"}}, {false, false}},
      {"a text for a switch", {{"directions", "true"}, {"contrast", "high"}}, {false, true}},
      {"an unknown contrast", {{"directions", true}, {"contrast", "HIGH"}}, {true, false}},
      {"a number for the contrast", {{"contrast", 1}}, {false, false}},
      {"not a map", nlohmann::json::array({1, 2}), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // GameOptions_get() takes no game, so it answers for the record set up by the Game built last.
    // Building a new one in each pass keeps one case's options out of the next.
    Game g = gameAt(1, c.stored);
    EXPECT_EQ(GameOptions_get(), c.expected);
  }
}

TEST(GameOptions, ThePopupHoldsThreeRowsThatSwitchAlongTheirWholeLengthAndAreStored) {
  Game g = gameAt(2);
  Game_Options_Popup* p = openOptions(g);
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(g.drew("Directions: Off"));
  EXPECT_TRUE(g.drew("Contrast: Normal"));
  EXPECT_TRUE(g.drew("Sound: On"));
  // Called only to empty the list of sounds, so that the comparison below sees the two row presses
  // and nothing from opening the popup.
  g.sounds();

  // Each press has to change its own field and leave the other alone: {false, false} becomes
  // {true, false} here and {true, true} after row 1.
  pressRow(g, p, 0);
  EXPECT_EQ(GameOptions_get(), (GameOptions{true, false}));
  EXPECT_TRUE(g.drew("Directions: On"));
  pressRow(g, p, 1);
  EXPECT_EQ(GameOptions_get(), (GameOptions{true, true}));
  EXPECT_TRUE(g.drew("Contrast: High"));
  EXPECT_EQ(g.sounds(), (std::vector<int>{kSoundClick, kSoundClick}));
  // The sound is kept outside GameOptions, so it is read through Sound_Adapter_get(). This press
  // comes after the sounds were compared, so the test makes no claim about what is heard when the
  // sound goes off.
  pressRow(g, p, 2);
  EXPECT_FALSE(Sound_Adapter_get()) << "the settings' own switch";
  EXPECT_TRUE(g.drew("Sound: Off"));
  EXPECT_EQ(g.count<Game_Options_Popup>(), 1) << "a row press keeps the popup open";

  // Closed and opened again, the rows read what was stored; the settings agree on the sound.
  g.click(p->buttonX(), p->buttonY());
  EXPECT_EQ(g.count<Game_Options_Popup>(), 0);
  // The popup p pointed to was closed by the click, so the pointer has to be fetched again before
  // its fields are read.
  p = openOptions(g);
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(p->options.directions);
  EXPECT_TRUE(p->options.contrastHigh);
  EXPECT_FALSE(p->sound);
  // The settings popup is created directly and read with no frame between, so its sound field must
  // already be filled in by creation.
  g.r().create<Settings_Popup>(0, 0, Popup::kDepth);
  EXPECT_FALSE(g.r().first<Settings_Popup>()->sound);
}

TEST(GameOptions, WithTheDefaultsTheBoardLooksAsItAlwaysHas) {
  for (int level : {1, 5, kLastLevel}) {
    SCOPED_TRACE(level);
    Game g = gameAt(level);
    g.frames(2);
    EXPECT_EQ(colors(), paletteAt(level));
    const auto arrows = dumpedArrows(g);
    // Without this count, a dump that lists no edges would pass the loop below without checking
    // anything.
    EXPECT_EQ(arrows.size(), static_cast<std::size_t>(g.count<Game_Edge>()));
    for (const auto& [diode, arrow] : arrows) EXPECT_FALSE(arrow);
    const nlohmann::ordered_json dump = g.d().dump();
    // Two ordered_json objects are equal only if their keys come in the same order, so this also
    // fixes "directions" before "contrast".
    EXPECT_EQ(dump["options"], (nlohmann::ordered_json{{"directions", false}, {"contrast", "normal"}}));
  }
}

TEST(GameOptions, DirectionsPutAnArrowOnEveryOneWayEdgeAndOnNoOtherUntilSwitchedOff) {
  Game g = gameAt(kLastLevel);
  Game_Options_Popup* p = openOptions(g);
  ASSERT_NE(p, nullptr);
  pressRow(g, p, 0);
  int oneWay = 0, twoWay = 0;
  for (const auto& [diode, arrow] : dumpedArrows(g)) {
    EXPECT_EQ(arrow, diode);
    // Both sides of the conditional are int variables, so it yields the variable itself and the
    // increment lands on the chosen counter. The counts matter because arrow == diode would prove
    // little on a board with edges of one kind only.
    ++(diode ? oneWay : twoWay);
  }
  EXPECT_GT(oneWay, 0) << "the last level has one-way edges";
  EXPECT_GT(twoWay, 0);
  EXPECT_EQ(g.d().dump()["options"]["directions"], true);
  // The next load of the level keeps them.
  g.get<Game_Controller>()->LoadNewGame();
  g.frames();
  for (const auto& [diode, arrow] : dumpedArrows(g)) EXPECT_EQ(arrow, diode);

  // This uses the popup opened before the reload, so the popup has to survive LoadNewGame().
  pressRow(g, p, 0);
  for (const auto& [diode, arrow] : dumpedArrows(g)) EXPECT_FALSE(arrow);
  EXPECT_EQ(g.d().dump()["options"]["directions"], false);
}

TEST(GameOptions, TheDumpWritesTheOptionsAfterEveryOtherKey) {
  Game g = gameAt(1, {{"directions", true}, {"contrast", "high"}});
  g.frames();
  const nlohmann::ordered_json dump = g.d().dump();
  // The first key is read through begin() next, which needs at least one item.
  ASSERT_FALSE(dump.empty());
  EXPECT_EQ(dump.items().begin().key(), "frame");
  std::string last;
  // An ordered_json keeps its keys in the order they were inserted, so the key left over from the
  // last pass is the one written last.
  for (const auto& item : dump.items()) last = item.key();
  EXPECT_EQ(last, "options");
  EXPECT_EQ(dump["options"], (nlohmann::ordered_json{{"directions", true}, {"contrast", "high"}}));
}

TEST(GameOptions, HighContrastMeetsEveryRatioOnEveryPalette) {
  // Levels 1 to 7 take the seven palettes.
  for (int level = 1; level <= kPaletteCount; ++level) {
    SCOPED_TRACE(level);
    Game g = gameAt(level, {{"directions", false}, {"contrast", "high"}});
    g.frames(2);
    const Color white = colors_basic::white, black = colors_basic::black;
    const Colors normal = paletteAt(level);
    // The colours as the board and the header draw them.
    const Game_Node* node = g.get<Game_Node>();
    const Game_Edge* edge = g.get<Game_Edge>();
    ASSERT_NE(node, nullptr);
    ASSERT_NE(edge, nullptr);
    // The node and edge colours are taken from the entities, not from the palette, so an entity
    // that missed the contrast setting fails here even when colors() is right.
    const Color header = colors().c1, nodeColor = node->imageBlend, path = edge->color,
                undrawn = edge->color_back;
    // Colours that carry white text are held to 4.5, shapes and lines to 3.
    EXPECT_GE(contrastRatio(white, header), 4.5) << "white text on c1";
    EXPECT_GE(contrastRatio(white, colors().c2), 4.5) << "white text on c2";
    EXPECT_GE(contrastRatio(white, nodeColor), 3) << "nodes on the background";
    EXPECT_GE(contrastRatio(white, undrawn), 3) << "edges with one traversal left";
    EXPECT_GE(contrastRatio(path, undrawn), 3) << "the drawn path against them";
    EXPECT_GE(contrastRatio(path, black), 3) << "and against the black edges";
    // Ties the nodes to the palette: as their colour is c2, the 4.5 asked of c2 above is the
    // stricter limit for them too.
    EXPECT_EQ(nodeColor, colors().c2);
    // Darkened with the hue kept: each colour is its normal one scaled, never lighter.
    for (const auto& [high, base] : {std::pair{colors().c1, normal.c1}, {colors().c2, normal.c2}}) {
      EXPECT_LE(high.r, base.r);
      EXPECT_LE(high.g, base.g);
      EXPECT_LE(high.b, base.b);
      // The same hue: every channel scaled by one factor (to the nearest whole step).
      const double k = base.r >= base.g && base.r >= base.b ? double(high.r) / base.r
                       : base.g >= base.b                   ? double(high.g) / base.g
                                                            : double(high.b) / base.b;
      // Rounding the largest channel can shift the product by up to 0.5, and rounding this channel
      // adds up to 0.5 more. The tolerance is that whole step plus a little for floating point.
      EXPECT_NEAR(high.r, base.r * k, 1.01);
      EXPECT_NEAR(high.g, base.g * k, 1.01);
      EXPECT_NEAR(high.b, base.b * k, 1.01);
    }
  }
}

TEST(GameOptions, SwitchingContrastRecoloursTheBoardAsItStands) {
  Game g = gameAt(4);
  g.frames(20);
  Game_Node* start = g.node(1);
  ASSERT_NE(start, nullptr);
  g.d().press(start->x, start->y);
  g.frames(2);
  g.d().release(start->x, start->y);
  g.frames();
  // A path must be under way before the switch, or the check on the pointer's colour further down
  // would have nothing to read.
  ASSERT_NE(g.get<Game_Pointer>(), nullptr);
  Game_Options_Popup* p = openOptions(g);
  ASSERT_NE(p, nullptr);
  pressRow(g, p, 1);
  const Colors high = contrastHigh(paletteAt(4));
  EXPECT_EQ(colors(), high);
  // The entities hold colours of their own, so a change in colors() alone is not enough: the
  // switch has to reach the nodes, edges, path, buttons and the open popup.
  EXPECT_EQ(g.get<Game_Node>()->imageBlend, high.c2);
  EXPECT_EQ(g.get<Game_Edge>()->color_back, high.gray);
  EXPECT_EQ(g.get<Game_Pointer>()->color, high.c1) << "the path goes on in the new colour";
  EXPECT_EQ(g.get<Game_ReDo>()->imageBlend, high.c1);
  EXPECT_EQ(p->color, high.c1);
  // Switching back must give exactly the normal palette, so it cannot be worked out from the
  // darkened colours, which have lost precision to rounding.
  pressRow(g, p, 1);
  EXPECT_EQ(colors(), paletteAt(4));
  EXPECT_EQ(g.get<Game_Pointer>()->color, paletteAt(4).c1);
}

TEST(GameOptions, TheLevelsAndMenuScreensTakeTheContrastButTheToolsDoNot) {
  struct Case {
    const char* room;
    bool high;
  };
  // The same stored "high" goes to all three rooms, so the differing results come from the room
  // and not from the record.
  const Case cases[] = {{"Room_Levels", true}, {"Room_Menu", true}, {"Room_Creator", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.room);
    GameSetup s;
    s.room = c.room;
    s.gameOptions = {{"contrast", "high"}};
    Game g(s);
    g.frames(2);
    EXPECT_EQ(paletteContrastHigh(), c.high);
    // The palette index is asked for because no level is set here. For the creator the two sides
    // must differ, which also needs contrastHigh() to alter the palette in force.
    EXPECT_EQ(colors() == contrastHigh(paletteAt(paletteIndexInForce())), c.high);
  }
}

TEST(GameOptions, HighContrastRatiosHoldOnThePixelsDrawn) {
  // The same ratios read off a drawn frame: the header's fill, a node's middle, an edge with one
  // traversal left and, once the path has taken it, the same edge drawn.
  for (int level = 1; level <= kPaletteCount; ++level) {
    SCOPED_TRACE(level);
    GameSetup s;
    s.room = "Room_Game";
    s.level = level;
    s.draw = true;
    s.gameOptions = {{"contrast", "high"}};
    Game g(s);
    g.frames(20);
    // The cast to a reference throws if the graphics are of another kind, so the test stops before
    // reading a frame buffer that is not there.
    auto& cg = dynamic_cast<CairoGraphics&>(g.d().graphics());
    // Takes world coordinates, which the camera turns into window pixels, rounded to the nearest.
    // There is no bounds check, so the point must lie inside the frame. Captures are by reference,
    // so each call reads the frame as it is then.
    auto pixel = [&](double wx, double wy) {
      const Camera& c = g.r().camera();
      const int x = static_cast<int>(std::lround(c.toWindowX(wx))),
                y = static_cast<int>(std::lround(c.toWindowY(wy)));
      // Rows are frameStride() bytes apart and pixels four bytes. The word holds red in bits 16 to
      // 23, green in 8 to 15 and blue in 0 to 7: 0x00FF8040 gives (255, 128, 64). The top byte is
      // ignored.
      const auto v = *reinterpret_cast<const std::uint32_t*>(cg.frameData() + y * cg.frameStride() + x * 4);
      return Color{static_cast<std::uint8_t>(v >> 16 & 255), static_cast<std::uint8_t>(v >> 8 & 255),
                   static_cast<std::uint8_t>(v & 255)};
    };
    const Color white = colors_basic::white;
    EXPECT_GE(contrastRatio(white, pixel(300, ViewScaler_getTop() + 30)), 4.5) << "white text on the header";
    const Game_Node* node = g.get<Game_Node>();
    ASSERT_NE(node, nullptr);
    EXPECT_GE(contrastRatio(white, pixel(node->x, node->y)), 3) << "a node on the background";
    // An edge taken once, from its first node: its middle before and after.
    Game_Edge* edge = g.r().first<Game_Edge>([](const Game_Edge& e) { return e.stepsStart == 1; });
    ASSERT_NE(edge, nullptr);
    const double mx = (edge->X1 + edge->X2) / 2, my = (edge->Y1 + edge->Y2) / 2;
    // The colour has to be copied before the clicks below, since the path will be drawn over this
    // same point.
    const Color undrawn = pixel(mx, my);
    EXPECT_GE(contrastRatio(white, undrawn), 3) << "an undrawn edge on the background";
    Game_Node* from = g.node(edge->p1);
    Game_Node* to = g.node(edge->p2);
    ASSERT_NE(from, nullptr);
    ASSERT_NE(to, nullptr);
    g.click(from->x, from->y);
    g.frames(2);
    g.click(to->x, to->y);
    // Waits until the pointer's move is over, so that the drawn line has passed the middle of the
    // edge.
    g.frames(Pointer::kMoveFrames + 2);
    // The edge started with one step, so 0 means it was traversed exactly once. Stopping here
    // keeps a failed move from showing up as a contrast failure.
    ASSERT_EQ(edge->steps, 0) << "the path took the edge";
    const Color drawn = pixel(mx, my);
    EXPECT_GE(contrastRatio(drawn, undrawn), 3) << "the drawn path against the undrawn edge";
  }
}
