#pragma once
#include <concepts>
#include <cstdint>
#include <memory>
#include <ostream>
#include <ranges>
#include <string>
#include <type_traits>
#include <vector>

#include "figures/figure_record.h"

namespace figures {

// One traversal the path must make: an edge that must be traversed k times stands in the
// list k times. The list's order decides the search's order, so which solution comes first.
struct SolverEdge {
  int p1 = 0;
  int p2 = 0;
  bool diode = false;  // true: only from p1 to p2
  bool operator==(const SolverEdge&) const = default;
  friend void PrintTo(const SolverEdge& e, std::ostream* os) {
    *os << e.p1 << (e.diode ? "->" : "-") << e.p2;
  }
};
using EdgeList = std::vector<SolverEdge>;
using Sequence = std::vector<int>;  // the start node, then every node the path reaches

// Where one walk ended: its last node, the edges it left, the nodes it walked. Complete when
// no edge is left.
struct SearchOutcome {
  int node = 0;
  EdgeList edges;
  Sequence sequence;
  bool operator==(const SearchOutcome&) const = default;
};

// How far one solve may go. Every step the search tries counts as one position; past the
// bound the search stops and hands back what it has found. The bound also bounds the memory
// of dead ends, which holds at most one entry per position tried.
struct SolveLimits {
  // Under a second of searching on a desktop machine, and some 16 MB of dead ends (twice that
  // for a figure of very many pairs, whose positions take two words).
  static constexpr std::uint64_t kDefaultPositions = 800'000;
  std::uint64_t maxPositions = kDefaultPositions;
};

// Searches, depth first, for one stroke over every edge from each start node in turn (the
// distinct nodes of the list in order of first appearance, p1 before p2).
// All solutions (firstOnly false): at most one per start node, in start order; logs
// "Results: ", then "<start>: [a,b,…]" or "<start>: Impossible" for each start.
// First only: a list holding the first solution found, or the empty list; logs nothing.
// With message: shows "POSSIBLE: [[…],…]" when there is a solution, "IMPOSSIBLE" when there is
// none; first-only with a solution shows nothing.
// The results are those of the plain exhaustive walk: branches that can no longer be
// completed are cut and dead positions are remembered, so it stays fast. When the walk needs
// more than limits.maxPositions, it stops: the start it was on logs "<start>: Cut off", the
// starts after it "<start>: Not tried", the results are those found so far, and the message
// (with message) is cutOffMessage's.
std::vector<Sequence> SolveIt(const EdgeList& edges, bool firstOnly = false, bool message = false,
                              SolveLimits limits = {});

// The search of SolveIt, in slices: the creator runs it a few milliseconds per frame, so the
// screen stays live and the author can stop it. Log lines come as each start is done, the
// message when the whole search is.
class PathSearch {
 public:
  PathSearch(const EdgeList& edges, bool firstOnly = false, bool message = false, SolveLimits limits = {});
  ~PathSearch();
  PathSearch(PathSearch&&) noexcept;
  PathSearch& operator=(PathSearch&&) noexcept;

  // Tries up to `positions` more positions. True once the search is over (done).
  bool advance(std::uint64_t positions);
  bool done() const;
  // Over because it reached limits.maxPositions: the results are only those found before.
  bool cutOff() const;
  // The solutions so far, in start order (first-only: at most one).
  const std::vector<Sequence>& results() const;
  // Progress: positions tried, starts searched to their end, starts in all.
  std::uint64_t positions() const;
  int startsDone() const;
  int startCount() const;
  // Positions found to fail and remembered, over every start so far. None where no pair has
  // both steps that may go either way and a one-way tail: there the tests are exact.
  std::uint64_t deadEnds() const;

 private:
  friend SearchOutcome SolveIt_Iterate(int node, const EdgeList& edges, const Sequence& sequence);
  class Engine;
  void endStart(bool found);
  void finish();

  std::unique_ptr<Engine> engine_;
  bool firstOnly_ = false;
  bool message_ = false;
  SolveLimits limits_;
  std::vector<int> starts_;
  size_t current_ = 0;    // the start being searched
  bool walking_ = false;  // the walk from starts_[current_] has begun
  bool done_ = false;
  bool cutOff_ = false;
  std::uint64_t positions_ = 0;
  std::vector<Sequence> results_;
};

// The message of a search that reached its bound: "CUT OFF after <n> positions: " followed by
// "POSSIBLE so far: [[…]]" or "no solution found".
std::string cutOffMessage(std::uint64_t positions, const std::vector<Sequence>& results);

// The walk from node over edges, having walked sequence: the first complete path in search
// order, or (node, edges, sequence + node) when there is none. It has no bound: it answers
// exactly what the plain walk answers, however long that takes.
SearchOutcome SolveIt_Iterate(int node, const EdgeList& edges, const Sequence& sequence);

// A new list without the first edge that joins a and b in either orientation, one-way or not.
EdgeList SolveIt_Edges_Copy(const EdgeList& edges, int a, int b);

// The record's edges for the solver: each edge stepsStart times, in record order.
EdgeList solverEdges(const FigureRecord& record);

// List forms of the debug log: "[1,2,3,1]" and "[[1,2,3,1],[2,1,3,2]]".
std::string sequenceToText(const Sequence& sequence);
std::string resultsToText(const std::vector<Sequence>& results);

// Something with p1, p2 and diode: a board or creator edge.
template <class E>
concept SolverEdgeLike = requires(const E& e) {
  e.p1;
  e.p2;
  e.diode;
};

// An edge held directly or through a pointer (raw or smart).
template <class T>
concept SolvableEdge = SolverEdgeLike<std::remove_cvref_t<T>> ||
    requires(const std::remove_cvref_t<T>& item) {
  requires SolverEdgeLike<std::remove_cvref_t<decltype(*item)>>;
};

namespace detail {
template <class T>
const auto& edgeObject(const T& item) {
  if constexpr (SolverEdgeLike<T>)
    return item;
  else
    return *item;
}
}  // namespace detail

// SolveIt over edge entities, in the range's order (creation order, for the caller to give).
// An edge with a steps field stands that many times, else once: board edges carry steps, the
// traversals still owed, so the board solves what remains; creator edges stand once each.
template <std::ranges::input_range R>
requires SolvableEdge<std::ranges::range_reference_t<R>> std::vector<Sequence> SolveIt_Current(
    R&& edgeEntities, bool firstOnly = false, bool message = false) {
  EdgeList list;
  for (auto&& item : edgeEntities) {
    const auto& e = detail::edgeObject(item);
    int times = 1;
    if constexpr (requires { e.steps; }) times = static_cast<int>(e.steps);
    for (int i = 0; i < times; ++i)
      list.push_back({static_cast<int>(e.p1), static_cast<int>(e.p2), static_cast<bool>(e.diode)});
  }
  return SolveIt(list, firstOnly, message);
}

}  // namespace figures
