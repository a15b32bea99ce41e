#include "figures/solver.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <limits>
#include <map>
#include <string>
#include <utility>

#include "figures/diagnostics.h"

namespace figures {
namespace {

// Positions known to fail, exactly: each key is a position written out in full (the node and
// every pair's count, packed into a few 64-bit words), so two positions never share an entry.
// Open addressing in one flat array; it grows as the search needs, and the search's bound on
// positions bounds it.
class DeadEnds {
 public:
  // The top bit of a key's first word is never used, so an all-ones word marks a free slot.
  static constexpr std::uint64_t kFree = ~std::uint64_t{0};

  explicit DeadEnds(size_t words) : words_(words) {}

  bool contains(const std::uint64_t* key) const {
    if (size_ == 0) return false;
    for (size_t i = slot(key);; i = (i + 1) & mask_) {
      const std::uint64_t* at = &slots_[i * words_];
      if (at[0] == kFree) return false;
      if (same(key, at)) return true;
    }
  }
  void insert(const std::uint64_t* key) {
    if (4 * (size_ + 1) > 3 * capacity()) grow();
    place(key);
  }
  size_t size() const { return size_; }

 private:
  size_t capacity() const { return slots_.size() / words_; }
  bool same(const std::uint64_t* a, const std::uint64_t* b) const {
    if (words_ == 1) return a[0] == b[0];
    return std::equal(a, a + words_, b);
  }
  size_t slot(const std::uint64_t* key) const {
    std::uint64_t h = 0;
    for (size_t w = 0; w < words_; ++w) h = (h ^ key[w]) * 0x9E3779B97F4A7C15ull;
    return static_cast<size_t>(h ^ (h >> 29)) & mask_;
  }
  void place(const std::uint64_t* key) {
    for (size_t i = slot(key);; i = (i + 1) & mask_) {
      std::uint64_t* at = &slots_[i * words_];
      if (at[0] == kFree) {
        std::copy(key, key + words_, at);
        ++size_;
        return;
      }
      if (same(key, at)) return;
    }
  }
  void grow() {
    std::vector<std::uint64_t> old = std::move(slots_);
    size_t count = old.empty() ? 1024 : 2 * old.size() / words_;
    slots_.assign(count * words_, kFree);
    mask_ = count - 1;
    size_ = 0;
    for (size_t i = 0; i < old.size(); i += words_)
      if (old[i] != kFree) place(&old[i]);
  }

  size_t words_;
  std::vector<std::uint64_t> slots_;
  size_t mask_ = 0;
  size_t size_ = 0;
};

std::vector<int> startNodes(const EdgeList& edges) {
  std::vector<int> starts;
  std::map<int, bool> known;
  for (const auto& edge : edges)
    for (int node : {edge.p1, edge.p2})
      if (known.try_emplace(node, true).second) starts.push_back(node);
  return starts;
}

// A small maximum-flow network, rebuilt for each question: can `amount` units go from one
// node to another? Breadth-first augmenting paths. The search asks it at almost every step,
// so up to 64 nodes (every figure so far) it keeps the capacities in a matrix and each node's
// open arcs in a bit set; beyond, in arc lists.
class Flow {
 public:
  void reset(size_t nodes) {
    nodes_ = nodes;
    if (small()) {
      for (size_t at : touched_) capacity_[at] = 0;
      touched_.clear();
      open_.assign(nodes, 0);
      capacity_.resize(kWide * kWide, 0);
      via_.resize(nodes);
      return;
    }
    arcs_.clear();
    first_.assign(nodes, -1);
    via_.resize(nodes);
    mark_.resize(nodes, 0);
  }
  void arc(int from, int to, int capacity) {
    if (capacity <= 0) return;
    if (small()) {
      const size_t at = cell(from, to);
      if (capacity_[at] == 0) touched_.push_back(at);
      if (capacity_[cell(to, from)] == 0) touched_.push_back(cell(to, from));
      capacity_[at] += capacity;
      open_[static_cast<size_t>(from)] |= std::uint64_t{1} << to;
      return;
    }
    arcs_.push_back({to, capacity, first_[static_cast<size_t>(from)]});
    first_[static_cast<size_t>(from)] = static_cast<int>(arcs_.size()) - 1;
    arcs_.push_back({from, 0, first_[static_cast<size_t>(to)]});
    first_[static_cast<size_t>(to)] = static_cast<int>(arcs_.size()) - 1;
  }
  bool reaches(int source, int sink, int amount) {
    return small() ? reachesSmall(source, sink, amount) : reachesLarge(source, sink, amount);
  }

 private:
  static constexpr size_t kWide = 64;
  bool small() const { return nodes_ <= kWide; }
  static size_t cell(int from, int to) { return static_cast<size_t>(from) * kWide + static_cast<size_t>(to); }

