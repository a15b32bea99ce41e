// The start screen, the menu with its demonstration and buttons, the tool screens' way back.
#include <gtest/gtest.h>

#include "board/board_hooks.h"
#include "board/demonstration.h"
#include "board/game_edge.h"
#include "board/pointer.h"
#include "presentation/palette.h"
#include "screens/menu_screen.h"
#include "screens/popup.h"
#include "screens/settings_popups.h"
#include "screens/start.h"
#include "screens_fixture.h"

using namespace screens_test;

TEST(StartScreen, SetsTheFirstStateAndOpensTheMenuAFrameLater) {
  GameSetup s;
  s.room = "Room_Start";
  s.level = 7;
  Game g(s);
  EXPECT_EQ(g.r().game().level, 0);
  EXPECT_EQ(g.d().power().saving, false);
  EXPECT_EQ(g.r().roomName(), "Room_Start");
  g.frames(2);
  EXPECT_EQ(g.r().roomName(), "Room_Menu");
}

TEST(Menu, DesktopsShowSixButtonsOtherSystemsFour) {
  struct Case {
    const char* os;
    int tools;
  };
  for (Case c :
       {Case{"linux", 2}, Case{"windows", 2}, Case{"macos", 2}, Case{"android", 0}, Case{"ios", 0}}) {
    SCOPED_TRACE(c.os);
    GameSetup s;
    s.os = c.os;
    Game g(s);
    g.frames(2);
    EXPECT_EQ(g.count<Goto_Levels>() + g.count<Share>() + g.count<Settings>() + g.count<Credits>(), 4);
    EXPECT_EQ(g.count<Goto_Creator>() + g.count<Goto_Creator_Order>(), c.tools);
    EXPECT_EQ(g.get<Goto_Levels>()->x, 540);
    EXPECT_EQ(g.get<Goto_Levels>()->y, 1450);
    EXPECT_EQ(g.get<Share>()->x, 340);
    EXPECT_EQ(g.get<Credits>()->x, 740);
    EXPECT_EQ(g.get<Credits>()->y, 1650);
  }
}

TEST(Menu, IsAlwaysInPaletteFiveAndShowsTheTitle) {
  Game g;
  g.frames(2);
  Figures_Color(2);  // the palette another screen left in force
  g.r().restartRoom();
  g.frames(2);
  EXPECT_EQ(g.get<Menu_controller>()->color, (Color{121, 120, 255}));
  EXPECT_EQ(g.get<Settings>()->imageBlend, (Color{196, 122, 255}));
  EXPECT_TRUE(g.drew("Zerindel"));
  EXPECT_TRUE(g.drew("Play"));
}

TEST(Menu, TheDemonstrationRunsAndStartsOverOneSecondAfterTheSolve) {
  Game g;
  g.frames(1);
  Menu_Pointer* first = g.get<Menu_Pointer>();
  ASSERT_NE(first, nullptr);
  const std::size_t moves = first->moves.size();
  int solvedAt = -1;
  for (int i = 0; i < 19 * static_cast<int>(moves) + 10 && solvedAt < 0; ++i) {
    g.frames();
    for (int s : g.sounds())
      if (s == 4) solvedAt = i;
  }
  ASSERT_GE(solvedAt, 0) << "the demonstration solves the figure";
  g.frames(59);
  EXPECT_EQ(g.count<Menu_Pointer>(), 1);
  EXPECT_EQ(g.get<Menu_Pointer>()->moves_ind, static_cast<int>(moves));
  g.frames(2);
  ASSERT_EQ(g.count<Menu_Pointer>(), 1);
  EXPECT_EQ(g.get<Menu_Pointer>()->moves_ind, 1) << "a new demonstration from its start";
  for (Game_Edge* e : g.r().each<Game_Edge>()) EXPECT_EQ(e->steps, e->stepsStart) << "a fresh board";
}

