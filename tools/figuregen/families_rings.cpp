// Drawings built on circles: polygons with their chords, star polygons, wheels, webs,
// antiprisms and prisms, suns, windmills, and the flat drawings of a few solids.
#include <numeric>
#include <string>

#include "families.h"

namespace figuregen {
namespace {

std::string setName(const std::vector<int>& steps) {
  std::string s = "{";
  for (size_t i = 0; i < steps.size(); ++i) s += (i ? "," : "") + std::to_string(steps[i]);
  return s + "}";
}

// n points on a circle, each joined to the points `step` further on, for every step given.
Shape circulant(int n, const std::vector<int>& steps) {
  std::string family = steps.size() == 1 && steps[0] == 1 ? "polygon"
                       : steps.size() == 1                ? "star"
                                                          : "star polygon";
  ShapeBuilder b(family, "circulant " + std::to_string(n) + setName(steps));
  auto pts = ring(n, 1, n % 2 ? 0 : 180.0 / n * (n % 4 == 0 ? 1 : 0));
  std::vector<int> ids;
  for (Point p : pts) ids.push_back(b.node(p));
  for (int s : steps)
    for (int i = 0; i < n; ++i) {
      if (2 * s == n && i >= n / 2) continue;
      b.edge(ids[static_cast<size_t>(i)], ids[static_cast<size_t>((i + s) % n)]);
    }
  return b.finish();
}

// A star polygon with a node wherever its lines cross.
Shape crossedStar(int n, int k) {
  ShapeBuilder b("star", "crossed star " + std::to_string(n) + "/" + std::to_string(k));
  auto pts = ring(n, 1);  // a point straight up, as stars are drawn
  for (int i = 0; i < n; ++i)
    b.edge(b.node(pts[static_cast<size_t>(i)]), b.node(pts[static_cast<size_t>((i + k) % n)]));
  b.nodesAtCrossings();
  return b.finish();
}

// Hub and rim; spokes to every `every`-th rim point.
Shape wheel(int n, int every) {
  ShapeBuilder b("wheel", "wheel " + std::to_string(n) + "/" + std::to_string(every));
  int hub = b.node(0, 0);
  std::vector<int> ids;
  for (Point p : ring(n, 1, n % 2 ? 0 : 180.0 / n)) ids.push_back(b.node(p));
  b.loop(ids);
  for (int i = 0; i < n; i += every) b.edge(hub, ids[static_cast<size_t>(i)]);
  return b.finish();
}

// Two rings of n, the inner turned half a step, each inner point joined to its two outer
// neighbours; with a hub, the inner points also meet in the middle.
Shape antiprism(int n, double inner, bool hub, bool innerRing = true) {
  ShapeBuilder b("antiprism",
                 "antiprism " + std::to_string(n) + (hub ? " hub" : "") + (innerRing ? "" : " open"));
  double turn = n % 2 ? 0 : 180.0 / n;
  auto out = ring(n, 1, turn), in = ring(n, inner, turn + 180.0 / n);
  std::vector<int> o, i;
  for (Point p : out) o.push_back(b.node(p));
  for (Point p : in) i.push_back(b.node(p));
  b.loop(o);
  if (innerRing) b.loop(i);
  for (int k = 0; k < n; ++k) {
    b.edge(i[static_cast<size_t>(k)], o[static_cast<size_t>(k)]);
    b.edge(i[static_cast<size_t>(k)], o[static_cast<size_t>((k + 1) % n)]);
  }
  if (hub) {
    int h = b.node(0, 0);
    for (int k = 0; k < n; ++k) b.edge(h, i[static_cast<size_t>(k)]);
  }
  return b.finish();
}

// Two rings of n joined point to point (a cube for n = 4), optionally with a hub.
Shape prism(int n, double inner, bool hub, bool twist = false) {
  ShapeBuilder b("prism", "prism " + std::to_string(n) + (hub ? " hub" : "") + (twist ? " twist" : ""));
  double turn = n % 2 ? 0 : 180.0 / n;
  auto out = ring(n, 1, turn), in = ring(n, inner, turn + (twist ? 180.0 / n : 0));
  std::vector<int> o, i;
  for (Point p : out) o.push_back(b.node(p));
  for (Point p : in) i.push_back(b.node(p));
  b.loop(o);
  b.loop(i);
  for (int k = 0; k < n; ++k) b.edge(i[static_cast<size_t>(k)], o[static_cast<size_t>(k)]);
  if (hub) {
    int h = b.node(0, 0);
    for (int k = 0; k < n; ++k) b.edge(h, i[static_cast<size_t>(k)]);
  }
  return b.finish();
}

// A ring of n with a triangle standing on every side: a star's outline around a polygon.
Shape sun(int n, double inner, bool hub) {
  ShapeBuilder b("sun", "sun " + std::to_string(n) + (hub ? " hub" : ""));
  double turn = n % 2 ? 0 : 180.0 / n;
  auto tips = ring(n, 1, turn), base = ring(n, inner, turn + 180.0 / n);
  std::vector<int> t, c;
  for (Point p : tips) t.push_back(b.node(p));
  for (Point p : base) c.push_back(b.node(p));
  b.loop(c);
  for (int k = 0; k < n; ++k) {
    b.edge(c[static_cast<size_t>((k + n - 1) % n)], t[static_cast<size_t>(k)]);
    b.edge(t[static_cast<size_t>(k)], c[static_cast<size_t>(k)]);
  }
  if (hub) {
    int h = b.node(0, 0);
    for (int k = 0; k < n; ++k) b.edge(h, c[static_cast<size_t>(k)]);
  }
  return b.finish();
}

// Petals around a hub: triangles, or kites when `kite` is set.
Shape windmill(int petals, bool kite, double spread) {
  ShapeBuilder b("flower", std::string(kite ? "kite flower " : "windmill ") + std::to_string(petals));
  int hub = b.node(0, 0);
  double step = 360.0 / petals;
  for (int k = 0; k < petals; ++k) {
    double a = k * step + (petals % 2 ? 0 : step / 2);
    auto l = ring(1, 1, a - spread)[0], r = ring(1, 1, a + spread)[0];
    int pl = b.node(l), pr = b.node(r);
    if (kite) {
      int tip = b.node(ring(1, 1.45, a)[0]);
      b.loop({hub, pl, tip, pr});
    } else {
      b.loop({hub, pl, pr});
    }
  }
  return b.finish();
}

// Rings joined by spokes from a hub: a spider's web.
Shape web(int n, int rings, bool hub) {
  ShapeBuilder b("web", "web " + std::to_string(n) + "x" + std::to_string(rings) + (hub ? "" : " open"));
  std::vector<std::vector<int>> r;
  double turn = n % 2 ? 0 : 180.0 / n;
  for (int k = 1; k <= rings; ++k) {
    std::vector<int> ids;
    for (Point p : ring(n, static_cast<double>(k) / rings, turn)) ids.push_back(b.node(p));
    b.loop(ids);
    r.push_back(ids);
  }
  for (int s = 0; s < n; ++s) {
    for (int k = 0; k + 1 < rings; ++k)
      b.edge(r[static_cast<size_t>(k)][static_cast<size_t>(s)],
             r[static_cast<size_t>(k + 1)][static_cast<size_t>(s)]);
    if (hub) b.edge(b.node(0, 0), r[0][static_cast<size_t>(s)]);
  }
  return b.finish();
}

Shape petersen() {
  ShapeBuilder b("solid", "petersen");
  auto out = ring(5, 1), in = ring(5, 0.45);
  std::vector<int> o, i;
  for (Point p : out) o.push_back(b.node(p));
  for (Point p : in) i.push_back(b.node(p));
  b.loop(o);
  for (int k = 0; k < 5; ++k) {
    b.edge(o[static_cast<size_t>(k)], i[static_cast<size_t>(k)]);
    b.edge(i[static_cast<size_t>(k)], i[static_cast<size_t>((k + 2) % 5)]);
  }
  return b.finish();
}

// The dodecahedron seen through one face: pentagon, a zigzag ring of ten, pentagon.
Shape dodecahedron() {
  ShapeBuilder b("solid", "dodecahedron");
  std::vector<int> o, m, i;
  for (Point p : ring(5, 1)) o.push_back(b.node(p));
  for (int k = 0; k < 10; ++k) m.push_back(b.node(ring(10, k % 2 ? 0.56 : 0.7)[static_cast<size_t>(k)]));
  for (Point p : ring(5, 0.26, 36)) i.push_back(b.node(p));
  b.loop(o);
  b.loop(m);
  b.loop(i);
  for (int k = 0; k < 5; ++k) {
    b.edge(o[static_cast<size_t>(k)], m[static_cast<size_t>(2 * k)]);
    b.edge(m[static_cast<size_t>(2 * k + 1)], i[static_cast<size_t>(k)]);
  }
  return b.finish();
}

Shape octagonStarOfSquares() {
  ShapeBuilder b("star", "two squares");
  auto p = ring(8, 1);
  for (int k = 0; k < 8; ++k)
    b.edge(b.node(p[static_cast<size_t>(k)]), b.node(p[static_cast<size_t>((k + 2) % 8)]));
  b.nodesAtCrossings();
  return b.finish();
}

// Polygons inside polygons, each inner corner on the middle of an outer side.
Shape nested(int n, int depth, bool spokes) {
  ShapeBuilder b("nested",
                 "nested " + std::to_string(n) + "x" + std::to_string(depth) + (spokes ? " spokes" : ""));
  double turn = n % 2 ? 0 : 180.0 / n;
  std::vector<Point> pts = ring(n, 1, turn);
  for (int d = 0; d < depth; ++d) {
    std::vector<int> ids;
    for (Point p : pts) ids.push_back(b.node(p));
    b.loop(ids);
    std::vector<Point> mids;
    for (int k = 0; k < n; ++k) {
      Point a = pts[static_cast<size_t>(k)], c = pts[static_cast<size_t>((k + 1) % n)];
      mids.push_back({(a.x + c.x) / 2, (a.y + c.y) / 2});
    }
    pts = mids;
  }
  if (spokes) {
    int h = b.node(0, 0);
    std::vector<int> ids;
    for (Point p : pts) ids.push_back(b.node(p));
    for (int id : ids) b.edge(h, id);
  }
  return b.finish();
}

}  // namespace

std::vector<Shape> ringShapes() {
  std::vector<Shape> out;
  // Stars come before polygons of the same size: the prettier drawing of the same puzzle wins.
  out.push_back(circulant(5, {2}));
  out.push_back(circulant(7, {3}));
  out.push_back(circulant(7, {2}));
  out.push_back(circulant(8, {3}));
  out.push_back(circulant(9, {4}));
  out.push_back(circulant(9, {2}));
  out.push_back(circulant(10, {3}));
  out.push_back(circulant(11, {4}));
  out.push_back(circulant(12, {5}));
  for (int n = 3; n <= 12; ++n) out.push_back(circulant(n, {1}));
  for (int n = 4; n <= 12; ++n) {
    int half = n / 2;
    // Every set of chord lengths with the sides in it, up to four lengths and 48 edges.
    for (int mask = 1; mask < (1 << half); ++mask) {
      if (!(mask & 1) || mask == 1) continue;
      std::vector<int> steps;
      for (int s = 1; s <= half; ++s)
        if (mask & (1 << (s - 1))) steps.push_back(s);
      bool diameters = n % 2 == 0 && steps.back() == half;
      if (diameters && n > 4) continue;  // all the diameters would cross in one point
      int edges = static_cast<int>(steps.size()) * n - (diameters ? n / 2 : 0);
      if (edges > 40 || steps.size() > 3) continue;
      out.push_back(circulant(n, steps));
    }
  }
  for (auto [n, k] :
       std::vector<std::pair<int, int>>{{5, 2}, {6, 2}, {7, 2}, {7, 3}, {8, 3}, {9, 2}, {10, 3}})
    out.push_back(crossedStar(n, k));
  out.push_back(octagonStarOfSquares());
  for (int n = 3; n <= 12; ++n) out.push_back(wheel(n, 1));
  for (int n : {6, 8, 9, 10, 12}) out.push_back(wheel(n, n % 3 == 0 && n != 12 ? 3 : 2));
  for (int n = 3; n <= 8; ++n) out.push_back(antiprism(n, 0.5, false));
  for (int n = 3; n <= 7; ++n) out.push_back(antiprism(n, 0.5, true));
  for (int n : {4, 5, 6}) out.push_back(antiprism(n, 0.5, true, false));
  for (int n = 3; n <= 8; ++n) out.push_back(prism(n, 0.5, false));
  for (int n = 3; n <= 7; ++n) out.push_back(prism(n, 0.55, true));
  for (int n = 4; n <= 10; ++n) out.push_back(sun(n, n >= 8 ? 0.64 : 0.55, false));
  for (int n = 4; n <= 8; ++n) out.push_back(sun(n, n >= 8 ? 0.64 : 0.55, true));
  for (int k = 2; k <= 7; ++k) out.push_back(windmill(k, false, k <= 3 ? 28 : 18));
  for (int k = 2; k <= 5; ++k) out.push_back(windmill(k, true, 22));
  for (int n : {5, 6, 7, 8}) out.push_back(web(n, 2, true));
  for (int n : {5, 6}) out.push_back(web(n, 3, true));
  for (int n : {6, 8}) out.push_back(web(n, 2, false));
  out.push_back(petersen());
  out.push_back(dodecahedron());
  for (int n : {3, 4, 5, 6}) out.push_back(nested(n, 2, false));
  for (int n : {3, 4}) out.push_back(nested(n, 3, false));
  for (int n : {4, 6}) out.push_back(nested(n, 2, true));
  return out;
}

}  // namespace figuregen