  bool reachesSmall(int source, int sink, int amount) {
    int flow = 0;
    const std::uint64_t sinkBit = std::uint64_t{1} << sink;
    while (flow < amount) {
      std::uint64_t reached = std::uint64_t{1} << source, frontier = reached;
      while (frontier && !(reached & sinkBit)) {
        std::uint64_t next = 0;
        for (std::uint64_t f = frontier; f; f &= f - 1) {
          const int x = std::countr_zero(f);
          std::uint64_t fresh = open_[static_cast<size_t>(x)] & ~reached & ~next;
          for (std::uint64_t g = fresh; g; g &= g - 1) via_[static_cast<size_t>(std::countr_zero(g))] = x;
          next |= fresh;
        }
        reached |= next;
        frontier = next;
      }
      if (!(reached & sinkBit)) return false;
      int bottleneck = amount - flow;
      for (int y = sink; y != source; y = via_[static_cast<size_t>(y)])
        bottleneck = std::min(bottleneck, capacity_[cell(via_[static_cast<size_t>(y)], y)]);
      for (int y = sink; y != source; y = via_[static_cast<size_t>(y)]) {
        const int x = via_[static_cast<size_t>(y)];
        if ((capacity_[cell(x, y)] -= bottleneck) == 0)
          open_[static_cast<size_t>(x)] &= ~(std::uint64_t{1} << y);
        capacity_[cell(y, x)] += bottleneck;
        open_[static_cast<size_t>(y)] |= std::uint64_t{1} << x;
      }
      flow += bottleneck;
    }
    return true;
  }

  bool reachesLarge(int source, int sink, int amount) {
    int flow = 0;
    while (flow < amount) {
      if (++stamp_ == 0) {
        std::fill(mark_.begin(), mark_.end(), 0);
        stamp_ = 1;
      }
      queue_.clear();
      queue_.push_back(source);
      mark_[static_cast<size_t>(source)] = stamp_;
      for (size_t q = 0; q < queue_.size() && mark_[static_cast<size_t>(sink)] != stamp_; ++q) {
        const int x = queue_[q];
        for (int a = first_[static_cast<size_t>(x)]; a >= 0; a = arcs_[static_cast<size_t>(a)].next) {
          const Arc& arc = arcs_[static_cast<size_t>(a)];
          if (arc.capacity > 0 && mark_[static_cast<size_t>(arc.to)] != stamp_) {
            mark_[static_cast<size_t>(arc.to)] = stamp_;
            via_[static_cast<size_t>(arc.to)] = a;
            queue_.push_back(arc.to);
          }
        }
      }
      if (mark_[static_cast<size_t>(sink)] != stamp_) return false;
      int bottleneck = amount - flow;
      for (int x = sink; x != source; x = arcs_[static_cast<size_t>(via_[static_cast<size_t>(x)] ^ 1)].to)
        bottleneck = std::min(bottleneck, arcs_[static_cast<size_t>(via_[static_cast<size_t>(x)])].capacity);
      for (int x = sink; x != source;) {
        const int a = via_[static_cast<size_t>(x)];
        arcs_[static_cast<size_t>(a)].capacity -= bottleneck;
        arcs_[static_cast<size_t>(a ^ 1)].capacity += bottleneck;
        x = arcs_[static_cast<size_t>(a ^ 1)].to;
      }
      flow += bottleneck;
    }
    return true;
  }

