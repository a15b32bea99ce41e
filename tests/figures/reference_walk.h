#pragma once
// The path search exactly as the game describes it, with no shortcut: every step copies the
// edge list and the sequence, every option is tried, nothing is remembered. Slow on purpose;
// the real solver must give the same answers, and the benchmarks measure how much faster it is.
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

inline SearchOutcome iterate(int v, EdgeList edges, Sequence sequence) {
  sequence.push_back(v);
  std::vector<int> options;
  for (const auto& e : edges) {
    if (e.diode && e.p1 != v) continue;
    if (e.p1 == v) options.push_back(e.p2);
    if (e.p2 == v) options.push_back(e.p1);
  }
  for (int w : options) {
    SearchOutcome out = iterate(w, edgesCopy(edges, v, w), sequence);
    if (out.edges.empty()) return out;
  }
  return {v, std::move(edges), std::move(sequence)};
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

inline Run solve(const EdgeList& edges, bool firstOnly, bool message) {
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
    SearchOutcome out = iterate(start, edges, {});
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

}  // namespace reference
