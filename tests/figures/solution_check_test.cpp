/*
 * Checks that a figure counts as solved only when its stored fix path uses up every traversal of
 * its edges. Small JSON records exercise the rules one by one, then the figures in the level order
 * are checked by id. The last test covers the edge removal on its own, including its change to the
 * caller's list.
 */
#include "figures/solution_check.h"

#include <gtest/gtest.h>

#include "figures/capture.h"
#include "figures/figure_table.h"

namespace {

// A parse fault is reported with EXPECT because ASSERT cannot be used in a function that returns a
// value; the empty record lets the caller carry on.
figures::FigureRecord record(const char* json) {
  auto parse = figures::figureFromText(json);
  EXPECT_TRUE(parse.record) << parse.fault;
  return parse.record.value_or(figures::FigureRecord{});
}

// A fragment without outer braces, joined to each case's members below. Edges may name only nodes
// 1 to 3, or the record would not load.
constexpr const char* kNodes = R"("nodes":{"1":{"X":0,"Y":0},"2":{"X":1,"Y":0},"3":{"X":0,"Y":1}})";

// A path of n nodes makes n - 1 steps, and each must use up one remaining traversal. With 2-3
// standing twice and 1-2 once, the path 1,2,3,2 takes all three. Direction is not checked, so a
// one-way edge walked backwards still passes.
TEST(ConfirmIfSolved, Cases) {
  const std::tuple<const char*, const char*, bool> cases[] = {
      {"triangle", R"("edges":[{"p1":1,"p2":2},{"p1":2,"p2":3},{"p1":3,"p2":1}],"fix":[1,2,3,1])", true},
      {"triangle short", R"("edges":[{"p1":1,"p2":2},{"p1":2,"p2":3},{"p1":3,"p2":1}],"fix":[1,2,1])", false},
      {"edge not there", R"("edges":[{"p1":1,"p2":2},{"p1":2,"p2":3}],"fix":[1,3,2])", false},
      {"twice", R"("edges":[{"p1":1,"p2":2,"stepsStart":2}],"fix":[1,2,1])", true},
      {"twice walked once", R"("edges":[{"p1":1,"p2":2,"stepsStart":2}],"fix":[1,2])", false},
      {"repeats after singles", R"("edges":[{"p1":2,"p2":3,"stepsStart":2},{"p1":1,"p2":2}],"fix":[1,2,3,2])",
       true},
      {"one-way walked backwards", R"("edges":[{"p1":1,"p2":2,"diode":true}],"fix":[2,1])", true},
      {"zero traversals disappear", R"("edges":[{"p1":1,"p2":2},{"p1":2,"p2":3,"stepsStart":0}],"fix":[1,2])",
       true},
      {"no fix", R"("edges":[{"p1":1,"p2":2}])", false},
      {"empty fix", R"("edges":[{"p1":1,"p2":2}],"fix":[])", false},
      {"one node, no edges", R"("edges":[],"fix":[1])", true},
      {"one node, an edge", R"("edges":[{"p1":1,"p2":2}],"fix":[1])", false},
  };
  for (auto [name, members, solved] : cases) {
    std::string json = std::string("{") + kNodes + "," + members + "}";
    EXPECT_EQ(figures::confirmIfSolved(record(json.c_str())), solved) << name;
  }
}

TEST(ConfirmIfSolved, FiguresOfTheTable) {
  CapturedDiagnostics captured;
  EXPECT_FALSE(figures::confirmIfSolved(228));
  EXPECT_FALSE(figures::confirmIfSolved(-1));
  for (int id : figures::Figures_Order_Array()) EXPECT_TRUE(figures::confirmIfSolved(id)) << id;
  EXPECT_TRUE(captured.lines.empty());
}

// Asking for 1, 2 takes out the one-way edge 2 to 1, as it comes before 1, 2 in the list. One call
// removes one edge, and a pair with no edge leaves the list as it was.
TEST(ConfirmIfSolvedDeleteEdge, RemovesTheFirstJoiningEdgeEitherWay) {
  figures::EdgeList edges = {{1, 3}, {2, 1, true}, {1, 2}};
  EXPECT_TRUE(figures::confirmIfSolved_deleteEdge(edges, 1, 2));
  EXPECT_EQ(edges, (figures::EdgeList{{1, 3}, {1, 2}}));
  EXPECT_FALSE(figures::confirmIfSolved_deleteEdge(edges, 2, 3));
  EXPECT_EQ(edges.size(), 2u);
}

}  // namespace