  struct Arc {
    int to;
    int capacity;
    int next;  // the next arc out of the same node, or -1
  };
  size_t nodes_ = 0;
  // Up to 64 nodes: capacities by (from, to), the cells in use, each node's open arcs.
  std::vector<int> capacity_;
  std::vector<size_t> touched_;
  std::vector<std::uint64_t> open_;
  // Beyond: arc lists.
  std::vector<Arc> arcs_;
  std::vector<int> first_, queue_;
  std::vector<std::uint32_t> mark_;
  std::uint32_t stamp_ = 0;
  std::vector<int> via_;  // how the last search reached each node
};

}  // namespace

// The walk of SolveIt_Iterate, without its copies and without its blind alleys.
//
// Using up an edge always removes the first remaining edge that joins the two nodes, so the
// edges used up between a pair of nodes are always a prefix of that pair's edges in list
// order: the node the walk stands on and a count per pair are the whole position. The walk
// tries the same options in the same order as the plain walk, skips a neighbour offered twice
// in one step (the second try would use up the same edge and end the same way), and does not
// enter a step after which the remaining edges can no longer all be used, nor a position that
// has already failed. It therefore finds exactly the path the plain walk finds first, and
// fails exactly where the plain walk fails.
//
// The walk keeps its own stack rather than recursing, so it can stop after any number of
// positions and go on later from where it stood.
class PathSearch::Engine {
 public:
  // extraNode: a node the walk may start from although no edge touches it.
  Engine(const EdgeList& edges, int extraNode) {
    auto dense = [&](int node) {
      auto [it, added] = index_.try_emplace(node, static_cast<int>(names_.size()));
      if (added) names_.push_back(node);
      return it->second;
    };
    // Per pair, in list order: where each of its edges stands, and which ways it lets a step
    // go (lo to hi, hi to lo; a loop both).
    std::map<std::pair<int, int>, int> pairIndex;
    std::vector<std::vector<int>> places;
    std::vector<std::vector<std::array<bool, 2>>> allows;
    for (size_t i = 0; i < edges.size(); ++i) {
      const SolverEdge& edge = edges[i];
      const int a = dense(edge.p1), b = dense(edge.p2);
      const auto key = std::minmax(a, b);
      auto [it, added] = pairIndex.try_emplace(key, static_cast<int>(pairs_.size()));
      if (added) {
        pairs_.push_back(Pair{key.first, key.second});
        places.emplace_back();
        allows.emplace_back();
      }
      const size_t p = static_cast<size_t>(it->second);
      places[p].push_back(static_cast<int>(i));
      allows[p].push_back({!edge.diode || a == key.first, !edge.diode || a == key.second});
    }
    dense(extraNode);
    n_ = names_.size();

    incident_.assign(n_, {});
    for (size_t p = 0; p < pairs_.size(); ++p) {
      Pair& pair = pairs_[p];
      const size_t k = places[p].size();
      pair.k = static_cast<int>(k);
      pair.base = bounds_.size();
      incident_[static_cast<size_t>(pair.lo)].push_back(static_cast<int>(p));
      if (pair.hi != pair.lo) incident_[static_cast<size_t>(pair.hi)].push_back(static_cast<int>(p));
      // With the first c edges of the pair used up: reach, how many more steps each way there
      // can be at most (a step needs an edge left that allows it, and steps use the edges up
      // from the front: up to and including the last edge that allows the way); next, where
      // in the list the first edge left that allows the way stands, which is where the plain
      // walk offers that step.
      bounds_.resize(bounds_.size() + k + 1, Bounds{{0, 0}, {kNowhere, kNowhere}, false});
      for (size_t dir = 0; dir < 2; ++dir) {
        int last = -1;
        for (size_t c = k; c-- > 0;) {
          const bool allowed = allows[p][c][dir];
          if (last < 0 && allowed) last = static_cast<int>(c);
          Bounds& b = bounds_[pair.base + c];
          b.reach[dir] = last < 0 ? 0 : last - static_cast<int>(c) + 1;
          b.next[dir] = allowed ? places[p][c] : bounds_[pair.base + c + 1].next[dir];
        }
      }
      for (size_t c = 0; c < k; ++c) {
        Bounds& b = bounds_[pair.base + c];
        const int free = std::min(b.reach[0], b.reach[1]);
        b.mixed = pair.lo != pair.hi && free > 0 && free < static_cast<int>(k - c);
      }
    }

    // A position written out: the node in the lowest bits of the first word, then each pair's
    // count in bits of its own, no field across two words, the first word's top bit unused.
    auto bitsFor = [](std::uint64_t values) {
      int bits = 0;
      while ((std::uint64_t{1} << bits) < values) ++bits;
      return bits;
    };
    int word = 0, taken = bitsFor(n_);
    for (Pair& pair : pairs_) {
      const int bits = bitsFor(static_cast<std::uint64_t>(pair.k) + 1);
      if (taken + bits > (word == 0 ? 63 : 64)) ++word, taken = 0;
      pair.word = word;
      pair.shift = taken;
      taken += bits;
    }
    keyWords_ = static_cast<size_t>(word) + 1;
    key_.assign(keyWords_, 0);
    probe_.assign(keyWords_, 0);
    deadEnds_ = std::make_unique<DeadEnds>(keyWords_);

    used_.assign(pairs_.size(), 0);
    degree_.assign(n_, 0);
    seen_.assign(n_, 0);
    queue_.reserve(n_);
    excess_.assign(n_, 0);
    rise_.assign(n_, 0);
    fall_.assign(n_, 0);
    gain_.assign(n_, 0);
    freeTurns_.assign(n_, {0, 0});
  }

  int denseIndex(int node) const { return index_.at(node); }

  // Sets out from a node with every edge still to use. False when that start fails at once.
  bool begin(int start) {
    std::fill(used_.begin(), used_.end(), 0);
    std::fill(key_.begin(), key_.end(), 0);
    std::fill(degree_.begin(), degree_.end(), 0);
    remaining_ = 0;
    for (const Pair& pair : pairs_) {
      degree_[static_cast<size_t>(pair.lo)] += pair.k;
      degree_[static_cast<size_t>(pair.hi)] += pair.k;
      remaining_ += pair.k;
    }
    odd_ = 0;
    for (int d : degree_) odd_ += d % 2;
    mixed_ = 0;
    for (const Pair& pair : pairs_) mixed_ += bounds(pair, 0).mixed;
    frames_.clear();
    options_.clear();
    found_ = false;
    if (remaining_ > 0 && (isDeadEnd(start) || !feasible(start))) return false;
    push(start);
    return true;
  }

  // Goes on with the walk for at most `budget` positions. Returns true when the walk from the
  // start is over: found() tells whether it found a complete path.
  bool walk(std::uint64_t& budget) {
    while (!frames_.empty()) {
      if (remaining_ == 0) {
        found_ = true;
        return true;
      }
      Frame& frame = frames_.back();
      if (frame.next < frame.end) {
        if (budget == 0) return false;
        --budget;
        const Option option = options_[frame.next++];
        useUp(option.pair, 1);
        if (remaining_ == 0 ||
            (parityAllows(option.node) && !isDeadEnd(option.node) && feasible(option.node))) {
          push(option.node);
        } else {
          useUp(option.pair, -1);
        }
        continue;
      }
      // Every option of this position failed: remember it, and step back.
      rememberDeadEnd(frame.node);
      options_.resize(frame.begin);
      frames_.pop_back();
      if (!frames_.empty()) useUp(options_[frames_.back().next - 1].pair, -1);
    }
    return true;
  }

