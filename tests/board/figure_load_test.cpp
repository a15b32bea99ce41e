/*
 * Checks how a figure's text becomes nodes and edges on the board: the square they are placed in,
 * their order, fields and colours, and what a failed load leaves behind. Most tests build a Board,
 * which has already loaded a figure when its constructor returns, then load another over it or
 * change an edge directly. The last tests go on to play a move and to read the entity dump.
 */
#include <gtest/gtest.h>

#include "board/board_hooks.h"
#include "board_fixture.h"
#include "figures/figure_table.h"

using namespace board_test;

// For 1000 by 2000 the side is 1000 - 2 * 50 = 900, and the top is (2000 - 900) / 2 - 75 = 475.
TEST(WorkSpace, SquareWithSideMarginsCentredAboveTheMiddle) {
  WorkSpaceRect w = WorkSpace(1000, 2000);
  EXPECT_EQ(w.left, 50);
  EXPECT_EQ(w.up, 475);
  EXPECT_EQ(w.W, 900);
  EXPECT_EQ(w.H, 900);
  EXPECT_EQ(w.right, 950);
  EXPECT_EQ(w.bottom, 1375);
  EXPECT_EQ((w.up + w.bottom) / 2, 2000 / 2 - 75);

  Board b;
  WorkSpaceRect g = WorkSpace();
  EXPECT_EQ(g.W, 980);
  // The same rule on the 1080 by 1920 room: 1130 is the side 980 plus twice the shift of 75,
  // giving 395.
  EXPECT_EQ(g.up, (1920 - 1130) / 2);
}

TEST(FigureLoad, PlacesNodesByMarginScaledWithTheCoordinate) {
  struct Case {
    double X, Y, margin, upShift;
    double fx, fy;  // expected fraction of the side
  };
  const Case cases[] = {
      {0, 0, 0.1, 0, 0.08, 0.08},
      {5000, 10000, 0.1, 0, 0.48, 0.88},
      {5000, 2500, 0, 0, 0.5, 0.25},
      {0, 0, 0.1, 75, 0.08, 0.08},  // the menu's rectangle stands 75 higher
  };
  Board b;
  WorkSpaceRect w = WorkSpace();
  for (const Case& c : cases) {
    // Each load replaces the previous nodes, so node 1 below is the one just placed.
    Figure_Load<Game_Node, Game_Edge>(figureText({{1, c.X, c.Y}, {2, 9000, 9000}}, {{1, 2}}), w.left,
                                      w.up - c.upShift, w.W, w.H, c.margin);
    Game_Node* n = b.node(1);
    ASSERT_NE(n, nullptr);
    EXPECT_DOUBLE_EQ(n->x, w.left + c.fx * w.W) << c.X << " margin " << c.margin;
    EXPECT_DOUBLE_EQ(n->y, w.up - c.upShift + c.fy * w.H) << c.Y << " margin " << c.margin;
  }
}

TEST(FigureLoad, GapsInNumberingAreSkippedAndTheCreatorCounterGetsTheCount) {
  // The hook is the board's runtime's and ends with it, before what it captured.
  int counted = -1;
  Board b;
  boardHooks(b.r()).figureLoadNodeCount = [&](int n) { counted = n; };
  WorkSpaceRect w = WorkSpace();
  // The text lists node 4 first, yet creation runs in increasing number. The hook gets the count
  // 3, not the highest number 4.
  Figure_Load<Game_Node, Game_Edge>(figureText({{4, 0, 0}, {1, 100, 0}, {2, 0, 100}}, {{4, 1}, {1, 2}}),
                                    w.left, w.up, w.W, w.H, 0.1);
  std::vector<int> inds;
  for (Game_Node* n : b.r().each<Game_Node>()) inds.push_back(n->ind);
  EXPECT_EQ(inds, (std::vector<int>{1, 2, 4}));
  EXPECT_EQ(counted, 3);
}

TEST(FigureLoad, EdgesTakeTheirFieldsEndsAndColoursAtCreation) {
  Board b({.source = oneWayFigure(), .palette = 3});
  const Colors p = paletteAt(3);
  for (Game_Node* n : b.r().each<Game_Node>()) {
    EXPECT_EQ(n->color, p.c2);
    EXPECT_EQ(n->imageBlend, p.c2);
    EXPECT_EQ(n->depth, -1);
  }
  // Collected in creation order, so the comparison below also fixes that edges keep the order of
  // the figure text.
  std::vector<std::tuple<int, int, int, bool>> got;
  for (Game_Edge* e : b.r().each<Game_Edge>()) {
    got.emplace_back(e->p1, e->p2, e->steps, e->diode);
    // Stops the test before the end pointers are followed.
    ASSERT_TRUE(e->p1_ins && e->p2_ins);
    EXPECT_EQ(e->p1_ins->ind, e->p1);
    EXPECT_EQ(e->p2_ins->ind, e->p2);
    EXPECT_EQ(e->X1, e->p1_ins->x);
    EXPECT_EQ(e->Y2, e->p2_ins->y);
    EXPECT_EQ(e->color, p.c1);
    EXPECT_EQ(e->color_back, p.gray);
    EXPECT_EQ(e->depth, 0);
  }
  EXPECT_EQ(got, (std::vector<std::tuple<int, int, int, bool>>{
                     {1, 2, 1, true}, {2, 3, 1, false}, {3, 1, 1, false}, {1, 4, 1, true}}));
  // A later palette does not recolour what stands.
  Figures_Color(0);
  EXPECT_EQ(b.edge(2, 3)->color, p.c1);
}

