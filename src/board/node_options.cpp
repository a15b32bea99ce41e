/*
 * Walks the edges anew on each call, so the answer follows the current step counts, and looks each
 * far end up by its number.
 */
#include "board/node_options.h"

#include "board/game_edge.h"
#include "platform/core/runtime.h"

namespace {

Game_Node* nodeNumbered(int ind) {
  return rt().first<Game_Node>([&](const Game_Node& n) { return n.ind == ind; });
}

}  // namespace

std::vector<Game_Node*> NodeOptions(const Game_Node* node) {
  std::vector<Game_Node*> out;
  if (!node) return out;
  const int me = node->ind;
  for (Game_Edge* e : rt().each<Game_Edge>()) {
    if (e->steps <= 0) continue;
    if (e->diode && e->p1 != me) continue;
    if (e->p1 == me)
      if (Game_Node* n = nodeNumbered(e->p2)) out.push_back(n);
    // Not an else: an edge with both ends here offers the node twice.
    if (e->p2 == me)
      if (Game_Node* n = nodeNumbered(e->p1)) out.push_back(n);
  }
  return out;
}