  bool found() const { return found_; }
  std::uint64_t deadEnds() const { return deadEnds_->size(); }

  // The walked path as node numbers.
  Sequence path() const {
    Sequence out;
    out.reserve(frames_.size());
    for (const Frame& frame : frames_) out.push_back(names_[static_cast<size_t>(frame.node)]);
    return out;
  }

 private:
  static constexpr int kNowhere = std::numeric_limits<int>::max();

  struct Bounds {
    std::array<int, 2> reach;  // lo to hi, hi to lo
    std::array<int, 2> next;
    bool mixed;  // steps that may go either way, then a tail
  };
  struct Pair {
    int lo = 0, hi = 0;       // dense nodes, lo <= hi (equal for a loop)
    int k = 0;                // edges joining the pair
    size_t base = 0;          // its k + 1 entries in bounds_, for 0 to k edges used up
    int word = 0, shift = 0;  // where its count is kept in a position's key
    int fewest = 0;           // steps lo to hi at least, for the flow test in hand
    int spare = 0;            // steps lo to hi that may be added to those
  };
  struct Option {
    int at;  // where in the list the plain walk offers it
    int node;
    int pair;
  };
  struct Frame {
    int node;
    size_t begin, next, end;  // its options in options_
  };

  const Bounds& bounds(const Pair& pair, int used) const {
    return bounds_[pair.base + static_cast<size_t>(used)];
  }

  void useUp(int pair, int delta) {
    const Pair& p = pairs_[static_cast<size_t>(pair)];
    mixed_ -= bounds(p, used_[static_cast<size_t>(pair)]).mixed;
    used_[static_cast<size_t>(pair)] += delta;
    mixed_ += bounds(p, used_[static_cast<size_t>(pair)]).mixed;
    key_[static_cast<size_t>(p.word)] += static_cast<std::uint64_t>(static_cast<std::int64_t>(delta))
                                         << p.shift;
    remaining_ -= delta;
    for (int end : {p.lo, p.hi}) {
      int& d = degree_[static_cast<size_t>(end)];
      odd_ -= d % 2;
      d -= delta;
      odd_ += d % 2;
    }
  }

  // The position of the walk standing at v, in probe_.
  const std::uint64_t* positionKey(int v) {
    std::copy(key_.begin(), key_.end(), probe_.begin());
    probe_[0] += static_cast<std::uint64_t>(v);
    return probe_.data();
  }
  // A position fixes the remaining list, so a position that failed once fails again.
  bool isDeadEnd(int v) { return deadEnds_->contains(positionKey(v)); }
  void rememberDeadEnd(int v) { deadEnds_->insert(positionKey(v)); }

  // Enters a position: the node joins the path and its options are listed, in the order the
  // plain walk offers them, each neighbour once (a neighbour is reached over one pair only).
  void push(int v) {
    Frame frame{v, options_.size(), options_.size(), options_.size()};
    for (int p : incident_[static_cast<size_t>(v)]) {
      const Pair& pair = pairs_[static_cast<size_t>(p)];
      const int used = used_[static_cast<size_t>(p)];
      if (used == pair.k) continue;
      const size_t dir = pair.lo == v ? 0 : 1;
      const int at = bounds(pair, used).next[dir];
      if (at == kNowhere) continue;
      const Option option{at, dir == 0 ? pair.hi : pair.lo, p};
      size_t i = options_.size();
      options_.push_back(option);
      for (; i > frame.begin && options_[i - 1].at > at; --i) options_[i] = options_[i - 1];
      options_[i] = option;
    }
    frame.end = options_.size();
    frames_.push_back(frame);
  }

  // Each step uses one edge between its two nodes, whatever the edge's direction, so the
  // rest must be a stroke in the plain sense: no odd node, or two with w one of them.
  bool parityAllows(int w) const { return odd_ == 0 || (odd_ == 2 && degree_[static_cast<size_t>(w)] % 2); }

