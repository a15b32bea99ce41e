#include "figures/solver.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <unordered_set>
#include <utility>

#include "figures/diagnostics.h"

namespace figures {
namespace {

// A set of positions, open addressing: the search asks it at every step, so it keeps to flat
// memory. It stops taking more at a bound on memory; past it the search only gets slower.
class PositionSet {
 public:
  static constexpr std::uint64_t kEmpty = ~std::uint64_t{0};
  static constexpr size_t kLimit = size_t{1} << 22;

  bool contains(std::uint64_t key) const {
    if (slots_.empty()) return false;
    for (size_t i = slot(key);; i = (i + 1) & (slots_.size() - 1)) {
      if (slots_[i] == key) return true;
      if (slots_[i] == kEmpty) return false;
    }
  }
  void insert(std::uint64_t key) {
    if (size_ >= kLimit) return;
    if (2 * (size_ + 1) > slots_.size()) grow();
    for (size_t i = slot(key);; i = (i + 1) & (slots_.size() - 1)) {
      if (slots_[i] == key) return;
      if (slots_[i] == kEmpty) {
        slots_[i] = key;
        ++size_;
        return;
      }
    }
  }

 private:
  size_t slot(std::uint64_t key) const {
    return static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> 20) & (slots_.size() - 1);
  }
  void grow() {
    std::vector<std::uint64_t> old = std::move(slots_);
    slots_.assign(old.empty() ? 1024 : old.size() * 2, kEmpty);
    size_ = 0;
    for (std::uint64_t key : old)
      if (key != kEmpty) insert(key);
  }
  std::vector<std::uint64_t> slots_;
  size_t size_ = 0;
};

// The walk of SolveIt_Iterate, without its copies and without its blind alleys.
//
// Using up an edge always removes the first remaining edge that joins the two nodes, so the
// edges used up between a pair of nodes are always a prefix of that pair's edges in list
// order: a count per pair is the whole state. The walk tries the same options in the same
// order as the plain walk, skips a neighbour offered twice in one step (the second try would
// use up the same edge and end the same way), and does not enter a step after which the
// remaining edges can no longer all be used, nor a position that has already failed. It
// therefore finds exactly the path the plain walk finds first, and fails exactly where the
// plain walk fails.
class Search {
 public:
  // extraNode: a node the walk may start from although no edge touches it.
  Search(const EdgeList& edges, int extraNode) {
    auto dense = [&](int node) {
      auto [it, added] = index_.try_emplace(node, static_cast<int>(names_.size()));
      if (added) names_.push_back(node);
      return it->second;
    };
    std::map<std::pair<int, int>, int> pairs;
    for (const auto& edge : edges) {
      Edge e{dense(edge.p1), dense(edge.p2), edge.diode, 0, 0};
      auto key = std::minmax(e.a, e.b);
      auto [it, added] = pairs.try_emplace(key, static_cast<int>(pairs_.size()));
      if (added) pairs_.push_back(Pair{key.first, key.second, {}, {}});
      e.pair = it->second;
      e.rank = static_cast<int>(pairs_[static_cast<size_t>(e.pair)].edges.size());
      pairs_[static_cast<size_t>(e.pair)].edges.push_back(static_cast<int>(edges_.size()));
      edges_.push_back(e);
    }
    dense(extraNode);

    size_t n = names_.size();
    incident_.assign(n, {});
    for (size_t i = 0; i < edges_.size(); ++i) {
      const Edge& e = edges_[i];
      incident_[static_cast<size_t>(e.a)].push_back(static_cast<int>(i));
      if (e.b != e.a) incident_[static_cast<size_t>(e.b)].push_back(static_cast<int>(i));
    }
    for (auto& pair : pairs_) {
      // reach[dir][c]: with the first c edges of the pair used up, how many more steps in that
      // direction (0: lo to hi, 1: hi to lo) can there be at most? A step needs an edge that
      // allows it among those left, and steps use the edges up from the front, so: up to and
      // including the last edge that allows the direction.
      size_t k = pair.edges.size();
      for (int dir = 0; dir < 2; ++dir) {
        auto& reach = pair.reach[dir];
        reach.assign(k + 1, 0);
        int last = -1;
        for (size_t c = k; c-- > 0;) {
          const Edge& e = edges_[static_cast<size_t>(pair.edges[c])];
          int from = dir == 0 ? pair.lo : pair.hi;
          if (last < 0 && (!e.diode || e.a == from)) last = static_cast<int>(c);
          reach[c] = last < 0 ? 0 : last - static_cast<int>(c) + 1;
        }
      }
    }

    // A position as one number, node + n * (mixed-radix pair counts), when that fits.
    std::uint64_t positions = n;
    compactKeys_ = true;
    radix_.assign(pairs_.size(), 0);
    for (size_t p = 0; p < pairs_.size(); ++p) {
      radix_[p] = positions;
      if (__builtin_mul_overflow(positions, pairs_[p].edges.size() + 1, &positions)) compactKeys_ = false;
    }
    if (positions == PositionSet::kEmpty) compactKeys_ = false;
    used_.assign(pairs_.size(), 0);
    queue_.reserve(n);
    seen_.assign(n, 0);
    options_.resize(edges_.size() + 1);
    excess_.assign(n, 0);
    rise_.assign(n, 0);
    fall_.assign(n, 0);
    gain_.assign(n, 0);
  }

