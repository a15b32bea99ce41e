#include <gtest/gtest.h>

#include "board_fixture.h"
#include "records/sound_switch.h"

using namespace board_test;

namespace {

// Side of the work area in figure units per world unit, with the game's margin of 0.1.
constexpr double kUnitsPerPixel = 10000.0 / (980 * 0.8);

// Two nodes 47 apart at the top (1 and 2), one far below (3), joined to 3 in the given order.
std::string closePair(bool oneFirst) {
  std::vector<EdgeOf> edges =
      oneFirst ? std::vector<EdgeOf>{{3, 1}, {3, 2}} : std::vector<EdgeOf>{{3, 2}, {3, 1}};
  return figureText({{1, 5000, 0}, {2, 5000, 47 * kUnitsPerPixel}, {3, 5000, 10000}}, edges);
}

}  // namespace

TEST(ChooseNode, GuardIgnoresTheFirstFifteenFrames) {
  Board b;
  Game_Node* n = b.node(1);
  b.d().press(n->x, n->y);
  b.frames(Game_ChooseNode::kGuardFrames - 1);
  EXPECT_EQ(b.pointer(), nullptr);
  EXPECT_EQ(b.choosers(), 1);
  EXPECT_TRUE(b.sounds().empty());
  b.frames();  // the guard runs out while the button is still held
  ASSERT_NE(b.pointer(), nullptr);
  EXPECT_EQ(b.path(), (std::vector<int>{1}));
  EXPECT_EQ(b.choosers(), 0);
  EXPECT_EQ(b.sounds(), (std::vector<int>{0}));
  EXPECT_EQ(b.pointer()->x, n->x);
  EXPECT_EQ(b.pointer()->next_options, NodeOptions(n)) << "in drag mode from its first frame";
}

TEST(ChooseNode, PicksTheFirstAllowedNodeInBoardOrder) {
  struct Case {
    double offsetY;  // from node 1 toward node 2
    std::optional<int> hint;
    std::optional<int> started;
  };
  const Case cases[] = {
      {30, {}, 1},  // nearer 2, but 1 comes first
      {30, 2, 2},
      {0, 3, {}},  // the hint allows only node 3, and 3 is far away
      {-60, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.offsetY);
    Board b({.source = closePair(true)});
    b.r().first<Game_ChooseNode>()->hint = c.hint;
    b.d().press(b.node(1)->x, b.node(1)->y + c.offsetY);
    b.frames(30);
    if (c.started)
      EXPECT_EQ(b.path(), (std::vector<int>{*c.started}));
    else
      EXPECT_EQ(b.pointer(), nullptr);
  }
}

TEST(GamePointer, TapAndSwipeTakeTheFirstOptionNotTheNearest) {
  struct Case {
    bool swipe;
    bool oneFirst;    // edge order, so option order
    double releaseY;  // below node 1
    int expected;
  };
  const Case cases[] = {
      {false, true, 30, 1},
      {false, false, 17, 2},
      {true, true, 30, 1},
      {true, false, 17, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "swipe " << c.swipe << " oneFirst " << c.oneFirst);
    Board b({.source = closePair(c.oneFirst)});
    b.pick(3);
    Game_Node* end = b.node(3);
    const double rx = b.node(1)->x, ry = b.node(1)->y + c.releaseY;
    if (c.swipe) {
      b.d().press(end->x, end->y);
      b.frames();
      b.d().release(rx, ry);
      b.frames();
    } else {
      b.tapAt(rx, ry);
    }
    EXPECT_EQ(b.path(), (std::vector<int>{3, c.expected}));
    EXPECT_EQ(b.pointer()->moving, 19) << "an animated move";
  }
}

