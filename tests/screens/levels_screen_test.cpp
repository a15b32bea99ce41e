// The levels screen: pages, tile states, page buttons, the back button.
#include <gtest/gtest.h>

#include "presentation/palette.h"
#include "screens/levels_screen.h"
#include "screens_fixture.h"

using namespace screens_test;

namespace {

// Opens the levels screen with progress levels solved: levels 1 to progress count as solved, and
// the one after them is the level to play next.
Game levelsWith(int progress) {
  GameSetup s;
  s.room = "Room_Levels";
  s.progress = progress;
  return Game(s);
}

// Keeps the order in which the room yields the tiles. The checks below rely on it: front() must be
// the page's first tile, and index i counts along the rows from there.
std::vector<Levels_Level*> tiles(Game& g) {
  std::vector<Levels_Level*> out;
  for (Levels_Level* t : g.r().each<Levels_Level>()) out.push_back(t);
  return out;
}

// Searches the tiles in the room, so the level must lie on the page being shown. With progress 5
// that is page 1, which holds levels 1 to 20.
Levels_Level* tile(Game& g, int level) {
  return g.r().first<Levels_Level>([&](const Levels_Level& t) { return t.level == level; });
}

}  // namespace

TEST(LevelsScreen, TheDefaultPageHoldsTheNextLevelToSolve) {
  struct Case {
    int done, page, firstTile, tileCount;
    const char* label;
  };
  // A page holds 20 levels, so the page is done / 20 + 1 and its first tile is (page - 1) * 20 +
  // 1. For 19 that gives page 1, for 20 page 2, and for 140 page 8 starting at level 141. With all
  // 141 solved there is no next level, and the screen stays on page 8.
  const Case cases[] = {
      {0, 1, 1, 20, "1 - 8"},    {19, 1, 1, 20, "1 - 8"},   {20, 2, 21, 20, "2 - 8"},
      {140, 8, 141, 1, "8 - 8"}, {141, 8, 141, 1, "8 - 8"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.done);
    Game g = levelsWith(c.done);
    g.frames(4);
    Levels_Controller* ctl = g.get<Levels_Controller>();
    EXPECT_EQ(ctl->page, c.page);
    EXPECT_EQ(ctl->pages_num, 8) << "the pages that hold levels";
    EXPECT_EQ(colors(), paletteAt(c.page));
    auto ts = tiles(g);
    // This stops the test on a wrong count, because the lines below read front() and fixed
    // indices.
    ASSERT_EQ(static_cast<int>(ts.size()), c.tileCount) << "no tiles past the last level";
    EXPECT_EQ(ts.front()->level, c.firstTile);
    EXPECT_EQ(ts.front()->x, 190);
    EXPECT_EQ(ts.front()->y, 450);
    // A full page has four columns 240 apart and five rows 250 apart. Index 5 is column 1 of row
    // 1, at 430, 700; index 19 is column 3 of row 4, at 910, 1450. Page 8 has one tile, so these
    // indices do not exist there.
    if (c.tileCount == 20) {
      EXPECT_EQ(ts[5]->x, 190 + 240);
      EXPECT_EQ(ts[5]->y, 450 + 250);
      EXPECT_EQ(ts[19]->x, 190 + 3 * 240);
      EXPECT_EQ(ts[19]->y, 450 + 4 * 250);
    }
    for (Levels_Level* t : ts) {
      SCOPED_TRACE(t->level);
      EXPECT_EQ(t->success, t->level <= c.done);
      // With 141 solved this asks for level 142, which no tile has, so no tile may be current.
      EXPECT_EQ(t->current, t->level == c.done + 1);
      const Color tint = t->success ? colors().c1 : t->current ? colors_basic::grey : colors().c2;
      EXPECT_EQ(t->imageBlend, tint);
    }
    EXPECT_TRUE(g.drew(c.label));
    EXPECT_TRUE(g.drew("LEVELS"));
  }
}

