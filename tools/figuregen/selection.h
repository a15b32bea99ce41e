#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "pool.h"

namespace figuregen {

// The content: which candidate each figure id holds, and the level order.
struct Content {
  std::vector<int> table;      // figure id -> candidate index; 228 entries
  std::vector<int> order;      // level position -> figure id; 141 entries
  std::vector<double> target;  // the difficulty each level position aimed at
};

// Picks 228 figures from the pool and lays out the 141 levels: plain figures first, repeated
// edges from level 15, one-way edges from level 40, both from level 71, a few edges drawn
// three times late on; the difficulty rising in waves with a breather every seventh level;
// the hardest fifteen at the end; no drawing twice in the order.
Content selectContent(const std::vector<Candidate>& pool);

// The figure ids the level order names at its telling rows.
inline constexpr int kFirstFigure = 0;
inline constexpr int kRepeatedFigure = 15;  // levels 60 and 69
inline constexpr int kMenuFigure = 50;      // level 72 and the menu's demonstration
inline constexpr int kFirstHardest = 144;   // 144 to 158 close the game

}  // namespace figuregen
