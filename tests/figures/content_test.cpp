// The game's figure content as compiled in: every figure a readable, solvable drawing whose
// stored solution is the one export would store, the level order with its telling rows, and
// no puzzle twice.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <numeric>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "figures/figure_record.h"
#include "figures/figure_table.h"
#include "figures/solution_check.h"
#include "figures/solver.h"

namespace {

using figures::FigureEdge;
using figures::FigureNode;
using figures::FigureRecord;

// The board puts a node at left + (0.1 + X / 10000) * W * 0.8 with W = 980: one figure unit
// is 0.0784 world units.
constexpr double kWorldPerUnit = 980.0 * 0.8 / 10000.0;
// At 0.0784 world units per figure unit this asks for about 1276 figure units between two nodes:
// 1275 apart gives 99.96 and fails, 1276 gives 100.04 and passes.
constexpr double kMinNodeGapWorld = 100;
// About 511 figure units between a node and an edge that does not end at it.
constexpr double kMinClearanceWorld = 40;
constexpr size_t kMaxNodes = 24;
constexpr int kMaxTraversals = 48;

// The vector index must equal the figure id, so an id without a readable record still takes its
// place, as an empty record. The first test below reports such an id by asking Figures_Get itself.
std::vector<FigureRecord> allFigures() {
  std::vector<FigureRecord> out;
  for (int id = 0; id < figures::kFigureCount; ++id)
    out.push_back(figures::Figures_Get(id).value_or(FigureRecord{}));
  return out;
}

// Built on the first call and kept for the whole run, so the tests may hold references into it.
const std::vector<FigureRecord>& table() {
  static const std::vector<FigureRecord> figures = allFigures();
  return figures;
}

double distance(FigureNode a, FigureNode b) {
  return std::hypot(a.X - b.X, a.Y - b.Y);
}

// Distance from p to the segment from a to b, not to the endless line. The projection t is clamped
// to 0..1, so a point beyond an end is measured to that end. With a = (0,0), b = (10000,0), p =
// (5000,300), t is 0.5 and the distance 300, which is 23.5 world units and too near. Equal ends
// give t = 0, the distance to a.
double segmentDistance(FigureNode a, FigureNode b, FigureNode p) {
  double dx = b.X - a.X, dy = b.Y - a.Y;
  double len2 = dx * dx + dy * dy;
  double t = len2 > 0 ? std::clamp(((p.X - a.X) * dx + (p.Y - a.Y) * dy) / len2, 0.0, 1.0) : 0.0;
  return std::hypot(a.X + t * dx - p.X, a.Y + t * dy - p.Y);
}

// Two edges on one line that share more than a point.
bool overlapAlongLine(FigureNode a, FigureNode b, FigureNode c, FigureNode d) {
  // a and b must be different points, since both helpers below divide by the length between them.
  double dx = b.X - a.X, dy = b.Y - a.Y;
  double len = std::hypot(dx, dy);
  // The cross product divided by the length is the distance of p from the line through a and b, in
  // figure units. More than one unit off at either end counts as another line, which leaves room
  // for coordinates rounded to whole units.
  auto off = [&](FigureNode p) { return std::abs(dx * (p.Y - a.Y) - dy * (p.X - a.X)) / len; };
  if (off(c) > 1 || off(d) > 1) return false;
  // Position along the edge as a fraction: 0 at a, 1 at b, outside that range beyond the ends.
  auto along = [&](FigureNode p) { return ((p.X - a.X) * dx + (p.Y - a.Y) * dy) / (len * len); };
  double lo = std::min(along(c), along(d)), hi = std::max(along(c), along(d));
  // Length of the common stretch as a fraction of a-b. For 0 to 4000 and 4000 to 8000 the
  // fractions are 1 and 2, the stretch is 1 - 1 = 0, and edges that merely meet at a node pass.
  // Starting the second at 3000 gives 1 - 0.75 = 0.25, an overlap.
  return std::min(1.0, hi) - std::max(0.0, lo) > 1e-6;
}

// The figure as a labelled graph: what an edge asks of the player, seen from each end.
struct Labelled {
  int n = 0;
  // label[u][v] is 0 where no edge joins u and v. A plain edge has the same label from both ends,
  // a one-way edge has a different one at its start and at its end.
  std::vector<std::vector<int>> label;
  // A hash of the surroundings of each node that does not depend on how the nodes are numbered.
  std::vector<uint64_t> colour;
};

Labelled labelled(const FigureRecord& r) {
  Labelled g;
  std::map<int, int> index;
  // Node keys may have gaps, so they are mapped to 0..n-1 in key order to serve as matrix indices.
  for (const auto& [key, node] : r.nodes) index[key] = g.n++;
  g.label.assign(static_cast<size_t>(g.n), std::vector<int>(static_cast<size_t>(g.n), 0));
  for (const FigureEdge& e : r.edges) {
    size_t a = static_cast<size_t>(index[e.p1]), b = static_cast<size_t>(index[e.p2]);
    // A one-way edge from 3 to 1 with stepsStart 2 is 1002 seen from 3 and 2002 seen from 1. The
    // offsets keep the three kinds apart as long as stepsStart stays below 1000. The matrix holds
    // one edge per pair, which the first test checks.
    g.label[a][b] = e.diode ? 1000 + e.stepsStart : e.stepsStart;
    g.label[b][a] = e.diode ? 2000 + e.stepsStart : e.stepsStart;
  }
  // Colour refinement: equal puzzles get equal multisets of colours.
  g.colour.assign(static_cast<size_t>(g.n), 1);
  // Each round carries knowledge one edge further. The number of rounds depends on the node count
  // alone, so figures of equal size are refined equally often and their colours can be compared.
  for (int round = 0; round <= g.n; ++round) {
    std::vector<uint64_t> next(static_cast<size_t>(g.n));
    for (size_t u = 0; u < static_cast<size_t>(g.n); ++u) {
      std::vector<uint64_t> around;
      for (size_t v = 0; v < static_cast<size_t>(g.n); ++v)
        if (g.label[u][v]) around.push_back(static_cast<uint64_t>(g.label[u][v]) * 1000003u + g.colour[v]);
      // The neighbours were gathered in index order; without sorting, the hash would depend on the
      // numbering.
      std::sort(around.begin(), around.end());
      uint64_t h = g.colour[u] * 0x9e3779b97f4a7c15ull;
      for (uint64_t x : around) h = (h ^ x) * 0x100000001b3ull + (h >> 17);
      next[u] = h;
    }
    // Colours change together at the end of a round, so no node sees a neighbour's new colour
    // early.
    g.colour = next;
  }
  return g;
}

// Decides whether a renumbering turns g into h. Node count and sorted colours rule out most pairs
// cheaply; equal colours do not prove equal puzzles, so a backtracking search for a matching of
// the nodes has the last word.
bool samePuzzle(const Labelled& g, const Labelled& h) {
  if (g.n != h.n) return false;
  std::vector<uint64_t> a = g.colour, b = h.colour;
  std::sort(a.begin(), a.end());
  std::sort(b.begin(), b.end());
  if (a != b) return false;
  // image[u] is the node of h that stands for node u of g; used marks nodes of h already given
  // away.
  std::vector<int> image(static_cast<size_t>(g.n), -1);
  std::vector<bool> used(static_cast<size_t>(g.n), false);
  std::function<bool(int)> extend = [&](int u) {
    if (u == g.n) return true;
    for (int x = 0; x < h.n; ++x) {
      if (used[static_cast<size_t>(x)] ||
          h.colour[static_cast<size_t>(x)] != g.colour[static_cast<size_t>(u)])
        continue;
      bool fits = true;
      // Only nodes placed earlier are compared; later ones are compared when their turn comes. One
      // direction is enough, because the label seen from one end fixes the one seen from the
      // other.
      for (int w = 0; w < u && fits; ++w)
        fits = g.label[static_cast<size_t>(u)][static_cast<size_t>(w)] ==
               h.label[static_cast<size_t>(x)][static_cast<size_t>(image[static_cast<size_t>(w)])];
      if (!fits) continue;
      image[static_cast<size_t>(u)] = x;
      used[static_cast<size_t>(x)] = true;
      if (extend(u + 1)) return true;
      // Undo the choice before trying the next. image[u] may keep its old value, since only
      // entries below the current node are read.
      used[static_cast<size_t>(x)] = false;
    }
    return false;
  };
  return extend(0);
}

TEST(FigureContent, EveryFigureIsOneDrawingWithAtMostOneEdgePerPair) {
  for (int id = 0; id < figures::kFigureCount; ++id) {
    SCOPED_TRACE("figure " + std::to_string(id));
    std::string_view text = figures::FigureData(id);
    // Must stop the test here: front and back have no meaning on an empty text.
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.front(), '{');
    EXPECT_EQ(text.back(), '}');
    ASSERT_TRUE(figures::Figures_Get(id).has_value());
    const FigureRecord& r = table()[static_cast<size_t>(id)];
    ASSERT_FALSE(r.edges.empty());

    std::map<int, int> parent;
    for (const auto& [key, node] : r.nodes) parent[key] = key;
    // Union-find: follows parents to the root and shortens the path on the way. Joining the ends
    // of each edge leaves one root per connected part.
    std::function<int(int)> find = [&](int x) { return parent[x] == x ? x : parent[x] = find(parent[x]); };
    std::set<std::pair<int, int>> pairs;
    for (const FigureEdge& e : r.edges) {
      EXPECT_NE(e.p1, e.p2);
      EXPECT_GE(e.stepsStart, 1);
      // The smaller id goes first, so 1-2 and 2-1 are the same pair and the second insert fails.
      EXPECT_TRUE(pairs.insert(std::minmax(e.p1, e.p2)).second)
          << "two edges join " << e.p1 << " and " << e.p2;
      parent[find(e.p1)] = find(e.p2);
    }
    std::set<int> parts;
    for (const auto& [key, node] : r.nodes) parts.insert(find(key));
    EXPECT_EQ(parts.size(), 1u) << "not one connected drawing";
  }
}

