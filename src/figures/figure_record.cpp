/*
 * Turns JSON into a checked figure record and a record back into JSON. Reading stops at the first
 * broken rule and returns one line about it, without a partly filled record. Nodes are read before
 * edges because both ends of an edge are looked up among them, and traversals are added up along
 * the way against a cap. Text goes through the reader that allows leading zeros and then meets the
 * same checks. Whether a figure is readable, or its fix draws it, is not judged here.
 */
#include "figures/figure_record.h"

#include <cmath>
#include <limits>

#include "figures/figure_json.h"

namespace figures {
namespace {

// A JSON number that is a whole number within int range.
std::optional<int> wholeNumber(const nlohmann::json& value) {
  if (value.is_number_integer() || value.is_number_unsigned()) {
    // Unsigned values go first: is_number_integer is true for them too, and one beyond the signed
    // range would wrap when read as int64_t, so that 18446744073709551615 would pass as -1.
    if (value.is_number_unsigned()) {
      auto n = value.get<std::uint64_t>();
      if (n > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return std::nullopt;
      return static_cast<int>(n);
    }
    auto n = value.get<std::int64_t>();
    if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(n);
  }
  if (value.is_number_float()) {
    double d = value.get<double>();
    // 3.0 passes as 3 and 2.5 does not. Whole floats have to pass, since writeFigureJson puts .0
    // on whole numbers.
    if (!std::isfinite(d) || std::floor(d) != d) return std::nullopt;
    // Casting a double outside int's range is undefined, so the range is tested before the cast.
    if (d < std::numeric_limits<int>::min() || d > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(d);
  }
  return std::nullopt;
}

// The plain decimal form of a whole number of 1 or more: no sign, no leading zero.
std::optional<int> nodeKey(const std::string& key) {
  // Nine digits reach 999999999 at most, which fits in an int, so the sum below cannot overflow.
  // Refusing a leading zero leaves each number one spelling: 01 and 1 cannot both name node 1.
  if (key.empty() || key.size() > 9 || key[0] == '0') return std::nullopt;
  int value = 0;
  for (char c : key) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

// Gives no value for a member that is missing, not a number or not finite. The size is not
// limited, so a node off the board still reads.
std::optional<double> coordinate(const nlohmann::json& node, const char* name) {
  auto it = node.find(name);
  if (it == node.end() || !it->is_number()) return std::nullopt;
  double value = it->get<double>();
  if (!std::isfinite(value)) return std::nullopt;
  return value;
}

FigureParse fault(std::string text) {
  return {std::nullopt, std::move(text)};
}

std::string edgeName(size_t index) {
  return "edges[" + std::to_string(index) + "]";
}

}  // namespace

FigureParse figureFromJson(const nlohmann::json& json) {
  if (!json.is_object()) return fault("figure record is not a JSON object");
  // An empty object gets its own line here instead of the one for missing nodes.
  if (json.empty()) return fault("figure record is empty");

  FigureRecord record;
  auto nodes = json.find("nodes");
  if (nodes == json.end()) return fault("figure record has no nodes");
  if (!nodes->is_object()) return fault("nodes is not an object");
  for (const auto& item : nodes->items()) {
    auto number = nodeKey(item.key());
    if (!number) return fault("node key \"" + item.key() + "\" is not a whole number of 1 or more");
    if (!item.value().is_object()) return fault("node " + item.key() + " is not an object");
    auto x = coordinate(item.value(), "X");
    auto y = coordinate(item.value(), "Y");
    if (!x) return fault("node " + item.key() + " has no numeric X");
    if (!y) return fault("node " + item.key() + " has no numeric Y");
    record.nodes[*number] = FigureNode{*x, *y};
  }

  auto edges = json.find("edges");
  if (edges == json.end()) return fault("figure record has no edges");
  if (!edges->is_array()) return fault("edges is not a list");
  int traversals = 0;
  for (size_t i = 0; i < edges->size(); ++i) {
    const auto& edge = (*edges)[i];
    if (!edge.is_object()) return fault(edgeName(i) + " is not an object");
    FigureEdge out;
    // Both ends go through the same checks; field points at the member of out that is filled once
    // they pass.
    for (auto [name, field] : {std::pair{"p1", &out.p1}, std::pair{"p2", &out.p2}}) {
      auto it = edge.find(name);
      if (it == edge.end()) return fault(edgeName(i) + " has no " + name);
      auto end = wholeNumber(*it);
      if (!end) return fault(edgeName(i) + "." + name + " is not a whole number");
      // Looked up among the nodes read above, so later code can fetch an edge's ends without a
      // test of its own.
      if (!record.nodes.contains(*end))
        return fault(edgeName(i) + " names missing node " + std::to_string(*end));
      *field = *end;
    }
    // An absent stepsStart or diode is no fault: out then keeps the default FigureEdge gives it.
    if (auto it = edge.find("stepsStart"); it != edge.end()) {
      auto steps = wholeNumber(*it);
      if (!steps || *steps < 0 || *steps > kMaxStepsStart)
        return fault(edgeName(i) + ".stepsStart is not a whole number from 0 to " +
                     std::to_string(kMaxStepsStart));
      out.stepsStart = *steps;
    }
    if (auto it = edge.find("diode"); it != edge.end()) {
      // Strictly true or false: a 0 or 1 is refused.
      if (!it->is_boolean()) return fault(edgeName(i) + ".diode is not true or false");
      out.diode = it->get<bool>();
    }
    // Counted as the edges come, so that no sum can grow past an int.
    traversals += out.stepsStart;
    if (traversals > kMaxTraversalCount)
      return fault("figure record has more than " + std::to_string(kMaxTraversalCount) + " traversals");
    record.edges.push_back(out);
  }

  if (auto fix = json.find("fix"); fix != json.end()) {
    if (!fix->is_array()) return fault("fix is not a list");
    for (size_t i = 0; i < fix->size(); ++i) {
      auto stop = wholeNumber((*fix)[i]);
      if (!stop) return fault("fix[" + std::to_string(i) + "] is not a whole number");
      record.fix.push_back(*stop);
    }
    // Set for an empty list too, so an empty fix and an absent one stay apart, also when
    // figureToJson writes the record back.
    record.hasFix = true;
  }
  return {std::move(record), {}};
}

FigureParse figureFromText(std::string_view text) {
  auto json = readFigureJson(text);
  if (!json) return fault("figure text does not parse as JSON");
  return figureFromJson(*json);
}

nlohmann::ordered_json figureToJson(const FigureRecord& record) {
  auto number = [](double value) -> nlohmann::ordered_json {
    // Whole values are written as integers, 5200 and not 5200.0. Below 9e15, which is under 2^53,
    // a double holds whole numbers exactly and the cast fits; larger ones stay doubles.
    if (std::floor(value) == value && std::abs(value) < 9e15) return static_cast<std::int64_t>(value);
    return value;
  };
  // ordered_json keeps members in the order they are added, so the output has nodes, then edges,
  // then fix.
  nlohmann::ordered_json out = nlohmann::ordered_json::object();
  nlohmann::ordered_json nodes = nlohmann::ordered_json::object();
  for (const auto& [key, node] : record.nodes)
    nodes[std::to_string(key)] = {{"X", number(node.X)}, {"Y", number(node.Y)}};
  nlohmann::ordered_json edges = nlohmann::ordered_json::array();
  for (const auto& edge : record.edges)
    edges.push_back(
        {{"p1", edge.p1}, {"p2", edge.p2}, {"stepsStart", edge.stepsStart}, {"diode", edge.diode}});
  out["nodes"] = std::move(nodes);
  out["edges"] = std::move(edges);
  // Left out when the record never had one, which reads back as hasFix unset.
  if (record.hasFix) out["fix"] = record.fix;
  return out;
}

int traversalCount(const FigureRecord& record) {
  // For a record from figureFromJson the sum is at most kMaxTraversalCount, so an int holds it.
  int total = 0;
  for (const auto& edge : record.edges) total += edge.stepsStart;
  return total;
}

// GoogleTest picks up an overload of this name and shape to print a record when a check fails. The
// added note makes an absent fix stand out from an empty one.
void PrintTo(const FigureRecord& record, std::ostream* os) {
  *os << figureToJson(record).dump();
  if (!record.hasFix) *os << " (no fix)";
}

}  // namespace figures