  // Can the remaining edges still all be used by a walk that stands at w? Every test is one
  // that each complete walk passes, so nothing that could succeed is cut.
  //
  // Since a step uses up its pair's first remaining edge, a pair's remaining steps are first
  // some that may go either way (while an edge for each way is left), then its tail: steps
  // that can only go the one way its last edges allow. Where no pair has both kinds left, the
  // remaining edges are a mixed graph, and the degrees, the reach and the flow test settle
  // it exactly: a stroke from w exists when the degrees allow one, every edge hangs together
  // with w, and the one-way steps can be balanced at every node. The search then never steps
  // into a dead end. Where a pair has both, the order of its steps matters too, and the order
  // tests below (last exits, turns at each node, a tail's ways back) cut most of the rest.
  bool feasible(int w) {
    if (remaining_ == 0) return true;

    if (!parityAllows(w)) return false;

    // Every remaining edge needs an end the walk can still get to and leave by it.
    if (++stamp_ == 0) {
      std::fill(seen_.begin(), seen_.end(), 0);
      stamp_ = 1;
    }
    queue_.clear();
    queue_.push_back(w);
    seen_[static_cast<size_t>(w)] = stamp_;
    for (size_t q = 0; q < queue_.size(); ++q) {
      const int x = queue_[q];
      for (int p : incident_[static_cast<size_t>(x)]) {
        const Pair& pair = pairs_[static_cast<size_t>(p)];
        const int used = used_[static_cast<size_t>(p)];
        if (used == pair.k || pair.lo == pair.hi) continue;
        const size_t dir = pair.lo == x ? 0 : 1;
        if (bounds(pair, used).reach[dir] == 0) continue;
        const int to = dir == 0 ? pair.hi : pair.lo;
        if (seen_[static_cast<size_t>(to)] != stamp_) {
          seen_[static_cast<size_t>(to)] = stamp_;
          queue_.push_back(to);
        }
      }
    }

    // One-way steps: a node's steps out less its steps in must come to +1 where the walk
    // stands, -1 where it ends (when those differ) and 0 elsewhere. Between each pair, the
    // number of steps from lo to hi has bounds (see reach); first each node on its own, then
    // all together as a flow, since a pair's steps count at both its nodes.
    bool directed = false;
    std::fill(excess_.begin(), excess_.end(), 0);
    std::fill(rise_.begin(), rise_.end(), 0);
    std::fill(fall_.begin(), fall_.end(), 0);
    for (size_t p = 0; p < pairs_.size(); ++p) {
      Pair& pair = pairs_[p];
      const int left = pair.k - used_[p];
      pair.fewest = 0;
      pair.spare = 0;
      if (left == 0) continue;
      const Bounds& b = bounds(pair, used_[p]);
      const bool fromLo = b.reach[0] > 0 && seen_[static_cast<size_t>(pair.lo)] == stamp_;
      const bool fromHi = b.reach[1] > 0 && seen_[static_cast<size_t>(pair.hi)] == stamp_;
      if (!fromLo && !fromHi) return false;
      if (pair.lo == pair.hi) continue;
      pair.fewest = std::max(0, left - b.reach[1]);
      pair.spare = std::min(left, b.reach[0]) - pair.fewest;
      if (pair.spare < left) directed = true;
      // With the fewest steps from lo to hi; every spare one adds 2 at lo and takes 2 at hi.
      excess_[static_cast<size_t>(pair.lo)] += 2 * pair.fewest - left;
      excess_[static_cast<size_t>(pair.hi)] -= 2 * pair.fewest - left;
      rise_[static_cast<size_t>(pair.lo)] += pair.spare;
      fall_[static_cast<size_t>(pair.hi)] += pair.spare;
    }
    // With every pair free both ways, the degrees and the reach above settle it.
    if (!directed) return true;

    int supply = 0;
    for (size_t x = 0; x < n_; ++x) {
      int need = 0;
      if (odd_ == 2 && degree_[x] % 2) need = static_cast<int>(x) == w ? 1 : -1;
      const int gap = need - excess_[x];  // even: both sides have the parity of the node's degree
      if (gap > 2 * rise_[x] || -gap > 2 * fall_[x]) return false;
      gain_[x] = gap / 2;  // spare steps this node must take part in, as lo less as hi
      if (gain_[x] < 0) supply -= gain_[x];
    }
    if (supply > 0 && !spareStepsSuffice(supply)) return false;
    // Without a pair that has both kinds of step, that is all (and the tests below would pass).
    if (mixed_ == 0) return true;
    const int end = walkEnd(w);
    return countTurns(w, end) && lastExitsReachEnd(end) && ordersAtNodesAllow(w) && tailsSuffice(w, end);
  }

  // At each node the walk arrives and leaves by turns (leaving first where it stands, arriving
  // last where it ends), loops aside. A pair's tail steps all arrive or all leave; so the
  // counts fix how many of the node's free steps (those that may go either way) arrive and
  // how many leave: freeTurns_[x][kArrive], freeTurns_[x][kLeave].
  bool countTurns(int w, int end) {
    for (size_t x = 0; x < n_; ++x) {
      int tailSteps[2] = {0, 0}, freeSteps = 0;
      for (int p : incident_[x]) {
        const Pair& pair = pairs_[static_cast<size_t>(p)];
        const int left = pair.k - used_[static_cast<size_t>(p)];
        if (left == 0 || pair.lo == pair.hi) continue;
        const Bounds& b = bounds(pair, used_[static_cast<size_t>(p)]);
        const int free = std::min(b.reach[0], b.reach[1]);
        freeSteps += free;
        if (free == left) continue;
        const int from = b.reach[0] == left ? pair.lo : pair.hi;
        tailSteps[from == static_cast<int>(x) ? kLeave : kArrive] += left - free;
      }
      const int turns = tailSteps[0] + tailSteps[1] + freeSteps;
      const bool starts = static_cast<int>(x) == w, ends = static_cast<int>(x) == end;
      const int arrivals = (turns + (ends ? 1 : 0) - (starts ? 1 : 0)) / 2;
      freeTurns_[x][kArrive] = arrivals - tailSteps[kArrive];
      freeTurns_[x][kLeave] = turns - arrivals - tailSteps[kLeave];
      if (freeTurns_[x][kArrive] < 0 || freeTurns_[x][kLeave] < 0) return false;
    }
    return true;
  }

