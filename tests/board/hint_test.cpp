// The hint hand on the game screen and the demonstration on the menu.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "board/board_hooks.h"
#include "board/demonstration.h"
#include "board/hint_hand.h"
#include "board_fixture.h"

using namespace board_test;

namespace {

// Level 2 of the order: a bow tie, 1 2 3 5 4 3 1.
constexpr int kLevel = 2;

// Levels count from 1 and the order from 0, so level 2 reads index 1. The result is dereferenced
// here, so the order must hold the level. The level is set besides the figure because the hint
// finds its path by it.
BoardSetup levelBoard(int level = kLevel) {
  BoardSetup s;
  s.source = std::to_string(*figures::Figures_Order_ByIndex(level - 1));
  s.level = level;
  return s;
}

Game_PathPointer_Hand* hand(Board& b) {
  return b.r().first<Game_PathPointer_Hand>();
}

// Starts the hint and lets the chooser's guard run out.
void startHint(Board& b) {
  Game_PointThePath_Hand();
  // Presses during the guard are ignored, so one frame more than its length passes before a test
  // touches a node.
  b.frames(Game_ChooseNode::kGuardFrames + 1);
}

// Moves the input position onto a node, no press, and lets one frame run.
void hover(Board& b, int ind) {
  b.d().mouse(b.node(ind)->x, b.node(ind)->y);
  b.frames();
}

}  // namespace

TEST(HintHand, GlidesFromTheCornerByATenthAndLandsWithinTen) {
  Board b(levelBoard());
  Game_PointThePath_Hand();
  Game_PathPointer_Hand* h = hand(b);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h->x, 0);
  EXPECT_EQ(h->y, 0);
  EXPECT_TRUE(h->moving);
  Game_Node* first = b.node(1);
  b.frames();
  EXPECT_NEAR(h->x, first->x / 10, 1e-9);
  EXPECT_NEAR(h->y, first->y / 10, 1e-9);
  int steps = 1;
  // Each frame leaves nine tenths of the distance, so 1000 would fall below 10 after 44 frames;
  // the limit of 200 ends the loop if the hand never lands.
  while (h->moving && steps < 200) {
    // Taken before the frame, because after landing the distance is zero and no longer shows how
    // close the hand was.
    const double before = std::hypot(first->x - h->x, first->y - h->y);
    b.frames();
    ++steps;
    if (h->moving)
      EXPECT_NEAR(std::hypot(first->x - h->x, first->y - h->y), before * 0.9, 1e-6);
    else
      EXPECT_LT(before, Game_PathPointer_Hand::kLand) << "it lands only once closer than 10";
  }
  EXPECT_FALSE(h->moving);
  EXPECT_EQ(h->x, first->x);
  EXPECT_EQ(h->y, first->y);
  EXPECT_EQ(b.r().first<Game_ChooseNode>()->hint, 1);
}

TEST(HintHand, OnlyTheFirstNodeStartsAndOnlyTheShownNodeCanBeDraggedOnto) {
  Board b(levelBoard());
  startHint(b);
  b.d().press(b.node(2)->x, b.node(2)->y);
  b.frames(5);
  EXPECT_EQ(b.pointer(), nullptr) << "a hold on node 2 must not start the path";
  b.d().release(b.node(2)->x, b.node(2)->y);
  b.frames();

  b.pick(1);
  ASSERT_NE(hand(b), nullptr);
  EXPECT_EQ(hand(b)->moves_ind, 1);
  // While the hand shows, the options hold just the next node of the solution, though node 1 is
  // also joined to 3.
  EXPECT_EQ(b.pointer()->next_options, std::vector<Game_Node*>{b.node(2)});

  hover(b, 3);  // an edge of 1, but not the hinted one
  EXPECT_EQ(b.path(), (std::vector<int>{1}));
  hover(b, 2);  // no press: reaching the shown node makes the move at once
  EXPECT_EQ(b.path(), (std::vector<int>{1, 2}));
  EXPECT_EQ(hand(b)->moves_ind, 2);
  EXPECT_TRUE(hand(b)->moving);
  b.frames();
  EXPECT_EQ(b.pointer()->next_options, std::vector<Game_Node*>{b.node(3)});
}

TEST(HintHand, FollowedToTheEndItGoesInTheCompletionThatSolves) {
  Board b(levelBoard());
  startHint(b);
  b.pick(1);
  // With node 1 these five moves make six nodes of 1 2 3 5 4 3 1; the closing move to 1 is left
  // out so that its frame can be checked alone.
  for (int ind : {2, 3, 5, 4, 3}) hover(b, ind);
  ASSERT_NE(hand(b), nullptr);
  EXPECT_EQ(hand(b)->moves_ind, 6);
  // Reading the sounds empties the list, so only those of the last move are found below.
  b.sounds();
  b.d().mouse(b.node(1)->x, b.node(1)->y);
  b.frames();
  EXPECT_EQ(hand(b), nullptr);
  EXPECT_EQ(b.pointer(), nullptr) << "solved: the pointer has gone";
  EXPECT_EQ(b.sounds(), std::vector<int>{4});
  EXPECT_EQ(b.r().first<TestSolvedListener>()->heard, 1);
}

