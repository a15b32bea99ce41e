// Keyboard play: the focus ring's order, what Enter presses, Escape, the game screen's keys.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/choose_node.h"
#include "board/hint_hand.h"
#include "board/node_options.h"
#include "records/sound_switch.h"
#include "screens/game_controller.h"
#include "screens/game_options_popup.h"
#include "screens/key_focus.h"
#include "screens/levels_screen.h"
#include "screens/menu_screen.h"
#include "screens/settings_popups.h"
#include "screens_fixture.h"

using namespace screens_test;

namespace {

Game at(const std::string& room, int level = 1) {
  GameSetup s;
  s.room = room;
  s.level = level;
  return Game(s);
}

// One frame is enough for a change of focus; presses that start a move, open a popup or change the
// room are given more.
void key(Game& g, int k, int frames = 1) {
  g.d().key(k);
  g.frames(frames);
}

// The focused entity's kind and part, as the dump reports them ("" when none).
std::string focusOf(Game& g) {
  const nlohmann::ordered_json dump = g.d().dump();
  std::string out;
  int count = 0;
  // Entities without a focus key count as unfocused through the default of value(). The result
  // looks like "Settings_Popup:row0" or "Game_Node:4", with the part and the number added only
  // where the dump has them.
  for (const auto& e : dump["entities"])
    if (e.value("focus", false)) {
      ++count;
      out = e["kind"].get<std::string>();
      if (e.contains("focus_part")) out += ":" + e["focus_part"].get<std::string>();
      if (e.contains("ind")) out += ":" + std::to_string(e["ind"].get<int>());
    }
  EXPECT_LE(count, 1) << "one focus at most";
  return out;
}

// Returns the focus after each of the n presses. Shift stays down across all of them and is
// released at the end, so that later keys in the test are not read as shifted.
std::vector<std::string> tabs(Game& g, int n, bool shift = false) {
  std::vector<std::string> out;
  if (shift) g.d().keyDown(kKeyShift);
  for (int i = 0; i < n; ++i) {
    key(g, kKeyTab);
    out.push_back(focusOf(g));
  }
  if (shift) g.d().keyUp(kKeyShift);
  return out;
}

// Needs a started path, since it asks from the last node of moves. Sorting has to come before
// unique(), which drops only neighbouring repeats: 3, 5, 3 becomes 3, 3, 5 and then 3, 5.
std::vector<int> reachableNumbers(Game& g) {
  std::vector<int> out;
  for (Game_Node* n : NodeOptions(g.get<Game_Pointer>()->moves.back())) out.push_back(n->ind);
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

}  // namespace

TEST(KeyFocus, TabGoesOverEachScreenInReadingOrderAndShiftTabBackwards) {
  struct Case {
    const char* room;
    std::vector<std::string> forward;  // from the first Tab
  };
  // The menu has seven stops, and its eighth entry shows the focus wrapping round to the first.
  // The levels list ends after two level buttons, so it does not reach a wrap.
  const Case cases[] = {
      {"Room_Menu",
       {"Translator_button", "Goto_Levels", "Share", "Settings", "Credits", "Goto_Creator",
        "Goto_Creator_Order", "Translator_button"}},
      {"Room_Levels", {"Translator_button", "Levels_Back", "Levels_Level", "Levels_Level"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.room);
    Game g = at(c.room);
    g.frames(3);
    EXPECT_EQ(focusOf(g), "") << "no ring before a key";
    EXPECT_EQ(tabs(g, static_cast<int>(c.forward.size())), c.forward);
    // Shift+Tab walks back the same way.
    std::vector<std::string> back = tabs(g, static_cast<int>(c.forward.size()) - 2, true);
    // After the forward walk the focus rests on the last entry, so the first step back gives the
    // one before it. Leaving out the first entry as well makes size - 2 steps: for the menu's
    // eight entries, six, from "Goto_Creator_Order" back to "Goto_Levels".
    std::vector<std::string> expected(c.forward.rbegin() + 1, c.forward.rend() - 1);
    EXPECT_EQ(back, expected);
  }
}

TEST(KeyFocus, TheBoardsFocusGoesOverEveryNodeThenTheReachableOnesInNumberOrder) {
  Game g = at("Room_Game", 5);
  g.frames(20);
  std::vector<std::string> all;
  // The lambda is called on the spot, and the vector it returns lives as long as the loop. Sorting
  // is needed because the entities need not come in number order.
  for (int ind : [&] {
         std::vector<int> v;
         for (Game_Node* n : g.r().each<Game_Node>()) v.push_back(n->ind);
         std::sort(v.begin(), v.end());
         return v;
       }())
    all.push_back("Game_Node:" + std::to_string(ind));
  // One Tab more than there are nodes, which tests the wrap and leaves the focus on the lowest
  // node, where Enter then starts the path.
  std::vector<std::string> wrapped = all;
  wrapped.push_back(all.front());
  EXPECT_EQ(tabs(g, static_cast<int>(wrapped.size())), wrapped) << "before a start: every node, lowest first";

  // Enter starts on the focused node; the focus clears and Tab goes over what is reachable.
  key(g, kKeyEnter);
  ASSERT_NE(g.get<Game_Pointer>(), nullptr);
  // "Game_Node:" is ten characters long, so substr(10) leaves just the number.
  EXPECT_EQ(g.get<Game_Pointer>()->moves.front()->ind, std::stoi(all.front().substr(10)));
  EXPECT_TRUE(g.get<Game_Pointer>()->next_options.empty()) << "a keyboard start holds no drag";
  EXPECT_EQ(focusOf(g), "");
  for (int move = 0; move < 3; ++move) {
    SCOPED_TRACE(move);
    // Worked out anew in each round, because every move changes the path's end and with it the
    // nodes in reach.
    const std::vector<int> reach = reachableNumbers(g);
    ASSERT_FALSE(reach.empty());
    std::vector<std::string> expected;
    for (int ind : reach) expected.push_back("Game_Node:" + std::to_string(ind));
    // Exactly as many Tabs as there are reachable nodes, so the focus stops on the highest number,
    // the node Enter must then move to.
    EXPECT_EQ(tabs(g, static_cast<int>(expected.size())), expected);
    const std::size_t before = g.get<Game_Pointer>()->moves.size();
    key(g, kKeyEnter);
    EXPECT_EQ(g.get<Game_Pointer>()->moves.size(), before + 1);
    EXPECT_EQ(g.get<Game_Pointer>()->moves.back()->ind, reach.back()) << "the last one Tab reached";
    EXPECT_EQ(focusOf(g), "") << "each move clears the focus";
    // Gives the move time to play out before the next round sends keys.
    g.frames(22);
  }
}

TEST(KeyFocus, ArrowsTakeTheReachableNodeNearestThatWay) {
  // Level 2's figure from its start: the arrows choose among the reachable nodes only.
  Game g = at("Room_Game", 2);
  g.frames(20);
  key(g, kKeyTab);
  key(g, kKeyEnter);
  Game_Pointer* p = g.get<Game_Pointer>();
  ASSERT_NE(p, nullptr);
  const Game_Node* end = p->moves.back();
  const std::vector<int> reach = reachableNumbers(g);
  struct Way {
    int k;
    double dx, dy;
  };
  int found = 0;
  for (const Way& w : {Way{kKeyLeft, -1, 0}, Way{kKeyRight, 1, 0}, Way{kKeyUp, 0, -1}, Way{kKeyDown, 0, 1}}) {
    SCOPED_TRACE(keyName(w.k));
    // What the arrow should find: the reachable node that way scoring least.
    std::string expected;
    double best = 0;
    for (int ind : reach) {
      const Game_Node* n = g.node(ind);
      const double vx = n->x - end->x, vy = n->y - end->y;
      // For a unit direction, along is the distance the arrow's way and across the distance to the
      // side of it.
      const double along = vx * w.dx + vy * w.dy, across = std::abs(vx * w.dy - vy * w.dx);
      // Drops nodes behind the end and those too far to the side: with along 100, an across of 190
      // is over the limit of 180.
      if (along <= 0 || across > 1.8 * along) continue;
      // Sideways distance counts double. For the right arrow, a node at (100, 50) from the end
      // scores 100 + 2 * 50 = 200 and loses to one at (180, 0), which scores 180. On a tie the
      // lower number stays, as reach is sorted.
      if (expected.empty() || along + 2 * across < best) {
        expected = "Game_Node:" + std::to_string(ind);
        best = along + 2 * across;
      }
    }
    // Clears what the previous arrow left, since an arrow pressed with a node in focus would not
    // measure from the path's end.
    g.r().first<KeyFocus>()->shown = false;
    // From no focus, the arrow measures from the path's end.
    g.click(0, 0);
    key(g, w.k);
    EXPECT_EQ(focusOf(g), expected);
    // Adds 1 for each direction that has a node to offer. Where there is none, the expected focus
    // is empty.
    found += !expected.empty();
  }
  EXPECT_GE(found, 2) << "the start has neighbours more than one way";
}

TEST(KeyFocus, TabNeverOffersANodeTheEndIsNotJoinedTo) {
  Game g = at("Room_Game", 2);
  g.frames(20);
  key(g, kKeyTab);
  key(g, kKeyEnter);
  Game_Pointer* p = g.get<Game_Pointer>();
  ASSERT_NE(p, nullptr);
  Game_Node* far = nullptr;
  const std::vector<int> reach = reachableNumbers(g);
  // Keeps the last node that is neither the path's end nor in reach; any such node serves.
  for (Game_Node* n : g.r().each<Game_Node>())
    if (n != p->moves.back() && std::find(reach.begin(), reach.end(), n->ind) == reach.end()) far = n;
  // If all the nodes were in reach, the loop below would have nothing to rule out.
  ASSERT_NE(far, nullptr);
  for (const std::string& f : tabs(g, 6)) EXPECT_NE(f, "Game_Node:" + std::to_string(far->ind));
}

TEST(KeyFocus, EscapeClosesTheTopPopupElseGoesBack) {
  Game g = at("Room_Game", 3);
  g.frames(20);
  // The five frames also let the popup get past its input guard before Escape is sent.
  key(g, 'O', 5);
  ASSERT_EQ(g.count<Game_Options_Popup>(), 1) << "O opens the options";
  key(g, kKeyEscape, 2);
  EXPECT_EQ(g.count<Game_Options_Popup>(), 0);
  EXPECT_EQ(g.r().roomName(), "Room_Game") << "Escape closed only the popup";
  key(g, kKeyEscape, 3);
  EXPECT_EQ(g.r().roomName(), "Room_Levels");
  key(g, kKeyEscape, 3);
  EXPECT_EQ(g.r().roomName(), "Room_Menu");
  key(g, kKeyEscape, 3);
  EXPECT_EQ(g.r().roomName(), "Room_Menu") << "the menu has nothing behind it";
}

TEST(KeyFocus, TheGameScreensKeysPressItsButtons) {
  Game g = at("Room_Game", 5);
  g.frames(20);
  key(g, kKeyTab);
  key(g, kKeyEnter);
  key(g, kKeyTab);
  key(g, kKeyEnter, 25);
  // Two entries are the start and one move, which gives each of the two undo keys below something
  // to take back.
  ASSERT_EQ(g.get<Game_Pointer>()->moves.size(), 2u);
  // A braced list in a range-for must deduce a single element type, and 'Z' is a char, hence the
  // casts.
  for (int undo : {static_cast<int>(kKeyBackspace), static_cast<int>('Z')}) {
    SCOPED_TRACE(keyName(undo));
    // A missing pointer counts as no moves, because undoing the start itself may remove it. For
    // both rounds to shrink the path, it must go from 2 to 1 and then from 1 to 0.
    const std::size_t before = g.get<Game_Pointer>() ? g.get<Game_Pointer>()->moves.size() : 0;
    g.sounds();
    key(g, undo, 30);
    // Only the first sound is compared, so others may follow the click.
    EXPECT_EQ(g.sounds().front(), kSoundClick) << "the undo button's own click";
    const std::size_t after = g.get<Game_Pointer>() ? g.get<Game_Pointer>()->moves.size() : 0;
    EXPECT_LT(after, before);
  }
  key(g, 'R', 3);
  EXPECT_EQ(g.count<Game_Pointer>(), 0) << "R restarts the level";
  EXPECT_EQ(g.count<Game_ChooseNode>(), 1);
  key(g, 'H', 3);
  EXPECT_TRUE(hintRunning()) << "H asks for the hint (free on the desktop)";
  // Under a popup the game's keys wait.
  key(g, 'O', 5);
  ASSERT_EQ(g.count<Game_Options_Popup>(), 1);
  key(g, 'R', 3);
  // A restart would have ended the hint, so a hint still running shows that the key was ignored.
  EXPECT_TRUE(hintRunning()) << "no restart under the popup";
}

TEST(KeyFocus, PopupRowsAndButtonAreFocusedAndPressedInTurn) {
  Game g = at("Room_Menu");
  g.frames(3);
  g.clickOn<Settings>();
  g.frames(4);
  ASSERT_EQ(g.count<Settings_Popup>(), 1);
  // The fifth Tab wraps from the button to row 0, the sound row, which is where Space is pressed
  // next.
  EXPECT_EQ(tabs(g, 5),
            (std::vector<std::string>{"Settings_Popup:row0", "Settings_Popup:row1", "Settings_Popup:row2",
                                      "Settings_Popup:button", "Settings_Popup:row0"}));
  ASSERT_TRUE(Sound_Adapter_get());
  key(g, kKeySpace, 2);
  EXPECT_FALSE(Sound_Adapter_get()) << "Space pressed the sound row";
  EXPECT_EQ(g.count<Settings_Popup>(), 1);
  // From row 0, three Tabs pass rows 1 and 2 and stop on the button. This relies on Space having
  // left the focus where it was.
  tabs(g, 3);
  key(g, kKeyEnter, 2);
  EXPECT_EQ(g.count<Settings_Popup>(), 0) << "Enter pressed Close";
}

TEST(KeyFocus, TheRingShowsFromTheFirstKeyAndHidesAtThePointersNextPress) {
  Game g = at("Room_Menu");
  g.frames(3);
  KeyFocus* f = g.get<KeyFocus>();
  ASSERT_NE(f, nullptr);
  EXPECT_FALSE(f->shown);
  key(g, kKeyTab);
  EXPECT_TRUE(f->shown);
  EXPECT_EQ(focusOf(g), "Translator_button");
  // A press of the pointer's own, on empty ground.
  g.click(540, 700);
  EXPECT_FALSE(f->shown);
  EXPECT_EQ(focusOf(g), "");
  // A keyboard press is no pointer press: Enter on Settings keeps the ring.
  tabs(g, 4);
  // The click cleared the focus, so the four Tabs began again at the top: Translator_button,
  // Goto_Levels, Share, Settings.
  EXPECT_EQ(focusOf(g), "Settings");
  key(g, kKeyEnter, 3);
  EXPECT_EQ(g.count<Settings_Popup>(), 1);
  EXPECT_TRUE(f->shown);
}

TEST(KeyFocus, TheAuthoringToolsHaveNoRing) {
  Game g = at("Room_Creator");
  g.frames(2);
  // The entity itself is absent here, so there is no hidden ring that a key could bring up.
  EXPECT_EQ(g.count<KeyFocus>(), 0);
}
