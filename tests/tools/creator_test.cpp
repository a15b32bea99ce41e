/*
 * Plays the figure editor through simulated clicks, drags, keys and dialog answers on a 1080 by
 * 1920 screen, then reads back what they left behind. Every test, or every case of a table, builds
 * its own World, so node numbering starts from 1 each time. Results are compared as node numbers,
 * as edges of the form (from, to, one-way) in the order drawn, and as editor state, messages or
 * recorded drawing. A mode key switches what the next press means, so the order of keys and clicks
 * in a test matters.
 */
#include <algorithm>
#include <cmath>

#include "board/work_space.h"
#include "presentation/palette.h"
#include "tools_world.h"

namespace {

using tools_test::World;
using Edges = std::vector<std::tuple<int, int, bool>>;

// Fixes the limit between a new node and a drag: a press exactly 50 away from a node still creates
// one, while 49 away it grabs the node instead.
TEST(CreatorTest, FirstPressesCreateNodesOneAndTwoAndANearPressStartsADrag) {
  World w;
  w.click(300, 700);
  EXPECT_EQ(w.nodeNumbers(), (std::vector<int>{1}));
  // 50 away is not near: a second node.
  w.click(350, 700);
  EXPECT_EQ(w.nodeNumbers(), (std::vector<int>{1, 2}));
  EXPECT_EQ(w.node(2)->x, 350);
  // 49 away from node 2: a drag from it, no node.
  w.press(399, 700);
  EXPECT_EQ(w.creator()->p1_ins, w.node(2));
  EXPECT_EQ(w.nodeNumbers(), (std::vector<int>{1, 2}));
  // Released where it was pressed, the drag has its own start as the nearest node. It ends without
  // an edge and without using up a node number.
  w.release(399, 700);
  EXPECT_EQ(w.creator()->p1_ins, nullptr);
  EXPECT_EQ(w.creator()->ind_index, 2);
}

// The end of a drag has no distance limit. From (1000, 1800) node 2 is 200 across and node 1 is
// 700 across, with the same 1100 in height, so node 2 wins. Released at 500 the drag is 200 from
// its start and 300 from node 2, so it gives no edge.
TEST(CreatorTest, ADragEndsOnTheNodeNearestTheRelease) {
  World w;
  w.click(300, 700);
  w.click(800, 700);
  // Released far from everything, but nearer to node 2: edge 1-2.
  w.drag(300, 700, 1000, 1800);
  EXPECT_EQ(w.edges(), (Edges{{1, 2, false}}));
  // Released nearest to its own start: nothing.
  w.drag(300, 700, 500, 700);
  EXPECT_EQ(w.edges(), (Edges{{1, 2, false}}));
  // A right drag: one-way, from the press node to the release node.
  w.rdrag(800, 700, 310, 690);
  EXPECT_EQ(w.edges(), (Edges{{1, 2, false}, {2, 1, true}}));
  // A press sets the one-way flag again.
  w.drag(300, 700, 800, 700);
  EXPECT_EQ(w.edges(), (Edges{{1, 2, false}, {2, 1, true}, {1, 2, false}}));
}

// Node numbers are not reused: with node 2 gone the next node is 4, not 2. Edges 1-2 and 2-3 go
// with their node, and 3-1 keeps the direction it was drawn in.
TEST(CreatorTest, DeletingNodeTwoOfThreeTakesItsEdgesAndNumbersGoOn) {
  World w;
  w.click(200, 600);
  w.click(800, 600);
  w.click(500, 1200);
  w.drag(200, 600, 800, 600);
  w.drag(800, 600, 500, 1200);
  w.drag(500, 1200, 200, 600);
  w.key('D');
  EXPECT_EQ(w.creator()->mode, "Delete");
  // About 14 from node 2, so the press need not hit its centre.
  w.click(810, 610);
  EXPECT_EQ(w.nodeNumbers(), (std::vector<int>{1, 3}));
  EXPECT_EQ(w.edges(), (Edges{{3, 1, false}}));
  // The same key leaves the mode again; the click that follows could not create a node while
  // Delete is on.
  w.key('D');
  EXPECT_EQ(w.creator()->mode, "");
  w.click(900, 1500);
  EXPECT_EQ(w.nodeNumbers(), (std::vector<int>{1, 3, 4}));
}

// With p1 alone the dialog deletes that node and its edges; with p2 as well, it deletes the edges
// between the two. Well-formed numbers that match nothing, such as p1 9, are accepted quietly.
// Text that is no JSON object, a missing p1, or a value that is a string, a fraction or null
// changes nothing and brings one message.
TEST(CreatorTest, TheDeleteDialogTakesNodesOrEdges) {
  const struct {
    const char* answer;
    std::vector<int> nodes;
    Edges edges;
    bool complaint;
  } cases[] = {
      // The prefilled answer: every edge between 1 and 2, either way, and no node.
      {R"({"p1":1,"p2":2})", {1, 2, 3}, {{2, 3, false}, {3, 1, false}}, false},
      {R"({"p1":3})", {1, 2}, {{1, 2, false}, {2, 1, true}, {1, 2, false}}, false},
      {R"({"p1":9})",
       {1, 2, 3},
       {{1, 2, false}, {2, 1, true}, {2, 3, false}, {3, 1, false}, {1, 2, false}},
       false},
      {"not json",
       {1, 2, 3},
       {{1, 2, false}, {2, 1, true}, {2, 3, false}, {3, 1, false}, {1, 2, false}},
       true},
      {"[1,2]", {1, 2, 3}, {{1, 2, false}, {2, 1, true}, {2, 3, false}, {3, 1, false}, {1, 2, false}}, true},
      {R"({"p1":"3"})",
       {1, 2, 3},
       {{1, 2, false}, {2, 1, true}, {2, 3, false}, {3, 1, false}, {1, 2, false}},
       true},
      {R"({"p1":1.5})",
       {1, 2, 3},
       {{1, 2, false}, {2, 1, true}, {2, 3, false}, {3, 1, false}, {1, 2, false}},
       true},
      {R"({"p1":1,"p2":null})",
       {1, 2, 3},
       {{1, 2, false}, {2, 1, true}, {2, 3, false}, {3, 1, false}, {1, 2, false}},
       true},
      {R"({"p2":2})",
       {1, 2, 3},
       {{1, 2, false}, {2, 1, true}, {2, 3, false}, {3, 1, false}, {1, 2, false}},
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    World w;
    w.click(200, 600);
    w.click(800, 600);
    w.click(500, 1200);
    w.drag(200, 600, 800, 600);
    w.rdrag(800, 600, 200, 600);
    w.drag(800, 600, 500, 1200);
    w.drag(500, 1200, 200, 600);
    w.drag(200, 600, 800, 600);
    // Move is switched on first so that the empty mode checked below shows that opening the dialog
    // ends a mode.
    w.key('M');
    w.key('D', true);
    EXPECT_EQ(w.creator()->mode, "");
    auto prompts = w.dialogs().pendingPrompts();
    ASSERT_EQ(prompts.size(), 1u);
    EXPECT_EQ(prompts[0], "Delete:\n Node only p1, Edge p1 and p2");
    EXPECT_EQ(w.dialogs().pending().front().prefilled, R"({"p1":1,"p2":2})");
    // Reading the messages also empties the list, so the count below covers this answer alone.
    w.messages();
    w.answer(c.answer);
    EXPECT_EQ(w.nodeNumbers(), c.nodes);
    EXPECT_EQ(w.edges(), c.edges);
    auto messages = w.messages();
    EXPECT_EQ(messages.size(), c.complaint ? 1u : 0u);
    if (c.complaint) {
      EXPECT_EQ(messages[0].rfind("Delete: ", 0), 0u);
    }
  }
}

// With h by v grid cells there are (h - 1) * (v - 1) inner crossings. For 4 by 2 the columns are
// 880 / 4 = 220 apart, at 320, 540 and 760, and the single row lies at 520 + 440 = 960. One column
// leaves no inner crossing, so no node is made.
TEST(CreatorTest, AllSquaresFillsTheInnerCrossingsRowByRow) {
  const struct {
    int h, v;
    std::vector<std::pair<double, double>> at;
  } cases[] = {
      // S = 1080 - 200 = 880, top = (1920 - 880) / 2 = 520.
      {3,
       3,
       {{100 + 880 / 3.0, 520 + 880 / 3.0},
        {100 + 1760 / 3.0, 520 + 880 / 3.0},
        {100 + 880 / 3.0, 520 + 1760 / 3.0},
        {100 + 1760 / 3.0, 520 + 1760 / 3.0}}},
      {4, 2, {{320, 960}, {540, 960}, {760, 960}}},
      {1, 5, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.h) + "x" + std::to_string(c.v));
    World w;
    // Both counts start at 3, so these loops press only the difference: for 4 by 2 one Right and
    // one Down.
    for (int i = 3; i < c.h; ++i) w.key(kKeyRight);
    for (int i = 3; i > c.h; --i) w.key(kKeyLeft);
    for (int i = 3; i < c.v; ++i) w.key(kKeyUp);
    for (int i = 3; i > c.v; --i) w.key(kKeyDown);
    EXPECT_EQ(w.creator()->lines_h, c.h);
    EXPECT_EQ(w.creator()->lines_v, c.v);
    w.key('A');
    std::vector<std::pair<double, double>> got;
    for (Creator_Node* n : w.r().each<Creator_Node>()) got.emplace_back(n->x, n->y);
    ASSERT_EQ(got.size(), c.at.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
      EXPECT_NEAR(got[i].first, c.at[i].first, 1e-9) << i;
      EXPECT_NEAR(got[i].second, c.at[i].second, 1e-9) << i;
      // Nodes are numbered from 1 in the same order, left to right and then down.
      EXPECT_EQ(w.nodeNumbers()[i], static_cast<int>(i) + 1);
    }
  }
}

// Five presses from 3 would reach -2 without the lower limit; a count of zero would leave no cell
// width to divide by.
TEST(CreatorTest, GridLinesStopAtOne) {
  World w;
  for (int i = 0; i < 5; ++i) w.key(kKeyLeft), w.key(kKeyDown);
  EXPECT_EQ(w.creator()->lines_h, 1);
  EXPECT_EQ(w.creator()->lines_v, 1);
  // The grid is then the work area's outline: two vertical and two horizontal lines.
  const WorkSpaceRect ws = WorkSpace(1080, 1920);
  int grid = 0;
  for (const auto& d : w.rec().of(tools_test::Drawn::Line, 0))
    if (d.size == 4) {
      ++grid;
      EXPECT_TRUE(d.x1 == ws.left || d.x1 == ws.right || d.y1 == ws.up || d.y1 == ws.bottom);
    }
  EXPECT_EQ(grid, 4);
}

// The two steps are factors 1.05 and 0.95 about the work area's upper left corner, so they don't
// cancel: 1.05 * 0.95 = 0.9975. A node 200 from the corner goes to 210 and then to 199.5.
TEST(CreatorTest, ScaleUpThenDownLeavesNodesAtFactorPoint9975FromTheCorner) {
  World w;
  w.click(300, 700);
  w.click(900, 1300);
  const WorkSpaceRect ws = WorkSpace(1080, 1920);
  w.key('E');
  EXPECT_NEAR(w.node(1)->x, ws.left + (300 - ws.left) * 1.05, 1e-9);
  w.key('E', true);
  for (auto [ind, x, y] : {std::tuple{1, 300.0, 700.0}, std::tuple{2, 900.0, 1300.0}}) {
    EXPECT_NEAR(w.node(ind)->x, ws.left + (x - ws.left) * 0.9975, 1e-9);
    EXPECT_NEAR(w.node(ind)->y, ws.up + (y - ws.up) * 0.9975, 1e-9);
  }
}

// A sweep takes along the nodes that the mouse passes on one axis and leaves their other
// coordinate alone. H acts on x and V on y.
TEST(CreatorTest, HorizontalAndVerticalGatherNodesOnTheMouseLine) {
  World w;
  w.click(300, 700);
  w.click(420, 1000);
  w.click(700, 1300);
  w.key('H');
  EXPECT_EQ(w.creator()->mode, "Horizontal");
  // Purely vertical movement: nothing changes.
  w.mouse(300, 400);
  w.frames();
  w.press(300, 400);
  w.mouse(300, 1500);
  w.frames();
  EXPECT_EQ(w.node(1)->x, 300);
  EXPECT_EQ(w.node(2)->x, 420);
  // A sweep right from 290 to 450 gathers 1 and 2 on x 450; 3 stays.
  w.mouse(290, 1500);
  // Each mouse position gets its own frame, so the step back to 290 and the sweep to 450 are seen
  // as two movements.
  w.frames();
  w.mouse(450, 1500);
  w.frames();
  w.release(450, 1500);
  EXPECT_EQ(w.node(1)->x, 450);
  EXPECT_EQ(w.node(2)->x, 450);
  EXPECT_EQ(w.node(3)->x, 700);
  EXPECT_EQ(w.node(1)->y, 700);
  // Vertical, sweeping up from 1350 to 950: nodes 2 and 3 go to y 950.
  w.key('V');
  w.press(100, 1350);
  w.mouse(100, 950);
  w.frames();
  w.release(100, 950);
  EXPECT_EQ(w.node(1)->y, 700);
  EXPECT_EQ(w.node(2)->y, 950);
  EXPECT_EQ(w.node(3)->y, 950);
  EXPECT_EQ(w.node(3)->x, 700);
}

// Nodes move by the mouse's displacement and don't jump to it. The press is 5 right of node 1 and
// the mouse goes 50 right and 60 down, so the node goes from (300, 700) to (350, 760) and the 5
// remain.
TEST(CreatorTest, MoveDragsOneNodeOrTheWholeFigure) {
  World w;
  w.click(300, 700);
  w.click(800, 700);
  w.drag(300, 700, 800, 700);
  w.key('M');
  w.mouse(305, 700);
  w.frames();
  w.press(305, 700);
  EXPECT_EQ(w.creator()->move_alone_ins, w.node(1));
  w.mouse(355, 760);
  w.frames();
  w.release(355, 760);
  EXPECT_EQ(w.node(1)->x, 350);
  EXPECT_EQ(w.node(1)->y, 760);
  EXPECT_EQ(w.node(2)->x, 800);
  // Away from every node: the whole figure moves.
  w.mouse(600, 1500);
  w.frames();
  w.press(600, 1500);
  EXPECT_EQ(w.creator()->move_alone_ins, nullptr);
  w.mouse(580, 1540);
  w.frames();
  w.release(580, 1540);
  // The mouse went 20 left and 40 down, and both nodes follow by just that.
  EXPECT_EQ(w.node(1)->x, 330);
  EXPECT_EQ(w.node(2)->x, 780);
  EXPECT_EQ(w.node(2)->y, 740);
  // Presses and releases in Move mode add neither nodes nor edges.
  EXPECT_EQ(w.edges().size(), 1u);
  EXPECT_EQ(w.nodeNumbers().size(), 2u);
}

// Two number dialogs set up the tool: the divisions, then whether it is centred, where 1 puts the
// centre in the middle of the screen. Angles are in degrees and grow counterclockwise, so a mouse
// straight above the centre gives 90.
TEST(CreatorTest, CirclePlacesNodesOnTheCircleAtTheMouseAngle) {
  World w;
  w.numberAnswers = {"8", "1"};
  w.mouse(200, 300);
  w.key('Z');
  EXPECT_EQ(w.dialogs().numberPrompts(), (std::vector<std::string>{"Divitions", "centered?"}));
  Creator_Circle* c = w.r().first<Creator_Circle>();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(w.creator()->mode, "circle");
  EXPECT_EQ(c->divs, 8);
  EXPECT_EQ(c->x, 540);
  EXPECT_EQ(c->y, 960);
  // The radius follows the mouse until the first press fixes it; that press places nothing.
  w.mouse(540 + 300, 960);
  w.frames();
  EXPECT_DOUBLE_EQ(c->R, 300);
  EXPECT_DOUBLE_EQ(c->offset, 0);
  w.mouse(540, 960 - 300);
  w.frames();
  w.click(540, 960 - 300);
  EXPECT_TRUE(c->set);
  EXPECT_DOUBLE_EQ(c->R, 300);
  EXPECT_DOUBLE_EQ(c->offset, 90);
  EXPECT_TRUE(w.nodeNumbers().empty());
  const double pi = std::acos(-1.0);
  for (double deg : {0.0, 30.0, 135.0, 200.0, 271.0}) {
    SCOPED_TRACE(deg);
    const double a = deg * pi / 180;
    // Only the angle of the click counts. At 30 degrees a click 40 from the centre puts the node
    // 300 away, near (799.8, 810). Angles such as 30 and 200 fall between the eight spokes, so
    // nodes are not snapped to them.
    w.click(540 + 40 * std::cos(a), 960 - 40 * std::sin(a));  // near the centre, same angle
    // The node just placed is the one that carries the editor's highest number so far.
    Creator_Node* n =
        w.r().first<Creator_Node>([&](const Creator_Node& k) { return k.ind == w.creator()->ind_index; });
    ASSERT_NE(n, nullptr);
    EXPECT_NEAR(n->x, 540 + 300 * std::cos(a), 1e-9);
    EXPECT_NEAR(n->y, 960 - 300 * std::sin(a), 1e-9);
  }
  EXPECT_EQ(w.nodeNumbers().size(), 5u);
  // The spokes start at the fixed direction: the first points straight up.
  int spokes = 0;
  for (const auto& d : w.rec().of(tools_test::Drawn::Line, 0))
    if (d.size == 2 && d.x1 == 540 && d.y1 == 960) {
      if (spokes == 0) {
        EXPECT_NEAR(d.x2, 540, 1e-9);
        EXPECT_NEAR(d.y2, 660, 1e-9);
      }
      ++spokes;
    }
  EXPECT_EQ(spokes, 8);
  w.key('Z');
  EXPECT_EQ(w.creator()->mode, "");
  EXPECT_EQ(w.r().count<Creator_Circle>(), 0);
}

// The count is asked for until it is acceptable: 0, 400 and 2.5 are refused and 5 is taken. The
// last 0 answers the centre question, which makes five prompts in all.
TEST(CreatorTest, CircleAsksAgainForABadCountAndCancelChangesNothing) {
  {
    World w;
    w.numberAnswers = {"0", "400", "2.5", "5", "0"};
    w.mouse(200, 300);
    w.key('Z');
    Creator_Circle* c = w.r().first<Creator_Circle>();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->divs, 5);
    EXPECT_EQ(w.dialogs().numberPrompts().size(), 5u);
    // Not centred: the centre stays where the tool was made.
    EXPECT_EQ(c->x, 200);
    EXPECT_EQ(c->y, 300);
  }
  // Cancelling either question, the count or the centre, leaves no circle and no mode, and the
  // next click makes an ordinary node.
  for (std::size_t cancelAt : {0u, 1u}) {
    World w;
    w.numberAnswers = {"6", "1"};
    w.numberAnswers[cancelAt] = std::nullopt;
    w.key('Z');
    EXPECT_EQ(w.r().count<Creator_Circle>(), 0);
    EXPECT_EQ(w.creator()->mode, "");
    w.click(500, 500);
    EXPECT_EQ(w.nodeNumbers(), (std::vector<int>{1}));
  }
}

