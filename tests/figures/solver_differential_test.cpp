// The solver against the plain walk, on thousands of random small edge lists with parallel
// edges, one-way edges and loops: the same results, log lines and messages, and the same
// outcome of every walk. Then on lists of many edges between few nodes, one-way and two-way
// mixed between the same nodes, where the order of a pair's steps decides most dead ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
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

// Up to 13 traversals over two to four nodes: every pair stands several times, with one-way
// edges both ways and two-way edges in any order, and loops.
EdgeList crowdedEdges(std::mt19937& rng) {
  const int nodes = std::uniform_int_distribution<int>(2, 4)(rng);
  const int count = std::uniform_int_distribution<int>(6, 13)(rng);
  std::uniform_int_distribution<int> pick(1, nodes);
  std::uniform_real_distribution<double> chance(0, 1);
  const double oneWay = chance(rng), loop = chance(rng) < 0.5 ? 0.0 : 0.15;
  EdgeList edges;
  while (static_cast<int>(edges.size()) < count) {
    int a = pick(rng), b = pick(rng);
    if (a == b && chance(rng) >= loop) continue;
    edges.push_back({a, b, chance(rng) < oneWay});
  }
  return edges;
}

TEST(SolverDifferential, CrowdedPairsSameAsThePlainWalk) {
  std::mt19937 rng(77);
  // The plain walk tries every repeat of an edge again, so some of these take it too long:
  // those are left out.
  constexpr long long kBudget = 100'000;
  int solvable = 0, impossible = 0, walked = 0;
  CapturedDiagnostics captured;
  for (int round = 0; round < 1500; ++round) {
    EdgeList edges = crowdedEdges(rng);
    SCOPED_TRACE(describe(edges));
    auto expectedAll = reference::solveWithin(edges, false, true, kBudget);
    if (!expectedAll) continue;
    for (bool firstOnly : {false, true}) {
      reference::Run expected =
          firstOnly ? *reference::solveWithin(edges, true, true, kBudget) : *expectedAll;
      captured.clear();
      ASSERT_EQ(figures::SolveIt(edges, firstOnly, true), expected.results) << "firstOnly " << firstOnly;
      ASSERT_EQ(captured.lines, expected.lines);
      ASSERT_EQ(captured.messages, expected.messages);
    }
    (expectedAll->results.empty() ? impossible : solvable)++;

    // From the middle of a walk: a few steps by the rules, then the rest.
    const int node = edges[0].p1;
    EdgeList left = edges;
    figures::Sequence before;
    int at = node;
    for (int step = std::uniform_int_distribution<int>(0, 4)(rng); step > 0; --step) {
      std::vector<int> offered = reference::options(at, left);
      if (offered.empty()) break;
      const int next = offered[std::uniform_int_distribution<size_t>(0, offered.size() - 1)(rng)];
      before.push_back(at);
      left = reference::edgesCopy(left, at, next);
      at = next;
    }
    walked += !before.empty();
    ASSERT_EQ(figures::SolveIt_Iterate(at, left, before), reference::iterate(at, left, before));
  }
  EXPECT_GT(solvable, 300);
  EXPECT_GT(impossible, 300);
  EXPECT_GT(walked, 500);
}

// Where every pair's steps may all go either way, or all go one and the same way, the tests
// of a position are exact: the search never remembers a dead end, however the list is made.
TEST(SolverDifferential, NoDeadEndWhereNoPairMixesFreeStepsAndATail) {
  std::mt19937 rng(5);
  std::uniform_real_distribution<double> chance(0, 1);
  int solvable = 0, impossible = 0;
  CapturedDiagnostics quiet;
  for (int round = 0; round < 400; ++round) {
    const int nodes = std::uniform_int_distribution<int>(2, 9)(rng);
    const int count = std::uniform_int_distribution<int>(4, 48)(rng);
    std::uniform_int_distribution<int> pick(1, nodes);
    const double oneWay = chance(rng);
    // The first edge of a pair makes it two-way or one-way (either way round); a one-way pair
    // may turn two-way for the rest of its edges, as its steps then still all go either way.
    std::map<std::pair<int, int>, figures::SolverEdge> pairs;
    EdgeList edges;
    while (static_cast<int>(edges.size()) < count) {
      const int a = pick(rng), b = pick(rng);
      auto it = pairs.find(std::minmax(a, b));
      if (it == pairs.end())
        it =
            pairs.emplace(std::minmax(a, b), figures::SolverEdge{a, b, a != b && chance(rng) < oneWay}).first;
      else if (it->second.diode && chance(rng) < 0.2)
        it->second.diode = false;
      edges.push_back(it->second);
    }
    SCOPED_TRACE(describe(edges));
    figures::PathSearch search(edges, false, false);
    search.advance(std::numeric_limits<std::uint64_t>::max());
    ASSERT_TRUE(search.done());
    ASSERT_FALSE(search.cutOff());
    EXPECT_EQ(search.deadEnds(), 0u);
    (search.results().empty() ? impossible : solvable)++;
  }
  EXPECT_GT(solvable, 50);
  EXPECT_GT(impossible, 50);
}

}  // namespace