  // The first complete path from a node (one of the list's, or the extra node), in the plain
  // walk's order. What was learnt about dead positions carries over from run to run.
  bool run(int node, Sequence& path) {
    reset();
    int start = index_.at(node);
    if (!feasible(start)) return false;
    if (!walk(start, 0)) return false;
    path.clear();
    for (int v : path_) path.push_back(names_[static_cast<size_t>(v)]);
    return true;
  }

 private:
  struct Edge {
    int a, b;  // p1, p2 as dense indices
    bool diode;
    int pair;  // which pair of nodes it joins
    int rank;  // its place among that pair's edges
  };
  struct Pair {
    int lo, hi;
    std::vector<int> edges;  // edge indices in list order
    std::vector<int> reach[2];
    int fewest = 0;  // steps from lo to hi at least, for the feasibility test in hand
    int spare = 0;   // steps from lo to hi that may be added to those
  };
  struct Option {
    int node;
    int pair;
  };
  struct FlowArc {
    int to;
    int capacity;
    int next;  // the next arc out of the same node, or -1
  };

  bool remains(int edge) const {
    const Edge& e = edges_[static_cast<size_t>(edge)];
    return used_[static_cast<size_t>(e.pair)] <= e.rank;
  }

  void useUp(int pair, int delta) {
    Pair& p = pairs_[static_cast<size_t>(pair)];
    size_t at = static_cast<size_t>(delta > 0 ? used_[static_cast<size_t>(pair)]
                                              : used_[static_cast<size_t>(pair)] - 1);
    const Edge& e = edges_[static_cast<size_t>(p.edges[at])];
    used_[static_cast<size_t>(pair)] += delta;
    code_ += static_cast<std::uint64_t>(static_cast<std::int64_t>(delta)) * radix_[static_cast<size_t>(pair)];
    remaining_ -= delta;
    if (e.diode) diodesLeft_ -= delta;
    for (int end : {e.a, e.b}) {
      int& d = degree_[static_cast<size_t>(end)];
      odd_ -= d % 2;
      d -= delta;
      odd_ += d % 2;
    }
  }

  // A fresh mark for seen_, without clearing it each time.
  void newPass() {
    if (++stamp_ == 0) {
      std::fill(seen_.begin(), seen_.end(), 0);
      stamp_ = 1;
    }
  }

  void reset() {
    path_.clear();
    std::fill(used_.begin(), used_.end(), 0);
    code_ = 0;
    degree_.assign(names_.size(), 0);
    diodesLeft_ = 0;
    for (const Edge& e : edges_) {
      degree_[static_cast<size_t>(e.a)]++;
      degree_[static_cast<size_t>(e.b)]++;
      if (e.diode) ++diodesLeft_;
    }
    odd_ = 0;
    for (int d : degree_)
      if (d % 2) ++odd_;
    remaining_ = static_cast<int>(edges_.size());
  }

