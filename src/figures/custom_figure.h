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

// What a played figure may hold. The solver's time grows with the traversals; with one edge
// object per pair of nodes (the readability rules) it follows a stroke without blind alleys,
// and a figure at these limits solves in well under a second (bench/figures_solver.cpp,
// CustomFigure). The board could not show more nodes apart anyway: nodes kNodeSpacing apart
// fill the board at about 80.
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
