// The game screen: loading a level, its buttons, solving, the level-complete popup, the next level.
#include <gtest/gtest.h>

#include <map>

#include "board/choose_node.h"
#include "board/game_edge.h"
#include "board/hint_hand.h"
#include "presentation/palette.h"
#include "presentation/view_scaler.h"
#include "records/progress.h"
#include "screens/game_controller.h"
#include "screens/game_options_popup.h"
#include "screens_fixture.h"
#include "services/lifecycle.h"

using namespace screens_test;

namespace {

// The game screen with its buttons placed.
Game gameAt(int level, std::string os = "linux", int progress = 0) {
  // Progress starts at 0 so that a test which solves level 1 can see the record rise to 1. Tests
  // on later levels pass the progress they need.
  GameSetup s;
  s.room = "Room_Game";
  s.level = level;
  s.os = std::move(os);
  s.progress = progress;
  return Game(s);
}

int nodeCount(Game& g) {
  return g.count<Game_Node>();
}

}  // namespace

TEST(GameScreen, LoadsTheLevelsFigureInItsPaletteWithOneChooserAndAHeader) {
  for (int level : {1, 2, 8}) {
    SCOPED_TRACE(level);
    Game g = gameAt(level);
    g.frames(4);
    // Levels count from 1 and the figure order from 0, so level 8 reads index 7. Both lookups are
    // dereferenced unchecked, so the levels listed must exist.
    const auto record = figures::Figures_Get(*figures::Figures_Order_ByIndex(level - 1));
    EXPECT_EQ(nodeCount(g), static_cast<int>(record->nodes.size()));
    EXPECT_EQ(g.count<Game_Edge>(), static_cast<int>(record->edges.size()));
    EXPECT_EQ(g.count<Game_ChooseNode>(), 1);
    EXPECT_EQ(colors(), paletteAt(level)) << "level 8 shares level 1's palette";
    EXPECT_TRUE(g.drew("Level " + std::to_string(level)));
    EXPECT_EQ(g.get<Game_ReDo>()->imageBlend, colors().c1);
    EXPECT_EQ(*g.get<Game_Options>()->color, colors().c1);
  }
}

TEST(GameScreen, ButtonsStandWhereTheyBelongFromTheStart) {
  Game g = gameAt(1);
  struct Where {
    Entity* e;
    double x, y;
  };
  // No frame runs before this table is built, so the places must be right as soon as the room
  // exists. The lower three stand 180 apart around x = 540; the other two hang on the view's
  // edges, which is why those values are asked of ViewScaler.
  const Where where[] = {
      {g.get<Game_Back>(), 70, ViewScaler_getTop() + 100},
      {g.get<Game_ReDo>(), 540 - 180, 1920 - 200},
      {g.get<Game_Restart>(), 540, 1920 - 200},
      {g.get<Game_Hint>(), 540 + 180, 1920 - 200},
      {g.get<Game_Options>(), ViewScaler_getRight() - 70, ViewScaler_getTop() + 100},
  };
  for (const Where& w : where) {
    // Checked first because the following lines, including the trace, go through the pointer.
    ASSERT_NE(w.e, nullptr);
    SCOPED_TRACE(std::string(w.e->kind()));
    EXPECT_EQ(w.e->x, w.x);
    EXPECT_EQ(w.e->y, w.y);
    EXPECT_GE(w.e->imageBox()->w, 96);
    EXPECT_GE(w.e->pressArea()->w, kTouchTarget) << "a touch target";
    EXPECT_GE(w.e->pressArea()->h, kTouchTarget) << "a touch target";
  }
}

TEST(GameScreen, NoButtonActsUnderAPopupAndOptionsOpensItWithoutAClick) {
  Game g = gameAt(2);
  g.frames(20);
  g.sounds();
  g.clickOn<Game_Options>();
  ASSERT_EQ(g.count<Game_Options_Popup>(), 1);
  EXPECT_TRUE(g.sounds().empty());
  // Kept as the identity of the loaded board, to be compared with node 1 after the presses.
  const Game_Node* before = g.node(1);
  // The buttons lie outside the popup's frame, so each press also closes the popup: open it
  // again before each.
  for (int i = 0; i < 3; ++i) {
    // In the first pass the popup is still open from above, so this click is skipped; the later
    // passes need it.
    if (!ItsPopupOn()) g.clickOn<Game_Options>();
    g.frames(4);
    ASSERT_TRUE(ItsPopupOn());
    // The button classes share no common pointer type the conditional could find by itself, so the
    // branches are cast to Entity*. Game_Back* then converts without a cast.
    Entity* b = i == 0   ? static_cast<Entity*>(g.get<Game_Restart>())
                : i == 1 ? static_cast<Entity*>(g.get<Game_Hint>())
                         : g.get<Game_Back>();
    g.sounds();
    g.click(b->x, b->y);
    EXPECT_TRUE(g.sounds().empty()) << b->kind() << " clicked under the popup";
  }
  // The three checks answer for the three buttons: the same node for restart, no hand for the
  // hint, the same room for back.
  EXPECT_EQ(g.node(1), before) << "no reload under the popup";
  EXPECT_EQ(g.count<Game_PathPointer_Hand>(), 0);
  EXPECT_EQ(g.r().roomName(), "Room_Game");
}