  // A position is the node the walk stands on and how much of each pair is used up; that
  // fixes the remaining list, so a position that failed once fails again.
  bool knownDeadEnd(int v) {
    if (compactKeys_) return deadEnds_.contains(code_ + static_cast<std::uint64_t>(v));
    return longDeadEnds_.contains(longKey(v));
  }
  void rememberDeadEnd(int v) {
    if (compactKeys_) {
      deadEnds_.insert(code_ + static_cast<std::uint64_t>(v));
    } else if (longDeadEnds_.size() < PositionSet::kLimit) {
      longDeadEnds_.insert(longKey(v));
    }
  }
  const std::string& longKey(int v) {
    key_.clear();
    auto put = [&](int value) {
      for (size_t b = 0; b < 4; ++b) key_ += static_cast<char>((value >> (8 * b)) & 0xff);
    };
    put(v);
    for (int count : used_) put(count);
    return key_;
  }

  bool walk(int v, size_t depth) {
    path_.push_back(v);
    if (remaining_ == 0) return true;
    if (knownDeadEnd(v)) {
      path_.pop_back();
      return false;
    }

    // The options in the order the plain walk offers them, each neighbour once.
    std::vector<Option>& options = options_[depth];
    options.clear();
    newPass();
    auto offer = [&](int w, int pair) {
      if (seen_[static_cast<size_t>(w)] == stamp_) return;
      seen_[static_cast<size_t>(w)] = stamp_;
      options.push_back({w, pair});
    };
    for (int i : incident_[static_cast<size_t>(v)]) {
      if (!remains(i)) continue;
      const Edge& e = edges_[static_cast<size_t>(i)];
      if (e.diode && e.a != v) continue;
      if (e.a == v) offer(e.b, e.pair);
      if (e.b == v) offer(e.a, e.pair);
    }

    for (size_t k = 0; k < options.size(); ++k) {
      Option option = options[k];
      useUp(option.pair, 1);
      if (feasible(option.node) && walk(option.node, depth + 1)) return true;
      useUp(option.pair, -1);
    }
    path_.pop_back();
    rememberDeadEnd(v);
    return false;
  }

  // Can the remaining edges still all be used by a walk that stands at w? Every test is one
  // that each complete walk passes, so nothing that could succeed is cut.
  bool feasible(int w) {
    if (remaining_ == 0) return true;

    // Each step uses one edge between its two nodes, whatever the edge's direction, so the
    // rest is a stroke in the plain sense: no odd node, or two with w one of them.
    int wOdd = degree_[static_cast<size_t>(w)] % 2;
    if (!(odd_ == 0 || (odd_ == 2 && wOdd))) return false;

    // Every remaining edge needs an end the walk can still get to.
    newPass();
    queue_.clear();
    queue_.push_back(w);
    seen_[static_cast<size_t>(w)] = stamp_;
    for (size_t q = 0; q < queue_.size(); ++q) {
      int x = queue_[q];
      for (int i : incident_[static_cast<size_t>(x)]) {
        if (!remains(i)) continue;
        const Edge& e = edges_[static_cast<size_t>(i)];
        int to = e.a == x ? e.b : e.a;
        if (e.diode && e.a != x) continue;
        if (seen_[static_cast<size_t>(to)] != stamp_) {
          seen_[static_cast<size_t>(to)] = stamp_;
          queue_.push_back(to);
        }
      }
    }
    // Where the pair allows steps one way only, only that way's tail will do.
    for (size_t p = 0; p < pairs_.size(); ++p) {
      const Pair& pair = pairs_[p];
      size_t c = static_cast<size_t>(used_[p]);
      if (c == pair.edges.size()) continue;
      bool fromLo = pair.reach[0][c] > 0 && seen_[static_cast<size_t>(pair.lo)] == stamp_;
      bool fromHi = pair.reach[1][c] > 0 && seen_[static_cast<size_t>(pair.hi)] == stamp_;
      if (!fromLo && !fromHi) return false;
    }

    if (diodesLeft_ == 0) return true;

    // One-way edges: a node's steps out less its steps in must come to +1 where the walk
    // stands, -1 where it ends (when those differ) and 0 elsewhere. Between each pair, the
    // number of steps from lo to hi has bounds (see reach); first each node on its own, then
    // all together as a flow, since a pair's steps count at both its nodes.
    std::fill(excess_.begin(), excess_.end(), 0);
    std::fill(rise_.begin(), rise_.end(), 0);
    std::fill(fall_.begin(), fall_.end(), 0);
    for (size_t p = 0; p < pairs_.size(); ++p) {
      Pair& pair = pairs_[p];
      size_t c = static_cast<size_t>(used_[p]);
      int left = static_cast<int>(pair.edges.size() - c);
      pair.fewest = 0;
      pair.spare = 0;
      if (left == 0 || pair.lo == pair.hi) continue;
      pair.fewest = std::max(0, left - pair.reach[1][c]);
      int most = std::min(left, pair.reach[0][c]);
      pair.spare = most - pair.fewest;
      // With the fewest steps from lo to hi; every spare one adds 2 at lo and takes 2 at hi.
      excess_[static_cast<size_t>(pair.lo)] += 2 * pair.fewest - left;
      excess_[static_cast<size_t>(pair.hi)] -= 2 * pair.fewest - left;
      rise_[static_cast<size_t>(pair.lo)] += pair.spare;
      fall_[static_cast<size_t>(pair.hi)] += pair.spare;
    }
    int supply = 0;
    for (size_t x = 0; x < names_.size(); ++x) {
      int need = 0;
      if (odd_ == 2 && degree_[x] % 2) need = static_cast<int>(x) == w ? 1 : -1;
      int gap = need - excess_[x];  // even: both sides have the parity of the node's degree
      if (gap > 2 * rise_[x] || -gap > 2 * fall_[x]) return false;
      gain_[x] = gap / 2;  // spare steps this node must take part in, as lo less as hi
      if (gain_[x] < 0) supply -= gain_[x];
    }
    return supply == 0 || spareStepsSuffice(supply);
  }

