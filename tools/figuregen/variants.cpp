#include "variants.h"

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "rng.h"
#include "stroke_graph.h"

namespace figuregen {
namespace {

using Bits = std::vector<uint8_t>;

// Solutions of A x = t over GF(2): one particular solution and a basis of the null space.
struct Gf2Solution {
  bool solvable = false;
  Bits particular;
  std::vector<Bits> nullBasis;
};

Gf2Solution solveGf2(std::vector<Bits> a, Bits t, size_t vars) {
  size_t rows = a.size();
  std::vector<int> pivotCol;
  size_t r = 0;
  for (size_t c = 0; c < vars && r < rows; ++c) {
    size_t p = r;
    while (p < rows && !a[p][c]) ++p;
    if (p == rows) continue;
    std::swap(a[p], a[r]);
    std::swap(t[p], t[r]);
    for (size_t i = 0; i < rows; ++i) {
      if (i != r && a[i][c]) {
        for (size_t k = 0; k < vars; ++k) a[i][k] ^= a[r][k];
        t[i] ^= t[r];
      }
    }
    pivotCol.push_back(static_cast<int>(c));
    ++r;
  }
  Gf2Solution s;
  for (size_t i = r; i < rows; ++i)
    if (t[i]) return s;
  s.solvable = true;
  s.particular.assign(vars, 0);
  for (size_t i = 0; i < r; ++i) s.particular[static_cast<size_t>(pivotCol[i])] = t[i];
  std::vector<bool> isPivot(vars, false);
  for (int c : pivotCol) isPivot[static_cast<size_t>(c)] = true;
  for (size_t f = 0; f < vars; ++f) {
    if (isPivot[f]) continue;
    Bits v(vars, 0);
    v[f] = 1;
    for (size_t i = 0; i < r; ++i)
      if (a[i][f]) v[static_cast<size_t>(pivotCol[i])] = 1;
    s.nullBasis.push_back(v);
  }
  return s;
}

std::vector<int> oddNodesOf(const Figure& f) {
  std::vector<int> deg(f.points.size(), 0);
  for (const Link& e : f.links)
    deg[static_cast<size_t>(e.a)] += e.steps, deg[static_cast<size_t>(e.b)] += e.steps;
  std::vector<int> odd;
  for (size_t v = 0; v < deg.size(); ++v)
    if (deg[v] % 2) odd.push_back(static_cast<int>(v));
  return odd;
}

// Groups of edges that change together: an edge and its mirror image, or each edge alone.
std::vector<std::vector<int>> edgeOrbits(const Figure& f, bool symmetric) {
  std::vector<std::vector<int>> orbits;
  std::vector<int> map = symmetric ? mirrorMap(f.points, f.links) : std::vector<int>{};
  std::vector<bool> done(f.links.size(), false);
  for (size_t i = 0; i < f.links.size(); ++i) {
    if (done[i]) continue;
    done[i] = true;
    std::vector<int> orbit{static_cast<int>(i)};
    if (!map.empty()) {
      auto want = std::minmax(map[static_cast<size_t>(f.links[i].a)], map[static_cast<size_t>(f.links[i].b)]);
      for (size_t j = 0; j < f.links.size(); ++j) {
        if (!done[j] && std::minmax(f.links[j].a, f.links[j].b) == want) {
          done[j] = true;
          orbit.push_back(static_cast<int>(j));
        }
      }
    }
    orbits.push_back(orbit);
  }
  return orbits;
}

// Sets of edges to draw twice that leave at most two odd nodes.
std::vector<Bits> repeatSets(const Figure& base, Rng& rng, bool symmetric, int wanted) {
  auto orbits = edgeOrbits(base, symmetric);
  size_t vars = orbits.size(), n = base.points.size();
  std::vector<Bits> a(n, Bits(vars, 0));
  for (size_t o = 0; o < vars; ++o)
    for (int e : orbits[o]) {
      a[static_cast<size_t>(base.links[static_cast<size_t>(e)].a)][o] ^= 1;
      a[static_cast<size_t>(base.links[static_cast<size_t>(e)].b)][o] ^= 1;
    }
  Bits odd(n, 0);
  for (int v : oddNodesOf(base)) odd[static_cast<size_t>(v)] = 1;

  // Which odd pair to leave for the ends of the stroke, or none.
  std::vector<std::pair<int, int>> ends{{-1, -1}};
  std::vector<int> oddList = oddNodesOf(base);
  for (size_t i = 0; i < oddList.size(); ++i)
    for (size_t j = i + 1; j < oddList.size(); ++j) ends.push_back({oddList[i], oddList[j]});
  for (int k = 0; k < 12; ++k) {
    int u = rng.below(static_cast<int>(n)), v = rng.below(static_cast<int>(n));
    if (u != v) ends.push_back({std::min(u, v), std::max(u, v)});
  }

  std::set<Bits> found;
  std::vector<Bits> out;
  for (auto [u, v] : ends) {
    Bits t = odd;
    if (u >= 0) t[static_cast<size_t>(u)] ^= 1, t[static_cast<size_t>(v)] ^= 1;
    Gf2Solution s = solveGf2(a, t, vars);
    if (!s.solvable) continue;
    for (int tries = 0; tries < 10; ++tries) {
      Bits x = s.particular;
      double density = 0.1 + 0.5 * rng.unit();
      for (const Bits& b : s.nullBasis)
        if (rng.chance(density))
          for (size_t k = 0; k < vars; ++k) x[k] ^= b[k];
      Bits edges(base.links.size(), 0);
      int count = 0;
      for (size_t o = 0; o < vars; ++o)
        if (x[o])
          for (int e : orbits[o]) edges[static_cast<size_t>(e)] = 1, ++count;
      if (count == 0) continue;
      if (found.insert(edges).second) out.push_back(edges);
    }
  }
  // A spread of sizes: the fewest repeats, the most that still fit, and some between.
  auto size = [](const Bits& b) { return std::count(b.begin(), b.end(), 1); };
  std::stable_sort(out.begin(), out.end(), [&](const Bits& x, const Bits& y) { return size(x) < size(y); });
  // A figure drawn almost all twice is just a figure drawn twice: at most half the edges
  // repeat, and a drawing that needs more has no such variant.
  size_t cap = base.links.size() / 2;
  out.erase(std::remove_if(out.begin(), out.end(),
                           [&](const Bits& b) { return static_cast<size_t>(size(b)) > cap; }),
            out.end());
  std::vector<Bits> pick;
  if (out.empty()) return pick;
  for (int k = 0; k < wanted; ++k) {
    size_t at = wanted == 1 ? 0 : static_cast<size_t>(k) * (out.size() - 1) / static_cast<size_t>(wanted - 1);
    if (std::find(pick.begin(), pick.end(), out[at]) == pick.end()) pick.push_back(out[at]);
  }
  return pick;
}

Figure withRepeats(const Figure& base, const Bits& edges, const char* tag) {
  Figure f = base;
  for (size_t i = 0; i < edges.size(); ++i)
    if (edges[i]) f.links[i].steps = 2;
  f.label = base.name + " " + tag + std::to_string(std::count(edges.begin(), edges.end(), 1));
  return f;
}

// Makes `count` edges one-way, keeping the figure solvable; the quick measure of difficulty
// picks the hardest of a few tries.
std::optional<Figure> withOneWays(const Figure& base, int count, Rng& rng, uint64_t seed, bool hardest) {
  std::optional<Figure> best;
  double bestScore = -1;
  int tries = hardest ? 10 : 3;
  int made = 0;
  for (int attempt = 0; attempt < 60 && made < tries; ++attempt) {
    Figure f = base;
    std::vector<int> idx(f.links.size());
    for (size_t i = 0; i < idx.size(); ++i) idx[i] = static_cast<int>(i);
    rng.shuffle(idx);
    if (count > static_cast<int>(idx.size())) return best;
    for (int k = 0; k < count; ++k) {
      Link& e = f.links[static_cast<size_t>(idx[static_cast<size_t>(k)])];
      e.diode = true;
      if (rng.chance(0.5)) std::swap(e.a, e.b);
    }
    if (!StrokeGraph(f).solvable()) continue;
    ++made;
    f.label =
        base.label + " oneway" + std::to_string(count) + (hardest ? "h" : "") + "#" + std::to_string(attempt);
    double score = hardest ? measureDifficulty(f, seed, 40).score : rng.unit();
    if (score > bestScore) bestScore = score, best = f;
  }
  return best;
}

}  // namespace

bool mirrorSymmetric(const Figure& f) {
  auto map = mirrorMap(f.points, f.links);
  if (map.empty()) return false;
  for (const Link& e : f.links) {
    auto want = std::minmax(map[static_cast<size_t>(e.a)], map[static_cast<size_t>(e.b)]);
    for (const Link& g : f.links)
      if (std::minmax(g.a, g.b) == want && g.steps != e.steps) return false;
  }
  return true;
}

std::vector<Figure> makeVariants(const Figure& base, uint64_t seed) {
  Rng rng = Rng::forKey(seed, base.name, 1);
  std::vector<Figure> out;
  auto keep = [&](Figure f) {
    if (f.traversals() > kMaxTraversals) return;
    f.mirror = mirrorSymmetric(f);
    f.drawingMirror = !mirrorMap(f.points, f.links).empty();
    out.push_back(std::move(f));
  };
  bool plain = oddNodesOf(base).size() <= 2;
  if (plain) keep(base);

  bool symmetric = !mirrorMap(base.points, base.links).empty();
  std::vector<Bits> repeats = symmetric ? repeatSets(base, rng, true, 3) : std::vector<Bits>{};
  if (repeats.size() < 3) {
    for (const Bits& b : repeatSets(base, rng, false, 3 - static_cast<int>(repeats.size())))
      if (std::find(repeats.begin(), repeats.end(), b) == repeats.end()) repeats.push_back(b);
  }
  std::vector<Figure> doubled;
  for (const Bits& b : repeats) doubled.push_back(withRepeats(base, b, "x2:"));
  for (const Figure& f : doubled) keep(f);

  // One-way edges do not show on the board, so a figure never hides many of them.
  int edges = static_cast<int>(base.links.size());
  auto hidden = [&](int k) { return std::min({k, kMaxOneWays, std::max(1, edges / 3)}); };
  if (plain) {
    for (int k : {1, 2, hidden(std::max(3, edges / 5)), hidden(std::max(4, edges / 3))}) {
      if (auto f = withOneWays(base, k, rng, seed, k > 2)) keep(*f);
    }
  }
  for (size_t i = 0; i < doubled.size(); ++i) {
    for (int k : {1, hidden(std::max(2, edges / 6)), hidden(std::max(3, edges / 4))}) {
      if (auto f = withOneWays(doubled[i], k, rng, seed, k > 1)) keep(*f);
    }
  }
  // Now and then an edge drawn three times: an edge drawn once gets two more traversals,
  // which leaves every node's parity as it was. On a mirrored drawing the edge is one the
  // mirror keeps in place, so the figure stays symmetric.
  if (!doubled.empty()) {
    Figure f = doubled.back();
    std::vector<int> map = mirrorMap(f.points, f.links);
    std::vector<int> once, onAxis;
    for (size_t i = 0; i < f.links.size(); ++i) {
      if (f.links[i].steps != 1) continue;
      once.push_back(static_cast<int>(i));
      const Link& e = f.links[i];
      if (!map.empty() &&
          std::minmax(map[static_cast<size_t>(e.a)], map[static_cast<size_t>(e.b)]) == std::minmax(e.a, e.b))
        onAxis.push_back(static_cast<int>(i));
    }
    const std::vector<int>& from = onAxis.empty() ? once : onAxis;
    if (!from.empty()) {
      f.links[static_cast<size_t>(from[static_cast<size_t>(rng.below(static_cast<int>(from.size())))])]
          .steps = 3;
      f.label += " x3";
      keep(f);
      if (auto g = withOneWays(f, hidden(std::max(2, edges / 4)), rng, seed, true)) keep(*g);
    }
  }
  return out;
}

}  // namespace figuregen
