/*
 * Plays paths on small boards and checks positions, edge counts, sounds and undo, down to the
 * single frame. A test picks a start node, taps further nodes, and either lets the board settle or
 * runs counted frames to look inside a move. Each edge carries the traversals it has left in
 * steps: a finished move takes one, an undo gives it back, and NodeOptions reads them to tell
 * where the path can go. Reading the sounds empties the list, so a check covers what was played
 * since the last read, and a bare call discards what came before.
 */
#include <gtest/gtest.h>

#include "board_fixture.h"
#include "figures/figure_table.h"

using namespace board_test;

namespace {

// Keeps order and repeats, since both are part of what the option tests compare.
std::vector<int> inds(const std::vector<Game_Node*>& nodes) {
  std::vector<int> out;
  for (Game_Node* n : nodes) out.push_back(n->ind);
  return out;
}

}  // namespace

TEST(NodeOptions, FollowEdgeOrderOneWayDirectionAndTraversalsLeft) {
  Board b({.source = oneWayFigure()});
  struct Case {
    int node;
    std::vector<std::pair<std::pair<int, int>, int>> stepsSet;  // edge, steps
    std::vector<int> expected;
  };
  // Options need a count above 0, so -1 closes an edge just as 0 does. Node 3 gives 2 before 1
  // because its edge with 2 comes earlier in the figure.
  const Case cases[] = {
      {1, {}, {2, 3, 4}},
      {2, {}, {3}},  // 1 to 2 is one-way and does not lead back
      {4, {}, {}},   // only receives a one-way edge
      {3, {}, {2, 1}},
      {3, {{{2, 3}, 0}}, {1}},  // exhausted
      {3, {{{2, 3}, -1}, {{3, 1}, 0}}, {}},
  };
  for (const Case& c : cases) {
    // All cases share one board, so the counts go back to their start values before the next case
    // changes its own.
    for (Game_Edge* e : b.r().each<Game_Edge>()) e->steps = e->stepsStart;
    for (auto [ends, steps] : c.stepsSet) b.edge(ends.first, ends.second)->steps = steps;
    EXPECT_EQ(inds(NodeOptions(b.node(c.node))), c.expected) << "node " << c.node;
  }
}

TEST(NodeOptions, ParallelEdgesRepeatTheirNode) {
  // Two separate edges join the same pair, so node 2 is listed once for each of them and not
  // merged.
  Board b({.source = figureText({{1, 0, 0}, {2, 10000, 0}}, {{1, 2}, {2, 1}})});
  EXPECT_EQ(inds(NodeOptions(b.node(1))), (std::vector<int>{2, 2}));
}

TEST(Pointer, AMoveTakesNineteenStepsAndCountsTheEdgeOnlyAtTheLast) {
  Board b({.source = chainFigure()});
  b.pick(1);
  EXPECT_EQ(b.sounds(), (std::vector<int>{0}));
  Game_Pointer* p = b.pointer();
  Game_Node *from = b.node(1), *to = b.node(2);
  const double dx = (to->x - from->x) / 19;
  b.tap(2);  // the release frame already takes the first step
  // k counts the steps taken, the release frame being the first: the counter reads 19 at k = 1 and
  // 2 at k = 18. The frame run after that is the nineteenth step, which lands and leaves 0.
  for (int k = 1; k <= 18; ++k) {
    EXPECT_EQ(p->moving, 20 - k) << k;
    EXPECT_NEAR(p->x, from->x + k * dx, 1e-9) << k;
    EXPECT_EQ(b.edge(1, 2)->steps, 1) << k;
    EXPECT_TRUE(b.sounds().empty()) << k;
    b.frames();
  }
  EXPECT_EQ(p->moving, 0);
  // Compared exactly, unlike the steps before: the last step has to put the pointer on the node
  // itself, or the rounding of the increments would remain.
  EXPECT_EQ(p->x, to->x);
  EXPECT_EQ(p->y, to->y);
  EXPECT_EQ(b.edge(1, 2)->steps, 0);
  EXPECT_EQ(b.sounds(), (std::vector<int>{0}));
  EXPECT_EQ(p->moves_ind, 2);
  EXPECT_EQ(p->moving_from, to);
}

