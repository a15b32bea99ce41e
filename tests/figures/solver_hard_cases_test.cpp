// The figures that used to hang the solver: every answer in full (no cut-off under the default
// bound), checked against the plain walk wherever it finishes, and every solution walked again
// by the rules.
#include <gtest/gtest.h>

#include <random>

#include "figures/capture.h"
#include "figures/hard_cases.h"
#include "figures/reference_walk.h"
#include "figures/solver.h"

namespace {

using figures::EdgeList;
using figures::Sequence;

// The plain walk within a budget of steps, if it finishes.
std::optional<figures::SearchOutcome> plainWalk(int node, const EdgeList& edges, const Sequence& before) {
  long long budget = 200'000;
  figures::SearchOutcome out;
  if (!reference::iterateWithin(node, edges, before, budget, out)) return std::nullopt;
  return out;
}

TEST(SolverHardCases, AnsweredInFullAndEverySolutionWalksTheFigure) {
  CapturedDiagnostics quiet;
  for (const auto& c : hard_cases::all()) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(c.edges.size(), 48u);
    figures::PathSearch all(c.edges);
    EXPECT_TRUE(all.advance(figures::SolveLimits::kDefaultPositions));
    EXPECT_FALSE(all.cutOff());
    for (const Sequence& path : all.results()) {
      EXPECT_EQ(path.size(), 49u);
      EXPECT_TRUE(reference::walksEveryEdge(c.edges, path)) << figures::sequenceToText(path);
    }
    // First only: the first of them.
    auto first = figures::SolveIt(c.edges, true);
    EXPECT_EQ(first,
              all.results().empty() ? std::vector<Sequence>{} : std::vector<Sequence>{all.results().front()});
  }
}

TEST(SolverHardCases, EachStartAsThePlainWalkWhereItFinishes) {
  CapturedDiagnostics quiet;
  int compared = 0;
  for (const auto& c : hard_cases::all()) {
    SCOPED_TRACE(c.name);
    figures::PathSearch all(c.edges);
    all.advance(figures::SolveLimits::kDefaultPositions);
    size_t found = 0;
    for (const auto& line : quiet.lines) {
      if (line == "Results: ") continue;
      const int start = std::stoi(line);
      SCOPED_TRACE(line);
      const figures::SearchOutcome outcome = figures::SolveIt_Iterate(start, c.edges, {});
      // The walk from one start tells the same as the search over all of them.
      if (line.ends_with(": Impossible")) {
        EXPECT_FALSE(outcome.edges.empty());
      } else {
        ASSERT_TRUE(outcome.edges.empty());
        ASSERT_LT(found, all.results().size());
        EXPECT_EQ(outcome.sequence, all.results()[found++]);
      }
      if (auto plain = plainWalk(start, c.edges, {})) {
        EXPECT_EQ(outcome, *plain);
        ++compared;
      }
    }
    EXPECT_EQ(found, all.results().size());
    quiet.clear();
  }
  // The plain walk finishes some of them at least (4n_noloops from 3).
  EXPECT_GT(compared, 0);
}

