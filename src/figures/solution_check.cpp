/*
 * Replays a path against a list of edges, one edge used up per step, to tell whether it draws the
 * whole figure. confirmIfSolved expands a record's edges by stepsStart into a list of its own, and
 * confirmIfSolved_deleteEdge strikes them from it. drawsEveryTraversal leaves the caller's list
 * alone and marks used entries by index.
 */
#include "figures/solution_check.h"

#include "figures/figure_table.h"

namespace figures {

bool confirmIfSolved(int id) {
  auto record = Figures_Get(id);
  return record && confirmIfSolved(*record);
}

bool confirmIfSolved(const FigureRecord& record) {
  if (!record.hasFix || record.fix.empty()) return false;

  // Edges traversed once keep their order; an edge that must be traversed more often stands
  // after them, once per traversal. An edge of 0 traversals disappears.
  EdgeList edges;
  for (const auto& edge : record.edges)
    if (edge.stepsStart == 1) edges.push_back({edge.p1, edge.p2, false});
  for (const auto& edge : record.edges)
    if (edge.stepsStart != 1)
      for (int i = 0; i < edge.stepsStart; ++i) edges.push_back({edge.p1, edge.p2, false});

  for (size_t i = 1; i < record.fix.size(); ++i)
    if (!confirmIfSolved_deleteEdge(edges, record.fix[i - 1], record.fix[i])) return false;
  return edges.empty();
}

bool drawsEveryTraversal(const EdgeList& edges, const Sequence& path) {
  // Each step below uses up exactly one edge, so with this length a path that gets through has
  // used them all, and no final check is needed.
  if (path.size() != edges.size() + 1) return false;
  std::vector<bool> used(edges.size(), false);
  for (size_t i = 0; i + 1 < path.size(); ++i) {
    const int a = path[i], b = path[i + 1];
    bool allowed = false;
    for (size_t k = 0; k < edges.size() && !allowed; ++k) {
      const SolverEdge& e = edges[k];
      allowed = !used[k] && ((e.p1 == a && e.p2 == b) || (!e.diode && e.p2 == a && e.p1 == b));
    }
    if (!allowed) return false;
    // The edge used up may differ from the one that allowed the step. With a one-way 1 to 2 listed
    // before a plain 1-2, a step from 2 to 1 is allowed by the plain edge but uses up the one-way
    // one.
    for (size_t k = 0; k < edges.size(); ++k) {
      const SolverEdge& e = edges[k];
      if (!used[k] && ((e.p1 == a && e.p2 == b) || (e.p2 == a && e.p1 == b))) {
        used[k] = true;
        break;
      }
    }
  }
  return true;
}

bool confirmIfSolved_deleteEdge(EdgeList& edges, int a, int b) {
  for (auto it = edges.begin(); it != edges.end(); ++it) {
    if ((it->p1 == a && it->p2 == b) || (it->p1 == b && it->p2 == a)) {
      edges.erase(it);
      return true;
    }
  }
  return false;
}

}  // namespace figures
