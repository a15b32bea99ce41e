#pragma once
#include <string>
#include <vector>

#include "figure.h"

namespace figuregen {

// One cell of a contact sheet: the figure and the lines printed under it.
struct SheetEntry {
  Figure figure;
  std::string title;
  std::string detail;
};

// Draws the entries on pages of cols x rows cells, named prefix01.png, prefix02.png, ...
// Edges show their kind: grey once, black twice, black with a count three times or more,
// a red arrow for one way. Returns the files written.
std::vector<std::string> writeSheets(const std::vector<SheetEntry>& entries, const std::string& prefix,
                                     int cols, int rows, int cell);

// A plot of the difficulty along the level order: one bar per level, coloured by kind.
struct PlotBar {
  double value;
  int kind;   // 0 plain, 1 doubles, 2 one-way, 3 mixed
  bool mark;  // a level with a fixed figure
};
bool writePlot(const std::vector<PlotBar>& bars, const std::string& path, const std::string& title);

}  // namespace figuregen