TEST(LevelsScreen, PageButtonsTurnPagesAndStopAtTheEnds) {
  Game g = levelsWith(20);
  g.frames(4);
  // Reading the sounds also uses them up, so the next reading holds just what the click played.
  g.sounds();
  g.clickOn<Levels_Page_Back>();
  EXPECT_EQ(g.sounds(), std::vector<int>{kSoundClick});
  EXPECT_EQ(g.get<Levels_Controller>()->page, 1);
  for (Levels_Level* t : tiles(g)) EXPECT_TRUE(t->success) << t->level;
  // Already on page 1: the button still clicks, but the page must not fall to 0.
  g.clickOn<Levels_Page_Back>();
  EXPECT_EQ(g.sounds(), std::vector<int>{kSoundClick});
  EXPECT_EQ(g.get<Levels_Controller>()->page, 1);
  for (int i = 0; i < 6; ++i) g.clickOn<Levels_Page_Next>();
  EXPECT_EQ(g.get<Levels_Controller>()->page, 7);
  EXPECT_EQ(colors(), paletteAt(7));
  EXPECT_EQ(colors(), paletteAt(0)) << "page 7 shows palette 0";
  // The first of the four presses reaches page 8, and the other three must leave it there.
  for (int i = 0; i < 4; ++i) g.clickOn<Levels_Page_Next>();
  EXPECT_EQ(g.get<Levels_Controller>()->page, 8) << "the last page, and no further";
  EXPECT_EQ(g.get<Levels_Page_Next>()->imageXscale, -1) << "one arrow, mirrored";
  EXPECT_EQ(g.count<Levels_Back>(), 1) << "one back button however often the page changes";
  EXPECT_EQ(g.count<Levels_Page_Back>(), 1);
  g.sounds();
  g.clickOn<Levels_Back>();
  EXPECT_EQ(g.sounds(), std::vector<int>{kSoundClick});
  EXPECT_EQ(g.r().roomName(), "Room_Menu");
}

TEST(LevelsScreen, EveryPageIsReachableBothWaysAndLabelledOutOfEight) {
  struct Case {
    int done;
    std::vector<std::pair<const char*, int>> presses;  // button, page after the press
  };
  // The starting page follows from done: 140 opens page 8, 120 opens page 7 and 0 opens page 1.
  // The first and last cases therefore include a press against an end, which must leave the page
  // as it was.
  const Case cases[] = {
      {140, {{"next", 8}, {"back", 7}, {"next", 8}, {"next", 8}}},
      {120, {{"next", 8}, {"back", 7}, {"back", 6}}},
      {0, {{"back", 1}, {"next", 2}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.done);
    Game g = levelsWith(c.done);
    g.frames(4);
    for (const auto& [button, page] : c.presses) {
      // The conversion to std::string makes this compare the text; two const char pointers would
      // compare by address.
      if (std::string(button) == "next")
        g.clickOn<Levels_Page_Next>();
      else
        g.clickOn<Levels_Page_Back>();
      EXPECT_EQ(g.get<Levels_Controller>()->page, page) << button;
      EXPECT_TRUE(g.drew(std::to_string(page) + " - 8"));
    }
  }
  Game g = levelsWith(140);
  g.frames(4);
  EXPECT_TRUE(tile(g, 141)->current);
  EXPECT_EQ(g.count<Levels_Level>(), 1) << "page 8 holds the last level alone";
}

TEST(LevelsScreen, ALockedTileSaysNoAndAPlayableOneOpensItsLevel) {
  Game g = levelsWith(5);
  g.frames(4);
  g.sounds();
  // With five levels solved, level 6 is the current one, so level 9 is neither solved nor current.
  Levels_Level* locked = tile(g, 9);
  g.click(locked->x, locked->y);
  EXPECT_EQ(g.sounds(), std::vector<int>{kSoundDeadEnd});
  EXPECT_EQ(g.r().roomName(), "Room_Levels");
  Levels_Level* solved = tile(g, 3);
  g.click(solved->x, solved->y + 60);  // low on the tile, on its star
  EXPECT_EQ(g.sounds(), std::vector<int>{kSoundClick});
  EXPECT_EQ(g.r().roomName(), "Room_Game");
  EXPECT_EQ(g.r().game().level, 3);
}

TEST(LevelsScreen, TheCurrentTileOpensTheNextLevelToSolve) {
  Game g = levelsWith(5);
  g.frames(4);
  Levels_Level* current = tile(g, 6);
  // Level 6 is not solved yet, so this separates the current tile's way in from that of a solved
  // tile.
  ASSERT_TRUE(current->current);
  g.click(current->x, current->y);
  EXPECT_EQ(g.r().roomName(), "Room_Game");
  EXPECT_EQ(g.r().game().level, 6);
}
