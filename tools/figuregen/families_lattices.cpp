// Drawings on lattices: square grids with their diagonals and cut-out regions, triangle
// lattices, and honeycombs.
#include <cmath>
#include <functional>
#include <string>

#include "families.h"

namespace figuregen {
namespace {

// Which cells of a grid are drawn, and which diagonal each carries: 0 none, 1 '/', 2 '\',
// 3 both (crossing in the middle of the cell).
using CellRule = std::function<bool(int x, int y)>;
using DiagonalRule = std::function<int(int x, int y)>;

// Walks the cells row by row and asks diagonal only about cells that the cell rule keeps, so a
// DiagonalRule may return anything for a cut-out cell. Cell (x, y) covers x to x + 1 and y to y +
// 1. Neighbours both draw their common side, so the promise in families.h that every edge comes
// once rests on the builder here.
Shape grid(const std::string& name, int cols, int rows, CellRule cell, DiagonalRule diagonal) {
  ShapeBuilder b("grid", name);
  for (int y = 0; y < rows; ++y)
    for (int x = 0; x < cols; ++x) {
      if (!cell(x, y)) continue;
      // Corners in turn from the top left, without repeating the first. The casts are needed
      // because a braced list refuses to narrow an int variable to double.
      b.strokes({double(x), double(y), x + 1.0, double(y), x + 1.0, y + 1.0, double(x), y + 1.0}, true);
      // The value is read as two bits: 1 draws '/', 2 draws '\', and 3 passes both tests and draws
      // both.
      int d = diagonal(x, y);
      if (d & 1) b.line(x, y + 1, x + 1, y);
      if (d & 2) b.line(x, y, x + 1, y + 1);
    }
  return b.finish();
}

bool all(int, int) {
  return true;
}
int none(int, int) {
  return 0;
}

// A region of the triangle lattice given row by row from the top: where each row starts
// (in sides) and how many points it holds. Points one side apart are joined.
Shape triangleRows(const std::string& name, const std::vector<std::pair<double, int>>& rows) {
  ShapeBuilder b("triangles", name);
  // Row height of unit triangles. A point shifted half a side in the next row is then hypot(0.5,
  // 0.866) = 1 away. Rows whose starts differ by a whole side would be 0.866 or 1.32 apart and
  // would not be joined, so successive starts must differ by an odd number of halves.
  const double h = std::sqrt(3.0) / 2;
  std::vector<Point> pts;
  for (size_t r = 0; r < rows.size(); ++r)
    for (int k = 0; k < rows[r].second; ++k) pts.push_back({rows[r].first + k, static_cast<double>(r) * h});
  // Tests each pair once, j starting past i, and joins those at distance 1. The tolerance absorbs
  // the rounding in h; the next larger distance in the lattice is about 1.73, so it cannot let in
  // a wrong pair.
  for (size_t i = 0; i < pts.size(); ++i)
    for (size_t j = i + 1; j < pts.size(); ++j)
      if (std::abs(std::hypot(pts[i].x - pts[j].x, pts[i].y - pts[j].y) - 1) < 1e-6)
        b.line(pts[i].x, pts[i].y, pts[j].x, pts[j].y);
  return b.finish();
}

// Row r starts half a side further left and holds one more point than the row above. Side 2 gives
// rows of 1, 2 and 3 points, six in all, joined by nine edges.
Shape triangleLattice(int side) {
  std::vector<std::pair<double, int>> rows;
  for (int r = 0; r <= side; ++r) rows.push_back({-r / 2.0, r + 1});
  return triangleRows("triangle lattice " + std::to_string(side), rows);
}

// Hexagons with pointy tops around the given centres (in hexagon steps).
Shape honeycomb(const std::string& name, const std::vector<std::pair<double, double>>& centres,
                bool hubs = false) {
  ShapeBuilder b("honeycomb", name);
  // Width of a pointy hexagon with unit sides, and so the step between centres in a row. Rows are
  // 1.5 apart, which means that centres in neighbouring rows must be offset by half a step: (0.5,
  // 1) lands at (0.866, 1.5), again 1.73 from (0, 0).
  const double w = std::sqrt(3.0);
  for (auto [cx, cy] : centres) {
    Point c{cx * w, cy * 1.5};
    auto pts = ring(6, 1, 0, c);
    std::vector<int> ids;
    // A corner shared by two hexagons is worked out from two centres and can differ in its last
    // bits. Rounding to six decimals makes both results the same point, so that the hexagons join.
    for (Point p : pts) ids.push_back(b.node(std::round(p.x * 1e6) / 1e6, std::round(p.y * 1e6) / 1e6));
    b.loop(ids);
    if (hubs) {
      int h = b.node(c);
      // Steps by two, so the hub gets three spokes, to corners 0, 2 and 4, which cut the hexagon
      // into three rhombi.
      for (size_t k = 0; k < ids.size(); k += 2) b.edge(h, ids[k]);
    }
  }
  return b.finish();
}

}  // namespace

std::vector<Shape> latticeShapes() {
  std::vector<Shape> out;
  for (auto [c, r] : std::vector<std::pair<int, int>>{
           {2, 1}, {3, 1}, {4, 1}, {5, 1}, {2, 2}, {3, 2}, {4, 2}, {5, 2}, {3, 3}, {4, 3}, {5, 3}, {4, 4}})
    out.push_back(grid("grid " + std::to_string(c) + "x" + std::to_string(r), c, r, all, none));
  auto slash = [](int, int) { return 1; };
  // Every diagonal drawn this way joins points whose coordinates have an even sum, for example (0,
  // 0) to (1, 1) and then (1, 1) to (2, 0). They close into diamonds around the odd points.
  auto alternate = [](int x, int y) { return (x + y) % 2 ? 1 : 2; };
  auto fan = [](int x, int y) { return (x < 1) == (y < 1) ? 2 : 1; };
  auto checkerX = [](int x, int y) { return (x + y) % 2 ? 0 : 3; };
  auto rowsAlternate = [](int, int y) { return y % 2 ? 1 : 2; };
  auto colsAlternate = [](int x, int) { return x % 2 ? 1 : 2; };
  for (auto [c, r] :
       std::vector<std::pair<int, int>>{{2, 1}, {3, 1}, {4, 1}, {2, 2}, {3, 2}, {4, 2}, {3, 3}, {4, 3}}) {
    std::string size = std::to_string(c) + "x" + std::to_string(r);
    out.push_back(grid("grid " + size + " slashes", c, r, all, slash));
    if (c * r > 1) out.push_back(grid("grid " + size + " diamonds", c, r, all, alternate));
    // With a single row this rule would lean every diagonal the same way, so it is kept for two
    // rows or more.
    if (r > 1) out.push_back(grid("grid " + size + " rows", c, r, all, rowsAlternate));
    if (c > 1 && r == 1) out.push_back(grid("grid " + size + " zigzag", c, r, all, colsAlternate));
    // Crosses fill every other cell from the top left. The limit leaves out 2x1 and 3x1; 4x1
    // passes and gets two crossed cells.
    if (c * r >= 4) out.push_back(grid("grid " + size + " crosses", c, r, all, checkerX));
  }
  out.push_back(grid("grid 2x2 fan", 2, 2, all, fan));
  out.push_back(grid("grid 2x2 crossed", 2, 2, all, [](int, int) { return 3; }));
  out.push_back(grid("grid 3x1 crossed", 3, 1, all, [](int, int) { return 3; }));
  out.push_back(grid("grid 3x3 centre", 3, 3, all, [](int x, int y) { return x == 1 && y == 1 ? 3 : 0; }));
  // The diagonals run inwards from the outer corners: cell (0, 0) gets '\' from (0, 0) to (1, 1),
  // cell (2, 0) gets '/' from (3, 0) to (2, 1).
  out.push_back(grid("grid 3x3 corners", 3, 3, all,
                     [](int x, int y) { return x != 1 && y != 1 ? (x == y ? 2 : 1) : 0; }));
  out.push_back(grid("grid 3x3 ring", 3, 3, all, [](int x, int y) {
    return x == 1 && y == 1 ? 0 : (x + y) % 2 ? 0 : (x == y ? 2 : 1);
  }));
  // Diagonals in neighbouring cells line up: those in cells (0, 1) and (1, 0) make one line from
  // (0, 2) to (2, 0), a side of the large diamond around (2, 2).
  out.push_back(grid("grid 4x4 diamond", 4, 4, all, [](int x, int y) { return (x < 2) == (y < 2) ? 1 : 2; }));
  out.push_back(grid("grid 4x4 centre", 4, 4, all, [](int x, int y) {
    return (x == 1 || x == 2) && (y == 1 || y == 2) ? ((x == y) ? 2 : 1) : 0;
  }));
  // Cut-out regions of a grid.
  auto plus = [](int x, int y) { return x == 1 || y == 1; };
  out.push_back(grid("plus 3x3", 3, 3, plus, none));
  out.push_back(
      grid("plus 3x3 diagonals", 3, 3, plus, [](int x, int y) { return x == 1 && y == 1 ? 3 : 0; }));
  out.push_back(grid("plus 3x3 slashes", 3, 3, plus, alternate));
  // The hole keeps its outline, because the four cells beside it draw its sides.
  auto frame = [](int x, int y) { return !(x == 1 && y == 1); };
  // Leans the other way from "grid 3x3 corners": cell (0, 0) gets '/', which cuts the outer corner
  // off.
  out.push_back(grid("frame 3x3 corners", 3, 3, frame,
                     [](int x, int y) { return x != 1 && y != 1 ? (x == y ? 1 : 2) : 0; }));
  out.push_back(grid("frame 3x3 slashes", 3, 3, frame, slash));
  auto frame4 = [](int x, int y) { return x == 0 || y == 0 || x == 3 || y == 3; };
  out.push_back(grid("frame 4x4", 4, 4, frame4, none));
  out.push_back(grid("frame 4x4 corners", 4, 4, frame4,
                     [](int x, int y) { return (x == 0 || x == 3) && (y == 0 || y == 3) ? 3 : 0; }));
  auto ell = [](int x, int y) { return x == 0 || y == 2; };
  out.push_back(grid("ell 3x3", 3, 3, ell, alternate));
  auto tee = [](int x, int y) { return y == 0 || x == 1; };
  out.push_back(grid("tee 3x3", 3, 3, tee, alternate));
  out.push_back(grid("tee 3x3 plain", 3, 3, tee, none));
  // Row y keeps y + 1 cells, so size 3 has six cells and size 4 has ten.
  auto stairs = [](int x, int y) { return x <= y; };
  out.push_back(grid("stairs 3", 3, 3, stairs, none));
  out.push_back(grid("stairs 3 slashes", 3, 3, stairs, [](int x, int y) { return x == y ? 2 : 0; }));
  out.push_back(grid("stairs 4", 4, 4, stairs, [](int x, int y) { return x == y ? 2 : 0; }));
  auto zed = [](int x, int y) { return (y == 0 && x < 2) || y == 1 || (y == 2 && x > 0); };
  out.push_back(grid("zed 3x3", 3, 3, zed, none));
  // The kept cells touch at corners only, so no side is shared.
  auto checker = [](int x, int y) { return (x + y) % 2 == 0; };
  out.push_back(grid("checker 3x3", 3, 3, checker, none));
  out.push_back(grid("checker 4x3", 4, 3, checker, none));
  out.push_back(grid("checker 3x3 crossed", 3, 3, checker, [](int, int) { return 3; }));
  out.push_back(grid("checker 4x4", 4, 4, checker, none));
  // Doubling keeps the distance from the centre 1.5 in whole numbers. The sum is 6 in the four
  // corner cells, which are dropped, 4 in the eight cells beside them and 2 in the middle.
  auto diamond = [](int x, int y) { return std::abs(2 * x - 3) + std::abs(2 * y - 3) <= 4; };
  out.push_back(grid("round 4x4", 4, 4, diamond, none));
  // Only cells with sum 4 get a diagonal, and the two in each quarter line up, as from (0, 2) to
  // (2, 0).
  out.push_back(grid("round 4x4 cut", 4, 4, diamond, [](int x, int y) {
    return std::abs(2 * x - 3) + std::abs(2 * y - 3) == 4 ? ((x < 2) == (y < 2) ? 1 : 2) : 0;
  }));

  for (int side = 1; side <= 5; ++side) out.push_back(triangleLattice(side));
  // Names count sides, rows count points, so a side of 2 needs 3 points. Shifting each row by
  // another 0.5 slants the rhombus.
  out.push_back(triangleRows("rhombus 2x2", {{0, 3}, {0.5, 3}, {1, 3}}));
  out.push_back(triangleRows("rhombus 3x2", {{0, 4}, {0.5, 4}, {1, 4}}));
  out.push_back(triangleRows("rhombus 3x3", {{0, 4}, {0.5, 4}, {1, 4}, {1.5, 4}}));
  out.push_back(triangleRows("rhombus 4x2", {{0, 5}, {0.5, 5}, {1, 5}}));
  out.push_back(triangleRows("trapezoid 2-3", {{0, 3}, {-0.5, 4}}));
  out.push_back(triangleRows("trapezoid 3-4", {{0, 4}, {-0.5, 5}}));
  out.push_back(triangleRows("trapezoid 2-4", {{0, 3}, {-0.5, 4}, {-1, 5}}));
  out.push_back(triangleRows("trapezoid 3-5", {{0, 4}, {-0.5, 5}, {-1, 6}}));
  out.push_back(triangleRows("hexagon of triangles", {{0, 3}, {-0.5, 4}, {-1, 5}, {-0.5, 4}, {0, 3}}));
  out.push_back(triangleRows("diamond of triangles", {{0, 1}, {-0.5, 2}, {-1, 3}, {-0.5, 2}, {0, 1}}));
  out.push_back(triangleRows("zigzag band 4", {{0, 4}, {0.5, 4}}));
  out.push_back(triangleRows("zigzag band 5", {{0, 5}, {0.5, 5}}));
  out.push_back(triangleRows("bow of triangles", {{0, 3}, {0.5, 2}, {0, 3}}));

  out.push_back(honeycomb("honeycomb 2", {{0, 0}, {1, 0}}));
  out.push_back(honeycomb("honeycomb 3 row", {{0, 0}, {1, 0}, {2, 0}}));
  // The three centres are equally far apart, so the hexagons share one corner as well as a side
  // between each two.
  out.push_back(honeycomb("honeycomb 3", {{0, 0}, {1, 0}, {0.5, 1}}));
  out.push_back(honeycomb("honeycomb 4", {{0, 0}, {1, 0}, {0.5, 1}, {1.5, 1}}));
  out.push_back(honeycomb("honeycomb 4 line", {{0, 0}, {1, 0}, {0.5, 1}, {-0.5, 1}}));
  out.push_back(honeycomb("honeycomb 5", {{0, 0}, {1, 0}, {0.5, 1}, {-0.5, 1}, {1.5, 1}}));
  out.push_back(honeycomb("honeycomb 7", {{0, 0}, {1, 0}, {-0.5, 1}, {0.5, 1}, {1.5, 1}, {0, 2}, {1, 2}}));
  out.push_back(honeycomb("honeycomb 1 hub", {{0, 0}}, true));
  out.push_back(honeycomb("honeycomb 2 hubs", {{0, 0}, {1, 0}}, true));
  out.push_back(honeycomb("honeycomb 3 hubs", {{0, 0}, {1, 0}, {0.5, 1}}, true));
  return out;
}

}  // namespace figuregen
