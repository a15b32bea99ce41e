#pragma once
#include <vector>

#include "shape.h"

namespace figuregen {

// The drawings the pool starts from, family by family. Each is plain (every edge once, two
// ways); the variants add repeats and one-way edges.
std::vector<Shape> ringShapes();     // polygons, stars, wheels, webs, antiprisms, solids
std::vector<Shape> latticeShapes();  // grids, triangle and honeycomb lattices
std::vector<Shape> pictureShapes();  // houses, envelopes, arrows, boats, trees, fish, ...
std::vector<Shape> glyphShapes();    // letters, digits and symbols

std::vector<Shape> allShapes();

}  // namespace figuregen
