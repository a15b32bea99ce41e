// A custom figure on the game screen: played from the start screen instead of the menu, with
// its own header, its fix for the hint, and nothing recorded; its ways out lead to the menu.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/choose_node.h"
#include "board/custom_figure.h"
#include "board/game_edge.h"
#include "board/hint_hand.h"
#include "platform/core/storage.h"
#include "presentation/palette.h"
#include "records/progress.h"
#include "records/record_files.h"
#include "screens/game_controller.h"
#include "screens/game_options_popup.h"
#include "screens_fixture.h"

using namespace screens_test;

namespace {

// A kite with a one-way edge and an edge walked twice; its stored solution is not the
// solver's first, so a hint that follows it shows the figure's own.
const std::string kKite =
    "{({@1@:{#5000,%2500},@2@:{#1234,%5000},@4@:{#8750,%5000},@10@:{#5000,%0}},)"
    "[{+1,/2~+2,/10~+10,/4,^2~+4,/1,=true}],_[4,10,4,1,2,10]}";

GameSetup customAt(const std::string& room, const std::string& config = "", const std::string& os = "linux") {
  GameSetup s;
  s.room = room;
  s.figure = kKite;
  s.config = config;
  s.os = os;
  return s;
}

std::vector<SdkCall> callsOf(Game& g, const std::string& sdk) {
  std::vector<SdkCall> out;
  for (const SdkCall& c : g.d().sdks().takeCalls())
    if (c.sdk == sdk || sdk.empty()) out.push_back(c);
  return out;
}

}  // namespace

TEST(CustomFigureScreen, TheStartGoesToTheFigureAndItsPopupRecordsNothingAndClosesToTheMenu) {
  Game g(customAt("Room_Start"));
  g.frames(2);
  ASSERT_EQ(g.r().roomName(), "Room_Game") << "the figure, not the menu";
  g.frames(20);
  EXPECT_TRUE(g.drew("Custom figure"));
  EXPECT_EQ(g.count<Game_Node>(), 4);
  EXPECT_EQ(g.count<Game_Edge>(), 4);
  EXPECT_EQ(colors(), paletteAt(Game_Controller::kCustomPalette));
  g.solveByDrag();
  g.frames(90);
  ASSERT_EQ(g.count<Game_DONE>(), 1);
  EXPECT_FALSE(g.d().storage().exists(kProgressFile)) << "a custom figure is no level";
  EXPECT_EQ(g.get<Game_DONE>()->text_button, "Close") << "there is no next figure";
  g.frames(4);
  g.click(g.get<Game_DONE>()->buttonX(), g.get<Game_DONE>()->buttonY());
  g.frames();
  EXPECT_EQ(g.r().roomName(), "Room_Menu");
  EXPECT_EQ(customFigure(), nullptr) << "over once another screen starts";
  EXPECT_EQ(g.r().game().level, 0);

  // The game goes on as ever: level 1 from the levels screen is a level again.
  g.r().game().level = 1;
  g.r().gotoRoom("Room_Game");
  g.frames(4);
  EXPECT_TRUE(g.drew("Level 1"));
}

TEST(CustomFigureScreen, BackAndEscapeLeadWhereTheFigureCameFrom) {
  auto escape = [](Game& g) {
    g.r().input().pressKey(kKeyEscape);
    g.frames();
    g.r().input().releaseKey(kKeyEscape);
    g.frames(2);
  };
  for (bool byKey : {false, true}) {
    SCOPED_TRACE(byKey ? "escape" : "back");
    Game g(customAt("Room_Game"));
    g.frames(20);
    if (byKey)
      escape(g);
    else
      g.clickOn<Game_Back>();
    g.frames();
    EXPECT_EQ(g.r().roomName(), "Room_Menu");
    EXPECT_EQ(customFigure(), nullptr);
  }
  // Under the options popup Escape closes the popup first, and the figure stays.
  {
    Game g(customAt("Room_Game"));
    g.frames(20);
    g.clickOn<Game_Options>();
    g.frames(5);
    ASSERT_EQ(g.count<Game_Options_Popup>(), 1);
    escape(g);
    EXPECT_EQ(g.count<Game_Options_Popup>(), 0);
    EXPECT_EQ(g.r().roomName(), "Room_Game");
    EXPECT_NE(customFigure(), nullptr);
  }
  // On a level, Escape goes back to the levels screen as ever.
  GameSetup level;
  level.room = "Room_Game";
  Game g(level);
  g.frames(20);
  escape(g);
  EXPECT_EQ(g.r().roomName(), "Room_Levels");
}

