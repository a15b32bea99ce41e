// Writes every screen to build/screens/*.png for a person to look at, and checks what each
// must show.
#include <gtest/gtest.h>

#include <filesystem>

#include "board/choose_node.h"
#include "board/hint_hand.h"
#include "records/sound_switch.h"
#include "screens/game_controller.h"
#include "screens/menu_screen.h"
#include "screens/settings_popups.h"
#include "screens_fixture.h"

using namespace screens_test;

namespace {

std::filesystem::path shotDir() {
  const auto dir = std::filesystem::path(ZERINDEL_BINARY_DIR) / "screens";
  std::filesystem::create_directories(dir);
  return dir;
}

// Returns void because a fatal gtest assertion needs it. Such a failure leaves this helper only,
// and the calling test goes on. The size floor is a rough sign that the image has content.
void shot(Game& g, const std::string& name) {
  const auto path = shotDir() / (name + ".png");
  ASSERT_TRUE(g.d().screenshot(path.string()));
  EXPECT_GT(std::filesystem::file_size(path), 5000u) << name;
}

GameSetup drawn(std::string room = "Room_Menu") {
  GameSetup s;
  s.room = std::move(room);
  s.draw = true;
  return s;
}

}  // namespace

TEST(ScreenShots, MenuOnTheDesktopAndOnAndroid) {
  for (const char* os : {"linux", "android"}) {
    GameSetup s = drawn();
    s.os = os;
    Game g(s);
    g.frames(50);
    EXPECT_TRUE(g.drew("Zerindel"));
    EXPECT_TRUE(g.drew("Play"));
    shot(g, std::string("menu_") + os);
  }
}

TEST(ScreenShots, MenuInArabicAndRussian) {
  for (const char* code : {"ar", "ru"}) {
    GameSetup s = drawn();
    s.language = code;
    Game g(s);
    g.frames(50);
    EXPECT_TRUE(g.drew(Trans("title")));
    // The English word must be gone as well, which shows that the menu was really drawn in the
    // chosen language.
    EXPECT_FALSE(g.drew("Play"));
    shot(g, std::string("menu_") + code);
  }
}

TEST(ScreenShots, LevelsPagesOneAndEight) {
  struct Case {
    int done;
    const char* name;
    const char* label;
  };
  // The screen opens on a page that follows the progress: 12 completed levels give page 1 and 140
  // give page 8.
  for (Case c : {Case{12, "levels_page1", "1 - 8"}, Case{140, "levels_page8", "8 - 8"}}) {
    GameSetup s = drawn("Room_Levels");
    s.progress = c.done;
    Game g(s);
    g.frames(5);
    EXPECT_TRUE(g.drew(c.label));
    shot(g, c.name);
  }
}

TEST(ScreenShots, ALevelMidPathWithTheHintHandAndTheLevelCompletePopup) {
  GameSetup s = drawn("Room_Game");
  s.level = 5;
  Game g(s);
  g.frames(20);
  g.clickOn<Game_Hint>();
  g.frames(Game_ChooseNode::kGuardFrames + 30);
  // The figure order counts from zero, so level 5 is at index 4.
  const auto fix = figures::Figures_Get(*figures::Figures_Order_ByIndex(4))->fix;
  Game_Node* start = g.node(fix[0]);
  g.d().press(start->x, start->y);
  g.frames(3);
  // Visits three more nodes with the press still held. With the start node that makes four, the
  // value expected of the hand's moves_ind below.
  for (std::size_t i = 1; i < 4; ++i) {
    g.d().mouse(g.node(fix[i])->x, g.node(fix[i])->y);
    g.frames(1);
  }
  // Moves the input off the last node, so the shot shows the path while it is still unfinished.
  g.d().mouse(540, 1500);
  g.frames(25);
  ASSERT_EQ(g.count<Game_PathPointer_Hand>(), 1);
  EXPECT_EQ(g.get<Game_PathPointer_Hand>()->moves_ind, 4);
  shot(g, "game_hint_mid_path");

  // Continues the same drag from the fifth node, with no new press, until the solution is
  // complete.
  for (std::size_t i = 4; i < fix.size(); ++i) {
    g.d().mouse(g.node(fix[i])->x, g.node(fix[i])->y);
    g.frames(1);
  }
  g.d().release(540, 1500);
  g.frames(120);
  ASSERT_EQ(g.count<Game_DONE>(), 1);
  EXPECT_TRUE(g.drew("Fantastic!"));
  EXPECT_TRUE(g.drew("Next"));
  shot(g, "game_level_complete");
}

TEST(ScreenShots, ACustomFigureMidPathAndItsPopupInEnglishAndArabic) {
  // A kite with a one-way edge and an edge drawn twice, given as --figure gives it.
  const std::string kite =
      "{({@1@:{#5000,%2500},@2@:{#1234,%5000},@4@:{#8750,%5000},@10@:{#5000,%0}},)"
      "[{+1,/2~+2,/10~+10,/4,^2~+4,/1,=true}],_[4,10,4,1,2,10]}";
  for (const char* code : {"en", "ar"}) {
    GameSetup s = drawn("Room_Start");
    s.figure = kite;
    // English is left as the fixture's empty default, so no language is set for it.
    if (std::string(code) != "en") s.language = code;
    Game g(s);
    g.frames(25);
    // The game is started in Room_Start, which must have led on to the game room by itself.
    ASSERT_EQ(g.r().roomName(), "Room_Game");
    EXPECT_TRUE(g.drew(Trans("custom_figure")));
    // The same node order as at the end of the figure's text. It runs from 4 to 10 and straight
    // back, which uses the edge that is drawn twice.
    const std::vector<int> fix = {4, 10, 4, 1, 2, 10};
    g.d().press(g.node(fix[0])->x, g.node(fix[0])->y);
    g.frames(3);
    // Stops after 4, 10, 4, so the shot catches the double edge walked both ways with three nodes
    // still to visit.
    for (std::size_t i = 1; i < 3; ++i) {
      g.d().mouse(g.node(fix[i])->x, g.node(fix[i])->y);
      g.frames(1);
    }
    g.frames(20);
    shot(g, std::string("custom_figure_mid_path_") + code);
    for (std::size_t i = 3; i < fix.size(); ++i) {
      g.d().mouse(g.node(fix[i])->x, g.node(fix[i])->y);
      g.frames(1);
    }
    g.d().release(g.node(fix.back())->x, g.node(fix.back())->y);
    g.frames(120);
    ASSERT_EQ(g.count<Game_DONE>(), 1);
    // A custom figure's popup offers to close, where the level's popup above offers the next
    // level.
    EXPECT_TRUE(g.drew(Trans("close")));
    shot(g, std::string("custom_figure_complete_") + code);
  }
}

TEST(ScreenShots, SettingsWithSoundOffCreditsAndTheLanguageChooser) {
  Game g(drawn());
  // Set before the popup opens, so that its sound row already reads as off in the shot.
  Sound_Adapter_set(false);
  g.frames(2);
  g.clickOn<Settings>();
  g.frames(10);
  EXPECT_TRUE(g.drew("Sound: Off"));
  shot(g, "settings_sound_off");
  // A click near the bottom edge falls outside the frame and closes the popup, which frees the
  // menu's buttons for the next click.
  g.click(540, 1900);
  g.frames(2);
  g.clickOn<Credits>();
  g.frames(10);
  shot(g, "credits");
  g.click(540, 1900);
  g.frames(2);
  // The language button sits at this corner and opens the chooser.
  g.click(30, 30);
  g.frames(10);
  ASSERT_EQ(g.count<Translator_Popup>(), 1);
  shot(g, "language_chooser");
}