TEST(FigureLoad, SecondLoadReplacesTheFirstAndABadSourceLeavesTheBoardEmpty) {
  Board b;
  ASSERT_EQ(b.r().count<Game_Node>(), 4);
  WorkSpaceRect w = WorkSpace();
  Figure_Load<Game_Node, Game_Edge>(chainFigure(), w.left, w.up, w.W, w.H, 0.1);
  EXPECT_EQ(b.r().count<Game_Node>(), 5);
  EXPECT_EQ(b.r().count<Game_Edge>(), 4);
  b.d().dump();  // forget the log so far

  // In turn: a node without Y whose edge also names an absent node 9, a name with no digits, and a
  // number that gives no figure. The first shows that a partly readable figure is refused whole.
  const std::string bad[] = {
      "\"{\\\"nodes\\\":{\\\"1\\\":{\\\"X\\\":0}},\\\"edges\\\":[{\\\"p1\\\":1,\\\"p2\\\":9}]}\"",
      "NoDigitsHere", "9999"};
  for (const std::string& source : bad) {
    Figure_Load<Game_Node, Game_Edge>(source, w.left, w.up, w.W, w.H, 0.1);
    EXPECT_EQ(b.r().count<Game_Node>(), 0) << source;
    EXPECT_EQ(b.r().count<Game_Edge>(), 0) << source;
    auto log = b.d().dump()["log"];
    // Must be an assertion that ends the test, since back() on an empty log is not allowed.
    ASSERT_FALSE(log.empty()) << source;
    EXPECT_NE(log.back().get<std::string>().find("Figure_Load: no figure"), std::string::npos) << log.dump();
    // An empty board must also get through a frame.
    b.frames();
  }
}

// Loads the same figure through both forms of source, digits in a string and a plain int, and
// takes the expected counts from the table's record.
TEST(FigureLoad, AFigureIdFromTheTable) {
  auto record = figures::Figures_Get(figures::kDemoFigure);
  ASSERT_TRUE(record);
  Board b({.source = std::to_string(figures::kDemoFigure)});
  EXPECT_EQ(b.r().count<Game_Node>(), static_cast<int>(record->nodes.size()));
  EXPECT_EQ(b.r().count<Game_Edge>(), static_cast<int>(record->edges.size()));
  WorkSpaceRect w = WorkSpace();
  Figure_Load<Game_Node, Game_Edge>(figures::kDemoFigure, w.left, w.up, w.W, w.H, 0.1);
  EXPECT_EQ(b.r().count<Game_Node>(), static_cast<int>(record->nodes.size()));
}

// Sets the count directly and runs no frame between, so the colour must come from the current
// count alone. Two or more left is black, one is gray, and zero or below is the path colour.
TEST(GameEdge, ColourFollowsTheTraversalsLeft) {
  Board b({.palette = 2});
  Game_Edge* e = b.edge(2, 3);
  ASSERT_NE(e, nullptr);
  const Colors p = paletteAt(2);
  const std::pair<int, Color> cases[] = {
      {3, colors_basic::black}, {2, colors_basic::black}, {1, p.gray}, {0, p.c1}, {-1, p.c1}};
  for (auto [steps, colour] : cases) {
    e->steps = steps;
    EXPECT_EQ(e->drawColor(), colour) << steps;
  }
}

// Edge 1 to 3 starts with zero traversals. It already has the finished colour, node 3 is not
// offered as a move from 1, and the figure counts as solved without visiting it.
TEST(GameEdge, NoTraversalsAtAllIsDoneFromTheStartAndNeverAsked) {
  Board b({.source = figureText({{1, 0, 0}, {2, 10000, 0}, {3, 0, 10000}}, {{1, 2}, {1, 3, 0}})});
  EXPECT_EQ(b.edge(1, 3)->drawColor(), paletteAt(1).c1);
  std::vector<int> options;
  for (Game_Node* n : NodeOptions(b.node(1))) options.push_back(n->ind);
  EXPECT_EQ(options, (std::vector<int>{2}));
  b.pick(1);
  b.tap(2);
  b.settle();
  // The pointer is gone once the figure is solved, so its absence is the sign of success here.
  EXPECT_EQ(b.pointer(), nullptr) << "one traversal solves it";
}

TEST(BoardDump, KindsReportTheirFieldsByName) {
  Board b;
  // Starting a path creates the Game_Pointer; without it the dump would have no such entity to
  // check.
  b.pick(2);
  auto dump = b.d().dump();
  std::map<std::string, nlohmann::ordered_json> firstOf;
  for (auto& e : dump["entities"])
    if (!firstOf.count(e["kind"])) firstOf[e["kind"]] = e;
  // Indexing the map with a kind that was not dumped yields a null value, whose contains() is
  // false, so a missing kind fails the check rather than crashing.
  for (const char* k : {"ind", "color"}) EXPECT_TRUE(firstOf["Game_Node"].contains(k)) << k;
  for (const char* k : {"p1", "p2", "p1_ins", "p2_ins", "stepsStart", "diode", "steps", "X1", "Y1", "X2",
                        "Y2", "color", "color_back"})
    EXPECT_TRUE(firstOf["Game_Edge"].contains(k)) << k;
  for (const char* k : {"moves", "moves_ind", "moving", "moving_from", "backing", "backing_count", "dif_x",
                        "dif_y", "color", "next_options", "pressed"})
    EXPECT_TRUE(firstOf["Game_Pointer"].contains(k)) << k;
  // Node references are dumped as node numbers: the path holds just its start 2, and the first
  // edge, 1 to 2, reports 1 for its first end.
  EXPECT_EQ(firstOf["Game_Pointer"]["moves"], nlohmann::ordered_json::array({2}));
  EXPECT_EQ(firstOf["Game_Edge"]["p1_ins"], 1);
  EXPECT_TRUE(firstOf["ParticleSystem"].contains("particles"));
}
