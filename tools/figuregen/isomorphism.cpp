/*
 * Decides whether two figures are the same puzzle, using only the node count and the links, not
 * the positions. The constructor builds a label matrix, refines node colours from it and hashes
 * them into one number. sameAs rejects on that number first, then searches for an actual
 * node-to-node match, with the colours narrowing the candidates.
 */
#include "isomorphism.h"

#include <algorithm>
#include <functional>

namespace figuregen {
namespace {

uint64_t mix(uint64_t h, uint64_t x) {
  h ^= x + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
  h *= 0xff51afd7ed558ccdull;
  return h ^ (h >> 29);
}

}  // namespace

LabelledGraph::LabelledGraph(const Figure& figure) : n_(static_cast<int>(figure.points.size())) {
  label_.assign(static_cast<size_t>(n_), std::vector<int>(static_cast<size_t>(n_), 0));
  // A pair of nodes holds one label, so a second link between them would overwrite the first.
  // Counts must stay below 100 to keep the ranges apart: a one-way edge of 3 steps reads 103 from
  // a and 203 from b.
  for (const Link& e : figure.links) {
    // Two-way: the count both ways. One-way: 100 + count along it, 200 + count against it.
    label_[static_cast<size_t>(e.a)][static_cast<size_t>(e.b)] = e.diode ? 100 + e.steps : e.steps;
    label_[static_cast<size_t>(e.b)][static_cast<size_t>(e.a)] = e.diode ? 200 + e.steps : e.steps;
  }
  colour_.assign(static_cast<size_t>(n_), 1);
  // Colour refinement: a node's colour gathers the colours and labels around it.
  for (int round = 0; round < n_ + 1; ++round) {
    // Kept apart from colour_ so that every node reads the previous round's colours; updating in
    // place would make the result depend on the node numbers.
    std::vector<uint64_t> next(static_cast<size_t>(n_));
    for (int u = 0; u < n_; ++u) {
      std::vector<uint64_t> around;
      for (int v = 0; v < n_; ++v)
        if (int l = label_[static_cast<size_t>(u)][static_cast<size_t>(v)])
          around.push_back(mix(static_cast<uint64_t>(l), colour_[static_cast<size_t>(v)]));
      // mix depends on order, so sorting removes the influence of the neighbours' numbering.
      std::sort(around.begin(), around.end());
      uint64_t h = mix(colour_[static_cast<size_t>(u)], around.size());
      for (uint64_t a : around) h = mix(h, a);
      next[static_cast<size_t>(u)] = h;
    }
    colour_ = next;
  }
  std::vector<uint64_t> sorted = colour_;
  std::sort(sorted.begin(), sorted.end());
  // Equal invariants are no proof: a hexagon and two separate triangles, all single two-way edges,
  // both have 6 nodes, 6 links and uniform colours. Hence the search in sameAs.
  invariant_ = mix(static_cast<uint64_t>(n_), figure.links.size());
  for (uint64_t c : sorted) invariant_ = mix(invariant_, c);
}

bool LabelledGraph::sameAs(const LabelledGraph& other) const {
  if (invariant_ != other.invariant_ || n_ != other.n_) return false;
  // Map nodes in an order where each next node has a mapped neighbour, so the candidates for
  // it are few; colours must agree and every label between mapped nodes must match.
  std::vector<int> order;
  std::vector<bool> placed(static_cast<size_t>(n_), false);
  for (int root = 0; root < n_; ++root) {
    if (placed[static_cast<size_t>(root)]) continue;
    placed[static_cast<size_t>(root)] = true;
    order.push_back(root);
    // order doubles as the queue and grows while it is scanned, until the root's whole component
    // is in it.
    for (size_t q = order.size() - 1; q < order.size(); ++q)
      for (int v = 0; v < n_; ++v)
        if (!placed[static_cast<size_t>(v)] &&
            label_[static_cast<size_t>(order[q])][static_cast<size_t>(v)]) {
          placed[static_cast<size_t>(v)] = true;
          order.push_back(v);
        }
  }
  std::vector<int> image(static_cast<size_t>(n_), -1);
  std::vector<bool> taken(static_cast<size_t>(n_), false);
  std::function<bool(size_t)> extend = [&](size_t k) {
    if (k == order.size()) return true;
    int u = order[k];
    for (int x = 0; x < n_; ++x) {
      if (taken[static_cast<size_t>(x)] ||
          other.colour_[static_cast<size_t>(x)] != colour_[static_cast<size_t>(u)])
        continue;
      bool fits = true;
      // Missing edges are compared too, as label 0, so unconnected nodes must stay unconnected.
      for (size_t j = 0; j < k && fits; ++j) {
        int w = order[j];
        int y = image[static_cast<size_t>(w)];
        fits = label_[static_cast<size_t>(u)][static_cast<size_t>(w)] ==
               other.label_[static_cast<size_t>(x)][static_cast<size_t>(y)];
      }
      if (!fits) continue;
      image[static_cast<size_t>(u)] = x;
      taken[static_cast<size_t>(x)] = true;
      if (extend(k + 1)) return true;
      // Undoes the choice so that the next candidate starts from the same partial map.
      taken[static_cast<size_t>(x)] = false;
      image[static_cast<size_t>(u)] = -1;
    }
    return false;
  };
  return extend(0);
}

}  // namespace figuregen
