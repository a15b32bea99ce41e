#pragma once
#include <vector>

#include "figures/figure_record.h"
#include "figures/solver.h"

namespace figures {

// True when the stored solution of figure id uses up every edge exactly as often as it must;
// one-way flags are not looked at. No figure, no fix or an empty fix: false.
bool confirmIfSolved(int id);

// The same check on a record at hand (the lint and the content tools use it).
bool confirmIfSolved(const FigureRecord& record);

// True when the path, from its first node, draws every traversal of the list exactly once by
// the board's move rules: a step from a to b needs a traversal left that allows it (a one-way
// edge only from p1 to p2), and then the first edge left that joins a and b, either way
// round, loses one. Stricter than confirmIfSolved, which lets a one-way edge be walked back.
bool drawsEveryTraversal(const EdgeList& edges, const Sequence& path);

// Removes the first edge joining a and b in either orientation, if there is one.
// Returns whether one was removed.
bool confirmIfSolved_deleteEdge(EdgeList& edges, int a, int b);

}  // namespace figures
