#pragma once
// The path search exactly as the game describes it, with no shortcut: every step copies the
// edge list and the sequence, every option is tried, nothing is remembered. Slow on purpose;
// the real solver must give the same answers, and the benchmarks measure how much faster it is.
#include <algorithm>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "figures/solver.h"

namespace reference {

using figures::EdgeList;
using figures::SearchOutcome;
using figures::Sequence;

inline EdgeList edgesCopy(const EdgeList& edges, int a, int b) {
  EdgeList out;
  bool skipped = false;
  for (const auto& e : edges) {
    if (!skipped && ((e.p1 == a && e.p2 == b) || (e.p1 == b && e.p2 == a))) {
      skipped = true;
      continue;
    }
    out.push_back(e);
  }
  return out;
}

// The options at v, in list order: a two-way edge offers its other end, a one-way edge its p2
// from p1 only, a loop its node twice.
inline std::vector<int> options(int v, const EdgeList& edges) {
  std::vector<int> out;
  for (const auto& e : edges) {
    if (e.diode && e.p1 != v) continue;
    if (e.p1 == v) out.push_back(e.p2);
    if (e.p2 == v) out.push_back(e.p1);
  }
  return out;
}

// The walk with a budget of steps; false when the budget ran out before the walk ended.
inline bool iterateWithin(int v, EdgeList edges, Sequence sequence, long long& budget, SearchOutcome& out) {
  sequence.push_back(v);
  for (int w : options(v, edges)) {
    if (--budget < 0) return false;
    if (!iterateWithin(w, edgesCopy(edges, v, w), sequence, budget, out)) return false;
    if (out.edges.empty()) return true;
  }
  out = {v, std::move(edges), std::move(sequence)};
  return true;
}

inline SearchOutcome iterate(int v, EdgeList edges, Sequence sequence) {
  long long unbounded = std::numeric_limits<long long>::max();
  SearchOutcome out;
  iterateWithin(v, std::move(edges), std::move(sequence), unbounded, out);
  return out;
}

// Does `path` walk the list to its end by the rules, each step offered where it is taken?
inline bool walksEveryEdge(const EdgeList& edges, const Sequence& path) {
  if (path.empty()) return false;
  EdgeList left = edges;
  for (size_t i = 1; i < path.size(); ++i) {
    std::vector<int> offered = options(path[i - 1], left);
    if (std::find(offered.begin(), offered.end(), path[i]) == offered.end()) return false;
    left = edgesCopy(left, path[i - 1], path[i]);
  }
  return left.empty();
}

inline std::string text(const Sequence& s) {
  std::string out = "[";
  for (size_t i = 0; i < s.size(); ++i) out += (i ? "," : "") + std::to_string(s[i]);
  return out + "]";
}

struct Run {
  std::vector<Sequence> results;
  std::vector<std::string> lines;
  std::vector<std::string> messages;
};

// SolveIt by the plain walk, within a budget of steps over all starts: none when it ran out.
inline std::optional<Run> solveWithin(const EdgeList& edges, bool firstOnly, bool message, long long budget) {
  Run run;
  std::vector<int> starts;
  for (const auto& e : edges)
    for (int n : {e.p1, e.p2}) {
      bool known = false;
      for (int s : starts) known = known || s == n;
      if (!known) starts.push_back(n);
    }
  if (!firstOnly) run.lines.push_back("Results: ");
  for (int start : starts) {
    SearchOutcome out;
    if (!iterateWithin(start, edges, {}, budget, out)) return std::nullopt;
    if (out.edges.empty()) {
      if (firstOnly) {
        run.results.push_back(out.sequence);
        return run;
      }
      run.lines.push_back(std::to_string(start) + ": " + text(out.sequence));
      run.results.push_back(out.sequence);
    } else if (!firstOnly) {
      run.lines.push_back(std::to_string(start) + ": Impossible");
    }
  }
  if (message) {
    if (run.results.empty()) {
      run.messages.push_back("IMPOSSIBLE");
    } else {
      std::string all = "[";
      for (size_t i = 0; i < run.results.size(); ++i) all += (i ? "," : "") + text(run.results[i]);
      run.messages.push_back("POSSIBLE: " + all + "]");
    }
  }
  return run;
}

inline Run solve(const EdgeList& edges, bool firstOnly, bool message) {
  return *solveWithin(edges, firstOnly, message, std::numeric_limits<long long>::max());
}

}  // namespace reference
