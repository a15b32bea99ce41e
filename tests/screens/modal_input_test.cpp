// Who takes a press: the board under a popup, the menu's tool buttons, the tools' way back, the
// popups' input guard, and buttons that stand in place from the first frame.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>

#include "board/choose_node.h"
#include "board/node_options.h"
#include "board/pointer.h"
#include "records/progress.h"
#include "screens/game_controller.h"
#include "screens/game_options_popup.h"
#include "screens/levels_screen.h"
#include "screens/menu_screen.h"
#include "screens/settings_popups.h"
#include "screens_fixture.h"

using namespace screens_test;

namespace {

// The level counts from 1, while the figure order used further down counts from 0.
Game gameAt(int level, int progress = 0) {
  GameSetup s;
  s.room = "Room_Game";
  s.level = level;
  s.progress = progress;
  return Game(s);
}

// A node the options popup covers, where a press neither closes the popup nor hits its button.
Game_Node* nodeUnderPopup(Game& g) {
  // A popup must be open before this is called, since its frame and button place decide which
  // nodes qualify. The margin of 60 on each side keeps a press clear of the frame's edge and of
  // the button's reach.
  const Popup* p = g.get<Popup>();
  const Rect f = p->frameBox();
  for (Game_Node* n : g.r().each<Game_Node>())
    if (n->x > f.x + 60 && n->x < f.x + f.w - 60 && n->y > f.y + 60 && n->y < f.y + f.h - 60 &&
        std::hypot(n->x - p->buttonX(), n->y - p->buttonY()) > Popup::kButtonReach + 60)
      return n;
  // No node fits; the caller has to check for this before pressing.
  return nullptr;
}

// The four frames carry the popup past its input guard, so a press that follows meets a popup that
// already takes input. A failed assertion here leaves this helper alone, not the test that called
// it.
void openOptions(Game& g) {
  g.clickOn<Game_Options>();
  g.frames(4);
  ASSERT_EQ(g.count<Game_Options_Popup>(), 1);
}

// Starts the path on `start` with a press held until the pointer exists, then lets go.
void startOn(Game& g, Game_Node* start) {
  g.d().press(start->x, start->y);
  // The limit of 40 frames ends the wait if no path ever starts, and the assertion below then
  // reports it.
  for (int i = 0; i < 40 && !g.get<Game_Pointer>(); ++i) g.frames();
  g.d().release(start->x, start->y);
  g.frames();
  ASSERT_NE(g.get<Game_Pointer>(), nullptr);
}

// Gives 0 when no path exists, so the same before and after comparison serves the cases with and
// without a started path.
std::size_t pathLength(Game& g) {
  Game_Pointer* p = g.get<Game_Pointer>();
  return p ? p->moves.size() : 0;
}

}  // namespace

