/*
 * Builds a drawing as nodes and edges from points, paths and straight lines. Coordinates pass
 * through node(), which merges equal points, so strokes that meet share a node. Edges are
 * collected raw, and finish() then cuts them at nodes they pass through and drops duplicates.
 * nodesAtCrossings() also turns crossings into nodes, calling finish() before each search.
 */
#include "shape.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <set>
#include <utility>

namespace figuregen {
namespace {

constexpr double kSame = 1e-6;

// Positive or negative according to the side of the line from o to a on which b lies, and zero
// when the three are in line.
double cross(Point o, Point a, Point b) {
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Where along a to b the point p lies (0 to 1), if it lies on the open segment.
bool onSegment(Point a, Point b, Point p, double& t) {
  double dx = b.x - a.x, dy = b.y - a.y;
  double len2 = dx * dx + dy * dy;
  if (len2 < kSame) return false;
  double scale = std::sqrt(len2);
  // Dividing by the length turns the cross product into the distance from the line, so the
  // tolerance grows with the edge and not with its square.
  if (std::abs(cross(a, b, p)) / scale > 1e-6 * std::max(1.0, scale)) return false;
  t = ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2;
  // The ends are excluded; otherwise an edge would be cut at its own end nodes.
  return t > 1e-9 && t < 1 - 1e-9;
}

}  // namespace

ShapeBuilder::ShapeBuilder(std::string family, std::string name) {
  shape_.family = std::move(family);
  shape_.name = std::move(name);
}

int ShapeBuilder::node(double x, double y) {
  for (size_t i = 0; i < shape_.points.size(); ++i) {
    Point p = shape_.points[i];
    if (std::abs(p.x - x) < kSame && std::abs(p.y - y) < kSame) return static_cast<int>(i);
  }
  shape_.points.push_back({x, y});
  return static_cast<int>(shape_.points.size()) - 1;
}

void ShapeBuilder::edge(int a, int b) {
  if (a == b) return;
  shape_.links.push_back({a, b, 1, false});
}

void ShapeBuilder::path(std::initializer_list<int> nodes) {
  path(std::vector<int>(nodes));
}

void ShapeBuilder::path(const std::vector<int>& nodes) {
  for (size_t i = 1; i < nodes.size(); ++i) edge(nodes[i - 1], nodes[i]);
}

void ShapeBuilder::loop(std::initializer_list<int> nodes) {
  loop(std::vector<int>(nodes));
}

void ShapeBuilder::loop(const std::vector<int>& nodes) {
  path(nodes);
  // Two nodes are already joined by the path, so closing would only repeat that edge.
  if (nodes.size() > 2) edge(nodes.back(), nodes.front());
}

void ShapeBuilder::line(double x1, double y1, double x2, double y2) {
  edge(node(x1, y1), node(x2, y2));
}

void ShapeBuilder::strokes(std::initializer_list<double> xy, bool closed) {
  std::vector<double> v(xy);
  std::vector<int> nodes;
  for (size_t i = 0; i + 1 < v.size(); i += 2) nodes.push_back(node(v[i], v[i + 1]));
  if (closed)
    loop(nodes);
  else
    path(nodes);
}

void ShapeBuilder::nodesAtCrossings() {
  // Repeat until no two edges cross away from their ends.
  for (bool changed = true; changed;) {
    changed = false;
    finish();
    auto& pts = shape_.points;
    auto& links = shape_.links;
    for (size_t i = 0; i < links.size() && !changed; ++i) {
      for (size_t j = i + 1; j < links.size() && !changed; ++j) {
        Link e = links[i], f = links[j];
        // Edges that share an end already meet in a node.
        if (e.a == f.a || e.a == f.b || e.b == f.a || e.b == f.b) continue;
        Point p1 = pts[static_cast<size_t>(e.a)], p2 = pts[static_cast<size_t>(e.b)];
        Point q1 = pts[static_cast<size_t>(f.a)], q2 = pts[static_cast<size_t>(f.b)];
        double d1 = cross(p1, p2, q1), d2 = cross(p1, p2, q2), d3 = cross(q1, q2, p1), d4 = cross(q1, q2, p2);
        if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0))) {
          // The distances of p1 and p2 from the other edge have opposite signs, so this is the
          // share of the way at which it is crossed: 3 and -1 give 0.75.
          double t = d3 / (d3 - d4);
          int n = node(p1.x + t * (p2.x - p1.x), p1.y + t * (p2.y - p1.y));
          // The later index goes first, since erasing i would shift j. e and f are copies, so they
          // outlast both.
          links.erase(links.begin() + static_cast<long>(j));
          links.erase(links.begin() + static_cast<long>(i));
          edge(e.a, n);
          edge(n, e.b);
          edge(f.a, n);
          edge(n, f.b);
          changed = true;
        }
      }
    }
  }
}

Shape ShapeBuilder::finish() {
  auto& pts = shape_.points;
  // Cut every edge at the nodes lying on it, nearest first, until none is left to cut.
  std::vector<Link> work = shape_.links, done;
  // Each cut puts both halves back, keeping steps and diode, and the nodes left inside a piece
  // grow fewer until it is done.
  while (!work.empty()) {
    Link e = work.back();
    work.pop_back();
    Point a = pts[static_cast<size_t>(e.a)], b = pts[static_cast<size_t>(e.b)];
    int best = -1;
    double bestT = 2;
    for (size_t k = 0; k < pts.size(); ++k) {
      double t = 0;
      if (static_cast<int>(k) != e.a && static_cast<int>(k) != e.b && onSegment(a, b, pts[k], t) &&
          t < bestT) {
        bestT = t;
        best = static_cast<int>(k);
      }
    }
    if (best < 0) {
      done.push_back(e);
    } else {
      work.push_back({e.a, best, e.steps, e.diode});
      work.push_back({best, e.b, e.steps, e.diode});
    }
  }
  std::set<std::pair<int, int>> seen;
  std::vector<Link> unique;
  // Keep the order in which strokes were drawn, as near as the cutting allows.
  std::reverse(done.begin(), done.end());
  for (const Link& e : done) {
    // Direction is ignored: 2 to 5 and 5 to 2 are one edge, and the first drawn stays.
    auto key = std::minmax(e.a, e.b);
    if (seen.insert(key).second) unique.push_back(e);
  }
  shape_.links = unique;
  return shape_;
}

std::vector<Point> ring(int n, double radius, double startDegrees, Point centre) {
  std::vector<Point> out;
  for (int i = 0; i < n; ++i) {
    // Degrees start at the smallest y and turn towards larger x: four nodes of radius 1 from 0
    // degrees fall at (0,-1), (1,0), (0,1) and (-1,0).
    double a = (startDegrees + 360.0 * i / n) * std::numbers::pi / 180.0;
    out.push_back({centre.x + radius * std::sin(a), centre.y - radius * std::cos(a)});
  }
  return out;
}

}  // namespace figuregen
