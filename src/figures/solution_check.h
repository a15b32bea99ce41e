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

// Removes the first edge joining a and b in either orientation, if there is one.
// Returns whether one was removed.
bool confirmIfSolved_deleteEdge(EdgeList& edges, int a, int b);

}  // namespace figures