TEST(FigureContent, StoredSolutionIsTheFirstOnlySolveAndWalksOneWayEdgesForward) {
  for (int id = 0; id < figures::kFigureCount; ++id) {
    SCOPED_TRACE("figure " + std::to_string(id));
    const FigureRecord& r = table()[static_cast<size_t>(id)];
    ASSERT_FALSE(r.fix.empty());
    EXPECT_TRUE(figures::confirmIfSolved(id));
    auto first = figures::SolveIt(figures::solverEdges(r), true, false);
    // Asserted, not expected, because front is read next.
    ASSERT_EQ(first.size(), 1u);
    // The whole path is compared, so a change in the order in which the solver tries edges fails
    // here even if the stored path still draws the figure.
    EXPECT_EQ(first.front(), r.fix);
    // The check ignores directions; the hint hand walks this path, so it must obey them.
    for (size_t i = 1; i < r.fix.size(); ++i) {
      // The pair is looked up regardless of direction; with at most one edge per pair the match is
      // the edge walked.
      auto edge = std::find_if(r.edges.begin(), r.edges.end(), [&](const FigureEdge& e) {
        return std::minmax(e.p1, e.p2) == std::minmax(r.fix[i - 1], r.fix[i]);
      });
      ASSERT_NE(edge, r.edges.end());
      if (edge->diode) {
        EXPECT_EQ(edge->p1, r.fix[i - 1]) << "one-way edge walked backwards at step " << i;
      }
    }
  }
}