// Confirming a dialog switches the palette for new nodes and edges only; what is already drawn
// keeps its colour.
TEST(CreatorTest, AnyConfirmedDialogSelectsPaletteZeroForWhatComesNext) {
  const Colors zero = paletteAt(0);
  for (int key : {'S', 'L', 'C', 'D'}) {
    SCOPED_TRACE(static_cast<char>(key));
    World w({.seed = 5});
    Figures_Color(4);
    w.click(300, 700);
    Creator_Node* before = w.node(1);
    const Color old = before->color;
    w.key(key, key == 'D');
    w.cancel();
    w.click(700, 700);
    EXPECT_EQ(w.node(2)->color, paletteAt(4).c2);  // a cancelled dialog changes nothing
    w.key(key, key == 'D');
    // These answers leave the figure as it is: there is no node 7, no figure of that name to load
    // and no such colour. The palette change therefore comes from the confirmation itself.
    w.answer(key == 'D' ? R"({"p1":7})" : "nothing to find");
    w.click(500, 1200);
    EXPECT_EQ(w.node(3)->color, zero.c2);
    EXPECT_EQ(w.node(1)->color, old);
    // The edge ends on the old node 1 yet takes palette zero, so its colour comes from the current
    // palette and not from its nodes.
    w.drag(500, 1200, 300, 700);
    EXPECT_EQ(w.r().first<Creator_Edge>()->color, zero.c1);
  }
}