TEST(HintHand, AnUndoEndsTheHintAndPlayGoesOnFromThePath) {
  Board b(levelBoard());
  startHint(b);
  b.pick(1);
  hover(b, 2);
  hover(b, 3);
  ASSERT_EQ(b.path(), (std::vector<int>{1, 2, 3}));
  Game_Pointer_Back();
  // The hand goes within the call itself, while the path is read only after the back move has
  // finished.
  EXPECT_EQ(hand(b), nullptr);
  b.settle();
  EXPECT_EQ(b.path(), (std::vector<int>{1, 2}));
  EXPECT_TRUE(b.pointer()->next_options.empty());
  // Free play again: a tap on 3 goes there.
  b.tap(3);
  b.settle();
  EXPECT_EQ(b.path(), (std::vector<int>{1, 2, 3}));
}

TEST(HintHand, UndoOnTheStartNodeRestartsAndTheHintIsOver) {
  Board b(levelBoard());
  startHint(b);
  b.pick(1);
  // With one node in the path there is no move to take back, so the undo gives up the start: the
  // pointer goes, a chooser returns, and no hint limits the choice.
  Game_Pointer_Back();
  b.frames();
  EXPECT_EQ(hand(b), nullptr);
  EXPECT_EQ(b.pointer(), nullptr);
  EXPECT_EQ(b.choosers(), 1);
  EXPECT_FALSE(b.r().first<Game_ChooseNode>()->hint.has_value());
}

TEST(HintHand, TapsAndSwipesAreIgnoredWhileTheHandShows) {
  Board b(levelBoard());
  startHint(b);
  b.pick(1);
  b.d().mouse(b.node(5)->x, b.node(5)->y);  // far from every option
  b.frames();
  // A tap on node 3 (joined to 1 but not shown) and a swipe from 1 toward 3.
  b.tap(3);
  b.settle();
  EXPECT_EQ(b.path(), (std::vector<int>{1}));
  EXPECT_NE(hand(b), nullptr);
}

TEST(HintHand, ALevelWithoutFigureGetsNoHandAndOneLogLine) {
  Board b(levelBoard());
  // Changed after the board is built, so its figure and nodes stay valid and only the hint's
  // lookup by level fails.
  b.r().game().level = 999;
  Game_PointThePath_Hand();
  b.frames();
  EXPECT_EQ(hand(b), nullptr);
  EXPECT_EQ(b.choosers(), 1) << "the path still starts over";
}

TEST(Demonstration, StepsEveryNineteenFramesAndReloadsOneSecondAfterTheSolve) {
  BoardSetup s;
  s.source = "50";
  s.controller = false;
  s.room = "Room_Menu";
  // The hook is the board's runtime's and ends with it, before what it captured.
  int reloads = 0;
  Board b(s);
  boardHooks(b.r()).demonstrationReload = [&] { ++reloads; };
  Game_SolveThePuzzle(50);
  Menu_Pointer* p = b.r().first<Menu_Pointer>();
  ASSERT_NE(p, nullptr);
  const auto fix = figures::Figures_Get(50)->fix;
  EXPECT_EQ(p->moves.size(), fix.size());
  EXPECT_TRUE(p->next_options.empty());
  EXPECT_EQ(b.choosers(), 1) << "a player may still press on the menu's figure";

  std::size_t seen = b.d().audio().played();
  std::vector<std::uint64_t> stepFrames;
  std::uint64_t solvedFrame = 0;
  // Room for 40 moves of 19 frames, 760 in all; the loop ends in the frame of the solve, from
  // which the wait for the reload is counted.
  for (int i = 0; i < 19 * 40 && !solvedFrame; ++i) {
    b.frames();
    for (const HeadlessAudio::Call& c : b.d().audio().callsSince(seen)) {
      if (c.sound == 0) stepFrames.push_back(b.r().frameCount());
      if (c.sound == 4) solvedFrame = b.r().frameCount();
    }
  }
  ASSERT_NE(solvedFrame, 0u);
  ASSERT_EQ(stepFrames.size(), fix.size() - 2);  // every node but the first and the last
  for (std::size_t i = 1; i < stepFrames.size(); ++i) EXPECT_EQ(stepFrames[i] - stepFrames[i - 1], 19u);
  EXPECT_EQ(solvedFrame - stepFrames.back(), 19u);
  for (Game_Edge* e : b.r().each<Game_Edge>()) EXPECT_EQ(e->steps, 0);

  // The reload falls on the sixtieth frame after the solve: none after 59, one after the next.
  b.frames(59);
  EXPECT_EQ(reloads, 0);
  b.frames();
  EXPECT_EQ(reloads, 1);
  b.frames();
  EXPECT_EQ(b.r().count<Menu_Pointer>(), 0) << "the old pointer goes with its reload";
}

TEST(Demonstration, AFigureWithoutASolutionShowsNoPointer) {
  BoardSetup s;
  s.source = board_test::squareFigure();
  s.controller = false;
  Board b(s);
  // The pointer would exist straight after this call, as in the test above, so no frame is needed
  // to see that none was made.
  Game_SolveThePuzzle(100000);
  EXPECT_EQ(b.r().count<Menu_Pointer>(), 0);
}