TEST(FigureContent, EveryFigureIsReadableOnTheBoard) {
  for (int id = 0; id < figures::kFigureCount; ++id) {
    SCOPED_TRACE("figure " + std::to_string(id));
    const FigureRecord& r = table()[static_cast<size_t>(id)];
    EXPECT_LE(r.nodes.size(), kMaxNodes);
    EXPECT_LE(figures::traversalCount(r), kMaxTraversals);
    for (const auto& [key, node] : r.nodes) {
      EXPECT_TRUE(node.X >= 0 && node.X < 10000 && node.Y >= 0 && node.Y < 10000)
          << "node " << key << " outside the work area";
      for (const auto& [other, there] : r.nodes) {
        if (key < other) {
          EXPECT_GE(distance(node, there) * kWorldPerUnit, kMinNodeGapWorld)
              << "nodes " << key << " and " << other;
        }
      }
      for (const FigureEdge& e : r.edges) {
        // An edge touches its own end nodes at distance 0, so those are left out.
        if (e.p1 != key && e.p2 != key) {
          EXPECT_GE(segmentDistance(r.nodes.at(e.p1), r.nodes.at(e.p2), node) * kWorldPerUnit,
                    kMinClearanceWorld)
              << "node " << key << " and edge " << e.p1 << "-" << e.p2;
        }
      }
    }
    for (size_t i = 0; i < r.edges.size(); ++i)
      for (size_t j = i + 1; j < r.edges.size(); ++j) {
        const FigureEdge &e = r.edges[i], &f = r.edges[j];
        EXPECT_FALSE(overlapAlongLine(r.nodes.at(e.p1), r.nodes.at(e.p2), r.nodes.at(f.p1), r.nodes.at(f.p2)))
            << "edges " << e.p1 << "-" << e.p2 << " and " << f.p1 << "-" << f.p2 << " overlap";
      }
  }
}

