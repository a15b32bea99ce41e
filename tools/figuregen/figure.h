#pragma once
#include <string>
#include <vector>

#include "shape.h"

namespace figuregen {

// Figure units: 10000 is the side of the work area. The board puts X at
// left + (0.08 + 0.8 X / 10000) W, so the middle of the work area is X = 5250, and one
// figure unit is 0.0784 world units on a board 980 wide.
inline constexpr double kCentre = 5250;
inline constexpr double kHalfExtent = 4500;
inline constexpr double kWorldPerUnit = 980.0 * 0.8 / 10000.0;

// What the generator insists on, a little stricter than the game's readability rules so that
// cutting coordinates to whole units can never break them.
inline constexpr double kMinNodeGap = 1300;     // 102 world units
inline constexpr double kMinClearance = 530;    // 41.5 world units from a node to a foreign edge
inline constexpr double kMinAngleDegrees = 14;  // between two edges that meet or cross
inline constexpr int kMaxNodes = 24;
inline constexpr int kMaxTraversals = 48;
inline constexpr int kMaxOneWays = 8;     // they do not show on the board
inline constexpr int kMaxCrossings = 36;  // past that a figure is a tangle

// Which novelties a figure carries; the level order brings them in one by one.
enum class Kind { Plain, Doubles, OneWay, Mixed };
const char* kindName(Kind kind);

// A shape laid out in figure units, with its edges' traversal counts and directions.
struct Figure {
  std::string family;
  std::string name;   // of the drawing; variants of one drawing share it
  std::string label;  // the variant, unique in the pool
  std::vector<Point> points;
  std::vector<Link> links;
  bool mirror = false;         // left-right symmetric, attributes included
  bool drawingMirror = false;  // the drawing alone is left-right symmetric

  int traversals() const;
  int oneWays() const;
  int maxSteps() const;
  Kind kind() const;
};

// The node numbers the table gives a figure's nodes: 1, 2, 3 ... in reading order, top row
// first and left to right within a row.
std::vector<int> nodeNumbers(const std::vector<Point>& points);

// Scales and centres a shape into the work area; whole units.
Figure layOut(const Shape& shape, double halfExtent = kHalfExtent);

// The smallest distances that decide readability, in figure units and degrees.
struct Readability {
  double nodeGap = 1e9;
  double clearance = 1e9;
  double angle = 180;
  int crossings = 0;     // pairs of edges that cross away from a node
  bool overlap = false;  // two edges along the same line, sharing more than a point
  bool inside = true;    // every node within 0 to 9999
  bool good() const;
};
Readability measure(const std::vector<Point>& points, const std::vector<Link>& links);

// The node each node becomes in the drawing mirrored left to right about the middle of its
// extent, or an empty list when the drawing is not mirror symmetric.
std::vector<int> mirrorMap(const std::vector<Point>& points, const std::vector<Link>& links);

}  // namespace figuregen
