#pragma once
#include <cstdint>
#include <vector>

#include "figure.h"

namespace figuregen {

// The figure as a labelled graph, for telling figures apart: the same edges with the same
// traversal counts and directions, whatever the node numbers and the drawing.
class LabelledGraph {
 public:
  explicit LabelledGraph(const Figure& figure);
  // Equal for any two figures that are the same puzzle; different ones rarely collide.
  uint64_t invariant() const { return invariant_; }
  bool sameAs(const LabelledGraph& other) const;

 private:
  int n_ = 0;
  std::vector<std::vector<int>> label_;  // label_[u][v]: 0 none, else the kind seen from u
  std::vector<uint64_t> colour_;
  uint64_t invariant_ = 0;
};

}  // namespace figuregen
