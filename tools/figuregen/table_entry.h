#pragma once
#include <string>
#include <vector>

#include "figure.h"
#include "figures/figure_record.h"

namespace figuregen {

// A figure as the table stores it: made exactly as the creator's export makes it (positions
// as fractions of the side, at most one edge per pair, fix from the first-only solver),
// less the enclosing quotes; and read back through the game's own loader to prove it.
struct TableEntry {
  std::string text;
  figures::FigureRecord record;       // as the game reads it back
  std::vector<std::string> problems;  // empty when the read-back figure is the one meant
};

TableEntry makeTableEntry(const Figure& figure);

}  // namespace figuregen