  // The turns at each node again: a pair's tail steps come only after its free steps. Moving a
  // free step to an earlier turn of its kind never hurts (it only lets tails begin sooner), so
  // the free steps take the first turns of their kinds and the tail steps the rest. What is
  // left to choose is the order in which the pairs with tails finish their free steps (one
  // after another is best): a pair's tail can only fill tail turns after that, so every tail
  // turn must find a finished pair's tail step.
  bool ordersAtNodesAllow(int w) {
    for (size_t x = 0; x < n_; ++x) {
      int turns = 0;
      tails_.clear();
      for (int p : incident_[x]) {
        const Pair& pair = pairs_[static_cast<size_t>(p)];
        const int left = pair.k - used_[static_cast<size_t>(p)];
        if (left == 0 || pair.lo == pair.hi) continue;
        turns += left;
        const Bounds& b = bounds(pair, used_[static_cast<size_t>(p)]);
        const int free = std::min(b.reach[0], b.reach[1]);
        if (free == left) continue;
        const int from = b.reach[0] == left ? pair.lo : pair.hi;
        tails_.push_back({free, left - free, from == static_cast<int>(x) ? kLeave : kArrive});
      }
      if (tails_.empty()) continue;
      // The turns: freeAt_[i], the turn of the i-th free step; tailTurns_[k][t], how many tail
      // turns of kind k come before turn t.
      const bool starts = static_cast<int>(x) == w;
      freeAt_.clear();
      for (auto& counts : tailTurns_) counts.assign(static_cast<size_t>(turns) + 1, 0);
      int freeTaken[2] = {0, 0};
      for (int t = 0; t < turns; ++t) {
        const int kind = (t % 2 == 0) == starts ? kLeave : kArrive;
        for (int k = 0; k < 2; ++k)
          tailTurns_[k][static_cast<size_t>(t) + 1] = tailTurns_[k][static_cast<size_t>(t)];
        if (freeTaken[kind] < freeTurns_[x][static_cast<size_t>(kind)]) {
          ++freeTaken[kind];
          freeAt_.push_back(t);
        } else {
          ++tailTurns_[kind][static_cast<size_t>(t) + 1];
        }
      }
      if (!tailOrderExists()) return false;
    }
    return true;
  }

  // Is there an order of finishing the pairs in tails_ under which every tail turn before a
  // pair finishes is matched by the tail steps of the pairs finished before it? Over sets of
  // finished pairs: the turn at which a set is finished depends on the set alone.
  bool tailOrderExists() {
    const size_t m = tails_.size();
    if (m > kMaxTailOrder) return relaxedTailOrderExists();
    const size_t sets = size_t{1} << m;
    reachable_.assign(sets, 0);
    reachable_[0] = 1;
    for (size_t set = 0; set < sets; ++set) {
      if (!reachable_[set]) continue;
      int done = 0, ready[2] = {0, 0};
      for (size_t i = 0; i < m; ++i)
        if (set >> i & 1) {
          done += tails_[i].free;
          ready[tails_[i].kind] += tails_[i].tail;
        }
      for (size_t i = 0; i < m; ++i) {
        if (set >> i & 1) continue;
        const int finished = done + tails_[i].free;  // free steps taken when pair i is done
        const size_t at = finished == 0 ? 0 : static_cast<size_t>(freeAt_[static_cast<size_t>(finished) - 1]);
        if (tailTurns_[0][at] <= ready[0] && tailTurns_[1][at] <= ready[1])
          reachable_[set | size_t{1} << i] = 1;
      }
    }
    return reachable_[sets - 1] != 0;
  }

  // With many pairs: as if a tail could begin once as many free steps of any pair had passed
  // as its own pair has, which only lets more through.
  bool relaxedTailOrderExists() {
    for (int kind = 0; kind < 2; ++kind) {
      thresholds_.clear();
      for (const Tail& t : tails_)
        if (t.kind == kind) thresholds_.push_back({t.free, t.tail});
      std::sort(thresholds_.begin(), thresholds_.end());
      // The tail turns of this kind, in order, against the free steps passed before each.
      size_t next = 0;
      int ready = 0, needed = 0;
      for (size_t t = 0; t + 1 < tailTurns_[kind].size(); ++t) {
        if (tailTurns_[kind][t + 1] == tailTurns_[kind][t]) continue;
        const int passed = static_cast<int>(
            std::lower_bound(freeAt_.begin(), freeAt_.end(), static_cast<int>(t)) - freeAt_.begin());
        for (; next < thresholds_.size() && thresholds_[next].first <= passed; ++next)
          ready += thresholds_[next].second;
        if (++needed > ready) return false;
      }
    }
    return true;
  }

  // Where a walk from w over every remaining edge ends: the other odd node, if there is one.
  int walkEnd(int w) const {
    if (odd_ == 2)
      for (size_t x = 0; x < n_; ++x)
        if (degree_[x] % 2 && static_cast<int>(x) != w) return static_cast<int>(x);
    return w;
  }

