#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "figures/figure_record.h"

namespace figures {

// The figure table: ids 0 to 227. The level order: 141 level positions (level number − 1),
// each naming a figure id.
inline constexpr int kFigureCount = 228;
inline constexpr int kLevelCount = 141;
inline constexpr int kDemoFigure = 50;  // the figure the menu demonstrates

// The compact figure text of an id, in table form; the empty text for any id outside the
// table. An id may come as a number or as its decimal text; other text gives the empty text.
std::string_view FigureData(int id);
std::string_view FigureData(std::string_view id);

// The record of an id, decoded and parsed anew on every call (callers may change theirs).
// An id outside the table gives no record, silently; a table entry that breaks the record's
// rules gives no record and one debug log line naming the fault.
std::optional<FigureRecord> Figures_Get(int id);
std::optional<FigureRecord> Figures_Get(std::string_view id);

// The level order, parsed once from the compiled order.
const std::vector<int>& Figures_Order_Array();

// The figure id at a level position (0 to 140, as a number or its decimal text); no value
// for any other position.
std::optional<int> Figures_Order_ByIndex(int position);
std::optional<int> Figures_Order_ByIndex(std::string_view position);

// The one loading entry point. A text longer than 50 characters is a quoted figure text, as
// Data_Decode makes it from the clipboard form: StringToText, then parsed. Otherwise a number
// (or the decimal text of one) is a figure id, and any other text gives the id its decimal
// digits make when joined (Figure12 is 12, Figure01 is 1, 1a2 is 12); no digit, no record.
// A long text that does not parse, or a record that breaks the rules, gives no record and one
// debug log line naming the fault.
std::optional<FigureRecord> LoadDataByFilenameOrIndex(int id);
std::optional<FigureRecord> LoadDataByFilenameOrIndex(std::string_view source);

// What the command-line tool and the creator's paste accept: compact figure text in table
// form ({…}, decoded and parsed at once), in clipboard form ("…", decoded and then handed to
// LoadDataByFilenameOrIndex), or an id or a name for LoadDataByFilenameOrIndex.
std::optional<FigureRecord> loadFigureSource(std::string_view source);

// A list of whole numbers written as text, "[0,69,209]" (spaces allowed): the level order's
// file form. Anything else gives no value.
std::optional<std::vector<int>> parseIdList(std::string_view text);

}  // namespace figures
