#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "figures/figure_record.h"

namespace figures {

// How near things may stand in a figure a player can read, in the record's fixed point (10000
// is the side). The board draws a node 96 across where the side spans 784, that is 1225 of
// 10000: nodes nearer than that overlap (kNodeSpacing leaves a sliver between them; the table's
// nearest two stand 1350 apart), and an edge that passes within a node's radius of another
// node seems to end there.
inline constexpr double kNodeSpacing = 1250;
inline constexpr double kEdgeClearance = 600;

// What makes a figure unreadable on the board, one line each: an edge from a node to itself,
// two edge objects on the same two nodes (drawn one over the other: repeats go in
// stepsStart), two nodes nearer than kNodeSpacing, an edge passing nearer than kEdgeClearance
// to a node it does not end at. None for a figure a player can read.
std::vector<std::string> readabilityProblems(const FigureRecord& record);

// Checks a figure table (one table-form text per entry, entry n is figure id n) and a level
// order text ("[…]"): the table's length, that every entry decodes, parses and keeps the
// record's rules, that every stored solution passes the solution check, that every figure is
// readable (readabilityProblems); the order's length,
// its values (0 to 215, 140 distinct, only figure 15 twice) and its fixed rows. One line per
// problem; none when all is well.
std::vector<std::string> lintFigures(const std::vector<std::string>& table, std::string_view order);

// The compiled table and order.
std::vector<std::string> lintCompiledFigures();

}  // namespace figures