TEST(GameScreen, SolvingOpensThePopupLaterItRecordsAndItsClosingLoadsTheNextLevel) {
  Game g = gameAt(1);
  g.frames(20);
  g.solveByDrag();
  EXPECT_EQ(g.count<Game_DONE>(), 0);
  // The popup is due on the 90th frame of the wait: the release was the first, these 88 make 89,
  // and the single frame further down is the 90th.
  g.frames(88);  // the release after the last move was the first frame of the wait
  EXPECT_EQ(g.count<Game_DONE>(), 0);
  g.sounds();
  g.frames(1);
  ASSERT_EQ(g.count<Game_DONE>(), 1);
  EXPECT_EQ(g.sounds(), std::vector<int>{kSoundLevelComplete});
  // Progress is already recorded while the popup is open, so it does not depend on how, or
  // whether, the popup is closed.
  EXPECT_EQ(Progress_get(), 1);
  EXPECT_EQ(g.get<Game_DONE>()->text_button, "Next");
  g.frames(4);
  EXPECT_TRUE(g.drew("Fantastic!"));
  g.click(540, 30);  // outside the panel
  EXPECT_EQ(g.count<Game_DONE>(), 0);
  EXPECT_EQ(g.r().game().level, 2);
  EXPECT_TRUE(g.drew("Level 2"));
  EXPECT_EQ(colors(), paletteAt(2));
  EXPECT_EQ(*g.get<Game_Back>()->color, colors().c1) << "the back arrow follows the new palette";
  // Index 1 is level 2, so the figure itself has changed and not just the title and the colours.
  EXPECT_EQ(nodeCount(g),
            static_cast<int>(figures::Figures_Get(*figures::Figures_Order_ByIndex(1))->nodes.size()));
  EXPECT_EQ(g.count<Game_ChooseNode>(), 1);
}

TEST(GameScreen, RestartOrHintBeforeThePopupReloadsYetThePopupStillComes) {
  for (bool hint : {false, true}) {
    SCOPED_TRACE(hint ? "hint" : "restart");
    Game g = gameAt(1);
    g.frames(20);
    g.solveByDrag();
    g.frames(10);
    if (hint)
      g.clickOn<Game_Hint>();
    else
      g.clickOn<Game_Restart>();
    EXPECT_EQ(g.count<Game_ChooseNode>(), 1);
    // The board is whole again after the reload, so the popup that follows comes from the earlier
    // solve and not from the state of the edges.
    for (Game_Edge* e : g.r().each<Game_Edge>()) EXPECT_EQ(e->steps, e->stepsStart);
    g.frames(90);
    ASSERT_EQ(g.count<Game_DONE>(), 1);
    g.click(g.get<Game_DONE>()->buttonX(), g.get<Game_DONE>()->buttonY());
    EXPECT_EQ(Progress_get(), 1);
    EXPECT_EQ(g.r().game().level, 2);
  }
}

TEST(GameScreen, BackBeforeThePopupShowsNoPopupAndRecordsNothing) {
  Game g = gameAt(1);
  g.frames(20);
  g.solveByDrag();
  g.frames(10);
  // Unlike restart and hint, leaving the room must cancel the wait. The 100 frames below run past
  // the 90 it takes, so a popup that was still pending would have shown.
  g.clickOn<Game_Back>();
  EXPECT_EQ(g.r().roomName(), "Room_Levels");
  g.frames(100);
  EXPECT_EQ(g.count<Game_DONE>(), 0);
  EXPECT_EQ(Progress_get(), 0);
}

TEST(GameScreen, TheHintIsFreeOnTheDesktopAndOnTheSelfHostedPageAndWaitsForARewardElsewhere) {
  struct Case {
    const char* os;
    const char* config;
    bool hand;
  };
  // The config can outweigh the system: plain "android" waits for a reward, while "android" with
  // "Web" shows the hand at once, and "web" gives either result depending on its config.
  for (Case c : {Case{"linux", "", true}, Case{"windows", "", true}, Case{"android", "", false},
                 Case{"web", "Poki", false}, Case{"web", "Web", true}, Case{"android", "Web", true}}) {
    SCOPED_TRACE(std::string(c.os) + " " + c.config);
    GameSetup s;
    s.room = "Room_Game";
    s.level = 2;
    s.os = c.os;
    s.config = c.config;
    Game g(s);
    g.frames(20);
    g.sounds();
    g.clickOn<Game_Hint>();
    EXPECT_EQ(g.sounds(), std::vector<int>{kSoundClick});
    EXPECT_EQ(g.count<Game_PathPointer_Hand>(), c.hand ? 1 : 0);
    // The chooser must be single in both outcomes, whether the hint has begun or is still waiting.
    EXPECT_EQ(g.count<Game_ChooseNode>(), 1);
  }
}

