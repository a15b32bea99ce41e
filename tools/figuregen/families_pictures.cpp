// Pictures: houses and buildings, envelopes, arrows, boats, trees, fish, crowns and other
// things, drawn on small grids (y grows downward).
#include <cmath>
#include <string>

#include "families.h"

namespace figuregen {
namespace {

using Strokes = std::vector<std::vector<double>>;

// A picture from polylines (x, y pairs); a polyline whose last point repeats its first closes.
Shape picture(const std::string& family, const std::string& name, const Strokes& strokes, bool crossings = false) {
  // One builder collects all the strokes. Strokes that name the same point are meant to meet
  // there, which is why the lists below repeat corners exactly, down to the decimals.
  ShapeBuilder b(family, name);
  for (const auto& s : strokes) {
    std::vector<int> ids;
    // Reads x and y together: {0, 2, 2, 0, 4, 2} gives three nodes. An unpaired last number is
    // ignored and an empty stroke gives no ids.
    for (size_t i = 0; i + 1 < s.size(); i += 2) ids.push_back(b.node(s[i], s[i + 1]));
    b.path(ids);
  }
  // Runs once all the strokes are in, so that a crossing between the first and the last is found
  // too. Most pictures leave it off and list their joints themselves.
  if (crossings) b.nodesAtCrossings();
  return b.finish();
}

// box and roof share the corners (0, 2) and (4, 2), which is what sets the roof on the walls. The
// apex (2, 0) is above them because y grows downward. A house of another size has to spell out its
// own walls.
void houses(std::vector<Shape>& out) {
  const std::vector<double> box{0, 2, 4, 2, 4, 6, 0, 6, 0, 2};
  const std::vector<double> roof{0, 2, 2, 0, 4, 2};
  // Four walls, two roof slopes and two diagonals make the eight lines. Crossings stays off: a
  // node at (2, 4) would split both diagonals and leave ten.
  out.push_back(picture("house", "house of eight lines", {box, roof, {0, 2, 4, 6}, {4, 2, 0, 6}}));
  out.push_back(picture("house", "house", {box, roof}));
  out.push_back(picture("house", "house one diagonal", {box, roof, {0, 2, 4, 6}}));
  // The door lists three sides. Its feet stand on the floor line y = 6, which serves as the
  // fourth.
  out.push_back(picture("house", "house with door", {box, roof, {1.5, 6, 1.5, 4, 2.5, 4, 2.5, 6}}));
  // The feet of the chimney are worked out to lie on the right slope, which falls 2 over a width
  // of 3 from (3, 0): y = 2/3 at x = 4 and 4/3 at x = 5. A change to the roof must carry over to
  // both.
  out.push_back(picture("house", "house with chimney", {{0, 2, 6, 2, 6, 6, 0, 6, 0, 2}, {0, 2, 3, 0, 6, 2}, {4, 2.0 / 3, 4, -0.5, 5, -0.5, 5, 4.0 / 3}, {0, 2, 6, 6}, {6, 2, 0, 6}}));
  out.push_back(picture("house", "house with window cross", {box, roof, {2, 2, 2, 6}, {0, 4, 4, 4}}));
  out.push_back(picture("house", "house with attic", {box, roof, {2, 0, 2, 2}, {1, 4, 3, 4, 2, 2, 1, 4}}));
  out.push_back(picture("house", "two storey house",
                        {{0, 2, 4, 2, 4, 8, 0, 8, 0, 2}, roof, {0, 5, 4, 5}, {0, 5, 4, 8}, {4, 5, 0, 8}}));
  out.push_back(picture("house", "two storey house with rooms",
                        {{0, 2, 4, 2, 4, 8, 0, 8, 0, 2}, roof, {0, 5, 4, 5}, {2, 2, 2, 8}, {0, 2, 2, 0}}));
  // The roof is one stroke that dips to (3, 2), the top of the shared wall, so the roofs and the
  // wall meet in one listed point.
  out.push_back(picture("house", "semi detached houses",
                        {{0, 2, 6, 2, 6, 5, 0, 5, 0, 2}, {3, 2, 3, 5}, {0, 2, 1.5, 0, 3, 2, 4.5, 0, 6, 2}}));
  out.push_back(picture("house", "semi detached houses crossed",
                        {{0, 2, 6, 2, 6, 5, 0, 5, 0, 2}, {3, 2, 3, 5}, {0, 2, 1.5, 0, 3, 2, 4.5, 0, 6, 2}, {0, 2, 3, 5}, {3, 2, 0, 5}, {3, 2, 6, 5}, {6, 2, 3, 5}}));
  out.push_back(picture("house", "row of three houses",
                        {{0, 2, 6, 2, 6, 4, 0, 4, 0, 2}, {2, 2, 2, 4}, {4, 2, 4, 4}, {0, 2, 1, 0.5, 2, 2, 3, 0.5, 4, 2, 5, 0.5, 6, 2}}));
  out.push_back(picture("house", "barn", {{0, 6, 0, 2.5, 1.2, 0.8, 2.8, 0.8, 4, 2.5, 4, 6, 0, 6}, {0, 2.5, 4, 2.5}, {1.2, 6, 1.2, 4, 2.8, 4, 2.8, 6}, {1.2, 4, 2.8, 6}, {2.8, 4, 1.2, 6}}));
  // The tower starts at (4, 4) and ends at (4, 8), both on the right wall of the nave. It leaves
  // the wall between them to the nave's stroke, so that side is not drawn twice.
  out.push_back(picture("house", "church",
                        {{0, 4, 4, 4, 4, 8, 0, 8, 0, 4}, {0, 4, 2, 2.5, 4, 4}, {4, 4, 4, 1.5, 6, 1.5, 6, 8, 4, 8}, {4, 1.5, 5, -1, 6, 1.5}, {4, 4, 6, 4}}));
  // The battlements and the gate are part of a single closed outline. The three short strokes at y
  // = 1.2 close the bottoms of the merlons.
  out.push_back(picture("house", "castle",
                        {{0, 6, 0, 0, 1.2, 0, 1.2, 1.2, 2.4, 1.2, 2.4, 0, 3.6, 0, 3.6, 1.2, 4.8, 1.2, 4.8, 0, 6, 0, 6, 6, 3.8, 6, 3.8, 3.6, 2.2, 3.6, 2.2, 6, 0, 6},
                         {0, 1.2, 1.2, 1.2}, {4.8, 1.2, 6, 1.2}, {2.4, 1.2, 3.6, 1.2}}));
  out.push_back(picture("house", "tower", {{0, 2, 3, 2, 3, 8, 0, 8, 0, 2}, {0, 2, 1.5, 0, 3, 2}, {0, 4, 3, 4}, {0, 6, 3, 6}, {0, 4, 3, 6}, {3, 4, 0, 6}}));
  // The ground line lists 0, 1.4, 2.6 and 4 on its way, the feet of the tent and of its opening.
  // Without them the tent would stand on the middle of one long edge instead of on its points.
  out.push_back(picture("house", "tent", {{-1, 4, 0, 4, 1.4, 4, 2.6, 4, 4, 4, 5, 4}, {0, 4, 2, 0, 4, 4}, {1.4, 4, 2, 0, 2.6, 4}}));
  // The band sits halfway up the walls: the left one runs from (0.5, 8) to (1.2, 2.5), whose
  // midpoint is (0.85, 5.25), and the right one mirrors it at 3.15. The braces end on the same two
  // points.
  out.push_back(picture("house", "lighthouse",
                        {{0.5, 8, 1.2, 2.5, 2.8, 2.5, 3.5, 8, 0.5, 8}, {1.2, 2.5, 1.2, 1.2, 2.8, 1.2, 2.8, 2.5}, {1.2, 1.2, 2, 0, 2.8, 1.2}, {0.85, 5.25, 3.15, 5.25}, {1.2, 2.5, 3.15, 5.25}, {2.8, 2.5, 0.85, 5.25}}));
  out.push_back(picture("house", "igloo", {{0, 4, 0.6, 1.8, 2, 0.5, 4, 0.5, 5.4, 1.8, 6, 4, 0, 4}, {0.6, 1.8, 5.4, 1.8}, {2, 4, 2, 2.8, 4, 2.8, 4, 4}, {2, 0.5, 2, 1.8}, {4, 0.5, 4, 1.8}, {3, 1.8, 3, 2.8}}));
  out.push_back(picture("house", "bridge", {{0, 3, 6, 3}, {0, 3, 1, 1.6, 2, 3, 3, 1.6, 4, 3, 5, 1.6, 6, 3}, {1, 1.6, 5, 1.6}}));
  out.push_back(picture("house", "long bridge", {{0, 3, 8, 3}, {0, 3, 1, 1.5, 2, 3, 3, 1.5, 4, 3, 5, 1.5, 6, 3, 7, 1.5, 8, 3}, {1, 1.5, 7, 1.5}}));
  out.push_back(picture("house", "truss bridge", {{0, 3, 6, 3}, {1, 1.3, 5, 1.3}, {0, 3, 1, 1.3}, {6, 3, 5, 1.3}, {1, 1.3, 1, 3}, {3, 1.3, 3, 3}, {5, 1.3, 5, 3}, {1, 1.3, 3, 3, 5, 1.3}}));
}

// The flaps start and end on the top corners of rect, (0, 0) and (6, 0). A smaller y lifts a tip
// above the envelope, as -2.5 does for the open one.
void envelopes(std::vector<Shape>& out) {
  const std::vector<double> rect{0, 0, 6, 0, 6, 4, 0, 4, 0, 0};
  out.push_back(picture("envelope", "envelope", {rect, {0, 0, 3, 2.2, 6, 0}}));
  // Both flap strokes list (3, 2), so all four flap edges join there without crossings.
  out.push_back(picture("envelope", "envelope back", {rect, {0, 0, 3, 2, 6, 0}, {0, 4, 3, 2, 6, 4}}));
  out.push_back(picture("envelope", "open envelope", {rect, {0, 0, 3, -2.5, 6, 0}, {0, 0, 3, 2.2, 6, 0}}));
  out.push_back(picture("envelope", "envelope with letter", {rect, {0, 0, 3, 2.4, 6, 0}, {1, 0, 1, -2, 5, -2, 5, 0}}));
  // The lower folds stop on the upper flap. Its left edge falls 2.4 over a width of 3, which gives
  // y = 1.6 at x = 2, and the right edge has the same height at x = 4. Moving the tip (3, 2.4)
  // moves both ends.
  out.push_back(picture("envelope", "envelope sealed", {rect, {0, 0, 3, 2.4, 6, 0}, {0, 4, 2, 1.6}, {6, 4, 4, 1.6}}));
  out.push_back(picture("envelope", "envelope crossed", {rect, {0, 0, 6, 4}, {6, 0, 0, 4}, {0, 0, 3, -2, 6, 0}}));
  // The bow is one stroke that starts at (3, 2), comes back to it after the left loop and ends on
  // it after the right one, which ties both loops to the top of the ribbon.
  out.push_back(picture("envelope", "parcel", {{0, 2, 6, 2, 6, 6, 0, 6, 0, 2}, {3, 2, 3, 6}, {0, 4, 6, 4}, {3, 2, 1.6, 0.4, 1.2, 1.4, 3, 2, 4.4, 0.4, 4.8, 1.4, 3, 2}}));
}

void arrows(std::vector<Shape>& out) {
  // The shaft ends at (4, 2), halfway along the back edge of the head.
  out.push_back(picture("arrow", "arrow", {{0, 2, 4, 2}, {4, 0.5, 6, 2, 4, 3.5, 4, 0.5}}));
  out.push_back(picture("arrow", "double arrow", {{2, 2, 6, 2}, {2, 0.5, 0, 2, 2, 3.5, 2, 0.5}, {6, 0.5, 8, 2, 6, 3.5, 6, 0.5}}));
  out.push_back(picture("arrow", "block arrow", {{0, 1.5, 3.5, 1.5, 3.5, 0, 6, 2.5, 3.5, 5, 3.5, 3.5, 0, 3.5, 0, 1.5}, {0, 1.5, 3.5, 3.5}, {3.5, 1.5, 0, 3.5}, {3.5, 1.5, 3.5, 3.5}}));
  out.push_back(picture("arrow", "block arrow braced", {{0, 1.5, 3.5, 1.5, 3.5, 0, 6, 2.5, 3.5, 5, 3.5, 3.5, 0, 3.5, 0, 1.5}, {3.5, 1.5, 3.5, 3.5}, {3.5, 0, 3.5, 1.5}, {3.5, 3.5, 6, 2.5, 3.5, 1.5}, {0, 1.5, 1.75, 3.5, 3.5, 1.5}}));
  out.push_back(picture("arrow", "arrow in a box", {{0, 0, 5, 0, 5, 5, 0, 5, 0, 0}, {2.5, 5, 2.5, 2}, {1, 2.5, 2.5, 0, 4, 2.5, 1, 2.5}}));
  out.push_back(picture("arrow", "chevrons", {{0, 0, 2, 2, 0, 4}, {2, 0, 4, 2, 2, 4}, {0, 0, 2, 0}, {0, 4, 2, 4}, {2, 2, 4, 2}}));
  out.push_back(picture("arrow", "three chevrons", {{0, 0, 1.6, 2, 0, 4}, {1.6, 0, 3.2, 2, 1.6, 4}, {3.2, 0, 4.8, 2, 3.2, 4}, {0, 0, 3.2, 0}, {0, 4, 3.2, 4}}));
  // The shafts leave (4, 4) for the four sides, each 2.4 long, and end in the middle of the back
  // edge of a head. The picture is symmetric about that point, so a change to one arrow has to be
  // made to all four.
  out.push_back(picture("arrow", "four arrows",
                        {{4, 4, 4, 1.6}, {4, 4, 4, 6.4}, {4, 4, 1.6, 4}, {4, 4, 6.4, 4}, {2.8, 1.6, 4, 0, 5.2, 1.6, 2.8, 1.6}, {2.8, 6.4, 4, 8, 5.2, 6.4, 2.8, 6.4},
                         {1.6, 2.8, 0, 4, 1.6, 5.2, 1.6, 2.8}, {6.4, 2.8, 8, 4, 6.4, 5.2, 6.4, 2.8}}));
}

// The deck of the hull lists (3, 4) between its ends, so that a mast can stand on a node. The
// family is "boat" for everything added here, the rocket, the car and the balloon included.
void vessels(std::vector<Shape>& out) {
  const std::vector<double> hull{0, 4, 3, 4, 6, 4, 5, 5.2, 1, 5.2, 0, 4};
  // The mast lists (3, 3) on its way down because the lower corners of both sails are fixed there.
  out.push_back(picture("boat", "sailboat", {hull, {3, 0, 3, 3, 3, 4}, {3, 0, 5.5, 3, 3, 3}, {3, 0, 0.5, 3, 3, 3}}));
  out.push_back(picture("boat", "sailboat one sail", {hull, {3, 0, 3, 4}, {3, 0, 5.5, 3, 3, 3}}));
  // The flag's lower edge returns to the mast at (3, 0.4), the same point the sail starts from.
  out.push_back(picture("boat", "sailboat with flag", {hull, {3, -1, 3, 3, 3, 4}, {3, 0.4, 5.5, 3, 3, 3}, {3, -1, 4.3, -0.4, 3, 0.4}}));
  out.push_back(picture("boat", "steamship", {{0, 3, 8, 3, 7, 4.6, 1, 4.6, 0, 3}, {2, 3, 2, 1.5, 6, 1.5, 6, 3}, {3.5, 1.5, 3.5, 0, 4.7, 0, 4.7, 1.5}}));
  out.push_back(picture("boat", "paper boat", {{0, 2, 6, 2, 4.8, 4, 1.2, 4, 0, 2}, {1.2, 2, 3, -1, 4.8, 2}, {3, -1, 3, 2}}));
  out.push_back(picture("boat", "rowing boat", {{0, 2, 6, 2, 5, 3.5, 1, 3.5, 0, 2}, {1, 2, 1, 3.5}, {5, 2, 5, 3.5}, {2, 0.5, 4, 4.8}, {2, 4.8, 4, 0.5}}));
  out.push_back(picture("boat", "rocket", {{1, 6, 1, 2, 2, 0, 3, 2, 3, 6, 1, 6}, {1, 2, 3, 2}, {1, 4, 0, 6.5, 1, 6}, {3, 4, 4, 6.5, 3, 6}, {1, 6, 2, 7.4, 3, 6}}));
  out.push_back(picture("boat", "car", {{0, 3.4, 0, 2, 2, 2, 3, 0.6, 5.5, 0.6, 6.5, 2, 8, 2, 8, 3.4, 0, 3.4}, {2, 2, 6.5, 2}, {4.2, 0.6, 4.2, 2}, {1.4, 3.4, 2.2, 4.6, 3, 3.4}, {5, 3.4, 5.8, 4.6, 6.6, 3.4}}));
  // The basket hangs from (3, 4.6), the lowest point of the balloon, where the two inner lines
  // from the top also come together.
  out.push_back(picture("boat", "hot air balloon", {{1, 3, 0.5, 1.5, 2, 0, 4, 0, 5.5, 1.5, 5, 3, 3, 4.6, 1, 3}, {1, 3, 5, 3}, {2, 0, 3, 4.6, 4, 0}, {3, 4.6, 2.2, 6, 3.8, 6, 3, 4.6}}));
}

// Every picture here goes into the family "tree", animals and weather as well, so code that picks
// by family gets them all together.
void nature(std::vector<Shape>& out) {
  // The tip of each lower tier is the middle of the base above it: (3, 2) lies between 1.5 and
  // 4.5, (3, 4) between 0.8 and 5.2.
  out.push_back(picture("tree", "pine tree", {{3, 0, 1.5, 2, 4.5, 2, 3, 0}, {3, 2, 0.8, 4, 5.2, 4, 3, 2}, {3, 4, 0, 6, 6, 6, 3, 4}, {2.4, 6, 2.4, 7.3, 3.6, 7.3, 3.6, 6}}));
  // The branch line ends on the sides of the big triangle: the left side runs from (3, 0) to (0,
  // 5) and is at x = 1.2 when y = 3, the right side at 4.8.
  out.push_back(picture("tree", "fir tree", {{3, 0, 0, 5, 6, 5, 3, 0}, {1.2, 3, 4.8, 3}, {1.2, 3, 3, 5, 4.8, 3}, {1.8, 5, 1.8, 6.5, 4.2, 6.5, 4.2, 5}}));
  out.push_back(picture("tree", "leafy tree", {{3, 5, 3, 2}, {1, 2, 0, 0.8, 1.5, -0.6, 4.5, -0.6, 6, 0.8, 5, 2, 1, 2}, {3, 2, 1.5, -0.6}, {3, 2, 4.5, -0.6}, {3, 5, 2, 6}, {3, 5, 4, 6}, {2, 6, 4, 6}}));
  out.push_back(picture("tree", "palm tree", {{3, 7, 3, 2}, {3, 2, 0, 2.2, 1.2, 0.8, 3, 2}, {3, 2, 6, 2.2, 4.8, 0.8, 3, 2}, {3, 2, 2.2, -0.4, 3.8, -0.4, 3, 2}, {1.5, 7, 4.5, 7}}));
  // Needs crossings for the heart of the blossom: its two slanted lines and the upright all pass
  // (3, 2.5), which no stroke lists.
  out.push_back(picture("tree", "flower", {{3, 8, 3, 4}, {3, 4, 1.5, 3.3, 1.5, 1.7, 3, 1, 4.5, 1.7, 4.5, 3.3, 3, 4}, {3, 1, 3, 4}, {1.5, 1.7, 4.5, 3.3}, {1.5, 3.3, 4.5, 1.7}, {3, 6.5, 1.5, 5.5, 3, 8}, {3, 6.5, 4.5, 5.5, 3, 8}}, true));
  out.push_back(picture("tree", "mushroom", {{0, 2.5, 1, 0.8, 3, 0, 5, 0.8, 6, 2.5, 0, 2.5}, {2.2, 2.5, 2.2, 5, 3.8, 5, 3.8, 2.5}, {1, 0.8, 2.2, 2.5}, {5, 0.8, 3.8, 2.5}, {3, 0, 2.2, 2.5}}));
  // The veins all meet at (2.5, 2), which each stroke names, so no crossings are needed.
  out.push_back(picture("tree", "leaf", {{0, 4, 1, 1.5, 3.5, 0, 5, 1, 4, 3.5, 1.5, 5, 0, 4}, {0, 4, 2.5, 2, 5, 1}, {1, 1.5, 2.5, 2}, {1.5, 5, 2.5, 2}, {3.5, 0, 2.5, 2}, {4, 3.5, 2.5, 2}}));
  // Each of the six rays is a triangle standing on one side of the hexagon, so its two feet must
  // be neighbouring corners of the first stroke.
  out.push_back(picture("tree", "sun", {{2, 1, 4, 1, 5, 3, 4, 5, 2, 5, 1, 3, 2, 1}, {2, 1, 3, -0.5, 4, 1}, {4, 1, 6, 0.8, 5, 3}, {5, 3, 6, 5.2, 4, 5}, {4, 5, 3, 6.5, 2, 5}, {2, 5, 0, 5.2, 1, 3}, {1, 3, 0, 0.8, 2, 1}}));
  out.push_back(picture("tree", "moon", {{3, 0, 1, 1, 0, 3, 1, 5, 3, 6, 2, 4.5, 1.8, 3, 2, 1.5, 3, 0}, {1, 1, 2, 1.5}, {0, 3, 1.8, 3}, {1, 5, 2, 4.5}}));
  out.push_back(picture("tree", "cloud", {{0, 3, 0.4, 1.8, 1.6, 1.4, 2.4, 0.2, 3.8, 0.2, 4.6, 1.2, 5.8, 1.6, 6, 3, 0, 3}, {1.6, 1.4, 1.8, 3}, {4.6, 1.2, 4.2, 3}, {2.4, 0.2, 3, 3, 3.8, 0.2}}));
  out.push_back(picture("tree", "lightning", {{2, 0, 5, 0, 3.5, 2.5, 5, 2.5, 1.5, 7, 2.5, 3.8, 1, 3.8, 2, 0}, {2, 0, 3.5, 2.5}, {1, 3.8, 3.5, 2.5}, {2.5, 3.8, 5, 2.5}}));
  out.push_back(picture("tree", "fish", {{0, 2, 3, 0, 6, 2, 3, 4, 0, 2}, {0, 2, -1.8, 0.6, -1.8, 3.4, 0, 2}, {3, 0, 3, 4}}));
  out.push_back(picture("tree", "fish bones", {{0, 2, 6, 2}, {0, 0.5, 0, 3.5, 0, 2}, {1.5, 0.8, 1.5, 3.2}, {3, 0.6, 3, 3.4}, {4.5, 0.8, 4.5, 3.2}, {0, 0.5, 1.5, 0.8, 3, 0.6, 4.5, 0.8, 6, 2, 4.5, 3.2, 3, 3.4, 1.5, 3.2, 0, 3.5}}));
  out.push_back(picture("tree", "butterfly", {{3, 1, 3, 5.6}, {3, 1, 0, 0, 0.5, 2.8, 3, 2.8, 5.5, 2.8, 6, 0, 3, 1}, {3, 2.8, 0.8, 5, 3, 4.6, 5.2, 5, 3, 2.8}}));
  out.push_back(picture("tree", "bird", {{0, 0, 1.5, 1.5, 3, 2.2, 4.5, 1.5, 6, 0}, {1.5, 1.5, 3, 0.8, 4.5, 1.5}, {3, 2.2, 3, 3.2}, {3, 0.8, 3, 2.2}}));
  // The line across the face lists (3, 3), which ties together the point of the V between the ears
  // and the top of the muzzle.
  out.push_back(picture("tree", "cat", {{0.5, 6, 0, 3, 0.5, 0, 2, 1.5, 4, 1.5, 5.5, 0, 6, 3, 5.5, 6, 0.5, 6}, {2, 1.5, 3, 3, 4, 1.5}, {0, 3, 3, 3, 6, 3}, {3, 3, 2, 4.5, 4, 4.5, 3, 3}}));
  out.push_back(picture("tree", "owl", {{0, 1, 2, 1.8, 4, 1.8, 6, 1, 5.5, 4.5, 3, 6.5, 0.5, 4.5, 0, 1}, {2, 1.8, 1, 3, 2, 4.2, 3, 3, 4, 4.2, 5, 3, 4, 1.8}, {3, 3, 3, 4.6}, {2, 4.2, 3, 4.6, 4, 4.2}}));
  out.push_back(picture("tree", "heart", {{3, 1.5, 1.5, 0, 0, 1, 0, 2.5, 3, 5.5, 6, 2.5, 6, 1, 4.5, 0, 3, 1.5}, {3, 1.5, 3, 5.5}}));
}

// Everything here has the family "crown", whatever it shows.
void things(std::vector<Shape>& out) {
  out.push_back(picture("crown", "crown", {{0, 3, 0, 0, 1.5, 1.8, 3, 0, 4.5, 1.8, 6, 0, 6, 3, 0, 3}, {0, 3, 0, 4.4, 6, 4.4, 6, 3}}));
  out.push_back(picture("crown", "crown of five", {{0, 3, 0, 0, 1.5, 1.8, 3, -0.4, 4.5, 1.8, 6, 0, 6, 3, 0, 3}, {0, 3, 0, 4.4, 6, 4.4, 6, 3}, {1.5, 1.8, 1.5, 3}, {4.5, 1.8, 4.5, 3}, {3, -0.4, 3, 3}}));
  out.push_back(picture("crown", "trophy", {{1, 0, 5, 0, 4.5, 2.5, 3, 3.5, 1.5, 2.5, 1, 0}, {1, 0, 0, 0.6, 0.4, 2, 1.5, 2.5}, {5, 0, 6, 0.6, 5.6, 2, 4.5, 2.5}, {3, 3.5, 3, 5}, {1.8, 5, 4.2, 5, 4.6, 6, 1.4, 6, 1.8, 5}}));
  // The handle is fixed to the sloping right side, which goes from x = 4 at the rim to 3.4 at y =
  // 4. That puts it at 3.85 for y = 1 and at 3.58 for y = 2.8.
  out.push_back(picture("crown", "cup", {{0, 0, 4, 0, 3.4, 4, 0.6, 4, 0, 0}, {3.85, 1, 5.4, 1, 5.4, 2.8, 3.58, 2.8}, {-0.6, 4, 4.6, 4}}));
  out.push_back(picture("crown", "teapot", {{1, 1.5, 5, 1.5, 5.6, 3.5, 4.6, 5, 1.4, 5, 0.4, 3.5, 1, 1.5}, {2.2, 1.5, 3, 0.2, 3.8, 1.5}, {5.6, 3.5, 7, 1.8}, {5, 1.5, 7, 1.8}, {0.4, 3.5, -0.8, 2.4, 1, 1.5}}));
  out.push_back(picture("crown", "lamp", {{1, 0, 4, 0, 5, 2.5, 0, 2.5, 1, 0}, {2.5, 2.5, 2.5, 5.5}, {1, 5.5, 4, 5.5, 3.5, 6.5, 1.5, 6.5, 1, 5.5}, {1, 0, 2.5, 2.5, 4, 0}}));
  out.push_back(picture("crown", "bell", {{1.5, 0.5, 3, 0, 4.5, 0.5, 5, 4, 6, 5, 0, 5, 1, 4, 1.5, 0.5}, {1, 4, 5, 4}, {2.4, 5, 3, 6, 3.6, 5}}));
  // A single closed stroke that passes (2, 3) twice, so both halves hang together at the neck.
  out.push_back(picture("crown", "hourglass", {{0, 0, 4, 0, 2, 3, 4, 6, 0, 6, 2, 3, 0, 0}}));
  out.push_back(picture("crown", "hourglass framed", {{0, 0, 4, 0, 2, 3, 4, 6, 0, 6, 2, 3, 0, 0}, {0, 0, -1.2, 0, -1.2, 6, 0, 6}, {4, 0, 5.2, 0, 5.2, 6, 4, 6}}));
  out.push_back(picture("crown", "gem", {{1.5, 0, 4.5, 0, 6, 1.5, 3, 5, 0, 1.5, 1.5, 0}, {0, 1.5, 6, 1.5}, {1.5, 0, 3, 1.5, 4.5, 0}, {3, 1.5, 3, 5}, {1.5, 1.5, 3, 5, 4.5, 1.5}}));
  // The band starts and ends at (3, 3.6), the lower tip of the stone, which is its one point of
  // contact.
  out.push_back(picture("crown", "diamond ring", {{1.5, 0, 4.5, 0, 6, 1.5, 3, 3.6, 0, 1.5, 1.5, 0}, {0, 1.5, 6, 1.5}, {1.5, 0, 3, 1.5, 4.5, 0}, {3, 3.6, 1.2, 4.4, 0.8, 6.4, 3, 7.6, 5.2, 6.4, 4.8, 4.4, 3, 3.6}}));
  out.push_back(picture("crown", "key", {{0, 1, 1, 0, 2, 1, 1, 2, 0, 1}, {2, 1, 6, 1, 6, 2.2}, {4.8, 1, 4.8, 2}, {0, 1, 2, 1}}));
  out.push_back(picture("crown", "padlock", {{0, 3, 5, 3, 5, 7, 0, 7, 0, 3}, {1.2, 3, 1.2, 1.4, 2.5, 0, 3.8, 1.4, 3.8, 3}, {2.5, 3, 2.5, 5}, {2.5, 5, 1.5, 7}, {2.5, 5, 3.5, 7}}));
  out.push_back(picture("crown", "umbrella", {{0, 3, 1, 1, 3, 0, 5, 1, 6, 3, 4.5, 2.4, 3, 3, 1.5, 2.4, 0, 3}, {3, 0, 1.5, 2.4}, {3, 0, 4.5, 2.4}, {3, 0, 3, 3, 3, 6, 2, 6.8, 1.4, 6}}));
  // The shank lists neither the ring nor the arms. It touches the ring at its top end (3, 1.5) and
  // the arms at its lower end (3, 7), and both points appear in those strokes.
  out.push_back(picture("crown", "anchor", {{3, 1.5, 3, 7}, {3, 0, 3.8, 0.75, 3, 1.5, 2.2, 0.75, 3, 0}, {1.6, 2.7, 4.4, 2.7}, {0, 4.8, 1, 6.2, 3, 7, 5, 6.2, 6, 4.8}}));
  out.push_back(picture("crown", "shield", {{0, 0, 6, 0, 6, 3, 3, 6.5, 0, 3, 0, 0}, {3, 0, 3, 6.5}, {0, 2, 6, 2}}));
  out.push_back(picture("crown", "hammer", {{0, 0, 4, 0, 4, 1.6, 0, 1.6, 0, 0}, {1.4, 1.6, 1.4, 7, 2.6, 7, 2.6, 1.6}, {0, 0, -1, 0.8, 0, 1.6}}));
  // The blades cross halfway between the handles, at (5.125, 3). Neither stroke lists that point,
  // so the pivot is a node only because of the final true.
  out.push_back(picture("crown", "scissors", {{1, 0, 2, 1, 1, 2, 0, 1, 1, 0}, {1, 4, 2, 5, 1, 6, 0, 5, 1, 4}, {2, 1, 7, 4.2}, {2, 5, 7, 1.8}}, true));
  out.push_back(picture("crown", "birthday cake", {{0, 3, 6, 3, 6, 6, 0, 6, 0, 3}, {0, 4.5, 6, 4.5}, {1.5, 3, 1.5, 1.5}, {3, 3, 3, 1.5}, {4.5, 3, 4.5, 1.5}, {1.5, 1.5, 2.2, 0.6, 3, 1.5, 3.8, 0.6, 4.5, 1.5}}));
  out.push_back(picture("crown", "kite", {{3, 0, 5.5, 2, 3, 6, 0.5, 2, 3, 0}, {3, 0, 3, 6}, {0.5, 2, 5.5, 2}, {3, 6, 2, 7, 3.6, 7.8, 2.4, 8.6}}));
  out.push_back(picture("crown", "flag", {{0, 8, 0, 0, 4, 1.2, 0, 2.4}, {0, 1.2, 4, 1.2}, {-1.2, 8, 1.2, 8}}));
  out.push_back(picture("crown", "fence", {{0, 6, 0, 1, 0.75, 0, 1.5, 1, 1.5, 6}, {3, 6, 3, 1, 3.75, 0, 4.5, 1, 4.5, 6}, {6, 6, 6, 1, 6.75, 0, 7.5, 1, 7.5, 6}, {0, 2.4, 7.5, 2.4}, {0, 4.6, 7.5, 4.6}}));
  out.push_back(picture("crown", "chair", {{0, 0, 0, 7}, {0, 4, 3.5, 4, 3.5, 7}, {0, 0, 1.2, 0, 1.2, 4}, {0, 2, 1.2, 2}}));
  out.push_back(picture("crown", "table", {{0, 0.8, 7, 0.8, 7, 2, 0, 2, 0, 0.8}, {1.2, 2, 1.2, 5.5}, {5.8, 2, 5.8, 5.5}, {1.2, 3.8, 5.8, 3.8}}));
  // The two balls share (3, 2.4), the bottom of the head and the top of the body. The arms start
  // at the side corners of the body.
  out.push_back(picture("crown", "snowman", {{3, 0, 4.2, 1.2, 3, 2.4, 1.8, 1.2, 3, 0}, {3, 2.4, 5, 4.4, 3, 6.4, 1, 4.4, 3, 2.4}, {3, 2.4, 3, 6.4}, {1, 4.4, -0.4, 3.4}, {5, 4.4, 6.4, 3.4}}));
  // The band follows the slope of the crown: halfway between (1, 4) and (1.5, 0) lies (1.25, 2),
  // and 4.75 mirrors it.
  out.push_back(picture("crown", "hat", {{0, 4, 6, 4}, {1, 4, 1.5, 0, 4.5, 0, 5, 4}, {1.25, 2, 4.75, 2}}));
  out.push_back(picture("crown", "music notes", {{0.2, 6, 1, 5.2, 1.8, 6, 1, 6.8, 0.2, 6}, {1.8, 6, 1.8, 0, 5.8, -0.8, 5.8, 5.2}, {4.2, 5.2, 5, 4.4, 5.8, 5.2, 5, 6, 4.2, 5.2}, {1.8, 1.4, 5.8, 0.6}}));
  out.push_back(picture("crown", "cross stitch", {{0, 0, 2, 2, 4, 0}, {0, 4, 2, 2, 4, 4}, {0, 0, 0, 4}, {4, 0, 4, 4}, {0, 0, 4, 0}, {0, 4, 4, 4}}));
}

}  // namespace

// The helpers append to the same vector and read nothing from it, so their order decides only
// where a picture stands in the result. A new group of pictures needs a call here to appear at
// all.
std::vector<Shape> pictureShapes() {
  std::vector<Shape> out;
  houses(out);
  envelopes(out);
  arrows(out);
  vessels(out);
  nature(out);
  things(out);
  return out;
}

}  // namespace figuregen