TEST(Pointer, DoubleEdgeStaysOpenOnceAndUndoGivesOneTraversalBack) {
  Board b;  // 2 to 3 twice
  const Colors pal = paletteAt(1);
  Game_Edge* e = b.edge(2, 3);
  // The colour follows the traversals left: black with two, gray with one, the palette's c1 with
  // none.
  EXPECT_EQ(e->drawColor(), colors_basic::black);
  b.pick(2);
  b.tap(3);
  b.settle();
  EXPECT_EQ(e->steps, 1);
  EXPECT_EQ(e->drawColor(), pal.gray);
  // Node 2 is still offered because one of the two traversals is left.
  EXPECT_EQ(inds(NodeOptions(b.node(3))), (std::vector<int>{2, 4}));
  b.tap(2);
  b.settle();
  EXPECT_EQ(e->steps, 0);
  EXPECT_EQ(e->drawColor(), pal.c1);
  EXPECT_EQ(b.path(), (std::vector<int>{2, 3, 2}));

  Game_Pointer_Back();
  EXPECT_EQ(e->steps, 1) << "given back at the moment of the undo";
  EXPECT_TRUE(b.pointer()->backing);
  b.settle();
  Game_Pointer* p = b.pointer();
  EXPECT_EQ(e->steps, 1) << "the back move consumes nothing";
  EXPECT_EQ(b.path(), (std::vector<int>{2, 3}));
  EXPECT_EQ(p->moves_ind, 2);
  EXPECT_FALSE(p->backing);
  EXPECT_EQ(p->x, b.node(3)->x);
}

TEST(Pointer, OneWayEdgeIsTakenForwardAndUndoneBackward) {
  Board b({.source = oneWayFigure()});
  b.pick(1);
  b.tap(2);
  b.settle();
  EXPECT_EQ(b.edge(1, 2)->steps, 0);
  EXPECT_EQ(inds(NodeOptions(b.node(2))), (std::vector<int>{3}));
  Game_Pointer_Back();
  EXPECT_EQ(b.edge(1, 2)->steps, 1);
  // The back move runs from 2 to 1 although NodeOptions never offers that way, so an undo does not
  // depend on the options.
  b.settle();
  EXPECT_EQ(b.path(), (std::vector<int>{1}));
  EXPECT_EQ(b.pointer()->x, b.node(1)->x);
}