  // The last time a walk leaves a node other than its end, it leaves for good, over the last
  // edge of that pair; following those last exits from any node leads to the end. So every
  // node with edges left must reach the end over pairs whose last step may go that way: the
  // way the tail goes, or, for a pair without a tail, a way its nodes' free turns allow.
  bool lastExitsReachEnd(int end) {
    if (++stamp_ == 0) {
      std::fill(seen_.begin(), seen_.end(), 0);
      stamp_ = 1;
    }
    queue_.clear();
    queue_.push_back(end);
    seen_[static_cast<size_t>(end)] = stamp_;
    for (size_t q = 0; q < queue_.size(); ++q) {
      const int y = queue_[q];
      for (int p : incident_[static_cast<size_t>(y)]) {
        const Pair& pair = pairs_[static_cast<size_t>(p)];
        const int left = pair.k - used_[static_cast<size_t>(p)];
        if (left == 0 || pair.lo == pair.hi) continue;
        const int x = pair.lo == y ? pair.hi : pair.lo;
        if (seen_[static_cast<size_t>(x)] == stamp_) continue;
        const Bounds& b = bounds(pair, used_[static_cast<size_t>(p)]);
        if (b.reach[x == pair.lo ? 0 : 1] != left) continue;  // the last edge does not go from x
        if (std::min(b.reach[0], b.reach[1]) == left && (freeTurns_[static_cast<size_t>(x)][kLeave] == 0 ||
                                                         freeTurns_[static_cast<size_t>(y)][kArrive] == 0))
          continue;
        seen_[static_cast<size_t>(x)] = stamp_;
        queue_.push_back(x);
      }
    }
    for (size_t x = 0; x < n_; ++x)
      if (degree_[x] > 0 && seen_[x] != stamp_) return false;
    return true;
  }

  // A pair whose last edges all go one way (its tail: every edge after the last that allows
  // the other way) is crossed that way, from a to b, at the end of its use: each tail step
  // starts at a, and nothing else crosses the pair while the tail lasts. So, over the other
  // pairs alone, the walk must come back from b to a once less than the tail is long, get from
  // b to where the whole walk ends after the last tail step, and, when the pair's other edges
  // are all used up already, get from where it stands to a before the first tail step. Those
  // are edge-disjoint walks, so one flow must carry them all.
  bool tailsSuffice(int w, int end) {
    for (size_t p = 0; p < pairs_.size(); ++p) {
      const Pair& pair = pairs_[p];
      const int left = pair.k - used_[p];
      if (pair.lo == pair.hi || left == 0) continue;
      const Bounds& b = bounds(pair, used_[p]);
      const int tail = left - std::min(b.reach[0], b.reach[1]);
      if (tail == 0) continue;
      const int from = b.reach[0] == left ? pair.lo : pair.hi;  // where the tail steps start
      const int to = from == pair.lo ? pair.hi : pair.lo;
      const int returns = tail - 1;
      const int exit = to != end ? 1 : 0;
      const int entry = tail == left && w != from ? 1 : 0;
      if (returns + exit + entry == 0) continue;
      const int source = static_cast<int>(n_), sink = static_cast<int>(n_) + 1;
      flow_.reset(n_ + 2);
      for (size_t q = 0; q < pairs_.size(); ++q) {
        const Pair& other = pairs_[q];
        const int otherLeft = other.k - used_[q];
        if (q == p || other.lo == other.hi || otherLeft == 0) continue;
        const Bounds& ob = bounds(other, used_[q]);
        flow_.arc(other.lo, other.hi, std::min(otherLeft, ob.reach[0]));
        flow_.arc(other.hi, other.lo, std::min(otherLeft, ob.reach[1]));
      }
      flow_.arc(source, to, returns + exit);
      flow_.arc(source, w, entry);
      flow_.arc(from, sink, returns + entry);
      flow_.arc(end, sink, exit);
      if (!flow_.reaches(source, sink, returns + exit + entry)) return false;
    }
    return true;
  }

  // Can spare steps be chosen so that every node gets its gain? Each spare step of a pair
  // moves one unit of gain from its hi node to its lo node: a flow from the nodes that must
  // lose to the nodes that must gain, along the pairs, at most spare per pair.
  bool spareStepsSuffice(int supply) {
    flow_.reset(n_ + 2);
    const int source = static_cast<int>(n_), sink = static_cast<int>(n_) + 1;
    for (const Pair& pair : pairs_) flow_.arc(pair.hi, pair.lo, pair.spare);
    for (size_t x = 0; x < n_; ++x) {
      if (gain_[x] < 0) flow_.arc(source, static_cast<int>(x), -gain_[x]);
      if (gain_[x] > 0) flow_.arc(static_cast<int>(x), sink, gain_[x]);
    }
    return flow_.reaches(source, sink, supply);
  }

  std::map<int, int> index_;
  std::vector<int> names_;
  size_t n_ = 0;
  std::vector<Pair> pairs_;
  std::vector<Bounds> bounds_;
  std::vector<std::vector<int>> incident_;  // pairs per node

  size_t keyWords_ = 1;
  std::vector<std::uint64_t> key_;    // the pair counts of the position in hand, packed
  std::vector<std::uint64_t> probe_;  // key_ with a node, to look up
  std::unique_ptr<DeadEnds> deadEnds_;

  std::vector<int> used_;  // per pair: how many of its edges are used up
  std::vector<int> degree_;
  int odd_ = 0;
  int remaining_ = 0;
  int mixed_ = 0;                // pairs whose remaining steps are some either way, then a tail
  std::vector<Frame> frames_;    // the walk so far, one per node of the path
  std::vector<Option> options_;  // the frames' options, one after another
  bool found_ = false;