// Deep in each figure the plain walk finishes: from positions part way along a solution, or
// one step off it, or reached by steps at random, the rest of the walk is the plain walk's,
// dead end or not.
TEST(SolverHardCases, FromPositionsDeepInTheFiguresAsThePlainWalk) {
  std::mt19937 rng(2024);
  CapturedDiagnostics quiet;
  int compared = 0, deadEnds = 0;
  for (const auto& c : hard_cases::all()) {
    SCOPED_TRACE(c.name);
    const std::vector<Sequence> solutions = figures::SolveIt(c.edges);
    for (int round = 0; round < 150; ++round) {
      EdgeList left = c.edges;
      Sequence before;
      const size_t keep = std::uniform_int_distribution<size_t>(8, 18)(rng);
      auto step = [&](int from, int to) {
        before.push_back(from);
        left = reference::edgesCopy(left, from, to);
        return to;
      };
      int at = 0;
      if (!solutions.empty() && round % 3 != 0) {
        const Sequence& path = solutions[static_cast<size_t>(round) % solutions.size()];
        at = path.front();
        for (size_t i = 1; left.size() > keep; ++i) at = step(at, path[i]);
        if (round % 3 == 2) {  // one step off the solution
          std::vector<int> offered = reference::options(at, left);
          if (!offered.empty())
            at = step(at, offered[std::uniform_int_distribution<size_t>(0, offered.size() - 1)(rng)]);
        }
      } else {
        at = c.edges[std::uniform_int_distribution<size_t>(0, c.edges.size() - 1)(rng)].p1;
        while (left.size() > keep) {
          std::vector<int> offered = reference::options(at, left);
          if (offered.empty()) break;
          at = step(at, offered[std::uniform_int_distribution<size_t>(0, offered.size() - 1)(rng)]);
        }
      }
      auto plain = plainWalk(at, left, before);
      if (!plain) continue;
      SCOPED_TRACE(::testing::PrintToString(left));
      EXPECT_EQ(figures::SolveIt_Iterate(at, left, before), *plain);
      ++compared;
      deadEnds += !plain->edges.empty();
    }
  }
  // Both outcomes were met often enough to mean something.
  EXPECT_GT(compared, 300);
  EXPECT_GT(deadEnds, 100);
  EXPECT_GT(compared - deadEnds, 100);
}

// Under a bound the all-solutions search stops where it stands: the solutions found so far,
// "Cut off" for the start it was on, "Not tried" for those after it, and the message saying so.
TEST(SolverHardCases, CutOffUnderABound) {
  const auto cases = hard_cases::all();
  const auto it =
      std::find_if(cases.begin(), cases.end(), [](const auto& c) { return c.name == "6n_noloops"; });
  ASSERT_NE(it, cases.end());
  CapturedDiagnostics captured;
  const auto whole = figures::SolveIt(it->edges);
  const std::vector<std::string> wholeLines = captured.lines;
  ASSERT_EQ(whole.size(), 2u);
  // The positions the first solution takes; one more is not enough for the second.
  figures::PathSearch probe(it->edges);
  while (probe.results().empty()) ASSERT_FALSE(probe.advance(1));
  const std::uint64_t enough = probe.positions();

  captured.clear();
  figures::PathSearch bounded(it->edges, false, true, figures::SolveLimits{enough + 1});
  EXPECT_TRUE(bounded.advance(std::numeric_limits<std::uint64_t>::max()));
  EXPECT_TRUE(bounded.done());
  EXPECT_TRUE(bounded.cutOff());
  EXPECT_EQ(bounded.positions(), enough + 1);
  EXPECT_EQ(bounded.results(), std::vector<Sequence>{whole.front()});
  // The lines of the whole search up to the start it was on, then what became of the rest.
  const std::vector<std::string>& lines = captured.lines;
  size_t cut = 0;
  while (cut < lines.size() && lines[cut] == wholeLines[cut]) ++cut;
  ASSERT_LT(cut, lines.size());
  EXPECT_GT(cut, 2u);  // past the first solution
  EXPECT_EQ(lines[cut], wholeLines[cut].substr(0, wholeLines[cut].find(':')) + ": Cut off");
  ASSERT_EQ(lines.size(), wholeLines.size());
  for (size_t i = cut + 1; i < lines.size(); ++i)
    EXPECT_EQ(lines[i], wholeLines[i].substr(0, wholeLines[i].find(':')) + ": Not tried");
  EXPECT_EQ(captured.messages, std::vector<std::string>{"CUT OFF after " + std::to_string(enough + 1) +
                                                        " positions: POSSIBLE so far: [" +
                                                        figures::sequenceToText(whole.front()) + "]"});

  // First only, cut before any solution: none, and the message says the search gave up.
  captured.clear();
  EXPECT_TRUE(figures::SolveIt(it->edges, true, true, figures::SolveLimits{enough - 1}).empty());
  EXPECT_TRUE(captured.lines.empty());
  EXPECT_EQ(captured.messages, std::vector<std::string>{"CUT OFF after " + std::to_string(enough - 1) +
                                                        " positions: no solution found"});
}

}  // namespace