TEST(Pointer, UndosQueuedDuringAMoveRunOneAfterAnotherThenRestart) {
  // The path 1 2 3 4 has three moves. Three undos end on node 1 with the pointer kept; a fourth
  // finds no move left and goes back to choosing a start.
  for (int undos : {3, 4}) {
    SCOPED_TRACE(undos);
    Board b({.source = chainFigure()});
    b.pick(1);
    b.tap(2);
    b.settle();
    b.tap(3);
    b.settle();
    b.tap(4);  // the move to the fourth node of the path runs
    b.sounds();
    for (int i = 0; i < undos; ++i) Game_Pointer_Back();
    Game_Pointer* p = b.pointer();
    EXPECT_EQ(p->backing_count, undos);
    EXPECT_EQ(b.path(), (std::vector<int>{1, 2, 3, 4}));

    b.frames(18);  // the move completes; the first back move starts at once
    // In this one frame the move lands on 4 and the first undo shortens the path and reopens the
    // edge 3 to 4, but the pointer has not yet left node 4.
    EXPECT_EQ(p->x, b.node(4)->x);
    EXPECT_EQ(b.sounds(), (std::vector<int>{0}));
    EXPECT_EQ(b.path(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(b.edge(3, 4)->steps, 1);
    const std::vector<int> backTo = {3, 2, 1};
    for (int k : backTo) {
      // A back move takes nineteen frames as well: eighteen silent ones, then the landing with its
      // sound.
      b.frames(18);
      EXPECT_TRUE(b.sounds().empty()) << k;
      b.frames();
      // The fourth undo removes the pointer in the frame that lands on node 1, so p must not be
      // read after this.
      if (undos == 4 && k == 1) break;
      EXPECT_EQ(b.sounds(), (std::vector<int>{0})) << k;
      EXPECT_EQ(p->x, b.node(k)->x) << k;
    }
    if (undos == 3) {
      EXPECT_EQ(b.path(), (std::vector<int>{1}));
      EXPECT_EQ(p->moves_ind, 1);
      EXPECT_EQ(p->moving, 0);
      EXPECT_EQ(p->backing_count, 0);
      EXPECT_FALSE(p->backing);
    } else {
      EXPECT_EQ(b.pointer(), nullptr);
      EXPECT_EQ(b.choosers(), 1);
    }
    for (Game_Edge* e : b.r().each<Game_Edge>()) EXPECT_EQ(e->steps, 1);
  }
}

TEST(Pointer, UndoOnTheStartNodeReturnsToTheChoiceWithEveryEdgeReset) {
  Board b;
  Game_Pointer_Back();  // nothing to undo yet
  EXPECT_EQ(b.choosers(), 1);
  b.pick(2);
  EXPECT_EQ(b.choosers(), 0);
  // Values that no play on this board has produced, one of them negative: the reset has to restore
  // stepsStart, not merely add back the moves made.
  b.edge(3, 4)->steps = -3;
  b.edge(2, 3)->steps = 1;
  Game_Pointer_Back();
  EXPECT_EQ(b.pointer(), nullptr);
  EXPECT_EQ(b.choosers(), 1);
  for (Game_Edge* e : b.r().each<Game_Edge>()) EXPECT_EQ(e->steps, e->stepsStart);
  // The new chooser waits out its guard before it takes a start.
  b.pick(3);
  EXPECT_EQ(b.path(), (std::vector<int>{3}));
}

TEST(Pointer, TapDuringAMoveQueuesFromTheNodeBeingApproached) {
  struct Case {
    int tapped;
    std::vector<int> sounds;  // at the arrival at 2, then at the tapped node
    int edge12;
  };
  // Straight back along the edge in flight is allowed, as it is not counted yet.
  const Case cases[] = {{3, {0, 0}, 0}, {1, {0, 1}, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tapped);
    Board b({.source = chainFigure()});
    b.pick(1);
    b.tap(2);
    // The release frame took the first step and these four bring it to five, so the counter stands
    // at 20 - 5 = 15.
    b.frames(4);
    Game_Pointer* p = b.pointer();
    const double px = p->x, py = p->y;
    ASSERT_EQ(p->moving, 15);
    b.d().press(b.node(c.tapped)->x, b.node(c.tapped)->y);
    b.frames();
    b.d().release(b.node(c.tapped)->x, b.node(c.tapped)->y);
    b.frames();
    b.sounds();
    EXPECT_EQ(b.path(), (std::vector<int>{1, 2, c.tapped}));
    EXPECT_EQ(p->moving, 19) << "the counter starts again";
    // The increments aim from where the pointer stood at the tap at the new node.
    const double tapX = px + (b.node(2)->x - b.node(1)->x) / 19;  // one more step ran in the press frame
    EXPECT_NEAR(p->dif_x, (b.node(c.tapped)->x - tapX) / 19, 1e-9);
    EXPECT_NEAR(p->dif_y, (b.node(c.tapped)->y - py) / 19, 1e-9);
    // The restarted counter also serves the move in flight, which lands on node 2 after these 18
    // frames; the queued move then takes 19 of its own.
    b.frames(18);
    EXPECT_EQ(p->x, b.node(2)->x) << "the running move lands on its own target";
    EXPECT_EQ(b.edge(1, 2)->steps, 0);
    EXPECT_EQ(b.sounds(), (std::vector<int>{c.sounds[0]}));
    b.frames(19);
    EXPECT_EQ(p->x, b.node(c.tapped)->x);
    EXPECT_EQ(b.sounds(), (std::vector<int>{c.sounds[1]}));
    EXPECT_EQ(b.edge(1, 2)->steps, c.edge12);
    EXPECT_EQ(p->moves_ind, 3);
  }
}

TEST(Pointer, UndoDueWithTapsQueuedDropsThemFirst) {
  Board b({.source = chainFigure()});
  b.pick(1);
  b.tap(2);
  b.tap(3);  // queued behind the move to 2
  Game_Pointer_Back();
  Game_Pointer* p = b.pointer();
  // The path already names node 3 while the pointer is still on its way to 2. Once it lands, the
  // single undo drops the 3, which never touched its edge, and then takes back the move to 2,
  // leaving just node 1.
  EXPECT_EQ(b.path(), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(p->backing_count, 1);
  b.settle();
  EXPECT_EQ(b.path(), (std::vector<int>{1}));
  EXPECT_EQ(p->moves_ind, 1);
  EXPECT_EQ(p->x, b.node(1)->x);
  for (Game_Edge* e : b.r().each<Game_Edge>()) EXPECT_EQ(e->steps, 1);
  // Play goes on normally from there.
  b.tap(2);
  b.settle();
  EXPECT_EQ(b.path(), (std::vector<int>{1, 2}));
  EXPECT_EQ(b.edge(1, 2)->steps, 0);
}

TEST(Pointer, StuckPathPlaysTheDeadEndAndStays) {
  Board b;
  b.pick(1);
  // A round trip from node 1 uses four of the five traversals. The second one between 2 and 3
  // stays open, but node 1 has no open edge left.
  for (int n : {2, 3, 4, 1}) {
    b.tap(n);
    b.settle();
  }
  EXPECT_EQ(b.sounds(), (std::vector<int>{0, 0, 0, 0, 1}));
  ASSERT_NE(b.pointer(), nullptr);
  EXPECT_EQ(b.edge(2, 3)->steps, 1);
  EXPECT_TRUE(NodeOptions(b.node(1)).empty());
}

namespace {

// Solves the square by taps and returns the board.
void solveSquare(Board& b) {
  b.pick(2);
  for (int n : {1, 4, 3, 2, 3}) {
    b.tap(n);
    b.settle();
  }
}

}  // namespace

TEST(Pointer, SolvedActionsRunOnce) {
  Board b({.palette = 4});
  solveSquare(b);
  EXPECT_EQ(b.pointer(), nullptr);
  EXPECT_EQ(b.sounds(), (std::vector<int>{0, 0, 0, 0, 0, 4}));
  // The burst: one large puff at every node in the second colour, in the frame of the solve.
  int burst = 0;
  // Life and colour tell the burst apart: the puff at the start node also lives 50 but has colour
  // c1, and the idle pulse has c2 but lives 20.
  for (const ParticleState& s : ps()->shown())
    if (s.age == 0 && s.life == 50 && s.color == paletteAt(4).c2) ++burst;
  EXPECT_EQ(burst, 4);
  EXPECT_EQ(b.r().first<TestSolvedListener>()->heard, 1);
  b.frames(200);
  EXPECT_TRUE(b.sounds().empty());
  for (Game_Edge* e : b.r().each<Game_Edge>()) EXPECT_EQ(e->steps, 0);
}

// The line goes to the debug log on every desktop game screen, to the clipboard on Windows only.
TEST(Pointer, DoneLineOnlyOnTheDesktopGameScreen) {
  // The number is that of level 3, index 2 of the order, although the board shows the square; the
  // list is the path solveSquare takes.
  const std::string expected =
      "Done " + std::to_string(*figures::Figures_Order_ByIndex(2)) + ": [2,1,4,3,2,3]";
  struct Case {
    std::string os, room;
    bool controller;
    std::string clipboard;
    bool logged;
  };
  const Case cases[] = {
      {"linux", "Room_Game", true, "", true},          {"macos", "Room_Game", true, "", true},
      {"windows", "Room_Game", false, expected, true}, {"android", "Room_Game", true, "", false},
      {"linux", "Room_Menu", false, "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.os + " " + c.room);
    Board b({.controller = c.controller, .room = c.room, .os = c.os, .level = 3});
    b.d().dump();
    solveSquare(b);
    auto dump = b.d().dump();
    EXPECT_EQ(dump["clipboard"], c.clipboard);
    bool logged = false;
    for (auto& line : dump["log"]) logged |= line == expected;
    EXPECT_EQ(logged, c.logged);
    EXPECT_EQ(b.pointer(), nullptr) << "gone, with or without a controller";
    EXPECT_EQ(b.r().count<Game_Pointer>(), 0);
  }
}

TEST(Pointer, FeedbackPuffsAtCreationAndPulsesWhileIdle) {
  Board b({.source = chainFigure(), .palette = 6});
  const Colors pal = paletteAt(6);
  Game_Node* start = b.node(1);
  b.d().press(start->x, start->y);
  ASSERT_TRUE(b.waitForPointer());
  // The frame count has already moved past the frame that ran, hence the 1 taken off here and for
  // the pulses below.
  const std::uint64_t made = b.r().frameCount() - 1;  // the frame that made it
  auto puffs = [&](int life, Color colour) {
    int n = 0;
    for (const ParticleState& s : ps()->shown()) n += s.age == 0 && s.life == life && s.color == colour;
    return n;
  };
  EXPECT_EQ(puffs(50, pal.c1), 1);
  EXPECT_EQ(b.pointer()->x, start->x);
  // Held: drag mode, so the pulses keep their rhythm but stay silent.
  while (b.r().frameCount() <= made + 180) b.frames();
  EXPECT_EQ(puffs(20, pal.c2), 0);
  b.d().release(start->x, start->y);
  std::vector<std::uint64_t> pulses;
  // Covers frames 181 to 310 after creation, so exactly the pulses at 240 and 300 fall inside.
  for (int i = 0; i < 130; ++i) {
    b.frames();
    if (puffs(20, pal.c2)) pulses.push_back(b.r().frameCount() - 1 - made);
  }
  EXPECT_EQ(pulses, (std::vector<std::uint64_t>{240, 300}));
  // No pulse while a move runs.
  while ((b.r().frameCount() - made) % 60 != 50) b.frames();
  b.tap(2);
  int during = 0;
  for (int i = 0; i < 17; ++i) {
    b.frames();
    during += puffs(20, pal.c2);
  }
  EXPECT_EQ(during, 0);
}
