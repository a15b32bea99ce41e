#pragma once
#include <iosfwd>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace figures {

// A node's position in fixed point: 10000 is the full side of the work area, (0, 0) its
// top left corner, y down. The board divides by 10000 before placing it.
struct FigureNode {
  double X = 0;
  double Y = 0;
  bool operator==(const FigureNode&) const = default;
};

struct FigureEdge {
  int p1 = 0;
  int p2 = 0;
  int stepsStart = 1;  // traversals the path must make
  bool diode = false;  // one-way: only from p1 to p2
  bool operator==(const FigureEdge&) const = default;
};

// The parsed figure every other part of the game reads. Node numbers are whole numbers from
// 1 upward and may have gaps (1, 2, 4); the map keeps them in increasing order, which is the
// order the board loader places them in. Every edge names nodes of the same record.
struct FigureRecord {
  std::map<int, FigureNode> nodes;
  std::vector<FigureEdge> edges;  // in record order: loaders and the solver keep it
  std::vector<int> fix;           // the stored solution, node numbers in path order
  bool hasFix = false;            // false: the record carried no fix member at all
  bool operator==(const FigureRecord&) const = default;
};

// Test failures show a record as its JSON.
void PrintTo(const FigureRecord& record, std::ostream* os);

// A record, or the reason there is none.
struct FigureParse {
  std::optional<FigureRecord> record;
  std::string fault;  // empty when record holds a value
};

// Checks a figure record held as JSON and builds the typed record. Faults: not an object,
// the empty record, nodes not an object, a node key that is not the plain decimal form of a
// whole number of 1 or more, a node without numeric X and Y, edges not a list, an edge whose
// p1 or p2 is not a whole number or names a missing node, a stepsStart that is not a whole
// number from 0 to kMaxStepsStart, more than kMaxTraversalCount traversals in all, a diode
// that is not true or false, a fix that is not a list of whole numbers. Other members are
// ignored. Absent stepsStart reads 1, absent diode false.
FigureParse figureFromJson(const nlohmann::json& json);

// As figureFromJson, on JSON text read with readFigureJson; text that is not JSON is a fault.
FigureParse figureFromText(std::string_view text);

// The record as JSON with every member written out (stepsStart and diode on every edge;
// fix only when hasFix). Nodes come in increasing order; whole coordinates as integers.
nlohmann::ordered_json figureToJson(const FigureRecord& record);

// Sum of stepsStart over the edges: a complete stroke has one more stop than this.
int traversalCount(const FigureRecord& record);

// No figure needs more, and a larger count would only make the solver run for ever.
inline constexpr int kMaxStepsStart = 100;

// The same for the sum of stepsStart over a record: the solver walks every traversal, one
// call deeper each, and the check scans the list for every stop. Real figures have a few dozen.
inline constexpr int kMaxTraversalCount = 1000;

}  // namespace figures
