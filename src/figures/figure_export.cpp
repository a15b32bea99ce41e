/*
 * Turns a typed export record into compact figure text, and a stored figure back into an export
 * record. The path runs from the typed record to JSON, then through the holding of coordinates,
 * the reduction of structure and text, and last the choice of quotes. Coordinates have to be held
 * while they are still numbers, before the record becomes text. The fix is not computed on this
 * path: a caller that wants one runs fillFix first.
 */
#include "figures/figure_export.h"

#include <limits>

#include <cmath>
#include <optional>

#include "figures/compact_text.h"
#include "figures/diagnostics.h"
#include "figures/figure_json.h"
#include "figures/solver.h"

namespace figures {
namespace {

// The text reduction writes exact forms for coordinates in (-2, -1), (-1, 0), [0, 1) and
// (1, 2) (-1.5 is -15000, -0.25 is -2500, 1.25 is 12500). Exactly 1 and -1 lose their full
// stop to the whole-number rule (written 1 and -1, read back as 1/10000), and a coordinate of
// 2 or more in size keeps it (2.5000), so those come back elsewhere: they are held to the
// nearest value that is written exactly, nearer zero where two are as near.
std::optional<double> heldCoordinate(double value) {
  constexpr double kStep = 0.0001;
  // NaN and the infinities go first, to 0: an infinity would otherwise pass the size test below
  // and come out as 1.9999.
  if (!std::isfinite(value)) return 0.0;
  if (value == 1.0 || value == -1.0) return value - std::copysign(kStep, value);
  if (std::fabs(value) >= 2.0) return std::copysign(2.0 - kStep, value);
  return std::nullopt;
}

void holdWrittenForms(nlohmann::json& record) {
  auto nodes = record.find("nodes");
  if (nodes == record.end() || !nodes->is_object()) return;
  for (auto& item : nodes->items()) {
    // An entry that is no object, or whose axis is missing or no number, stays as it stands: this
    // step adjusts values and refuses nothing.
    if (!item.value().is_object()) continue;
    for (const char* axis : {"X", "Y"}) {
      auto it = item.value().find(axis);
      if (it == item.value().end() || !it->is_number()) continue;
      double value = it->get<double>();
      auto held = heldCoordinate(value);
      if (!held) continue;
      logLine("export: node " + item.key() + " " + axis + " " + writeFigureNumber(value) +
              " has no exact written form, written as " + writeFigureNumber(*held));
      *it = *held;
    }
  }
}

}  // namespace

nlohmann::json exportRecordToJson(const ExportRecord& record) {
  nlohmann::json nodes = nlohmann::json::object();
  for (const auto& [key, node] : record.nodes) {
    nlohmann::json position = nlohmann::json::object();
    position["X"] = node.X;
    position["Y"] = node.Y;
    nodes[std::to_string(key)] = std::move(position);
  }
  nlohmann::json edges = nlohmann::json::array();
  for (const auto& edge : record.edges) {
    nlohmann::json out = nlohmann::json::object();
    out["p1"] = edge.p1;
    out["p2"] = edge.p2;
    out["stepsStart"] = edge.stepsStart;
    out["diode"] = edge.diode;
    edges.push_back(std::move(out));
  }
  nlohmann::json out = nlohmann::json::object();
  out["nodes"] = std::move(nodes);
  out["edges"] = std::move(edges);
  out["fix"] = record.fix;
  return out;
}

bool fillFix(ExportRecord& record) {
  EdgeList list;
  // An edge with stepsStart 3 goes into the list three times running, one with 0 not at all, so
  // the search gets one entry per traversal.
  for (const auto& edge : record.edges)
    for (int i = 0; i < edge.stepsStart; ++i) list.push_back({edge.p1, edge.p2, edge.diode});
  PathSearch search(list, true, false);
  search.advance(std::numeric_limits<std::uint64_t>::max());
  // An empty fix has two causes, no solution or a search cut off; the return value tells them
  // apart.
  record.fix = search.results().empty() ? Sequence{} : search.results().front();
  return !search.cutOff();
}

std::string encodeExportJson(nlohmann::json record, TextForm form) {
  if (record.is_object()) holdWrittenForms(record);
  data_reduction_struct(record);
  std::string clipboard = data_reduction_text(TextToString(writeFigureJson(record)));
  return form == TextForm::Table ? clipboardToTable(clipboard) : clipboard;
}

std::string encodeFigure(const ExportRecord& record, TextForm form) {
  return encodeExportJson(exportRecordToJson(record), form);
}

std::string clipboardToTable(std::string_view clipboard) {
  // At least two characters, so that a lone quote does not count as both ends. Text without both
  // quotes comes back unchanged.
  if (clipboard.size() >= 2 && clipboard.front() == '"' && clipboard.back() == '"')
    return std::string(clipboard.substr(1, clipboard.size() - 2));
  return std::string(clipboard);
}

std::string tableToClipboard(std::string_view table) {
  return "\"" + std::string(table) + "\"";
}

// Divides by the side of 10000, so a stored 5200 becomes 0.52; edges and fix carry over as they
// are.
ExportRecord exportFromFigure(const FigureRecord& record) {
  ExportRecord out;
  for (const auto& [key, node] : record.nodes)
    out.nodes[key] = ExportNode{node.X / 10000.0, node.Y / 10000.0};
  out.edges = record.edges;
  out.fix = record.fix;
  return out;
}

}  // namespace figures
