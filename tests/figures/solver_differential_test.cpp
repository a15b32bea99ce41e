// The solver against the plain walk, on thousands of random small edge lists with parallel
// edges, one-way edges and loops: the same results, log lines and messages, and the same
// outcome of every walk.
#include <gtest/gtest.h>

#include <random>

#include "figures/capture.h"
#include "figures/reference_walk.h"
#include "figures/solver.h"

namespace {

using figures::EdgeList;

// Few nodes and several edges, so that repeats, loops and dead ends are common. Node numbers
// are not contiguous, and one-way edges run both ways.
EdgeList randomEdges(std::mt19937& rng) {
  static constexpr int kNames[] = {1, 2, 4, 7, 10};
  int nodes = std::uniform_int_distribution<int>(1, 5)(rng);
  int count = std::uniform_int_distribution<int>(0, 9)(rng);
  std::uniform_int_distribution<int> pick(0, nodes - 1);
  std::uniform_real_distribution<double> chance(0, 1);
  EdgeList edges;
  for (int i = 0; i < count; ++i) {
    if (!edges.empty() && chance(rng) < 0.2) {
      figures::SolverEdge again = edges[std::uniform_int_distribution<size_t>(0, edges.size() - 1)(rng)];
      if (chance(rng) < 0.3) std::swap(again.p1, again.p2);
      edges.push_back(again);
      continue;
    }
    int a = kNames[pick(rng)];
    int b = chance(rng) < 0.1 ? a : kNames[pick(rng)];
    edges.push_back({a, b, chance(rng) < 0.3});
  }
  return edges;
}

std::string describe(const EdgeList& edges) {
  std::string out;
  for (const auto& e : edges)
    out += std::to_string(e.p1) + (e.diode ? ">" : "-") + std::to_string(e.p2) + " ";
  return out;
}

TEST(SolverDifferential, SameAsThePlainWalk) {
  std::mt19937 rng(1234);
  int solvable = 0, impossible = 0;
  CapturedDiagnostics captured;
  for (int round = 0; round < 4000; ++round) {
    EdgeList edges = randomEdges(rng);
    SCOPED_TRACE(describe(edges));
    for (bool firstOnly : {false, true}) {
      for (bool message : {false, true}) {
        reference::Run expected = reference::solve(edges, firstOnly, message);
        captured.clear();
        auto results = figures::SolveIt(edges, firstOnly, message);
        ASSERT_EQ(results, expected.results) << "firstOnly " << firstOnly;
        ASSERT_EQ(captured.lines, expected.lines);
        ASSERT_EQ(captured.messages, expected.messages);
      }
    }
    (figures::SolveIt(edges, true).empty() ? impossible : solvable)++;

    // A walk from any node, even one no edge touches, after some path already walked.
    int from = std::uniform_int_distribution<int>(0, 3)(rng) == 0 ? 99 : (edges.empty() ? 1 : edges[0].p2);
    figures::Sequence before = {5, 6};
    EXPECT_EQ(figures::SolveIt_Iterate(from, edges, before), reference::iterate(from, edges, before));
  }
  // Both kinds of case were met often enough to mean something.
  EXPECT_GT(solvable, 1000);
  EXPECT_GT(impossible, 1000);
}

}  // namespace
