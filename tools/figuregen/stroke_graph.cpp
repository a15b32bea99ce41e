/*
 * Decides whether a figure can be drawn in one stroke, builds such a stroke, and estimates how
 * likely a random walk is to finish it. A drawing in progress is a vector left, holding the
 * traversals still owed and indexed like links_, plus the current node; the graph itself does not
 * change after construction. moves lists the next steps and completable tells whether the rest can
 * still be finished. stroke and measureDifficulty alternate the two, lowering one entry of left,
 * asking, and restoring it.
 */
#include "stroke_graph.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace figuregen {
namespace {

// Tracks connected components. find points nodes at their grandparent on the way up, which
// shortens later lookups without a second pass.
struct UnionFind {
  std::vector<int> parent;
  explicit UnionFind(int n) : parent(static_cast<size_t>(n)) { std::iota(parent.begin(), parent.end(), 0); }
  int find(int x) {
    while (parent[static_cast<size_t>(x)] != x)
      x = parent[static_cast<size_t>(x)] = parent[static_cast<size_t>(parent[static_cast<size_t>(x)])];
    return x;
  }
  void unite(int a, int b) { parent[static_cast<size_t>(find(a))] = find(b); }
};

// Augmenting paths on a dense matrix: the graphs have at most 24 nodes.
int maxFlow(std::vector<std::vector<int>>& cap, int s, int t) {
  // cap is consumed: on return it holds the residual capacities, so another run needs a fresh
  // matrix.
  int n = static_cast<int>(cap.size());
  int flow = 0;
  std::vector<int> prev(static_cast<size_t>(n));
  for (;;) {
    std::fill(prev.begin(), prev.end(), -1);
    // prev doubles as the visited mark, so the source is its own predecessor to keep the search
    // from entering it again.
    prev[static_cast<size_t>(s)] = s;
    std::vector<int> queue{s};
    for (size_t q = 0; q < queue.size() && prev[static_cast<size_t>(t)] < 0; ++q) {
      int x = queue[q];
      for (int y = 0; y < n; ++y) {
        if (prev[static_cast<size_t>(y)] < 0 && cap[static_cast<size_t>(x)][static_cast<size_t>(y)] > 0) {
          prev[static_cast<size_t>(y)] = x;
          queue.push_back(y);
        }
      }
    }
    if (prev[static_cast<size_t>(t)] < 0) return flow;
    int push = 1 << 20;
    for (int y = t; y != s; y = prev[static_cast<size_t>(y)])
      push = std::min(push, cap[static_cast<size_t>(prev[static_cast<size_t>(y)])][static_cast<size_t>(y)]);
    for (int y = t; y != s; y = prev[static_cast<size_t>(y)]) {
      cap[static_cast<size_t>(prev[static_cast<size_t>(y)])][static_cast<size_t>(y)] -= push;
      // The added reverse capacity lets a later path undo part of this one; without it an early
      // choice could block the maximum.
      cap[static_cast<size_t>(y)][static_cast<size_t>(prev[static_cast<size_t>(y)])] += push;
    }
    flow += push;
  }
}

}  // namespace

// A link is listed at both ends even when it is one-way; moves filters by direction.
StrokeGraph::StrokeGraph(const Figure& figure)
    : n_(static_cast<int>(figure.points.size())), links_(figure.links), incident_(figure.points.size()) {
  for (size_t i = 0; i < links_.size(); ++i) {
    incident_[static_cast<size_t>(links_[i].a)].push_back(static_cast<int>(i));
    incident_[static_cast<size_t>(links_[i].b)].push_back(static_cast<int>(i));
    anyDiode_ = anyDiode_ || links_[i].diode;
  }
}

std::vector<int> StrokeGraph::full() const {
  std::vector<int> left;
  for (const Link& e : links_) left.push_back(e.steps);
  return left;
}

int StrokeGraph::oddNodes() const {
  std::vector<int> deg(static_cast<size_t>(n_), 0);
  for (const Link& e : links_)
    deg[static_cast<size_t>(e.a)] += e.steps, deg[static_cast<size_t>(e.b)] += e.steps;
  int odd = 0;
  for (int d : deg) odd += d % 2;
  return odd;
}

// Direction is ignored. Unlike completable, this also counts nodes without edges, so one such node
// beside others makes the result false.
bool StrokeGraph::connected() const {
  UnionFind uf(n_);
  for (const Link& e : links_) uf.unite(e.a, e.b);
  for (int v = 0; v < n_; ++v)
    if (uf.find(v) != uf.find(0)) return false;
  return true;
}

