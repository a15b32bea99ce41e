// Letters, digits and symbols, drawn on a grid four wide and six tall (y grows downward).
#include <string>

#include "families.h"

namespace figuregen {
namespace {

// Passes its arguments on to shapeFromStrokes, which is defined further down and is callable here
// because families.h declares it. The three lambdas below go through this one call, so a letter, a
// digit and a symbol are built alike and differ in family and name only.
Shape glyph(const std::string& family, const std::string& name, const Strokes& strokes,
            bool crossings = false) {
  return shapeFromStrokes(family, name, strokes, crossings);
}

}  // namespace

// Each call below appends one shape, so the order of the calls is the order of the result. Strokes
// meet where they list the same point; where they only cross between listed points, the call has
// to pass true to get a node there.
std::vector<Shape> glyphShapes() {
  std::vector<Shape> out;
  // The lambdas capture out by reference and append to it. letter and digit put their family in
  // front of the name, so "A" becomes "letter A".
  auto letter = [&](const std::string& name, const Strokes& s, bool crossings = false) {
    out.push_back(glyph("letter", "letter " + name, s, crossings));
  };
  auto digit = [&](const std::string& name, const Strokes& s, bool crossings = false) {
    out.push_back(glyph("digit", "digit " + name, s, crossings));
  };
  // Symbol names go in without a prefix, so "hash" stays "hash".
  auto symbol = [&](const std::string& name, const Strokes& s, bool crossings = false) {
    out.push_back(glyph("symbol", name, s, crossings));
  };

  // The ends of the crossbar lie exactly on the legs: the leg from (0, 6) to (2, 0) is at x = 1
  // when y = 3. Moving a leg means working these ends out again.
  letter("A", {{0, 6, 2, 0, 4, 6}, {1, 3, 3, 3}});
  letter("A on a line", {{0, 6, 2, 0, 4, 6, 0, 6}, {1, 3, 3, 3}});
  letter("B", {{0, 6, 0, 0, 2.6, 0, 3.6, 1.4, 2.6, 3, 0, 3}, {2.6, 3, 4, 4.5, 2.6, 6, 0, 6}});
  letter("E", {{3.5, 0, 0, 0, 0, 6, 3.5, 6}, {0, 3, 2.8, 3}});
  letter("F", {{3.5, 0, 0, 0, 0, 6}, {0, 3, 2.8, 3}});
  letter("H", {{0, 0, 0, 6}, {4, 0, 4, 6}, {0, 3, 4, 3}});
  letter("K", {{0, 0, 0, 6}, {3.5, 0, 0, 3, 3.5, 6}});
  letter("M", {{0, 6, 0, 0, 2, 3.5, 4, 0, 4, 6}});
  letter("N", {{0, 6, 0, 0, 4, 6, 4, 0}});
  letter("P", {{0, 6, 0, 0, 3, 0, 4, 1.5, 3, 3, 0, 3}});
  letter("R", {{0, 6, 0, 0, 3, 0, 4, 1.5, 3, 3, 0, 3}, {1.5, 3, 4, 6}});
  // The two strokes share no listed point. The node at (2, 3) comes from crossings alone.
  letter("X", {{0, 0, 4, 6}, {4, 0, 0, 6}}, true);
  letter("Y", {{0, 0, 2, 3, 4, 0}, {2, 3, 2, 6}});
  // The tail runs through the outline's corner (3, 6), as it climbs 1.8 in y for each step in x
  // from (2, 4.2).
  letter("Q", {{1, 0, 3, 0, 4, 1.5, 4, 4.5, 3, 6, 1, 6, 0, 4.5, 0, 1.5, 1, 0}, {2, 4.2, 4, 7.8}});
  letter("W closed", {{0, 0, 1, 6, 2, 2, 3, 6, 4, 0}, {0, 0, 4, 0}});
  letter("Z crossed", {{0, 0, 4, 0, 0, 6, 4, 6}, {0.8, 3, 3.2, 3}}, true);
  letter("A framed", {{0, 6, 2, 0, 4, 6}, {1, 3, 3, 3}, {0, 6, 4, 6}, {2, 0, 2, 3}});
  letter("G", {{4, 1, 3, 0, 1, 0, 0, 1.5, 0, 4.5, 1, 6, 3, 6, 4, 4.5, 4, 3, 2, 3}});
  letter("T", {{0, 0, 4, 0}, {2, 0, 2, 6}, {0, 0, 2, 1.5, 4, 0}});
  letter("D", {{0, 0, 2.5, 0, 4, 1.5, 4, 4.5, 2.5, 6, 0, 6, 0, 0}, {0, 3, 4, 1.5}, {0, 3, 4, 4.5}});
  digit("4", {{3, 6, 3, 0, 0, 4, 4, 4}}, true);
  digit("8", {{2, 0, 4, 1.5, 2, 3, 0, 1.5, 2, 0}, {2, 3, 4, 4.5, 2, 6, 0, 4.5, 2, 3}});
  digit("0", {{1, 0, 3, 0, 4, 1.5, 4, 4.5, 3, 6, 1, 6, 0, 4.5, 0, 1.5, 1, 0}, {3, 0, 1, 6}});
  // The stroke ends on (0, 3.5), which it has already passed, so the bowl closes while the top end
  // at (3.5, 0) stays open.
  digit("6", {{3.5, 0, 1, 1.5, 0, 3.5, 0, 5, 1.2, 6, 2.8, 6, 4, 5, 4, 3.9, 2.8, 3, 1.2, 3, 0, 3.5}});
  digit("1", {{0.5, 1.5, 2, 0, 2, 6}, {0.5, 6, 3.5, 6}});
  digit("2", {{0, 1.2, 1.2, 0, 2.8, 0, 4, 1.2, 4, 2.4, 0, 6, 4, 6}});
  digit("5", {{4, 0, 0.4, 0, 0, 2.8, 2.8, 2.8, 4, 4, 3, 6, 0, 6}});
  digit("7", {{0, 0, 4, 0, 1.4, 6}, {1, 3, 3.6, 3}}, true);
  digit("9", {{0.5, 6, 3, 4.5, 4, 2.5, 4, 1, 2.8, 0, 1.2, 0, 0, 1, 0, 2.1, 1.2, 3, 2.8, 3, 4, 2.5}});

  // None of these four lines shares a listed point with another. The four inner nodes, at x = 1.3
  // and 2.7 on y = 2 and 4, depend on the final true.
  symbol("hash", {{1.3, 0, 1.3, 6}, {2.7, 0, 2.7, 6}, {-0.5, 2, 4.5, 2}, {-0.5, 4, 4.5, 4}}, true);
  symbol("plus", {{1.5, 0,   3,   0,   3, 1.5, 4.5, 1.5, 4.5, 3,   3,   3,   3,
                   4.5, 1.5, 4.5, 1.5, 3, 0,   3,   0,   1.5, 1.5, 1.5, 1.5, 0},
                  {1.5, 1.5, 3, 3},
                  {3, 1.5, 1.5, 3}});
  symbol("plus framed", {{1.5, 0,   3,   0,   3, 1.5, 4.5, 1.5, 4.5, 3,   3,   3,   3,
                          4.5, 1.5, 4.5, 1.5, 3, 0,   3,   0,   1.5, 1.5, 1.5, 1.5, 0},
                         {1.5, 1.5, 3, 1.5, 3, 3, 1.5, 3, 1.5, 1.5}});
  symbol("cross", {{2, 0, 2, 7}, {0, 2, 4, 2}, {0, 2, 2, 0, 4, 2, 2, 4, 0, 2}});
  symbol("wheel cross",
         {{2, 0, 3.4, 0.6, 4, 2, 3.4, 3.4, 2, 4, 0.6, 3.4, 0, 2, 0.6, 0.6, 2, 0}, {2, 0, 2, 4}, {0, 2, 4, 2}},
         true);
  symbol("peace",
         {{2, 0, 3.4, 0.6, 4, 2, 3.4, 3.4, 2, 4, 0.6, 3.4, 0, 2, 0.6, 0.6, 2, 0},
          {2, 0, 2, 4},
          {0.6, 3.4, 2, 2, 3.4, 3.4}},
         true);
  symbol("asterisk", {{0, 1, 4, 5}, {4, 1, 0, 5}, {2, 0, 2, 6}, {0, 1, 2, 0, 4, 1, 4, 5, 2, 6, 0, 5, 0, 1}},
         true);
  symbol("infinity", {{0, 1, 1, 0, 2, 1, 3, 2, 4, 1, 3, 0, 2, 1, 1, 2, 0, 1}}, true);
  symbol("infinity wide",
         {{0, 1.5, 1, 0, 2, 0, 3, 1.5, 4, 3, 5, 3, 6, 1.5, 5, 0, 4, 0, 3, 1.5, 2, 3, 1, 3, 0, 1.5}}, true);
  symbol("ankh", {{2, 3, 0.8, 1.6, 2, 0, 3.2, 1.6, 2, 3}, {2, 3, 2, 7.5}, {0, 4.2, 4, 4.2}}, true);
  symbol("spiral", {{0, 6, 0, 0, 5, 0, 5, 5, 1.4, 5, 1.4, 1.4, 3.6, 1.4, 3.6, 3.6, 2.6, 3.6}});
  symbol("spiral braced",
         {{0, 6, 0, 0, 5, 0, 5, 5, 1.4, 5, 1.4, 1.4, 3.6, 1.4, 3.6, 3.6, 2.6, 3.6},
          {0, 0, 1.4, 1.4},
          {5, 5, 3.6, 3.6},
          {5, 0, 3.6, 1.4}},
         true);
  // The middle lines meet each other at (3, 3) and the inner square at four more places, none of
  // them listed, so this drawing needs crossings.
  symbol("target",
         {{0, 0, 6, 0, 6, 6, 0, 6, 0, 0},
          {1.5, 1.5, 4.5, 1.5, 4.5, 4.5, 1.5, 4.5, 1.5, 1.5},
          {3, 0, 3, 6},
          {0, 3, 6, 3}},
         true);
  symbol("diamond cross", {{2, 0, 4, 3, 2, 6, 0, 3, 2, 0}, {2, 0, 2, 6}, {0, 3, 4, 3}}, true);
  symbol("diamond in a box", {{0, 0, 4, 0, 4, 6, 0, 6, 0, 0}, {2, 0, 4, 3, 2, 6, 0, 3, 2, 0}});
  symbol("bow tie", {{0, 0, 4, 3, 4, 0, 0, 3, 0, 0}}, true);
  symbol("kite shape", {{2, 0, 4, 2, 2, 6, 0, 2, 2, 0}, {0, 2, 4, 2}, {2, 0, 2, 6}}, true);
  symbol("star of life",
         {{0.4, 1, 3.6, 5}, {3.6, 1, 0.4, 5}, {2, 0, 2, 6}, {0.4, 1, 2, 0, 3.6, 1}, {0.4, 5, 2, 6, 3.6, 5}},
         true);
  symbol("yin yang", {{2, 0, 3.4, 0.6, 4, 2, 3.4, 3.4, 2, 4, 0.6, 3.4, 0, 2, 0.6, 0.6, 2, 0},
                      {2, 0, 1.2, 1, 2, 2, 2.8, 3, 2, 4}});
  symbol("square knot", {{0, 1, 4, 1, 4, 3, 0, 3, 0, 1}, {1, 0, 3, 0, 3, 4, 1, 4, 1, 0}}, true);
  symbol("windows", {{0, 0, 6, 0, 6, 4, 0, 4, 0, 0}, {2, 0, 2, 4}, {4, 0, 4, 4}, {0, 2, 6, 2}, {0, 0, 2, 2}},
         true);
  symbol("hexagon cube", {{2, 0, 4, 1.15, 4, 3.46, 2, 4.62, 0, 3.46, 0, 1.15, 2, 0},
                          {2, 2.31, 2, 4.62},
                          {2, 2.31, 0, 1.15},
                          {2, 2.31, 4, 1.15}});
  symbol(
      "open cube",
      {{0, 1.5, 1.5, 0, 5, 0, 5, 3.5, 3.5, 5, 0, 5, 0, 1.5}, {0, 1.5, 3.5, 1.5, 3.5, 5}, {3.5, 1.5, 5, 0}});
  // Twelve edges join eight corners, the hidden one being (1.5, 3.5). Crossings stays off because
  // the hidden edges pass over front edges at (1.5, 1.5) and (3.5, 3.5), where a cube has no
  // corner.
  symbol("cube", {{0, 1.5, 1.5, 0, 5, 0, 5, 3.5, 3.5, 5, 0, 5, 0, 1.5},
                  {0, 1.5, 3.5, 1.5, 3.5, 5},
                  {3.5, 1.5, 5, 0},
                  {1.5, 0, 1.5, 3.5, 0, 5},
                  {1.5, 3.5, 5, 3.5}});
  symbol("tetrahedron", {{2.5, 0, 5, 4, 0, 4, 2.5, 0}, {2.5, 0, 3, 2.6, 5, 4}, {3, 2.6, 0, 4}});
  // Four outer corners plus (3.2, 3.8) and (1.8, 2.4), each of these two joined to all four outer
  // ones: 4 + 8 = 12 edges. Edges that cross inside are not meant to meet, hence no crossings.
  symbol("octahedron", {{2.5, 0, 5, 3, 2.5, 6, 0, 3, 2.5, 0},
                        {0, 3, 3.2, 3.8, 5, 3},
                        {2.5, 0, 3.2, 3.8, 2.5, 6},
                        {0, 3, 1.8, 2.4, 5, 3},
                        {2.5, 0, 1.8, 2.4, 2.5, 6}});
  return out;
}

// All strokes go into one builder, each as its own path, so strokes can share nodes but the end of
// one is not joined to the start of the next.
Shape shapeFromStrokes(const std::string& family, const std::string& name, const Strokes& strokes,
                       bool crossings) {
  ShapeBuilder b(family, name);
  for (const auto& s : strokes) {
    std::vector<int> ids;
    // Takes the numbers two at a time: {0, 6, 2, 0, 4, 6} gives three nodes. A leftover odd number
    // is dropped, and an empty stroke gives no ids, since i + 1 < size avoids the unsigned wrap of
    // size - 1.
    for (size_t i = 0; i + 1 < s.size(); i += 2) ids.push_back(b.node(s[i], s[i + 1]));
    b.path(ids);
  }
  // Comes after the loop so that the crossings of every pair of strokes are there to be found, the
  // last stroke's included.
  if (crossings) b.nodesAtCrossings();
  return b.finish();
}

std::vector<Shape> allShapes() {
  std::vector<Shape> out;
  // The elements of a braced list are const, so part is a copy by value. With const auto& the
  // std::move below would still compile but would copy every shape.
  for (auto part : {pictureShapes(), glyphShapes(), ringShapes(), latticeShapes()})
    for (auto& s : part) out.push_back(std::move(s));
  return out;
}

}  // namespace figuregen
