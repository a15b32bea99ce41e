/*
 * Checks the search for walks that use up every edge of a figure, with start nodes tried in the
 * order the edge list first names them. The table runs each figure three ways: plain, with a
 * summary message, and stopping at the first solution. Later tests take the pieces one by one: a
 * walk from a given node, removal of a traversed edge, repetition of edges by count, text forms,
 * and other edge types as input.
 */
#include "figures/solver.h"

#include <gtest/gtest.h>

#include <memory>

#include "figures/capture.h"

namespace {

using figures::EdgeList;
using figures::Sequence;
using figures::SolveIt;

// The call's parentheses also keep the commas of a braced list together inside a gtest macro.
std::vector<Sequence> only(Sequence s) {
  return {std::move(s)};
}

// One figure and what a full search of it gives. `results` has a single walk for each start that
// works, even where several exist; `lines` has a header, then a line for each node, solvable or
// not.
struct Case {
  const char* name;
  EdgeList edges;
  std::vector<Sequence> results;
  std::vector<std::string> lines;
  std::string message;
};

TEST(SolveIt, ResultsLogLinesAndMessages) {
  const Case cases[] = {
      {"triangle",
       {{1, 2}, {2, 3}, {3, 1}},
       {{1, 2, 3, 1}, {2, 1, 3, 2}, {3, 2, 1, 3}},
       {"Results: ", "1: [1,2,3,1]", "2: [2,1,3,2]", "3: [3,2,1,3]"},
       "POSSIBLE: [[1,2,3,1],[2,1,3,2],[3,2,1,3]]"},
      {"path",
       {{1, 2}, {2, 3}},
       {{1, 2, 3}, {3, 2, 1}},
       {"Results: ", "1: [1,2,3]", "2: Impossible", "3: [3,2,1]"},
       "POSSIBLE: [[1,2,3],[3,2,1]]"},
      {"one-way", {{1, 2, true}}, {{1, 2}}, {"Results: ", "1: [1,2]", "2: Impossible"}, "POSSIBLE: [[1,2]]"},
      {"twice",
       {{1, 2}, {1, 2}},
       {{1, 2, 1}, {2, 1, 2}},
       {"Results: ", "1: [1,2,1]", "2: [2,1,2]"},
       "POSSIBLE: [[1,2,1],[2,1,2]]"},
      {"star",
       {{1, 2}, {1, 3}, {1, 4}},
       {},
       {"Results: ", "1: Impossible", "2: Impossible", "3: Impossible", "4: Impossible"},
       "IMPOSSIBLE"},
      {"empty", {}, {}, {"Results: "}, "IMPOSSIBLE"},
      // Stepping 1 to 2 on the two-way edge uses up the first edge joining them: the one-way one.
      {"first joining edge",
       {{2, 1, true}, {1, 2}},
       {{2, 1, 2}, {1, 2, 1}},
       {"Results: ", "2: [2,1,2]", "1: [1,2,1]"},
       "POSSIBLE: [[2,1,2],[1,2,1]]"},
      {"loop",
       {{1, 1}, {1, 2}},
       {{1, 1, 2}, {2, 1, 1}},
       {"Results: ", "1: [1,1,2]", "2: [2,1,1]"},
       "POSSIBLE: [[1,1,2],[2,1,1]]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CapturedDiagnostics captured;
    EXPECT_EQ(SolveIt(c.edges), c.results);
    EXPECT_EQ(captured.lines, c.lines);
    EXPECT_TRUE(captured.messages.empty());

    captured.clear();
    EXPECT_EQ(SolveIt(c.edges, false, true), c.results);
    EXPECT_EQ(captured.messages, std::vector<std::string>{c.message});

    // First only: the first solution or nothing, no log lines, a message only for none.
    captured.clear();
    auto first = SolveIt(c.edges, true, true);
    EXPECT_EQ(first, c.results.empty() ? std::vector<Sequence>{} : std::vector<Sequence>{c.results.front()});
    EXPECT_TRUE(captured.lines.empty());
    EXPECT_EQ(captured.messages,
              c.results.empty() ? std::vector<std::string>{"IMPOSSIBLE"} : std::vector<std::string>{});
  }
}

TEST(SolveIt, ListOrderDecidesTheFirstSolution) {
  CapturedDiagnostics quiet;
  EXPECT_EQ(SolveIt({{1, 2}, {2, 3}, {3, 1}}, true), only({1, 2, 3, 1}));
  EXPECT_EQ(SolveIt({{3, 1}, {1, 2}, {2, 3}}, true), only({3, 1, 2, 3}));
  // From 1 the edge to 3 is listed before the edge to 2, so the walk is 1, 3, 2, 1 and not 1, 2,
  // 3, 1.
  EXPECT_EQ(SolveIt({{1, 3}, {1, 2}, {2, 3}}, true), only({1, 3, 2, 1}));
}

TEST(SolveItIterate, OutcomeOfAWalk) {
  EdgeList edges = {{1, 2}, {2, 3}};
  // An outcome holds the node where the walk stopped, the edges left over and the nodes visited;
  // no edges left means success.
  EXPECT_EQ(figures::SolveIt_Iterate(1, edges, {}), (figures::SearchOutcome{3, {}, {1, 2, 3}}));
  // The walk so far is kept as a prefix: 7 stays in front though no edge joins it to 3.
  EXPECT_EQ(figures::SolveIt_Iterate(3, edges, {7}), (figures::SearchOutcome{1, {}, {7, 3, 2, 1}}));
  // A dead end returns where it stood, with the list and the walk as they were.
  EXPECT_EQ(figures::SolveIt_Iterate(2, edges, {5}), (figures::SearchOutcome{2, edges, {5, 2}}));
  EXPECT_EQ(figures::SolveIt_Iterate(9, edges, {}), (figures::SearchOutcome{9, edges, {9}}));
  EXPECT_EQ(figures::SolveIt_Iterate(4, {}, {}), (figures::SearchOutcome{4, {}, {4}}));
}

TEST(SolveItEdgesCopy, LeavesOutTheFirstJoiningEdgeOnly) {
  EdgeList edges = {{3, 1}, {2, 1, true}, {1, 2}, {1, 2}};
  // Direction plays no part in the match: the one-way 2 to 1 is the first edge joining 1 and 2, so
  // it goes and both two-way ones stay.
  EXPECT_EQ(figures::SolveIt_Edges_Copy(edges, 1, 2), (EdgeList{{3, 1}, {1, 2}, {1, 2}}));
  EXPECT_EQ(figures::SolveIt_Edges_Copy(edges, 1, 3), (EdgeList{{2, 1, true}, {1, 2}, {1, 2}}));
  EXPECT_EQ(figures::SolveIt_Edges_Copy(edges, 2, 3), edges);
  EXPECT_EQ(edges.size(), 4u);
}

TEST(SolverEdges, EachEdgeStandsAsOftenAsItMustBeTraversed) {
  figures::FigureRecord r;
  r.nodes = {{1, {}}, {2, {}}, {3, {}}};
  // The third value is the count: 2 yields two copies, 0 yields none. The one-way flag carries
  // over.
  r.edges = {{1, 2, 2, false}, {2, 3, 0, false}, {3, 1, 1, true}};
  EXPECT_EQ(figures::solverEdges(r), (EdgeList{{1, 2}, {1, 2}, {3, 1, true}}));
}

TEST(ListForms, Sequences) {
  EXPECT_EQ(figures::sequenceToText({}), "[]");
  EXPECT_EQ(figures::sequenceToText({1, 20, 3}), "[1,20,3]");
  EXPECT_EQ(figures::resultsToText({}), "[]");
  EXPECT_EQ(figures::resultsToText({{1, 2}, {2, 1}}), "[[1,2],[2,1]]");
}

// Board edges carry steps (what remains), creator edges have none; both come by pointer or
// by reference.
struct BoardEdge {
  int p1, p2;
  bool diode;
  double steps;
};
struct CreatorEdge {
  int p1, p2;
  bool diode;
};

TEST(SolveItCurrent, AnyEdgeKind) {
  CapturedDiagnostics quiet;
  std::vector<CreatorEdge> creator = {{1, 2, false}, {2, 3, false}, {3, 1, false}};
  EXPECT_EQ(figures::SolveIt_Current(creator, true), only({1, 2, 3, 1}));

  BoardEdge a{1, 2, false, 2}, b{2, 3, false, 0}, c{3, 1, true, 1};
  std::vector<BoardEdge*> board = {&a, &b, &c};
  // 1-2 twice and 3 to 1 one way: only from 3.
  EXPECT_EQ(figures::SolveIt_Current(board), only({3, 1, 2, 1}));
  // `board` points at these objects, so the new steps count without rebuilding it. The edges are
  // now 1-2 twice and 2-3 once; a walk from 1 gets stuck with an edge left, so 2 and 3 are the
  // solving starts.
  b.steps = 1;
  c.steps = 0;
  EXPECT_EQ(figures::SolveIt_Current(board), (std::vector<Sequence>{{2, 1, 2, 3}, {3, 2, 1, 2}}));

  std::vector<std::unique_ptr<CreatorEdge>> owned;
  owned.push_back(std::make_unique<CreatorEdge>(CreatorEdge{1, 2, true}));
  quiet.clear();
  EXPECT_EQ(figures::SolveIt_Current(owned, false, true), only({1, 2}));
  EXPECT_EQ(quiet.messages, std::vector<std::string>{"POSSIBLE: [[1,2]]"});
}

}  // namespace