  std::vector<std::uint32_t> seen_;  // == stamp_: reached in the current test
  std::uint32_t stamp_ = 0;
  std::vector<int> queue_;
  std::vector<int> excess_, rise_, fall_, gain_;
  // The order test at one node.
  struct Tail {
    int free;  // the pair's steps that may still go either way, taken first
    int tail;  // then its steps that all go one way
    int kind;  // kArrive or kLeave: which way they go, seen from the node
  };
  static constexpr int kArrive = 0, kLeave = 1;
  static constexpr size_t kMaxTailOrder = 8;
  std::vector<Tail> tails_;
  std::vector<std::array<int, 2>> freeTurns_;
  std::vector<int> freeAt_;
  std::vector<int> tailTurns_[2];
  std::vector<std::uint8_t> reachable_;
  std::vector<std::pair<int, int>> thresholds_;
  Flow flow_;
};

// --- the search over every start, in slices ---------------------------------------------------

PathSearch::PathSearch(const EdgeList& edges, bool firstOnly, bool message, SolveLimits limits)
    : firstOnly_(firstOnly), message_(message), limits_(limits), starts_(startNodes(edges)) {
  engine_ = std::make_unique<Engine>(edges, starts_.empty() ? 0 : starts_.front());
  if (!firstOnly_) logLine("Results: ");
}

PathSearch::~PathSearch() = default;
PathSearch::PathSearch(PathSearch&&) noexcept = default;
PathSearch& PathSearch::operator=(PathSearch&&) noexcept = default;

bool PathSearch::advance(std::uint64_t positions) {
  while (!done_) {
    if (current_ == starts_.size()) {
      finish();
      break;
    }
    if (!walking_) {
      walking_ = true;
      // A start the degrees, the reach or the flow test rule out fails before its first step.
      if (!engine_->begin(engine_->denseIndex(starts_[current_]))) {
        endStart(false);
        continue;
      }
    }
    std::uint64_t allowed =
        std::min(positions, limits_.maxPositions - std::min(limits_.maxPositions, positions_));
    const std::uint64_t given = allowed;
    const bool over = engine_->walk(allowed);
    positions_ += given - allowed;
    positions -= given - allowed;
    if (over) {
      endStart(engine_->found());
      continue;
    }
    if (positions_ >= limits_.maxPositions) {
      cutOff_ = true;
      if (!firstOnly_) {
        logLine(std::to_string(starts_[current_]) + ": Cut off");
        for (size_t i = current_ + 1; i < starts_.size(); ++i)
          logLine(std::to_string(starts_[i]) + ": Not tried");
      }
      finish();
      break;
    }
    return false;  // this slice is used up
  }
  return true;
}

void PathSearch::endStart(bool found) {
  const int start = starts_[current_];
  ++current_;
  walking_ = false;
  if (found) {
    Sequence path = engine_->path();
    if (!firstOnly_) logLine(std::to_string(start) + ": " + sequenceToText(path));
    results_.push_back(std::move(path));
    if (firstOnly_) current_ = starts_.size();  // the first solution is all that was asked
  } else if (!firstOnly_) {
    logLine(std::to_string(start) + ": Impossible");
  }
}

void PathSearch::finish() {
  done_ = true;
  if (!message_) return;
  if (cutOff_)
    showMessage(cutOffMessage(positions_, results_));
  else if (results_.empty())
    showMessage("IMPOSSIBLE");
  else if (!firstOnly_)
    showMessage("POSSIBLE: " + resultsToText(results_));
}

bool PathSearch::done() const {
  return done_;
}
bool PathSearch::cutOff() const {
  return cutOff_;
}
const std::vector<Sequence>& PathSearch::results() const {
  return results_;
}
std::uint64_t PathSearch::positions() const {
  return positions_;
}
int PathSearch::startsDone() const {
  return static_cast<int>(std::min(current_, starts_.size()));
}
int PathSearch::startCount() const {
  return static_cast<int>(starts_.size());
}
std::uint64_t PathSearch::deadEnds() const {
  return engine_->deadEnds();
}

std::string cutOffMessage(std::uint64_t positions, const std::vector<Sequence>& results) {
  return "CUT OFF after " + std::to_string(positions) + " positions: " +
         (results.empty() ? std::string("no solution found") : "POSSIBLE so far: " + resultsToText(results));
}

std::vector<Sequence> SolveIt(const EdgeList& edges, bool firstOnly, bool message, SolveLimits limits) {
  PathSearch search(edges, firstOnly, message, limits);
  search.advance(std::numeric_limits<std::uint64_t>::max());
  return search.results();
}

SearchOutcome SolveIt_Iterate(int node, const EdgeList& edges, const Sequence& sequence) {
  PathSearch::Engine engine(edges, node);
  SearchOutcome outcome;
  outcome.sequence = sequence;
  std::uint64_t unbounded = std::numeric_limits<std::uint64_t>::max();
  if (engine.begin(engine.denseIndex(node)) && engine.walk(unbounded) && engine.found()) {
    Sequence path = engine.path();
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