TEST(ModalInput, TheBoardTakesNoPressWhileAPopupIsOpen) {
  struct Case {
    const char* name;
    bool started;  // the path has begun before the popup opens
    std::function<void(Game&, Game_Node* covered)> gesture;
  };
  const Case cases[] = {
      {"a press held on a node before the start", false,
       [](Game& g, Game_Node* n) {
         // Held for 40 frames, the longest that startOn waits, so a missing path cannot be put
         // down to too short a press.
         g.d().press(n->x, n->y);
         g.frames(40);
         g.d().release(n->x, n->y);
         g.frames();
       }},
      {"a drag from the path's end onto a node it is joined to", true,
       [](Game& g, Game_Node*) {
         // The path's end and a node joined to it are looked up first, so the drag would be a
         // valid move if the board were listening.
         Game_Pointer* p = g.get<Game_Pointer>();
         Game_Node* end = p->moves.back();
         Game_Node* next = NodeOptions(end).front();
         g.d().press(end->x, end->y);
         g.frames(2);
         g.d().mouse(next->x, next->y);
         g.frames(2);
         g.d().release(next->x, next->y);
         g.frames(30);
       }},
      {"a tap on a node the path's end is joined to", true,
       [](Game& g, Game_Node*) {
         Game_Node* next = NodeOptions(g.get<Game_Pointer>()->moves.back()).front();
         g.click(next->x, next->y);
         g.frames(30);
       }},
      {"the press that closes the popup, slid onto a node", false,
       [](Game& g, Game_Node* n) {
         // The popup is gone while the press is still down. The board must not adopt that press
         // when it slides onto a node, even over 30 frames.
         g.d().press(540, 30);  // outside the frame: the popup closes
         g.frames(2);
         g.d().mouse(n->x, n->y);
         g.frames(30);
         g.d().release(n->x, n->y);
         g.frames();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Game g = gameAt(1);
    g.frames(20);
    if (c.started) {
      // Level 1 is index 0 in the figure order, and the path starts on the first node of that
      // figure's fix list. This has to happen before the popup opens, as the board takes no press
      // afterwards.
      startOn(g, g.node(figures::Figures_Get(*figures::Figures_Order_ByIndex(0))->fix[0]));
    }
    openOptions(g);
    Game_Node* covered = nodeUnderPopup(g);
    ASSERT_NE(covered, nullptr);
    const std::size_t before = pathLength(g);
    c.gesture(g, covered);
    EXPECT_EQ(pathLength(g), before) << "the path did not change";
    if (!c.started) {
      // A length of 0 could also mean a pointer without moves, so the absence of a pointer is
      // checked separately.
      EXPECT_EQ(g.count<Game_Pointer>(), 0) << "no path was started";
    }
  }
}

TEST(ModalInput, TheMenusToolButtonsActOnlyOnTheirPillAndNeverUnderAPopup) {
  const double w = 1080, y = 1800;
  // The pill centres lie at x 290 and 790. The point creator - 235 is x 55, still in the button's
  // box but beside the pill.
  const double creator = w / 2 - 250, order = w / 2 + 250;
  struct Case {
    const char* name;
    bool settingsOpen;
    double pressX, releaseX;
    const char* room;
  };
  // Both ends of the press matter: it must begin and end on the pill. The two mixed cases each
  // break one half of that rule.
  const Case cases[] = {
      {"press and release on the creator's pill", false, creator, creator, "Room_Creator"},
      {"press and release on the order editor's pill", false, order, order, "Room_Creator_Order"},
      {"the gap between the pills", false, w / 2, w / 2, "Room_Menu"},
      {"the button's box beside its pill", false, creator - 235, creator - 235, "Room_Menu"},
      {"pressed on the pill, released in the gap", false, creator, w / 2, "Room_Menu"},
      {"pressed in the gap, released on the pill", false, w / 2, order, "Room_Menu"},
      {"on the pill while Settings is open", true, order, order, "Room_Menu"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Game g;
    g.frames(2);
    if (c.settingsOpen) {
      g.clickOn<Settings>();
      g.frames(4);
      ASSERT_EQ(g.count<Settings_Popup>(), 1);
    }
    // Press and release fall in different frames, so each is seen on its own; the two frames after
    // the release leave time for the room to change.
    g.d().press(c.pressX, y);
    g.frames();
    g.d().release(c.releaseX, y);
    g.frames(2);
    EXPECT_EQ(g.r().roomName(), c.room);
  }
}

TEST(ModalInput, TheToolsWayBackActsOnlyWhenThePressBeganOnIt) {
  struct Case {
    const char* name;
    bool pressOn, releaseOn;
    const char* room;
  };
  // Press and release vary independently, and just the case with both on the button may leave the
  // room.
  const Case cases[] = {
      {"pressed and released on it", true, true, "Room_Menu"},
      {"an edge drag released over it", false, true, "Room_Creator"},
      {"pressed on it, released elsewhere", true, false, "Room_Creator"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameSetup s;
    s.room = "Room_Creator";
    Game g(s);
    g.frames(2);
    Goto_menu* b = g.get<Goto_menu>();
    ASSERT_NE(b, nullptr);
    // Used for both x and y, so the point away from the button is 400, 400.
    const double away = 400;
    g.d().press(c.pressOn ? b->x : away, c.pressOn ? b->y : away);
    g.frames(3);
    g.d().release(c.releaseOn ? b->x : away, c.releaseOn ? b->y : away);
    g.frames(2);
    EXPECT_EQ(g.r().roomName(), c.room);
  }
}

TEST(ModalInput, EveryPopupTakesItsFirstPressInItsFourthFrame) {
  struct Way {
    const char* name;
    GameSetup setup;
    // Does what opens the popup, running frames until it exists.
    std::function<void(Game&)> open;
  };
  // Stops at the first frame in which a popup exists, so the frame count in the loop below starts
  // at the popup's creation. It suits openers that start with no popup open.
  auto untilPopup = [](Game& g) {
    for (int i = 0; i < 200 && !ItsPopupOn(); ++i) g.frames();
    ASSERT_TRUE(ItsPopupOn());
  };
  // Builds an opener from a function that finds the button. The press stays down while the popup
  // appears and is let go without running another frame. pick is captured by copy because it is a
  // parameter, gone once this call returns.
  auto pressAndWait = [untilPopup](auto pick) {
    return [untilPopup, pick](Game& g) {
      g.frames(2);
      const auto [x, y] = pick(g);
      g.d().press(x, y);
      untilPopup(g);
      g.d().release(x, y);
    };
  };
  using Point = std::pair<double, double>;
  GameSetup menu, game;
  game.room = "Room_Game";
  const Way ways[] = {
      {"settings, by its button", menu, pressAndWait([](Game& g) {
         return Point{g.get<Settings>()->x, g.get<Settings>()->y};
       })},
      {"credits, by its button", menu, pressAndWait([](Game& g) {
         return Point{g.get<Credits>()->x, g.get<Credits>()->y};
       })},
      {"the language chooser, by its button", menu, pressAndWait([](Game& g) {
         return Point{g.get<Translator_button>()->x, g.get<Translator_button>()->y};
       })},
      {"the language chooser, by the settings row", menu,
       [untilPopup](Game& g) {
         g.frames(2);
         g.clickOn<Settings>();
         g.frames(4);
         Settings_Popup* p = g.get<Settings_Popup>();
         // The row closes the settings: their place is kept for the release.
         const Point row{p->rowX(), p->rowY(2)};
         g.d().press(row.first, row.second);
         // Waits for the chooser itself: the settings popup already satisfies ItsPopupOn, so
         // untilPopup would return at once.
         for (int i = 0; i < 20 && !g.get<Translator_Popup>(); ++i) g.frames();
         ASSERT_NE(g.get<Translator_Popup>(), nullptr);
         g.d().release(row.first, row.second);
       }},
      {"game options, by its button", game, pressAndWait([](Game& g) {
         return Point{g.get<Game_Options>()->x, g.get<Game_Options>()->y};
       })},
      {"the level-complete popup, after a solve", game,
       [untilPopup](Game& g) {
         g.frames(20);
         g.solveByDrag();
         untilPopup(g);
       }},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    int firstCounted = -1;
    // The popup exists after frame 0 of its life; a press given before frame k is seen there.
    for (int k = 1; k <= 6 && firstCounted < 0; ++k) {
      // Every k gets a fresh game, so no earlier press can affect the result. For k = 3, two more
      // frames run after the one that created the popup, and the press is seen in frame 3, the
      // fourth when counting from 0.
      Game g(way.setup);
      way.open(g);
      g.frames(k - 1);
      ASSERT_TRUE(ItsPopupOn()) << "a press came too early, at frame " << k;
      g.d().press(1060, 1900);  // outside every popup's frame
      g.frames();
      g.d().release(1060, 1900);
      // Either a closed popup or a changed room shows that the press counted. The first such k
      // ends the loop; if none of the six acts, firstCounted stays -1 and the check fails.
      if (!ItsPopupOn() || g.r().roomName() != way.setup.room) firstCounted = k;
    }
    EXPECT_EQ(firstCounted, Popup::kInputGuard);
  }
}

TEST(ModalInput, EveryButtonStandsInItsPlaceInTheFirstFrameItsScreenDraws) {
  for (const char* room : {"Room_Menu", "Room_Levels", "Room_Game", "Room_Creator"}) {
    SCOPED_TRACE(room);
    GameSetup s;
    s.room = room;
    Game g(s);
    auto places = [&g] {
      // Several entities can share a kind, hence a multimap. Entries with equal keys keep their
      // insertion order, so the comparison also expects entities of one kind to be listed in the
      // same order both times.
      std::multimap<std::string, std::pair<double, double>> out;
      for (Entity* e : g.r().all())
        if (dynamic_cast<ScreenImage*>(e) || dynamic_cast<Translator_button*>(e))
          out.emplace(std::string(e->kind()), std::make_pair(e->x, e->y));
      return out;
    };
    g.frames(1);
    const auto first = places();
    g.frames(10);
    EXPECT_EQ(first, places());
    // Two empty lists would compare equal, so this makes sure that something was compared.
    EXPECT_FALSE(first.empty());
  }
}

TEST(TouchTargets, APress70FromAnIconButtonsCentreActs) {
  struct Case {
    const char* room;
    std::function<Entity*(Game&)> button;
  };
  // Wraps a typed getter such as Game::get<Share> so that all the cases share one signature
  // returning Entity*. A null result stays null through the conversion, which the assertion below
  // relies on.
  auto of = [](auto* (Game::*get)()) { return [get](Game& g) -> Entity* { return (g.*get)(); }; };
  const Case cases[] = {
      {"Room_Menu", of(&Game::get<Share>)},
      {"Room_Menu", of(&Game::get<Settings>)},
      {"Room_Menu", of(&Game::get<Credits>)},
      {"Room_Game", of(&Game::get<Game_Back>)},
      {"Room_Game", of(&Game::get<Game_ReDo>)},
      {"Room_Game", of(&Game::get<Game_Restart>)},
      {"Room_Game", of(&Game::get<Game_Hint>)},
      {"Room_Game", of(&Game::get<Game_Options>)},
      {"Room_Levels", of(&Game::get<Levels_Back>)},
      {"Room_Levels", of(&Game::get<Levels_Page_Back>)},
      {"Room_Levels", of(&Game::get<Levels_Page_Next>)},
  };
  // Right, left, down and up from the centre. Each offset gets its own game, because a press that
  // acts may leave the room or open a popup.
  const std::pair<double, double> offsets[] = {{70, 0}, {-70, 0}, {0, 70}, {0, -70}};
  for (const Case& c : cases) {
    for (const auto& [dx, dy] : offsets) {
      GameSetup s;
      s.room = c.room;
      s.progress = 30;  // the levels screen opens on page 2, both page buttons turn a page
      Game g(s);
      g.frames(2);
      Entity* b = c.button(g);
      ASSERT_NE(b, nullptr);
      SCOPED_TRACE(std::string(b->kind()) + " " + std::to_string(dx) + ", " + std::to_string(dy));
      // Drops whatever was played before the click, so that it is not taken for the button's
      // answer.
      g.sounds();
      g.click(b->x + dx, b->y + dy);
      // The buttons answer in different ways, so any one sign is enough: a sound, an open popup or
      // a changed room.
      const bool acted = !g.sounds().empty() || ItsPopupOn() || g.r().roomName() != c.room;
      EXPECT_TRUE(acted);
    }
  }
}

TEST(TouchTargets, WhereTwoAreasOverlapTheNearerCentreAloneActs) {
  // The language button's corner and the levels screen's back button: their touch targets
  // share a square.
  struct Case {
    double x, y;
    bool chooser;  // else the way back to the menu
  };
  for (Case c : {Case{40, 45, true}, Case{60, 95, false}}) {
    SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
    GameSetup s;
    s.room = "Room_Levels";
    Game g(s);
    g.frames(2);
    const Rect a = *g.get<Translator_button>()->pressArea(), b = *g.get<Levels_Back>()->pressArea();
    // The left and top edges belong to the area, the right and bottom edges do not.
    auto inside = [&](const Rect& r) {
      return c.x >= r.x && c.x < r.x + r.w && c.y >= r.y && c.y < r.y + r.h;
    };
    // Without this the test could pass at a point that just one button covers, where nothing has
    // to be decided.
    ASSERT_TRUE(inside(a) && inside(b)) << "the point lies in both areas";
    g.click(c.x, c.y);
    g.frames();
    // Both outcomes are checked for each point: the nearer button must act and the other must not.
    // At 40, 45 the chooser opens and the room stays; at 60, 95 the menu opens without a chooser.
    EXPECT_EQ(g.count<Translator_Popup>(), c.chooser ? 1 : 0);
    EXPECT_EQ(g.r().roomName(), c.chooser ? "Room_Levels" : "Room_Menu");
  }
}

TEST(TouchTargets, ASettingsRowActsAnywhereAlongItsRowInsideTheFrame) {
  Game g;
  g.frames(2);
  g.clickOn<Settings>();
  g.frames(4);
  Settings_Popup* p = g.get<Settings_Popup>();
  ASSERT_NE(p, nullptr);
  // The switch is compared with its earlier state, so the test does not depend on whether sound
  // starts on or off.
  const bool before = p->sound;
  g.click(p->frameRight() - 40, p->rowY(0) + 60);  // over "Sound: On", far from the icon
  EXPECT_NE(p->sound, before);
  // Row 1 opens exactly one page in the browser and leaves the settings open, so a press this near
  // the frame's right edge still counts as inside.
  g.click(p->frameRight() - 40, p->rowY(1));
  EXPECT_EQ(g.d().browser().opened.size(), 1u);
  EXPECT_EQ(g.count<Settings_Popup>(), 1);
}
