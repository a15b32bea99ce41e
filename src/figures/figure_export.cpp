#include "figures/figure_export.h"

#include "figures/compact_text.h"
#include "figures/diagnostics.h"
#include "figures/figure_json.h"
#include "figures/solver.h"

namespace figures {
namespace {

// The largest coordinate that still comes back where it was: four decimals, below 1.
constexpr double kLargestCoordinate = 0.9999;

void holdInsideWorkArea(nlohmann::json& record) {
  auto nodes = record.find("nodes");
  if (nodes == record.end() || !nodes->is_object()) return;
  for (auto& item : nodes->items()) {
    if (!item.value().is_object()) continue;
    for (const char* axis : {"X", "Y"}) {
      auto it = item.value().find(axis);
      if (it == item.value().end() || !it->is_number()) continue;
      double value = it->get<double>();
      if (value >= 0 && value < 1) continue;
      double held = value < 0 ? 0.0 : kLargestCoordinate;
      logLine("export: node " + item.key() + " " + axis + " " + writeFigureNumber(value) +
              " lies outside the work area, written as " + writeFigureNumber(held));
      *it = held;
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

void fillFix(ExportRecord& record) {
  EdgeList list;
  for (const auto& edge : record.edges)
    for (int i = 0; i < edge.stepsStart; ++i) list.push_back({edge.p1, edge.p2, edge.diode});
  auto found = SolveIt(list, true, false);
  record.fix = found.empty() ? Sequence{} : found.front();
}

std::string encodeExportJson(nlohmann::json record, TextForm form) {
  if (record.is_object()) holdInsideWorkArea(record);
  data_reduction_struct(record);
  std::string clipboard = data_reduction_text(TextToString(writeFigureJson(record)));
  return form == TextForm::Table ? clipboardToTable(clipboard) : clipboard;
}

std::string encodeFigure(const ExportRecord& record, TextForm form) {
  return encodeExportJson(exportRecordToJson(record), form);
}

std::string clipboardToTable(std::string_view clipboard) {
  if (clipboard.size() >= 2 && clipboard.front() == '"' && clipboard.back() == '"')
    return std::string(clipboard.substr(1, clipboard.size() - 2));
  return std::string(clipboard);
}

std::string tableToClipboard(std::string_view table) {
  return "\"" + std::string(table) + "\"";
}

ExportRecord exportFromFigure(const FigureRecord& record) {
  ExportRecord out;
  for (const auto& [key, node] : record.nodes)
    out.nodes[key] = ExportNode{node.X / 10000.0, node.Y / 10000.0};
  out.edges = record.edges;
  out.fix = record.fix;
  return out;
}

}  // namespace figures
