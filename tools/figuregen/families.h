#pragma once
#include <string>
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

// A drawing from polylines of (x, y) pairs; a polyline whose last point repeats its first
// closes. With crossings, a node goes wherever two strokes cross.
using Strokes = std::vector<std::vector<double>>;
Shape shapeFromStrokes(const std::string& family, const std::string& name, const Strokes& strokes,
                       bool crossings = false);

}  // namespace figuregen
