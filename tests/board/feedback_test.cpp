// A move the rules refuse is answered: the path's end shakes, the dead-end sound plays, and a
// one-way edge run against its direction shows its arrow head for a moment.
#include <gtest/gtest.h>

#include <functional>

#include "board_fixture.h"
#include "records/sound_switch.h"

using namespace board_test;

namespace {

int count(const std::vector<int>& sounds, int sound) {
  return static_cast<int>(std::count(sounds.begin(), sounds.end(), sound));
}

// Presses on a node and drags the input position onto another, a frame at each end, holding.
void dragOnto(Board& b, int from, int to) {
  b.d().press(b.node(from)->x, b.node(from)->y);
  b.frames();
  b.d().mouse(b.node(to)->x, b.node(to)->y);
  b.frames(5);  // held there: one answer, not one a frame
}

}  // namespace

TEST(RefusedMoves, TheEndShakesTheDeadEndSoundPlaysAndAOneWayEdgeShowsItsWay) {
  // The one-way figure: 1 to 2 and 1 to 4 one way, 2 3 and 3 1 both ways. The path starts on 2.
  struct Case {
    const char* name;
    std::function<void(Board&)> gesture;
    bool refused;
    bool arrowOneTwo;  // the one-way edge 1 to 2 shows its way
  };
  const Case cases[] = {
      {"a tap on a node the end is not joined to", [](Board& b) { b.tap(4); }, true, false},
      {"a tap against a one-way edge", [](Board& b) { b.tap(1); }, true, true},
      {"a drag onto a node the end is not joined to", [](Board& b) { dragOnto(b, 2, 4); }, true, false},
      {"a drag against a one-way edge", [](Board& b) { dragOnto(b, 2, 1); }, true, true},
      {"a swipe from the end onto a node it is not joined to",
       [](Board& b) {
         b.d().press(b.node(2)->x + 30, b.node(2)->y);  // beyond drag reach of nothing else
         b.frames();
         b.d().release(b.node(4)->x, b.node(4)->y);
         b.frames();
       },
       true, false},
      {"a tap on empty board", [](Board& b) { b.tapAt(540, 200); }, false, false},
      {"a tap on a node the end is joined to", [](Board& b) { b.tap(3); }, false, false},
      {"a drag onto a node the end is joined to", [](Board& b) { dragOnto(b, 2, 3); }, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BoardSetup s;
    s.source = oneWayFigure();
    Board b(s);
    b.frames(20);
    b.pick(2);
    b.sounds();
    c.gesture(b);
    const std::vector<int> heard = b.sounds();
    EXPECT_EQ(count(heard, kSoundDeadEnd), c.refused ? 1 : 0);
    EXPECT_EQ(b.node(2)->shake > 0, c.refused) << "the path's end shakes";
    EXPECT_EQ(b.edge(1, 2)->arrow(), c.arrowOneTwo);
    EXPECT_FALSE(b.edge(1, 4)->arrow()) << "no edge of the end's runs the other way";
    if (c.refused) {
      EXPECT_EQ(b.path(), std::vector<int>{2}) << "the path did not move";
    }
    b.d().release(b.d().runtime().mouseX(), b.d().runtime().mouseY());
    b.frames(Game_Edge::kArrowShownFrames);
    EXPECT_FALSE(b.edge(1, 2)->arrow()) << "the way shows for a moment only";
    EXPECT_EQ(b.node(2)->shake, 0);
  }
}

TEST(RefusedMoves, TheShakeMovesTheDrawingNotTheNode) {
  BoardSetup s;
  s.source = oneWayFigure();
  Board b(s);
  b.frames(20);
  b.pick(2);
  const double x = b.node(2)->x;
  b.tap(4);
  double widest = 0;
  for (int i = 0; i < Game_Node::kShakeFrames; ++i) {
    widest = std::max(widest, std::abs(b.node(2)->shakeOffset()));
    EXPECT_EQ(b.node(2)->x, x);
    b.frames();
  }
  EXPECT_GT(widest, Game_Node::kShakeReach / 2);
  EXPECT_LE(widest, Game_Node::kShakeReach);
  EXPECT_EQ(b.node(2)->shakeOffset(), 0);
}