// The verdict lists one solution for each start that has one. On the path 1-2-3 the middle node is
// no possible start, which only the log tells. With two more edges 1-3, nodes 1 and 3 have three
// edges each, so they stay the only possible starts.
TEST(CreatorTest, SolveShowsTheSolverVerdict) {
  World w;
  w.click(300, 700);
  w.click(800, 700);
  w.click(550, 1200);
  w.drag(300, 700, 800, 700);
  w.drag(800, 700, 550, 1200);
  w.key(' ');
  EXPECT_EQ(w.messages(), (std::vector<std::string>{"POSSIBLE: [[1,2,3],[3,2,1]]"}));
  EXPECT_TRUE(w.log().contains("2: Impossible"));
  w.drag(300, 700, 550, 1200);
  w.drag(300, 700, 550, 1200);
  w.key(' ');
  EXPECT_EQ(w.messages(), (std::vector<std::string>{"POSSIBLE: [[1,2,3,1,3],[3,2,1,3,1]]"}));
}

// Restart also ends the mode and sets the number counter back to 0, unlike deleting, after which
// numbers go on.
TEST(CreatorTest, RestartDiscardsTheFigure) {
  World w;
  w.click(300, 700);
  w.click(800, 700);
  w.key('H');
  w.key('R');
  EXPECT_TRUE(w.nodeNumbers().empty());
  EXPECT_EQ(w.creator()->mode, "");
  EXPECT_EQ(w.creator()->ind_index, 0);
  w.click(300, 700);
  EXPECT_EQ(w.nodeNumbers(), (std::vector<int>{1}));
}