TEST(GameScreen, RestartDuringAHintRemovesTheHand) {
  Game g = gameAt(2);
  g.frames(20);
  g.clickOn<Game_Hint>();
  ASSERT_EQ(g.count<Game_PathPointer_Hand>(), 1);
  // Lets the hint get under way, so that restart interrupts a hand already in play.
  g.frames(30);
  g.clickOn<Game_Restart>();
  EXPECT_EQ(g.count<Game_PathPointer_Hand>(), 0);
  EXPECT_EQ(g.count<Game_ChooseNode>(), 1);
}

TEST(GameScreen, UndoBeforeAStartClicksAndChangesNothing) {
  Game g = gameAt(1);
  g.frames(20);
  g.sounds();
  g.clickOn<Game_ReDo>();
  EXPECT_EQ(g.sounds(), std::vector<int>{kSoundClick});
  EXPECT_EQ(g.count<Game_ChooseNode>(), 1);
  EXPECT_EQ(g.count<Game_Pointer>(), 0);
}

TEST(GameScreen, AfterTheLastLevelThePopupLeadsToTheLevelsScreen) {
  // Taken from the figure order, so the test follows the last level when figures are added.
  const int last = static_cast<int>(figures::Figures_Order_Array().size());
  // Progress stands one short of the end, so solving this level is what brings the record to its
  // full count.
  Game g = gameAt(last, "linux", last - 1);
  g.frames(20);
  g.solveByDrag();
  g.frames(90);
  ASSERT_EQ(g.count<Game_DONE>(), 1);
  EXPECT_EQ(Progress_get(), last);
  g.frames(4);
  g.click(540, 30);
  g.frames();
  EXPECT_EQ(g.r().roomName(), "Room_Levels");
  // There is no level after this one, so the number has to stay and not run on to last + 1.
  EXPECT_EQ(g.r().game().level, last);
}

TEST(GameScreen, ClosingTheLastLevelsPopupAsksForTheInterstitialAsTheOthersDo) {
  const int last = static_cast<int>(figures::Figures_Order_Array().size());
  // The same seeds for the level before the last and the last: the interstitial's one chance in
  // five comes out alike for both.
  std::map<int, int> breaks;
  for (int level : {last - 1, last}) {
    GameSetup s;
    s.room = "Room_Game";
    s.config = "Poki";
    s.level = level;
    s.progress = last;
    Game g(s);
    g.frames(2);
    // Discards the calls made while the game started, which would otherwise be counted in the
    // first pass.
    g.d().sdks().takeCalls();
    // With one chance in five, 40 seeds give about eight breaks for each level. The seeds are
    // fixed, so the outcome does not vary from run to run.
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
      // Closing the popup moves the game on, so the level has to be put back before each round.
      g.r().game().level = level;
      Game_DONE* done = g.r().create<Game_DONE>(0, 0, Popup::kDepth);
      // Seeding after the popup is created means that any random numbers its creation draws cannot
      // shift the ones used by close().
      g.r().setSeed(seed);
      done->close();
      for (const SdkCall& c : g.d().sdks().takeCalls())
        if (c.call == "commercialBreak") ++breaks[level];
    }
  }
  // Two zeros would also be equal, so the comparison below only means something once a break has
  // occurred.
  EXPECT_GT(breaks[last - 1], 0);
  EXPECT_EQ(breaks[last], breaks[last - 1]);
}

TEST(GameScreen, ARewardThatArrivesAfterTheLevelWasLeftStartsNothing) {
  {
    // The inner block destroys this Game before the menu's is built, so the two never exist
    // together.
    Game g = gameAt(2, "android");
    g.frames(20);
    g.clickOn<Game_Hint>();
    g.clickOn<Game_Back>();
    g.frames(2);
    ASSERT_EQ(g.r().roomName(), "Room_Levels");
    // Called by hand to play the reward that the hint asked for, now that the room it belonged to
    // is gone.
    LifeCycle_ShowRewardAd_Callback(true);
    g.frames();
    EXPECT_EQ(g.count<Game_PathPointer_Hand>(), 0);
    EXPECT_EQ(g.count<Game_ChooseNode>(), 0);
  }
  GameSetup menu;
  Game m(menu);
  m.frames(2);
  // No hint was requested in this game, so the callback arrives with nothing waiting for it.
  LifeCycle_ShowRewardAd_Callback(true);
  EXPECT_EQ(m.count<Game_PathPointer_Hand>(), 0);
  EXPECT_EQ(m.count<Game_ChooseNode>(), 1) << "the menu's own chooser only";
}