void StrokeGraph::moves(const std::vector<int>& left, int v, std::vector<Move>& out) const {
  out.clear();
  for (int i : incident_[static_cast<size_t>(v)]) {
    if (left[static_cast<size_t>(i)] <= 0) continue;
    const Link& e = links_[static_cast<size_t>(i)];
    if (e.diode && e.a != v) continue;
    int w = e.a == v ? e.b : e.a;
    // Of parallel edges to one neighbour, only the first that still has traversals left is
    // offered.
    bool known = false;
    for (const Move& m : out) known = known || m.to == w;
    if (!known) out.push_back({w, i});
  }
}

// Tests in order of cost: the owed edges must hang together, at most two nodes may have odd owed
// degree, and with one-way edges present a flow must find a consistent direction for the rest.
// left needs one entry per link.
bool StrokeGraph::completable(const std::vector<int>& left, int start) const {
  int total = 0;
  std::vector<int> deg(static_cast<size_t>(n_), 0);
  UnionFind uf(n_);
  int someNode = -1;
  for (size_t i = 0; i < links_.size(); ++i) {
    int r = left[i];
    if (r <= 0) continue;
    const Link& e = links_[i];
    total += r;
    deg[static_cast<size_t>(e.a)] += r;
    deg[static_cast<size_t>(e.b)] += r;
    uf.unite(e.a, e.b);
    someNode = e.a;
  }
  if (total == 0) return true;
  // Nodes with nothing owed are skipped, since a finished part of the figure need not be reached
  // again.
  for (int v = 0; v < n_; ++v)
    if (deg[static_cast<size_t>(v)] > 0 && uf.find(v) != uf.find(someNode)) return false;
  std::vector<int> odd;
  for (int v = 0; v < n_; ++v)
    if (deg[static_cast<size_t>(v)] % 2) odd.push_back(v);

  // Candidate (start, end) pairs: the parity of the degrees leaves few.
  std::vector<std::pair<int, int>> ends;
  if (odd.empty()) {
    // With all degrees even the stroke returns to its start, so the start must touch an owed edge.
    // When the start is free, one node stands for all, because a closed tour can begin anywhere
    // along it.
    if (start >= 0) {
      if (deg[static_cast<size_t>(start)] == 0) return false;
      ends.push_back({start, start});
    } else {
      ends.push_back({someNode, someNode});
    }
  } else if (odd.size() == 2) {
    // One odd node is the start and the other the end. Both orders are kept for a free start, as
    // one-way edges may permit only one of them.
    for (int k = 0; k < 2; ++k)
      if (start < 0 || start == odd[static_cast<size_t>(k)])
        ends.push_back({odd[static_cast<size_t>(k)], odd[static_cast<size_t>(1 - k)]});
    if (ends.empty()) return false;
  } else {
    return false;
  }
  // Without one-way edges, connectivity and parity are already sufficient.
  if (!anyDiode_) return true;

  // Orient the two-way traversals so that every node leaves as often as it arrives, except
  // the start (once more out) and the end (once more in). Start them all from a to b and let
  // a flow decide which to turn round.
  for (auto [s, t] : ends) {
    std::vector<int> balance(static_cast<size_t>(n_), 0);
    int N = n_ + 2, src = n_, sink = n_ + 1;
    std::vector<std::vector<int>> cap(static_cast<size_t>(N), std::vector<int>(static_cast<size_t>(N), 0));
    for (size_t i = 0; i < links_.size(); ++i) {
      int r = left[i];
      if (r <= 0) continue;
      const Link& e = links_[i];
      balance[static_cast<size_t>(e.a)] += r;
      balance[static_cast<size_t>(e.b)] -= r;
      if (!e.diode) cap[static_cast<size_t>(e.a)][static_cast<size_t>(e.b)] += r;
    }
    // The start may keep one surplus departure and the end one surplus arrival, so these are taken
    // out and every balance must reach zero.
    if (s != t) balance[static_cast<size_t>(s)] -= 1, balance[static_cast<size_t>(t)] += 1;
    int need = 0;
    for (int v = 0; v < n_; ++v) {
      int x = balance[static_cast<size_t>(v)];
      // Turning one traversal round moves two units: x is even wherever parity allows a stroke.
      if (x % 2) return false;
      // Take a triangle with links 0 to 1 (one-way), 1 to 2 and 0 to 2. The balances are 2, 0 and
      // -2, so one unit must flow from 0 to 2; it turns the third link round and gives the tour 0,
      // 1, 2, 0.
      if (x > 0) cap[static_cast<size_t>(src)][static_cast<size_t>(v)] = x / 2, need += x / 2;
      if (x < 0) cap[static_cast<size_t>(v)][static_cast<size_t>(sink)] = -x / 2;
    }
    // Full flow means every surplus can be cancelled; balanced and connected edges then form one
    // stroke.
    if (maxFlow(cap, src, sink) == need) return true;
  }
  return false;
}

