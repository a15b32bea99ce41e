#pragma once
// Figures at the limits a played figure may reach, to time what reading one costs: nodes as many
// as the board holds apart, a stroke of the most traversals allowed walked at random over them,
// every node's edges to the nodes it can see (no edge passing over a node). A figure made so
// always has its stroke; the text carries no fix, so reading it solves it.
#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "figures/custom_figure.h"
#include "figures/figure_lint.h"

namespace figure_maker {

// A fixed generator, so a seed names the same figure on every machine.
class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 1) {}
  std::uint64_t next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 7;
    state_ ^= state_ << 17;
    return state_;
  }
  int below(int n) { return static_cast<int>(next() % static_cast<std::uint64_t>(n)); }
  double unit() { return static_cast<double>(next() >> 11) / 9007199254740992.0; }

 private:
  std::uint64_t state_;
};

struct Point {
  double x, y;
};

enum class Layout {
  Lattice,  // 9 x 9, 1250 apart: the most nodes the board holds, each seeing its 8 neighbours
  Scatter,  // as many random points as fit kNodeSpacing apart, long edges between them
  Wheel,    // a hub in the middle that sees 24 nodes on two rings about it
};

inline std::vector<Point> layout(Layout kind, Random& random) {
  std::vector<Point> points;
  if (kind == Layout::Lattice) {
    for (int i = 0; i < 9; ++i)
      for (int j = 0; j < 9; ++j) points.push_back({j * 1250.0, i * 1250.0});
  } else if (kind == Layout::Wheel) {
    points.push_back({5000, 5000});
    const double pi = std::acos(-1.0);
    for (int ring = 0; ring < 2; ++ring) {
      // The outer ring's every other node stands between two of the inner ring's, where the
      // hub sees it.
      const int count = ring == 0 ? 12 : 24;
      const double radius = ring == 0 ? 2500 : 4990;
      for (int k = 0; k < count; ++k) {
        const double a = 2 * pi * k / count;
        points.push_back({5000 + radius * std::cos(a), 5000 + radius * std::sin(a)});
      }
    }
  } else {
    for (int tries = 0; tries < 20000 && points.size() < static_cast<size_t>(figures::kMaxCustomNodes);
         ++tries) {
      Point p{std::floor(random.unit() * 10000), std::floor(random.unit() * 10000)};
      bool apart = true;
      for (const Point& q : points)
        apart = apart && std::hypot(p.x - q.x, p.y - q.y) >= figures::kNodeSpacing;
      if (apart) points.push_back(p);
    }
  }
  return points;
}

// Whether the segment a-b keeps clear of every other node.
inline bool clear(const std::vector<Point>& points, size_t a, size_t b) {
  const Point p = points[a], q = points[b];
  const double dx = q.x - p.x, dy = q.y - p.y, length2 = dx * dx + dy * dy;
  for (size_t k = 0; k < points.size(); ++k) {
    if (k == a || k == b) continue;
    const double t = ((points[k].x - p.x) * dx + (points[k].y - p.y) * dy) / length2;
    if (t <= 0 || t >= 1) continue;
    if (std::hypot(points[k].x - (p.x + t * dx), points[k].y - (p.y + t * dy)) < figures::kEdgeClearance)
      return false;
  }
  return true;
}

// The figure's record as JSON: a random walk of `steps` steps over the edges the layout allows;
// a pair walked one way only is made one-way in one case out of `oneWayOneIn` (0: never).
inline std::string walkedFigure(Layout kind, std::uint64_t seed, int steps, int oneWayOneIn) {
  Random random(seed);
  const std::vector<Point> points = layout(kind, random);
  std::vector<std::vector<int>> sees(points.size());
  for (size_t a = 0; a < points.size(); ++a)
    for (size_t b = a + 1; b < points.size(); ++b)
      if (clear(points, a, b)) {
        sees[a].push_back(static_cast<int>(b));
        sees[b].push_back(static_cast<int>(a));
      }
  // Per pair, in the order first walked: how often each way.
  std::map<std::pair<int, int>, std::pair<int, int>> walked;
  std::vector<std::pair<int, int>> order;
  int at = random.below(static_cast<int>(points.size()));
  for (int s = 0; s < steps; ++s) {
    const std::vector<int>& next = sees[static_cast<size_t>(at)];
    const int to = next[static_cast<size_t>(random.below(static_cast<int>(next.size())))];
    const std::pair<int, int> key = std::minmax(at, to);
    auto [it, added] = walked.try_emplace(key, 0, 0);
    if (added) order.push_back(key);
    if (it->second.first + it->second.second == figures::kMaxStepsStart) continue;
    (at < to ? it->second.first : it->second.second) += 1;
    at = to;
  }
  std::string out = R"({"nodes":{)";
  for (size_t k = 0; k < points.size(); ++k)
    out += (k ? "," : "") + std::string("\"") + std::to_string(k + 1) +
           "\":{\"X\":" + std::to_string(static_cast<int>(points[k].x)) +
           ",\"Y\":" + std::to_string(static_cast<int>(points[k].y)) + "}";
  out += R"(},"edges":[)";
  bool first = true;
  for (const auto& key : order) {
    const auto [up, down] = walked.at(key);
    const bool oneWay = (up == 0 || down == 0) && oneWayOneIn > 0 && random.below(oneWayOneIn) == 0;
    // A one-way edge points the way it was walked.
    const int p1 = down > 0 && up == 0 ? key.second : key.first,
              p2 = p1 == key.first ? key.second : key.first;
    out += (first ? "" : ",") + std::string("{\"p1\":") + std::to_string(p1 + 1) +
           ",\"p2\":" + std::to_string(p2 + 1) + ",\"stepsStart\":" + std::to_string(up + down) +
           (oneWay ? ",\"diode\":true}" : "}");
    first = false;
  }
  return out + "]}";
}

}  // namespace figure_maker