TEST(CustomFigureScreen, TheHintWalksTheFiguresOwnSolutionAndRestartKeepsTheFigure) {
  Game g(customAt("Room_Game"));
  g.frames(20);
  g.clickOn<Game_Hint>();
  Game_PathPointer_Hand* hand = g.get<Game_PathPointer_Hand>();
  ASSERT_NE(hand, nullptr);
  std::vector<int> shown;
  for (Game_Node* n : hand->moves) shown.push_back(n->ind);
  EXPECT_EQ(shown, (std::vector<int>{4, 10, 4, 1, 2, 10}));
  g.clickOn<Game_Restart>();
  EXPECT_EQ(g.count<Game_PathPointer_Hand>(), 0);
  EXPECT_EQ(g.count<Game_Node>(), 4);
  EXPECT_NE(customFigure(), nullptr);
  g.frames(4);
  EXPECT_TRUE(g.drew("Custom figure"));
}

TEST(CustomFigureScreen, NoAnalyticsNoCloudWriteAndNoAdvertisementAfterIt) {
  // The same play, on the figure and on level 3 (after which an interstitial may come), on the
  // Mobile build: every SDK call from the start to the menu, or back on the board.
  auto play = [](bool custom) {
    GameSetup s = customAt("Room_Start", "Mobile", "android");
    if (!custom) s.figure.clear();
    Game g(s);
    g.frames(2);
    if (!custom) {
      g.r().game().level = 3;
      g.r().gotoRoom("Room_Game");
    }
    g.frames(20);
    EXPECT_EQ(g.r().roomName(), "Room_Game");
    g.solveByDrag();
    g.frames(90);
    EXPECT_EQ(g.count<Game_DONE>(), 1);
    g.frames(4);
    if (Game_DONE* done = g.get<Game_DONE>()) g.click(done->buttonX(), done->buttonY());
    g.frames(30);
    EXPECT_EQ(g.r().roomName(), custom ? "Room_Menu" : "Room_Game");
    return callsOf(g, "");
  };
  auto count = [](const std::vector<SdkCall>& calls, const std::string& sdk, const std::string& call,
                  const std::string& holding = "") {
    int n = 0;
    for (const SdkCall& c : calls)
      if (c.sdk == sdk && (call.empty() || c.call == call) &&
          c.args.dump().find(holding) != std::string::npos)
        ++n;
    return n;
  };
  const std::vector<SdkCall> level = play(false);
  // The start commits the local files to the slot as well (a fresh one: no progress in it).
  ASSERT_EQ(count(level, "cloud", "commitAndClose", "progress.dat"), 1)
      << "a level's progress goes to the cloud";
  ASSERT_GE(count(level, "analytics", "", "Room_Game"), 1) << "a level's screen is reported";

  const std::vector<SdkCall> custom = play(true);
  EXPECT_EQ(count(custom, "cloud", "commitAndClose", "progress.dat"), 0);
  EXPECT_EQ(count(custom, "analytics", "", "Room_Game"), 0);
  EXPECT_EQ(count(custom, "analytics", "", "level_end"), 0);
  EXPECT_GE(count(custom, "analytics", "", "Room_Menu"), 1) << "the other screens are reported as ever";
  for (const SdkCall& c : custom) EXPECT_NE(c.call, "showInterstitial");
}