TEST(CreatorTest, TheScreenShowsModeHelpNodesAndEdges) {
  World w;
  w.click(300, 700);
  w.click(800, 700);
  // The button stays down while the frame is drawn, because the drag line exists only during a
  // drag.
  w.press(300, 700);
  w.mouse(600, 900);
  w.frames();
  std::vector<std::string> texts;
  for (const auto& d : w.rec().of(tools_test::Drawn::Text, 0)) texts.push_back(d.text);
  ASSERT_GE(texts.size(), 4u);
  EXPECT_EQ(texts[0], "Mode: ");
  EXPECT_EQ(texts[1].substr(0, 38), "Actions:\nGrid: Left,Right,Up,Down\nMove");
  // The design's 13 lines and "Test play" for key T.
  EXPECT_EQ(std::count(texts[1].begin(), texts[1].end(), '\n'), 13);
  EXPECT_TRUE(texts[1].ends_with("\nPrint Figure\nTest play")) << texts[1];
  EXPECT_NE(std::find(texts.begin(), texts.end(), "1"), texts.end());
  EXPECT_NE(std::find(texts.begin(), texts.end(), "2"), texts.end());
  // The drag line runs from the mouse to the start node.
  bool dragLine = false;
  for (const auto& d : w.rec().of(tools_test::Drawn::Line, 0))
    dragLine = dragLine || (d.x1 == 600 && d.y1 == 900 && d.x2 == 300 && d.y2 == 700);
  EXPECT_TRUE(dragLine);
  int discs = 0;
  // Only filled circles with 30 in x2 count, so an outline round a node isn't taken for a second
  // disc.
  for (const auto& d : w.rec().of(tools_test::Drawn::Circle, 0)) discs += d.x2 == 30 && !d.outline;
  EXPECT_EQ(discs, 2);
}

}  // namespace
