#pragma once
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "figures/figure_record.h"

namespace figures {

enum class TextForm {
  Clipboard,  // "…" as the creator's export puts it on the clipboard
  Table,      // {…} as the figure table holds it
};

// A node as export sees it: fractions of the work area's side, 0.5 is the middle.
struct ExportNode {
  double X = 0;
  double Y = 0;
};

// What export builds before reducing it: positions as fractions, at most one edge per pair of
// nodes with repeats in stepsStart, and fix from the first-only solver.
struct ExportRecord {
  std::map<int, ExportNode> nodes;
  std::vector<FigureEdge> edges;
  std::vector<int> fix;
};

// The export record as JSON, every member written (data_reduction_struct drops the defaults).
nlohmann::json exportRecordToJson(const ExportRecord& record);

// Sets fix to the first solution of the first-only solver over the edges, each standing
// stepsStart times in record order, or to the empty list when there is none. Logs nothing.
// False when the solver gave up at its bound before it knew: the fix is then empty too.
bool fillFix(ExportRecord& record);

// The whole export chain on an export record held as JSON: data_reduction_struct, writer
// form, TextToString, data_reduction_text; the table form then loses its enclosing quotes.
// A node a little outside the work area comes back where it was: coordinates in (-2, 2) have
// exact written forms, except 1 and -1, which are held to 0.9999 and -0.9999; a coordinate of
// 2 or more in size is held to 1.9999 (or -1.9999). Each held value gets a debug log line.
std::string encodeExportJson(nlohmann::json record, TextForm form);

// As encodeExportJson, on a typed export record.
std::string encodeFigure(const ExportRecord& record, TextForm form);

// Clipboard form to table form and back: the enclosing double quotes go or come.
std::string clipboardToTable(std::string_view clipboard);
std::string tableToClipboard(std::string_view table);

// A figure record (fixed point) as an export record (fractions), so a stored figure can be
// encoded again.
ExportRecord exportFromFigure(const FigureRecord& record);

}  // namespace figures