// Starts at the lowest node that works; if there is none, start stays -1 and both lists stay
// empty.
StrokeGraph::Stroke StrokeGraph::stroke() const {
  Stroke out;
  std::vector<int> left = full();
  for (int v = 0; v < n_ && out.start < 0; ++v)
    if (completable(left, v)) out.start = v;
  if (out.start < 0) return out;
  std::vector<int> firstUse(links_.size(), -1);
  int v = out.start;
  out.nodes.push_back(v);
  std::vector<Move> options;
  for (int step = 0;; ++step) {
    moves(left, v, options);
    if (options.empty()) break;
    // Touched edges by when they were first taken, then untouched ones in list order.
    std::stable_sort(options.begin(), options.end(), [&](const Move& a, const Move& b) {
      int fa = firstUse[static_cast<size_t>(a.link)], fb = firstUse[static_cast<size_t>(b.link)];
      if ((fa < 0) != (fb < 0)) return fa >= 0;
      return fa >= 0 ? fa < fb : a.link < b.link;
    });
    // Points into options, which the next call to moves overwrites, so it is used up within this
    // round.
    const Move* chosen = nullptr;
    for (const Move& m : options) {
      left[static_cast<size_t>(m.link)]--;
      bool ok = completable(left, m.to);
      left[static_cast<size_t>(m.link)]++;
      if (ok) {
        chosen = &m;
        break;
      }
    }
    if (!chosen) break;
    if (firstUse[static_cast<size_t>(chosen->link)] < 0) firstUse[static_cast<size_t>(chosen->link)] = step;
    left[static_cast<size_t>(chosen->link)]--;
    out.links.push_back(chosen->link);
    v = chosen->to;
    out.nodes.push_back(v);
  }
  return out;
}

// For example, 10 bits, 20 traversals and 2 one-way edges give 10 + 2 + 0.5 = 12.5.
double difficultyScore(double log2InverseP, int traversals, int oneWays) {
  return log2InverseP + 0.1 * traversals + 0.25 * oneWays;
}

Difficulty measureDifficulty(const Figure& figure, uint64_t seed, int walks) {
  StrokeGraph g(figure);
  // The label is part of the key, so relabelling a figure can change its estimate.
  Rng rng = Rng::forKey(seed, figure.label, 7);
  Difficulty d;
  d.traversals = figure.traversals();
  d.oneWays = figure.oneWays();
  std::vector<int> full = g.full();

  std::vector<int> starts;
  for (int v = 0; v < g.nodes(); ++v)
    if (g.completable(full, v)) starts.push_back(v);

  std::vector<StrokeGraph::Move> moves, safe;
  double sum = 0;
  for (int w = 0; w < walks && !starts.empty(); ++w) {
    std::vector<int> left = full;
    int v = starts[static_cast<size_t>(rng.below(static_cast<int>(starts.size())))];
    // The chance that a random first node is a workable one: 2 starts among 5 nodes give 0.4.
    double weight = static_cast<double>(starts.size()) / g.nodes();
    for (;;) {
      g.moves(left, v, moves);
      if (moves.empty()) break;
      safe.clear();
      for (const auto& m : moves) {
        left[static_cast<size_t>(m.link)]--;
        if (g.completable(left, m.to)) safe.push_back(m);
        left[static_cast<size_t>(m.link)]++;
      }
      // Corrects for drawing from safe instead of moves: 2 safe moves of 3 multiply the weight by
      // 2/3. With one edge per pair safe is never empty here, because the walk keeps to positions
      // that can be finished.
      weight *= static_cast<double>(safe.size()) / static_cast<double>(moves.size());
      const auto& m = safe[static_cast<size_t>(rng.below(static_cast<int>(safe.size())))];
      left[static_cast<size_t>(m.link)]--;
      v = m.to;
    }
    sum += weight;
  }
  double p = walks > 0 ? sum / walks : 0;
  // No workable start, or no walks, leaves p at 0, which has no logarithm; the result is then set
  // to 60 bits.
  d.log2InverseP = p > 0 ? -std::log2(p) : 60;

  // The plain walk, for the record: how often a scribbler gets stuck.
  int stuck = 0;
  // Continues the same random sequence, so a change in the draws above also shifts this figure.
  for (int w = 0; w < walks; ++w) {
    std::vector<int> left = full;
    int v = rng.below(g.nodes());
    int owed = d.traversals;
    for (;;) {
      g.moves(left, v, moves);
      if (moves.empty()) break;
      const auto& m = moves[static_cast<size_t>(rng.below(static_cast<int>(moves.size())))];
      left[static_cast<size_t>(m.link)]--;
      --owed;
      v = m.to;
    }
    stuck += owed > 0 ? 1 : 0;
  }
  d.deadEndShare = walks > 0 ? static_cast<double>(stuck) / walks : 0;
  d.score = difficultyScore(d.log2InverseP, d.traversals, d.oneWays);
  return d;
}

}  // namespace figuregen
