// The path solver on small random figures: every answer is a legal full path (it starts at its
// start node, each step uses an edge still owed, one-way edges only forwards, and every
// traversal is used), first-only agrees with the full search, and each start is tried.
#include <vector>

#include "figures/figure_record.h"
#include "figures/solution_check.h"
#include "figures/solver.h"
#include "figures_quiet.h"
#include "fuzz_check.h"

namespace {

// Whether the path walks every traversal of the list exactly once by the board's move rules:
// a step from a to b needs a traversal left that allows it (one-way edges only from p1), and
// then the first edge left that joins a and b, either way round, loses the traversal.
bool legalFullPath(const figures::EdgeList& edges, const figures::Sequence& path) {
  if (path.size() != edges.size() + 1) return false;
  std::vector<bool> used(edges.size(), false);
  for (std::size_t i = 0; i + 1 < path.size(); ++i) {
    int a = path[i], b = path[i + 1];
    bool allowed = false;
    for (std::size_t k = 0; k < edges.size(); ++k) {
      const auto& e = edges[k];
      if (!used[k] && ((e.p1 == a && e.p2 == b) || (!e.diode && e.p2 == a && e.p1 == b))) allowed = true;
    }
    if (!allowed) return false;
    for (std::size_t k = 0; k < edges.size(); ++k) {
      const auto& e = edges[k];
      if (!used[k] && ((e.p1 == a && e.p2 == b) || (e.p2 == a && e.p1 == b))) {
        used[k] = true;
        break;
      }
    }
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static QuietFigures quiet;
  // Two bytes an edge, at most 14 edges over at most 8 nodes: big enough for every shape of
  // dead end, small enough that the exhaustive search stays quick.
  figures::EdgeList edges;
  for (std::size_t i = 0; i + 1 < size && edges.size() < 14; i += 2) {
    int p1 = data[i] % 8 + 1, p2 = (data[i] / 8) % 8 + 1;
    bool diode = data[i + 1] & 1;
    if (p1 == p2) continue;
    edges.push_back({p1, p2, diode});
  }
  if (edges.empty()) return 0;

  std::vector<figures::Sequence> all = figures::SolveIt(edges, false, false);
  std::vector<figures::Sequence> first = figures::SolveIt(edges, true, false);
  for (const auto& path : all) FUZZ_CHECK(legalFullPath(edges, path), figures::sequenceToText(path).c_str());
  for (const auto& path : first)
    FUZZ_CHECK(legalFullPath(edges, path), figures::sequenceToText(path).c_str());
  FUZZ_CHECK(first.size() <= 1, "first-only gives at most one");
  FUZZ_CHECK(first.empty() == all.empty(), "first-only finds a path exactly when the full search does");
  if (!first.empty()) FUZZ_CHECK(first[0] == all[0], "the first path is the full search's first");
  // At most one per start node, each from a different start.
  for (std::size_t i = 0; i < all.size(); ++i)
    for (std::size_t j = i + 1; j < all.size(); ++j) FUZZ_CHECK(all[i][0] != all[j][0], "one path per start");

  // The stored-solution check agrees with the path rules on the solver's answers.
  if (!first.empty()) {
    figures::FigureRecord r;
    for (const auto& e : edges) {
      r.nodes[e.p1] = {0, 0};
      r.nodes[e.p2] = {0, 0};
      r.edges.push_back({e.p1, e.p2, 1, e.diode});
    }
    r.fix = first[0];
    r.hasFix = true;
    FUZZ_CHECK(figures::confirmIfSolved(r), figures::sequenceToText(first[0]).c_str());
  }
  return 0;
}