  // Can spare steps be chosen so that every node gets its gain? Each spare step of a pair
  // moves one unit of gain from its hi node to its lo node: a flow from the nodes that must
  // lose to the nodes that must gain, along the pairs, at most spare per pair.
  bool spareStepsSuffice(int supply) {
    size_t n = names_.size();
    flowArcs_.clear();
    flowFirst_.assign(n + 2, -1);
    auto arc = [&](int from, int to, int capacity) {
      flowArcs_.push_back({to, capacity, flowFirst_[static_cast<size_t>(from)]});
      flowFirst_[static_cast<size_t>(from)] = static_cast<int>(flowArcs_.size()) - 1;
      flowArcs_.push_back({from, 0, flowFirst_[static_cast<size_t>(to)]});
      flowFirst_[static_cast<size_t>(to)] = static_cast<int>(flowArcs_.size()) - 1;
    };
    int source = static_cast<int>(n), sink = static_cast<int>(n) + 1;
    for (const Pair& pair : pairs_)
      if (pair.spare > 0) arc(pair.hi, pair.lo, pair.spare);
    for (size_t x = 0; x < n; ++x) {
      if (gain_[x] < 0) arc(source, static_cast<int>(x), -gain_[x]);
      if (gain_[x] > 0) arc(static_cast<int>(x), sink, gain_[x]);
    }
    int flow = 0;
    while (flow < supply) {
      // One augmenting path, breadth first.
      flowVia_.assign(n + 2, -1);
      queue_.clear();
      queue_.push_back(source);
      flowVia_[static_cast<size_t>(source)] = -2;
      for (size_t q = 0; q < queue_.size() && flowVia_[static_cast<size_t>(sink)] == -1; ++q) {
        int x = queue_[q];
        for (int a = flowFirst_[static_cast<size_t>(x)]; a >= 0; a = flowArcs_[static_cast<size_t>(a)].next) {
          const FlowArc& fa = flowArcs_[static_cast<size_t>(a)];
          if (fa.capacity > 0 && flowVia_[static_cast<size_t>(fa.to)] == -1) {
            flowVia_[static_cast<size_t>(fa.to)] = a;
            queue_.push_back(fa.to);
          }
        }
      }
      if (flowVia_[static_cast<size_t>(sink)] == -1) return false;
      int bottleneck = supply - flow;
      for (int x = sink; x != source;) {
        const FlowArc& fa = flowArcs_[static_cast<size_t>(flowVia_[static_cast<size_t>(x)])];
        bottleneck = std::min(bottleneck, fa.capacity);
        x = flowArcs_[static_cast<size_t>(flowVia_[static_cast<size_t>(x)] ^ 1)].to;
      }
      for (int x = sink; x != source;) {
        int a = flowVia_[static_cast<size_t>(x)];
        flowArcs_[static_cast<size_t>(a)].capacity -= bottleneck;
        flowArcs_[static_cast<size_t>(a ^ 1)].capacity += bottleneck;
        x = flowArcs_[static_cast<size_t>(a ^ 1)].to;
      }
      flow += bottleneck;
    }
    return true;
  }