TEST(GamePointer, GesturesThatSelectNoOptionDoNothing) {
  struct Case {
    const char* what;
    double pressDX, pressDY, releaseDX, releaseDY;  // from the end node (node 1 of the square)
    std::vector<int> sounds;                        // a refused node says so; empty board is silent
  };
  const Case cases[] = {
      {"tap on a node that is no option", 784, 784, 784, 784, {kSoundDeadEnd}},  // 3 is not joined to 1
      {"tap on empty board", 392, 392, 392, 392, {}},
      {"press 60 from the end, release far off", 60, 0, 400, 200, {}},
      {"press far, release on an option but far from the press", 392, 392, 784, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Board b;
    b.pick(1);
    b.sounds();
    Game_Node* end = b.node(1);
    b.d().press(end->x + c.pressDX, end->y + c.pressDY);
    b.frames();
    b.d().release(end->x + c.releaseDX, end->y + c.releaseDY);
    b.frames(3);
    EXPECT_EQ(b.path(), (std::vector<int>{1}));
    EXPECT_EQ(b.pointer()->moving, 0);
    EXPECT_TRUE(b.pointer()->next_options.empty());
    EXPECT_FALSE(b.pointer()->pressed);
    EXPECT_EQ(b.sounds(), c.sounds);
  }
}

TEST(GamePointer, DragMovesAtOnceOneMovePerStep) {
  // Three nodes 30 apart: with the input on the middle one, each step takes the next move.
  const double gap = 30 * kUnitsPerPixel;
  Board b({.source = figureText({{1, 5000, 5000}, {2, 5000 + gap, 5000}, {3, 5000 + 2 * gap, 5000}},
                                {{1, 2}, {2, 3}, {3, 1}})});
  Game_Node *n1 = b.node(1), *n2 = b.node(2);
  b.d().press(n1->x - 25, n1->y);  // on node 1, out of reach of node 2
  ASSERT_TRUE(b.waitForPointer());
  b.sounds();
  Game_Pointer* p = b.pointer();
  b.d().mouse(n2->x, n2->y);
  b.frames();
  EXPECT_EQ(b.path(), (std::vector<int>{1, 2}));
  EXPECT_EQ(p->x, n2->x);
  EXPECT_EQ(p->moving, 0) << "no animation";
  EXPECT_EQ(p->moving_from, n2) << "the drag line starts from the new node";
  EXPECT_EQ(b.edge(1, 2)->steps, 0);
  EXPECT_EQ(b.sounds(), (std::vector<int>{0}));
  b.frames();
  EXPECT_EQ(b.path(), (std::vector<int>{1, 2, 3}));
  b.frames();
  EXPECT_EQ(b.pointer(), nullptr) << "3 back to 1 solves it";
  EXPECT_EQ(b.sounds(), (std::vector<int>{0, 4}));
}

TEST(GamePointer, PressNearThePointerEntersDragMode) {
  // A tap on an option close to the pointer is taken by the drag in the press frame; one
  // farther off waits for the release and glides.
  struct Case {
    int option;
    int movingAfterPress;
    int movingAfterRelease;
  };
  const Case cases[] = {{2, 0, 0}, {3, 0, 19}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.option);
    Board b({.source = figureText({{1, 5000, 0}, {2, 5000, 47 * kUnitsPerPixel}, {3, 5000, 10000}},
                                  {{1, 2}, {1, 3}, {2, 3}})});
    b.pick(1, -25);  // on node 1, out of reach of node 2
    Game_Node* o = b.node(c.option);
    b.d().press(o->x, o->y);
    b.frames();
    Game_Pointer* p = b.pointer();
    EXPECT_EQ(p->moving, c.movingAfterPress);
    EXPECT_EQ(b.path().size(), c.option == 2 ? 2u : 1u);
    b.d().release(o->x, o->y);
    b.frames();
    EXPECT_EQ(b.path(), (std::vector<int>{1, c.option}));
    EXPECT_EQ(p->moving, c.movingAfterRelease);
    EXPECT_TRUE(p->next_options.empty());
  }
}

TEST(GamePointer, AFastSwipeFromTheEndNodeGlides) {
  Board b;
  b.pick(1);
  Game_Node *end = b.node(1), *to = b.node(2);
  b.d().press(end->x + 10, end->y);
  b.frames();
  EXPECT_FALSE(b.pointer()->next_options.empty()) << "pressed on the pointer: drag mode";
  b.d().release(to->x, to->y);
  b.frames();
  EXPECT_EQ(b.path(), (std::vector<int>{1, 2}));
  EXPECT_EQ(b.pointer()->moving, 19);
  b.settle();
  EXPECT_EQ(b.pointer()->x, to->x);
}
