#include "figures/solver.h"

#include <map>
#include <utility>

#include "figures/diagnostics.h"

namespace figures {
namespace {

// The walk of SolveIt_Iterate, without its copies and without its blind alleys.
//
// Using up an edge always removes the first remaining edge that joins the two nodes, so the
// edges used up between a pair of nodes are always a prefix of that pair's edges in list
// order: a count per pair is the whole state. The walk tries the same options in the same
// order as the plain walk, skips a neighbour offered twice in one step (the second try would
// use up the same edge and end the same way), and does not enter a step after which the
// remaining edges can no longer all be used. It therefore finds exactly the path the plain
// walk finds first, and fails exactly where the plain walk fails.
class Search {
 public:
  Search(const EdgeList& edges, int start) {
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
    dense(start);
    start_ = index_.at(start);

    size_t n = names_.size();
    incident_.assign(n, {});
    for (size_t i = 0; i < edges_.size(); ++i) {
      const Edge& e = edges_[i];
      incident_[static_cast<size_t>(e.a)].push_back(static_cast<int>(i));
      if (e.b != e.a) incident_[static_cast<size_t>(e.b)].push_back(static_cast<int>(i));
    }
    for (auto& pair : pairs_) {
      // forced[c]: with the first c edges of the pair used up, are all that remain one-way
      // in the same direction? +1 lo to hi, -1 hi to lo, 0 not (or none remain).
      size_t k = pair.edges.size();
      pair.forced.assign(k + 1, 0);
      for (size_t c = k; c-- > 0;) {
        const Edge& e = edges_[static_cast<size_t>(pair.edges[c])];
        int dir = !e.diode || pair.lo == pair.hi ? 0 : (e.a == pair.lo ? 1 : -1);
        pair.forced[c] = (c + 1 == k) ? dir : (pair.forced[c + 1] == dir ? dir : 0);
      }
    }

    used_.assign(pairs_.size(), 0);
    degree_.assign(n, 0);
    for (const Edge& e : edges_) {
      degree_[static_cast<size_t>(e.a)]++;
      degree_[static_cast<size_t>(e.b)]++;
      if (e.diode) ++diodesLeft_;
    }
    for (int d : degree_)
      if (d % 2) ++odd_;
    remaining_ = static_cast<int>(edges_.size());
    queue_.reserve(n);
    seen_.assign(n, 0);
    options_.resize(edges_.size() + 1);
    excess_.assign(n, 0);
    slack_.assign(n, 0);
  }

  // The first complete path from the start node, in the plain walk's order.
  bool run(Sequence& path) {
    path_.clear();
    if (!feasible(start_)) return false;
    if (!walk(start_, 0)) return false;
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
    std::vector<int> forced;
  };
  struct Option {
    int node;
    int pair;
  };

  bool remains(int edge) const {
    const Edge& e = edges_[static_cast<size_t>(edge)];
    return used_[static_cast<size_t>(e.pair)] <= e.rank;
  }

  void useUp(int pair, int delta) {
    Pair& p = pairs_[static_cast<size_t>(pair)];
    size_t at = static_cast<size_t>(delta > 0 ? used_[static_cast<size_t>(pair)] : used_[static_cast<size_t>(pair)] - 1);
    const Edge& e = edges_[static_cast<size_t>(p.edges[at])];
    used_[static_cast<size_t>(pair)] += delta;
    remaining_ -= delta;
    if (e.diode) diodesLeft_ -= delta;
    for (int end : {e.a, e.b}) {
      int& d = degree_[static_cast<size_t>(end)];
      odd_ -= d % 2;
      d -= delta;
      odd_ += d % 2;
    }
  }

  bool walk(int v, size_t depth) {
    path_.push_back(v);
    if (remaining_ == 0) return true;

    // The options in the order the plain walk offers them, each neighbour once.
    std::vector<Option>& options = options_[depth];
    options.clear();
    ++stamp_;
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
    ++stamp_;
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
    // Between a pair whose remaining edges all point one way, only their tail will do.
    for (size_t p = 0; p < pairs_.size(); ++p) {
      const Pair& pair = pairs_[p];
      if (used_[p] == static_cast<int>(pair.edges.size())) continue;
      bool lo = seen_[static_cast<size_t>(pair.lo)] == stamp_;
      bool hi = seen_[static_cast<size_t>(pair.hi)] == stamp_;
      int dir = pair.forced[static_cast<size_t>(used_[p])];
      if (dir > 0 ? !lo : dir < 0 ? !hi : !(lo || hi)) return false;
    }

    if (diodesLeft_ == 0) return true;

    // One-way edges: a node's steps out less its steps in must come to +1 at the start, -1 at
    // the end and 0 elsewhere. Between a pair whose remaining edges all point one way, every
    // step goes that way; between any other pair a step may go either way.
    std::fill(excess_.begin(), excess_.end(), 0);
    std::fill(slack_.begin(), slack_.end(), 0);
    for (size_t p = 0; p < pairs_.size(); ++p) {
      const Pair& pair = pairs_[p];
      int left = static_cast<int>(pair.edges.size()) - used_[p];
      if (left == 0 || pair.lo == pair.hi) continue;
      int dir = pair.forced[static_cast<size_t>(used_[p])];
      if (dir == 0) {
        slack_[static_cast<size_t>(pair.lo)] += left;
        slack_[static_cast<size_t>(pair.hi)] += left;
      } else {
        excess_[static_cast<size_t>(pair.lo)] += dir * left;
        excess_[static_cast<size_t>(pair.hi)] -= dir * left;
      }
    }
    for (size_t x = 0; x < names_.size(); ++x) {
      int need = 0;
      if (odd_ == 2 && degree_[x] % 2) need = static_cast<int>(x) == w ? 1 : -1;
      if (excess_[x] - slack_[x] > need || excess_[x] + slack_[x] < need) return false;
    }
    return true;
  }

  std::map<int, int> index_;
  std::vector<int> names_;
  std::vector<Edge> edges_;
  std::vector<Pair> pairs_;
  std::vector<std::vector<int>> incident_;
  int start_ = 0;

  std::vector<int> used_;  // per pair: how many of its edges are used up
  std::vector<int> degree_;
  int odd_ = 0;
  int remaining_ = 0;
  int diodesLeft_ = 0;
  Sequence path_;

  std::vector<std::vector<Option>> options_;  // one buffer per depth
  std::vector<int> seen_;
  int stamp_ = 0;
  std::vector<int> queue_;
  std::vector<int> excess_, slack_;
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
  for (int start : startNodes(edges)) {
    Search search(edges, start);
    Sequence path;
    if (search.run(path)) {
      if (firstOnly) return {std::move(path)};
      logLine(std::to_string(start) + ": " + sequenceToText(path));
      results.push_back(std::move(path));
    } else if (!firstOnly) {
      logLine(std::to_string(start) + ": Impossible");
    }
  }
  if (message) showMessage(results.empty() ? std::string("IMPOSSIBLE") : "POSSIBLE: " + resultsToText(results));
  return results;
}

SearchOutcome SolveIt_Iterate(int node, const EdgeList& edges, const Sequence& sequence) {
  Search search(edges, node);
  Sequence path;
  SearchOutcome outcome;
  outcome.sequence = sequence;
  if (search.run(path)) {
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
