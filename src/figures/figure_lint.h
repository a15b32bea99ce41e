#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace figures {

// Checks a figure table (one table-form text per entry, entry n is figure id n) and a level
// order text ("[…]"): the table's length, that every entry decodes, parses and keeps the
// record's rules, that every stored solution passes the solution check; the order's length,
// its values (0 to 215, 140 distinct, only figure 15 twice) and its fixed rows. One line per
// problem; none when all is well.
std::vector<std::string> lintFigures(const std::vector<std::string>& table, std::string_view order);

// The compiled table and order.
std::vector<std::string> lintCompiledFigures();

}  // namespace figures
