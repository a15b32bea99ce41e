#pragma once
#include <string_view>
#include <vector>

// The figure table (one table-form text per line of assets/figures/table.txt) and the level
// order text, compiled in at build time. Read them through figure_table.h.
namespace figures_embedded {
extern const std::vector<std::string_view> kTable;
extern const std::string_view kOrder;
}  // namespace figures_embedded
