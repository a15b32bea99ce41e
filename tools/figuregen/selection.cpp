#include "selection.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <set>

namespace figuregen {
namespace {

constexpr int kTableSize = 228;
constexpr int kLevels = 141;
constexpr int kHardestAt = 126;  // level positions 126 to 140

// Every seventh level is a breather, except in the run up to the closing fifteen.
bool isBreather(int p) {
  return p % 7 == 6 && p < 119;
}

// What a level position asks for.
enum class Want { Plain, Doubles, OneWay, Mixed, TripleDoubles, TripleMixed };

Want wantAt(int p) {
  if (p <= 13) return Want::Plain;
  if (p <= 38) return p == 14 || p % 3 != 0 ? Want::Doubles : Want::Plain;
  if (p <= 69) {
    if (p == 39) return Want::OneWay;
    switch (p % 5) {
      case 0:
      case 2:
        return Want::OneWay;
      case 1:
      case 3:
        return Want::Doubles;
      default:
        return p < 55 ? Want::Plain : Want::OneWay;
    }
  }
  if (p == 84 || p == 97) return Want::TripleDoubles;
  if (p == 108 || p == 117 || p == 123) return Want::TripleMixed;
  if (p == 70) return Want::Mixed;
  // Late on, repeats alone cannot keep up with the curve: they take the breathers.
  if (isBreather(p)) return Want::Doubles;
  // Hidden one-way edges alone top out below the last stretch; both together carry it.
  if (p >= 95) return p % 5 == 2 ? Want::OneWay : Want::Mixed;
  return p % 3 == 1 ? Want::OneWay : Want::Mixed;
}

bool fits(const Figure& f, Want want) {
  Kind k = f.kind();
  bool triple = f.maxSteps() >= 3;
  switch (want) {
    case Want::Plain:
      return k == Kind::Plain;
    case Want::Doubles:
      return k == Kind::Doubles && !triple;
    case Want::OneWay:
      return k == Kind::OneWay;
    case Want::Mixed:
      return k == Kind::Mixed && !triple;
    case Want::TripleDoubles:
      return k == Kind::Doubles && triple;
    case Want::TripleMixed:
      return k == Kind::Mixed && triple;
  }
  return false;
}

int repeats(const Figure& f) {
  int n = 0;
  for (const Link& e : f.links) n += e.steps > 1 ? 1 : 0;
  return n;
}

// How much a level may ask of the player at position p: novelties come in small doses first.
bool withinDose(const Figure& f, int p) {
  if (f.traversals() > 8 + p * 2 / 5 + (p >= kHardestAt ? 48 : 0)) return false;
  if (p >= 14 && repeats(f) > 2 + (p - 14) / 3) return false;
  if (p >= 39 && f.oneWays() > 1 + (p - 39) / 8) return false;
  if (p < 10 && f.points.size() > 6 + static_cast<size_t>(p)) return false;
  return true;
}

// A figure all of whose nodes have two edges is one closed line: anyone draws it.
bool isLoop(const Figure& f) {
  std::vector<int> degree(f.points.size(), 0);
  for (const Link& e : f.links) degree[static_cast<size_t>(e.a)]++, degree[static_cast<size_t>(e.b)]++;
  return std::all_of(degree.begin(), degree.end(), [](int d) { return d == 2; });
}

// Prettier is cheaper: room between nodes, few crossings, repeats that keep the drawing's
// symmetry, and no closed loops past the first level.
double looks(const Candidate& c, int p) {
  double cost = 0;
  if (c.readability.nodeGap < 1450)
    cost += 1.0;
  else if (c.readability.nodeGap < 1650)
    cost += 0.4;
  if (c.readability.clearance < 700) cost += 0.4;
  cost += 0.06 * std::max(0, c.readability.crossings - 10);
  bool visibleRepeats = c.figure.maxSteps() > 1;
  if (!c.figure.mirror) cost += c.figure.drawingMirror && visibleRepeats ? 1.5 : p < 40 ? 0.8 : 0.3;
  if (p > 0 && isLoop(c.figure)) cost += 5;
  return cost;
}

}  // namespace

Content selectContent(const std::vector<Candidate>& pool) {
  Content content;
  content.order.assign(kLevels, -1);
  content.target.assign(kLevels, 0);
  std::vector<int> atPosition(kLevels, -1);  // candidate index per level position
  std::map<int, int> shapeUses;              // in the whole table
  std::set<int> shapeInOrder;
  std::set<int> taken;

  auto take = [&](int c, int p) {
    taken.insert(c);
    shapeUses[pool[static_cast<size_t>(c)].shape]++;
    if (p >= 0) {
      atPosition[static_cast<size_t>(p)] = c;
      shapeInOrder.insert(pool[static_cast<size_t>(c)].shape);
    }
  };
  auto free = [&](int c) {
    return !taken.count(c) && !shapeInOrder.count(pool[static_cast<size_t>(c)].shape) &&
           shapeUses[pool[static_cast<size_t>(c)].shape] < 2;
  };

  // The closing fifteen: the hardest puzzles of distinct drawings, two per family at most.
  std::vector<int> byScore(pool.size());
  for (size_t i = 0; i < pool.size(); ++i) byScore[i] = static_cast<int>(i);
  std::stable_sort(byScore.begin(), byScore.end(), [&](int a, int b) {
    return pool[static_cast<size_t>(a)].difficulty.score > pool[static_cast<size_t>(b)].difficulty.score;
  });
  std::vector<int> hardest;
  std::map<std::string, int> hardFamilies;
  int hardTriples = 0;  // an edge drawn three times stays rare, even at the end
  for (int c : byScore) {
    const Candidate& k = pool[static_cast<size_t>(c)];
    if (hardest.size() == 15) break;
    if (!free(c) || k.figure.kind() != Kind::Mixed || hardFamilies[k.figure.family] >= 2 ||
        k.readability.nodeGap < 1450 || k.readability.crossings > 16)
      continue;
    if (k.figure.maxSteps() >= 3 && hardTriples >= 1) continue;
    hardTriples += k.figure.maxSteps() >= 3 ? 1 : 0;
    hardFamilies[k.figure.family]++;
    hardest.push_back(c);
    take(c, -1);
    shapeInOrder.insert(k.shape);
  }
  std::stable_sort(hardest.begin(), hardest.end(), [&](int a, int b) {
    return pool[static_cast<size_t>(a)].difficulty.score < pool[static_cast<size_t>(b)].difficulty.score;
  });
  for (size_t k = 0; k < hardest.size(); ++k) atPosition[static_cast<size_t>(kHardestAt) + k] = hardest[k];
  const double ceiling = pool[static_cast<size_t>(hardest.front())].difficulty.score - 0.5;
  auto belowCeiling = [&](int c) { return pool[static_cast<size_t>(c)].difficulty.score < ceiling; };

  // The curve: from the first figure up to just under the closing fifteen, in waves of seven
  // levels whose last is a breather; the level that brings a novelty is gentler still.
  const double low = 0.5, high = ceiling - 1.5;
  for (int p = 0; p < kHardestAt; ++p) {
    double t = static_cast<double>(p) / (kHardestAt - 1);
    double base = low + (high - low) * std::pow(t, 1.25);
    double wave = isBreather(p) ? 0.72 : 0.9 + 0.04 * (p % 7);
    bool novelty = p == 14 || p == 39 || p == 70 || p == 84 || p == 108;
    content.target[static_cast<size_t>(p)] = base * wave * (novelty ? 0.65 : 1.0);
  }
  for (int p = kHardestAt; p < kLevels; ++p)
    content.target[static_cast<size_t>(p)] =
        pool[static_cast<size_t>(atPosition[static_cast<size_t>(p)])].difficulty.score;

  auto best = [&](int p, Want want, auto&& extra) -> int {
    int pick = -1;
    double pickCost = 1e18;
    for (size_t i = 0; i < pool.size(); ++i) {
      int c = static_cast<int>(i);
      const Candidate& k = pool[i];
      if (!free(c) || !belowCeiling(c) || !fits(k.figure, want) || !withinDose(k.figure, p)) continue;
      std::optional<double> more = extra(k);
      if (!more) continue;
      double cost =
          std::abs(k.difficulty.score - content.target[static_cast<size_t>(p)]) + looks(k, p) + *more;
      // Steady novelty: a family seldom comes back within ten levels.
      for (int back = 1; back <= 10 && p - back >= 0; ++back) {
        int prev = atPosition[static_cast<size_t>(p - back)];
        if (prev >= 0 && pool[static_cast<size_t>(prev)].figure.family == k.figure.family)
          cost += back == 1 ? 4 : back == 2 ? 2 : back == 3 ? 0.7 : 0.35;
      }
      if (cost < pickCost) pickCost = cost, pick = c;
    }
    return pick;
  };
  auto any = [](const Candidate&) -> std::optional<double> { return 0.0; };

  // Level 1: the gentlest small symmetric figure there is.
  {
    int pick = -1;
    for (size_t i = 0; i < pool.size(); ++i) {
      const Candidate& k = pool[i];
      if (k.figure.kind() != Kind::Plain || !k.figure.mirror || k.figure.points.size() > 4) continue;
      if (pick < 0 || k.difficulty.score < pool[static_cast<size_t>(pick)].difficulty.score)
        pick = static_cast<int>(i);
    }
    take(pick, 0);
  }
  // Level 72 and the menu: a handsome symmetric figure of 12 to 20 traversals, a breather
  // between its neighbours; repeated edges show the menu what black edges mean.
  {
    static const std::set<std::string> handsome{"star", "sun", "flower", "antiprism"};
    int pick = -1;
    double pickCost = 1e18;
    for (size_t i = 0; i < pool.size(); ++i) {
      const Candidate& k = pool[i];
      int t = k.figure.traversals();
      Kind kind = k.figure.kind();
      if (!free(static_cast<int>(i)) || !k.figure.mirror || t < 12 || t > 20 ||
          !handsome.count(k.figure.family))
        continue;
      if (kind != Kind::Plain && kind != Kind::Doubles) continue;
      if (k.figure.maxSteps() > 2 || k.readability.crossings > 12 || k.readability.nodeGap < 1700) continue;
      // A star above all: it is the first thing the menu shows.
      double cost = std::abs(k.difficulty.score - 0.6 * content.target[71]) + looks(k, 71) -
                    (kind == Kind::Doubles ? 1.0 : 0.0) - (k.figure.family == "star" ? 1.5 : 0.0);
      if (cost < pickCost) pickCost = cost, pick = static_cast<int>(i);
    }
    take(pick, 71);
  }
  // Levels 60 and 69: one pleasant picture with repeated edges, met twice.
  {
    static const std::set<std::string> pictures{"house",  "envelope", "boat", "tree", "crown",  "symbol",
                                                "letter", "digit",    "star", "sun",  "flower", "arrow"};
    int c = best(59, Want::Doubles, [&](const Candidate& k) -> std::optional<double> {
      int t = k.figure.traversals();
      if (!k.figure.mirror || t < 16 || t > 28 || !pictures.count(k.figure.family) ||
          k.readability.nodeGap < 1700)
        return std::nullopt;
      return 0.0;
    });
    take(c, 59);
    atPosition[68] = c;
  }
  for (int p = 1; p < kHardestAt; ++p) {
    if (atPosition[static_cast<size_t>(p)] >= 0) continue;
    Want want = wantAt(p);
    // The first hidden one-way edge sits in a small, clear figure, so it can be found.
    int c = p == 39 ? best(p, want,
                           [](const Candidate& k) -> std::optional<double> {
                             if (k.figure.oneWays() != 1 || k.figure.points.size() > 8 ||
                                 k.readability.crossings > 2)
                               return std::nullopt;
                             return 0.0;
                           })
                    : best(p, want, any);
    if (c < 0) c = best(p, Want::Doubles, any);  // never leave a level empty
    take(c, p);
  }

  // Figure ids: the telling rows, then the other levels in order take the free ids from the
  // lowest; whatever ids are left hold the figures that stand outside the order.
  std::vector<int> table(kTableSize, -1);
  std::set<int> fixedIds{kFirstFigure, 69, 209, 2, kRepeatedFigure, kMenuFigure};
  for (int k = 0; k < 15; ++k) fixedIds.insert(kFirstHardest + k);
  std::map<int, int> fixedAt{{0, kFirstFigure},     {1, 69},          {2, 209}, {3, 2}, {59, kRepeatedFigure},
                             {68, kRepeatedFigure}, {71, kMenuFigure}};
  for (int k = 0; k < 15; ++k) fixedAt[kHardestAt + k] = kFirstHardest + k;
  int nextId = 0;
  for (int p = 0; p < kLevels; ++p) {
    int id;
    if (fixedAt.count(p)) {
      id = fixedAt[p];
    } else {
      while (fixedIds.count(nextId)) ++nextId;
      id = nextId++;
    }
    content.order[static_cast<size_t>(p)] = id;
    table[static_cast<size_t>(id)] = atPosition[static_cast<size_t>(p)];
  }

  // The figures outside the order: drawings not used yet first, families in turn, easy and
  // hard alike, so the desktop tools show a fair sample of what the generator can make.
  std::vector<int> extras;
  std::map<std::string, std::vector<int>> byFamily;
  for (size_t i = 0; i < pool.size(); ++i) {
    int c = static_cast<int>(i);
    if (taken.count(c) || !belowCeiling(c) || shapeUses[pool[i].shape] >= 2) continue;
    if (pool[i].readability.nodeGap < 1450 || isLoop(pool[i].figure) || pool[i].readability.crossings > 20)
      continue;
    byFamily[pool[i].figure.family].push_back(c);
  }
  size_t wanted = static_cast<size_t>(std::count(table.begin(), table.end(), -1));
  for (int round = 0; extras.size() < wanted && round < 1000; ++round) {
    bool any = false;
    for (auto& [family, list] : byFamily) {
      if (extras.size() == wanted) break;
      // Prefer a drawing not yet in the table; rotate through kinds by round.
      int pick = -1;
      for (int pass = 0; pass < 2 && pick < 0; ++pass)
        for (int c : list) {
          if (taken.count(c) || shapeUses[pool[static_cast<size_t>(c)].shape] >= (pass == 0 ? 1 : 2))
            continue;
          if (pass == 0 && static_cast<int>(pool[static_cast<size_t>(c)].figure.kind()) != round % 4)
            continue;
          pick = c;
          break;
        }
      if (pick < 0) continue;
      any = true;
      extras.push_back(pick);
      take(pick, -1);
    }
    if (!any && round > 8) break;
  }
  size_t e = 0;
  for (int id = 0; id < kTableSize && e < extras.size(); ++id)
    if (table[static_cast<size_t>(id)] < 0) table[static_cast<size_t>(id)] = extras[e++];
  content.table = table;
  return content;
}

}  // namespace figuregen
