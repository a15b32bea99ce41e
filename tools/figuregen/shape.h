#pragma once
#include <initializer_list>
#include <string>
#include <vector>

namespace figuregen {

struct Point {
  double x = 0;
  double y = 0;
};

// One edge of a figure. A one-way edge runs from a to b.
struct Link {
  int a = 0;
  int b = 0;
  int steps = 1;
  bool diode = false;
};

// A drawing before it becomes a figure: points in any unit (y down), edges between them, and
// the family it belongs to (the selection keeps neighbouring levels from different families).
struct Shape {
  std::string family;
  std::string name;
  std::vector<Point> points;
  std::vector<Link> links;
};

// Builds shapes from strokes: points that coincide are one node, a stroke that runs through a
// node is cut there, and a stroke drawn twice is one edge.
class ShapeBuilder {
 public:
  ShapeBuilder(std::string family, std::string name);

  int node(double x, double y);
  int node(Point p) { return node(p.x, p.y); }
  void edge(int a, int b);
  void path(std::initializer_list<int> nodes);
  void path(const std::vector<int>& nodes);
  void loop(std::initializer_list<int> nodes);
  void loop(const std::vector<int>& nodes);
  // A stroke between two positions, making nodes as needed.
  void line(double x1, double y1, double x2, double y2);
  // A polyline or closed polygon through positions given as x, y pairs.
  void strokes(std::initializer_list<double> xy, bool closed = false);
  // Adds a node wherever two edges cross, so the crossing becomes a place to turn.
  void nodesAtCrossings();

  int size() const { return static_cast<int>(shape_.points.size()); }
  Point at(int i) const { return shape_.points[static_cast<size_t>(i)]; }

  // Cuts strokes at the nodes they pass through and merges repeated edges.
  Shape finish();

 private:
  Shape shape_;
};

// Regular polygon helpers: n points on a circle, the first at the given angle (degrees,
// measured from straight up, clockwise on the screen).
std::vector<Point> ring(int n, double radius, double startDegrees = 0, Point centre = {0, 0});

}  // namespace figuregen
