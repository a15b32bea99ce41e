#pragma once
#include <cstdint>
#include <vector>

#include "figure.h"

namespace figuregen {

// Every variant of one drawing that the pool offers: the plain figure when it can be drawn in
// one stroke, and figures with repeated edges, hidden one-way edges, both, and now and then an
// edge drawn three times. Repeated edges keep the drawing's mirror symmetry where they can,
// since they show on the board; one-way edges do not show.
std::vector<Figure> makeVariants(const Figure& base, uint64_t seed);

// Left-right symmetric including the traversal counts.
bool mirrorSymmetric(const Figure& figure);

}  // namespace figuregen
