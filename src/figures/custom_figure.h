#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "figures/figure_record.h"

namespace figures {

// A figure a person gives by its text, to be played as it stands: on the command line, in a
// link, from the creator's test play. Whatever the text holds, reading it ends quickly with a
// playable figure or one line saying why there is none.

// Larger texts are refused before anything is read: the largest figure of the table is under
// 1 KB, and a figure within the limits below fits in far less.
inline constexpr std::size_t kMaxFigureTextBytes = 64 * 1024;

// What a played figure may hold. With one edge object per pair of nodes (the readability
// rules) the traversals of a pair are all alike, one-way the same way or all two-way, and the
// solver's test of whether the rest of a stroke can still be drawn is exact: it never walks into
// a blind alley, so its time grows with the traversals times the options at each step times
// that test, never exponentially. The slowest figures at these limits we could make (random
// strokes over 81 nodes, a hub of 24 neighbours, a hundred scattered nodes, with and without
// one-way edges, solvable or not) read in under 40 ms here (bench/figures_solver.cpp,
// CustomFigure). The board holds 81 nodes kNodeSpacing apart, a 9 x 9 lattice.
inline constexpr int kMaxCustomNodes = 100;
inline constexpr int kMaxCustomTraversals = 500;

struct CustomFigureRead {
  // A figure that keeps the record's rules and the readability rules, with every node on the
  // board (0 to 10000), and a fix that draws it by the move rules.
  std::optional<FigureRecord> record;
  std::string fault;    // empty when record holds a value: one line, at most a few hundred bytes
  bool solved = false;  // fix is the solver's first solution: the text brought none that draws it
};

// Reads compact figure text in table form ({…}) or clipboard form ("…"), or a figure record
// as JSON (the form zerindel-figures decode prints), with white space around it. Refused:
// an empty text, one over kMaxFigureTextBytes, one of any other form, one that is no figure
// record, a figure without traversals, beyond kMaxCustomNodes or kMaxCustomTraversals, with a
// node off the board, unreadable (readabilityProblems), or that no stroke draws. A stored fix
// that draws the figure is kept; otherwise fix becomes the solver's first solution.
CustomFigureRead readCustomFigure(std::string_view text);

}  // namespace figures
