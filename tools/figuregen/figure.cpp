/*
 * Turns a shape into a figure in whole units and judges the resulting drawing. layOut scales,
 * centres and rounds the points; nodeNumbers, measure and mirrorMap then work on plain point
 * lists, keep no state and leave their input unchanged. The tolerances in measure and mirrorMap
 * are in figure units, so both expect laid-out coordinates, not those of the raw shape.
 */
#include "figure.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <set>
#include <utility>

namespace figuregen {
namespace {

double dist(Point a, Point b) {
  return std::hypot(a.x - b.x, a.y - b.y);
}

// Projects p onto the line through a and b, then clamps to the segment, so past an end the
// distance is to that end. From (0,0) to (10,0), the point (13,4) gives t = 1.3, clamped to 1, and
// distance 5. A segment of zero length counts as the point a.
double segmentDistance(Point a, Point b, Point p) {
  double dx = b.x - a.x, dy = b.y - a.y;
  double len2 = dx * dx + dy * dy;
  double t = len2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0;
  t = std::clamp(t, 0.0, 1.0);
  return dist({a.x + t * dx, a.y + t * dy}, p);
}

// Twice the signed area of the triangle o, a, b. The sign tells on which side of the line o-a the
// point b lies; divided by the length of o-a it is the distance of b from that line.
double cross(Point o, Point a, Point b) {
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// The angle between two directions as lines, 0 to 90 degrees.
double lineAngle(Point u, Point v) {
  double c = std::abs(u.x * v.x + u.y * v.y) / (std::hypot(u.x, u.y) * std::hypot(v.x, v.y));
  return std::acos(std::min(1.0, c)) * 180 / std::numbers::pi;
}

// The angle between two rays from a common point, 0 to 180 degrees.
double rayAngle(Point u, Point v) {
  double c = (u.x * v.x + u.y * v.y) / (std::hypot(u.x, u.y) * std::hypot(v.x, v.y));
  return std::acos(std::clamp(c, -1.0, 1.0)) * 180 / std::numbers::pi;
}

}  // namespace

const char* kindName(Kind kind) {
  switch (kind) {
    case Kind::Plain:
      return "plain";
    case Kind::Doubles:
      return "doubles";
    case Kind::OneWay:
      return "one-way";
    case Kind::Mixed:
      return "mixed";
  }
  return "?";
}

int Figure::traversals() const {
  int t = 0;
  for (const Link& e : links) t += e.steps;
  return t;
}

int Figure::oneWays() const {
  int n = 0;
  for (const Link& e : links) n += e.diode ? 1 : 0;
  return n;
}

int Figure::maxSteps() const {
  int m = 0;
  for (const Link& e : links) m = std::max(m, e.steps);
  return m;
}

Kind Figure::kind() const {
  bool repeats = maxSteps() > 1, oneWay = oneWays() > 0;
  return repeats && oneWay ? Kind::Mixed : repeats ? Kind::Doubles : oneWay ? Kind::OneWay : Kind::Plain;
}

std::vector<int> nodeNumbers(const std::vector<Point>& pts) {
  std::vector<int> order(pts.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    Point p = pts[static_cast<size_t>(a)], q = pts[static_cast<size_t>(b)];
    return p.y != q.y ? p.y < q.y : p.x < q.x;
  });
  // Inverts the order: order[k] is the node in place k, number[i] the place of node i, counted
  // from 1. Nodes (0,5), (0,1), (3,1) give order 1, 2, 0 and numbers 3, 1, 2.
  std::vector<int> number(pts.size());
  for (size_t k = 0; k < order.size(); ++k) number[static_cast<size_t>(order[k])] = static_cast<int>(k) + 1;
  return number;
}

Figure layOut(const Shape& shape, double halfExtent) {
  double minX = 1e18, maxX = -1e18, minY = 1e18, maxY = -1e18;
  for (Point p : shape.points) {
    minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
  }
  // One scale for both axes keeps the proportions; the floor of 1e-9 prevents a division by zero
  // when all points coincide. A shape 2 wide and 1 high with half extent 4500 spans X 750 to 9750
  // and Y 3000 to 7500.
  double extent = std::max({maxX - minX, maxY - minY, 1e-9});
  double scale = 2 * halfExtent / extent;
  double cx = (minX + maxX) / 2, cy = (minY + maxY) / 2;
  Figure f;
  f.family = shape.family;
  f.name = shape.name;
  f.label = shape.name;
  for (Point p : shape.points)
    f.points.push_back({std::round(kCentre + (p.x - cx) * scale), std::round(kCentre + (p.y - cy) * scale)});
  f.links = shape.links;
  return f;
}

bool Readability::good() const {
  return inside && !overlap && nodeGap >= kMinNodeGap && clearance >= kMinClearance &&
         angle >= kMinAngleDegrees;
}

Readability measure(const std::vector<Point>& pts, const std::vector<Link>& links) {
  Readability r;
  for (Point p : pts)
    if (p.x < 0 || p.y < 0 || p.x > 9999 || p.y > 9999) r.inside = false;
  for (size_t i = 0; i < pts.size(); ++i)
    for (size_t j = i + 1; j < pts.size(); ++j) r.nodeGap = std::min(r.nodeGap, dist(pts[i], pts[j]));
  for (const Link& e : links) {
    for (size_t k = 0; k < pts.size(); ++k) {
      if (static_cast<int>(k) == e.a || static_cast<int>(k) == e.b) continue;
      r.clearance = std::min(
          r.clearance, segmentDistance(pts[static_cast<size_t>(e.a)], pts[static_cast<size_t>(e.b)], pts[k]));
    }
  }
  for (size_t i = 0; i < links.size(); ++i) {
    for (size_t j = i + 1; j < links.size(); ++j) {
      Link e = links[i], f = links[j];
      Point p1 = pts[static_cast<size_t>(e.a)], p2 = pts[static_cast<size_t>(e.b)];
      Point q1 = pts[static_cast<size_t>(f.a)], q2 = pts[static_cast<size_t>(f.b)];
      int shared = -1;
      if (e.a == f.a || e.a == f.b) shared = e.a;
      if (e.b == f.a || e.b == f.b) shared = e.b;
      Point u{p2.x - p1.x, p2.y - p1.y}, v{q2.x - q1.x, q2.y - q1.y};
      if (shared >= 0) {
        Point s = pts[static_cast<size_t>(shared)];
        Point eo = shared == e.a ? p2 : p1, fo = shared == f.a ? q2 : q1;
        double a = rayAngle({eo.x - s.x, eo.y - s.y}, {fo.x - s.x, fo.y - s.y});
        if (a < 1e-6) r.overlap = true;
        r.angle = std::min(r.angle, a);
        continue;
      }
      double len = std::hypot(u.x, u.y);
      bool collinear = std::abs(cross(p1, p2, q1)) / len < 1 && std::abs(cross(p1, p2, q2)) / len < 1;
      if (collinear) {
        // Positions along the first edge, 0 at p1 and 1 at p2. An edge from 0.8 to 1.5 overlaps
        // it; one from 1 to 2 only touches its end and does not count.
        double t1 = ((q1.x - p1.x) * u.x + (q1.y - p1.y) * u.y) / (len * len);
        double t2 = ((q2.x - p1.x) * u.x + (q2.y - p1.y) * u.y) / (len * len);
        if (std::max(t1, t2) > 1e-9 && std::min(t1, t2) < 1 - 1e-9) r.overlap = true;
        continue;
      }
      double d1 = cross(p1, p2, q1), d2 = cross(p1, p2, q2), d3 = cross(q1, q2, p1), d4 = cross(q1, q2, p2);
      // Each edge must have its ends on opposite sides of the other. good() ignores the count of
      // crossings, so a caller with a limit has to check it separately.
      bool crosses = ((d1 > 0) != (d2 > 0)) && ((d3 > 0) != (d4 > 0));
      if (crosses) {
        r.angle = std::min(r.angle, lineAngle(u, v));
        ++r.crossings;
      }
    }
  }
  return r;
}

std::vector<int> mirrorMap(const std::vector<Point>& pts, const std::vector<Link>& links) {
  double minX = 1e18, maxX = -1e18;
  for (Point p : pts) minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
  double axis2 = minX + maxX;
  std::vector<int> map(pts.size(), -1);
  for (size_t i = 0; i < pts.size(); ++i) {
    for (size_t j = 0; j < pts.size(); ++j) {
      // Four rounded coordinates enter the X test, each off by at most half a unit, so a symmetric
      // drawing can miss by 2; 2.5 allows for that. With extremes 750 and 9750, axis2 is 10500 and
      // a node at 3000 pairs with one at 7500. A node on the axis maps to itself.
      if (std::abs(axis2 - pts[i].x - pts[j].x) < 2.5 && std::abs(pts[i].y - pts[j].y) < 2.5) {
        map[i] = static_cast<int>(j);
        break;
      }
    }
    if (map[i] < 0) return {};
  }
  std::set<std::pair<int, int>> edges;
  // Pairs are stored smaller number first, so direction plays no part; step counts and one-way
  // marks are not compared either.
  for (const Link& e : links) edges.insert(std::minmax(e.a, e.b));
  for (const Link& e : links)
    if (!edges.count(std::minmax(map[static_cast<size_t>(e.a)], map[static_cast<size_t>(e.b)]))) return {};
  return map;
}

}  // namespace figuregen