  std::map<int, int> index_;
  std::vector<int> names_;
  std::vector<Edge> edges_;
  std::vector<Pair> pairs_;
  std::vector<std::vector<int>> incident_;
  // Positions known to fail.
  bool compactKeys_ = true;
  std::vector<std::uint64_t> radix_;
  std::uint64_t code_ = 0;  // the pair counts as one number, times n
  PositionSet deadEnds_;
  std::unordered_set<std::string> longDeadEnds_;  // for lists too large for compact keys
  std::string key_;

  std::vector<int> used_;  // per pair: how many of its edges are used up
  std::vector<int> degree_;
  int odd_ = 0;
  int remaining_ = 0;
  int diodesLeft_ = 0;
  Sequence path_;

  std::vector<std::vector<Option>> options_;  // one buffer per depth
  std::vector<std::uint32_t> seen_;           // == stamp_: marked in the current pass
  std::uint32_t stamp_ = 0;
  std::vector<int> queue_;
  std::vector<int> excess_, rise_, fall_, gain_;
  std::vector<FlowArc> flowArcs_;
  std::vector<int> flowFirst_, flowVia_;
};

std::vector<int> startNodes(const EdgeList& edges) {
  std::vector<int> starts;
  std::map<int, bool> known;
  for (const auto& edge : edges)
    for (int node : {edge.p1, edge.p2})
      if (known.try_emplace(node, true).second) starts.push_back(node);
  return starts;
}

}  // namespace

std::vector<Sequence> SolveIt(const EdgeList& edges, bool firstOnly, bool message) {
  std::vector<Sequence> results;
  if (!firstOnly) logLine("Results: ");
  std::vector<int> starts = startNodes(edges);
  Search search(edges, starts.empty() ? 0 : starts.front());
  for (int start : starts) {
    Sequence path;
    if (search.run(start, path)) {
      if (firstOnly) return {std::move(path)};
      logLine(std::to_string(start) + ": " + sequenceToText(path));
      results.push_back(std::move(path));
    } else if (!firstOnly) {
      logLine(std::to_string(start) + ": Impossible");
    }
  }
  if (message)
    showMessage(results.empty() ? std::string("IMPOSSIBLE") : "POSSIBLE: " + resultsToText(results));
  return results;
}

SearchOutcome SolveIt_Iterate(int node, const EdgeList& edges, const Sequence& sequence) {
  Search search(edges, node);
  Sequence path;
  SearchOutcome outcome;
  outcome.sequence = sequence;
  if (search.run(node, path)) {
    outcome.node = path.back();
    outcome.sequence.insert(outcome.sequence.end(), path.begin(), path.end());
  } else {
    outcome.node = node;
    outcome.edges = edges;
    outcome.sequence.push_back(node);
  }
  return outcome;
}

EdgeList SolveIt_Edges_Copy(const EdgeList& edges, int a, int b) {
  EdgeList out;
  out.reserve(edges.size());
  bool skipped = false;
  for (const auto& edge : edges) {
    if (!skipped && ((edge.p1 == a && edge.p2 == b) || (edge.p1 == b && edge.p2 == a))) {
      skipped = true;
      continue;
    }
    out.push_back(edge);
  }
  return out;
}

EdgeList solverEdges(const FigureRecord& record) {
  EdgeList list;
  for (const auto& edge : record.edges)
    for (int i = 0; i < edge.stepsStart; ++i) list.push_back({edge.p1, edge.p2, edge.diode});
  return list;
}

std::string sequenceToText(const Sequence& sequence) {
  std::string out = "[";
  for (size_t i = 0; i < sequence.size(); ++i) {
    if (i) out += ',';
    out += std::to_string(sequence[i]);
  }
  return out + "]";
}

std::string resultsToText(const std::vector<Sequence>& results) {
  std::string out = "[";
  for (size_t i = 0; i < results.size(); ++i) {
    if (i) out += ',';
    out += sequenceToText(results[i]);
  }
  return out + "]";
}

}  // namespace figures