TEST(FigureContent, NoPuzzleTwiceWhateverTheNumberingOrDrawing) {
  std::vector<Labelled> graphs;
  for (const FigureRecord& r : table()) graphs.push_back(labelled(r));
  for (size_t a = 0; a < graphs.size(); ++a)
    for (size_t b = a + 1; b < graphs.size(); ++b)
      EXPECT_FALSE(samePuzzle(graphs[a], graphs[b]))
          << "figures " << a << " and " << b << " are the same puzzle";
}

TEST(FigureContent, LevelOrderKeepsItsTellingRows) {
  const std::vector<int>& order = figures::Figures_Order_Array();
  ASSERT_EQ(order.size(), static_cast<size_t>(figures::kLevelCount));
  std::map<size_t, int> rows{{0, 0}, {1, 69}, {2, 209}, {3, 2}, {59, 15}, {68, 15}, {71, 50}};
  // Positions 126 to 140 hold figures 144 to 158 in sequence.
  for (size_t p = 126; p <= 140; ++p) rows[p] = static_cast<int>(144 + (p - 126));
  for (auto [position, id] : rows) EXPECT_EQ(order[position], id) << "position " << position;
  std::set<int> distinct(order.begin(), order.end());
  // Figure 15 stands at two positions and the others once, so 141 levels hold 140 different
  // figures.
  EXPECT_EQ(distinct.size(), 140u);
  EXPECT_EQ(std::count(order.begin(), order.end(), 15), 2);
  for (int id : order) EXPECT_TRUE(id >= 0 && id <= 215) << id;
  for (int id = 216; id < figures::kFigureCount; ++id) EXPECT_FALSE(distinct.count(id)) << id;
}

// Novelties arrive one at a time: plain figures first, repeated edges from level 15, one-way
// edges from level 40, an edge drawn three times only late.
TEST(FigureContent, NoveltiesArriveInTurn) {
  const std::vector<int>& order = figures::Figures_Order_Array();
  for (size_t p = 0; p < order.size(); ++p) {
    SCOPED_TRACE("level " + std::to_string(p + 1));
    const FigureRecord& r = table()[static_cast<size_t>(order[p])];
    int most = 0;
    bool oneWay = false;
    for (const FigureEdge& e : r.edges) most = std::max(most, e.stepsStart), oneWay = oneWay || e.diode;
    // Positions count from 0 and levels from 1: p < 14 covers levels 1 to 14, p < 39 levels 1 to
    // 39, and p < 80 levels 1 to 80.
    if (p < 14) {
      EXPECT_EQ(most, 1);
    }
    if (p < 39) {
      EXPECT_FALSE(oneWay);
    }
    if (p < 80) {
      EXPECT_LE(most, 2);
    }
  }
  // Level 1 is a figure anyone draws at first sight; the menu's figure is a full one.
  const FigureRecord& first = table()[0];
  EXPECT_LE(first.nodes.size(), 4u);
  // Traversals count repeats, so an edge to be drawn twice adds two.
  int menu = figures::traversalCount(table()[50]);
  EXPECT_GE(menu, 12);
  EXPECT_LE(menu, 20);
}

}  // namespace