TEST(Menu, UnderAPopupPlaySettingsAndCreditsDoNothingAndShareStillShares) {
  Game g;
  g.frames(2);
  EXPECT_FALSE(boardPopupOpen(g.r()));
  g.clickOn<Settings>();
  ASSERT_EQ(g.count<Settings_Popup>(), 1);
  EXPECT_TRUE(boardPopupOpen(g.r())) << "the demonstration's hand hides under the popup";
  g.frames(4);
  g.sounds();
  // Each of these lies outside the popup's frame and so also closes it: open it again each time.
  for (int i = 0; i < 2; ++i) {
    if (!ItsPopupOn()) {
      g.clickOn<Credits>();
      g.frames(4);
    }
    g.sounds();
    Entity* b = i == 0 ? static_cast<Entity*>(g.get<Goto_Levels>()) : g.get<Share>();
    g.click(b->x, b->y);
    // Play lies under the popup's own button, whose click closes the popup; Share lies
    // outside the frame, which closes it silently.
    EXPECT_EQ(g.sounds(), i == 0 ? std::vector<int>{kSoundClick} : std::vector<int>{}) << b->kind();
    EXPECT_EQ(g.r().roomName(), "Room_Menu");
    EXPECT_EQ(g.count<Settings_Popup>() + g.count<Credits_Popup>(), 0) << "closed by its own rule";
  }
  g.clickOn<Goto_Levels>();
  EXPECT_EQ(g.r().roomName(), "Room_Levels");
}

TEST(Menu, DecorativeNodesJoinTheirGroup) {
  Game g;
  g.frames(2);
  std::map<int, int> groupSize;
  for (Menu_Decoretive_Node* n : g.r().each<Menu_Decoretive_Node>()) ++groupSize[n->group];
  ASSERT_GE(groupSize.size(), 2u);
  for (Menu_Decoretive_Node* n : g.r().each<Menu_Decoretive_Node>()) {
    EXPECT_EQ(static_cast<int>(n->array.size()), groupSize[n->group] - 1);
    for (Menu_Decoretive_Node* o : n->array) {
      EXPECT_NE(o, n);
      EXPECT_EQ(o->group, n->group);
    }
  }
}

TEST(Menu, ToolButtonsOpenTheirScreens) {
  Game g;
  g.frames(2);
  g.clickOn<Goto_Creator_Order>();
  EXPECT_EQ(g.r().roomName(), "Room_Creator_Order");
  g.clickOn<Goto_menu>();
  g.frames(2);
  g.clickOn<Goto_Creator>();
  EXPECT_EQ(g.r().roomName(), "Room_Creator");
}

// A page that had no share sheet put its address on the clipboard: the menu says so in the
// current language for a moment, under the share button; the other answers, and answers that are not the
// page's, say nothing.
TEST(Menu, ACopiedAddressShowsANoteThatFades) {
  struct Case {
    const char* event;
    bool note;
  };
  for (Case c : {Case{R"(share {"type":"share_result","how":"copied"})", true},
                 Case{R"(share {"type":"share_result","how":"shared"})", false},
                 Case{R"(share {"type":"share_result","how":"cancelled"})", false},
                 Case{R"(share {"type":"share_result"})", false},
                 Case{R"(share {"type":"other","how":"copied"})", false},
                 Case{R"(cloud {"type":"share_result","how":"copied"})", false}}) {
    SCOPED_TRACE(c.event);
    GameSetup s;
    s.os = "web";
    s.config = "Web";
    s.language = "fr";
    Game g(s);
    g.frames(2);
    ASSERT_TRUE(g.d().sdkEvent(c.event));
    g.frames(2);
    ASSERT_EQ(g.count<ShareNote>(), c.note ? 1 : 0);
    if (!c.note) continue;
    EXPECT_TRUE(g.drew("Lien copié"));
    // Under the row of the share button, over no button and inside the canvas.
    const double top = g.get<ShareNote>()->y - ShareNote::kHeight / 2;
    for (Entity* b : {static_cast<Entity*>(g.get<Share>()), static_cast<Entity*>(g.get<Settings>()),
                      static_cast<Entity*>(g.get<Credits>())})
      EXPECT_GT(top, b->imageBox()->y + b->imageBox()->h) << b->kind();
    EXPECT_LT(g.get<ShareNote>()->y + ShareNote::kHeight / 2, 1920);
    // A second answer starts it again rather than stacking a second note.
    g.frames(100);
    ASSERT_TRUE(g.d().sdkEvent(c.event));
    g.frames(1);
    EXPECT_EQ(g.count<ShareNote>(), 1);
    EXPECT_GT(g.get<ShareNote>()->left, ShareNote::kFrames - 5);
    g.frames(ShareNote::kFrames);
    EXPECT_EQ(g.count<ShareNote>(), 0);
  }
}
