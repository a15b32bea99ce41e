/*
 * Moves the hint hand along a list of solution nodes and restricts the chooser and the player's
 * pointer to the node it is heading for. Each step writes that restriction again, while
 * trigger_move compares the player's path with the solution and either sends the hand onward or
 * ends the hint.
 */
#include "board/hint_hand.h"

#include <cmath>
#include <string>

#include <nlohmann/json.hpp>

#include "board/choose_node.h"
#include "board/custom_figure.h"
#include "board/pointer.h"
#include "platform/core/runtime.h"

namespace {

constexpr double kHandAngle = 45;

}  // namespace

void Game_PathPointer_Hand::onCreate() {
  hand_ = runtime().graphics().sprite("Spr_Hand");
  moving = true;
}

void Game_PathPointer_Hand::onStep() {
  if (moves.empty() || moves_ind < 0 || static_cast<std::size_t>(moves_ind) >= moves.size()) return;
  Game_Node* target = moves[static_cast<std::size_t>(moves_ind)];
  if (moving) {
    const double dx = target->x - x, dy = target->y - y;
    // Easing covers a tenth of the remaining way, so 100 away becomes 90 and the target is never
    // quite reached; within 10 the hand snaps onto it.
    if (std::hypot(dx, dy) < kLand) {
      x = target->x;
      y = target->y;
      moving = false;
    } else {
      x += dx / kEase;
      y += dy / kEase;
    }
  }
  Runtime& r = runtime();
  // The hint is the node's number from the figure, not its index in moves.
  if (Game_ChooseNode* c = r.first<Game_ChooseNode>()) c->hint = target->ind;
  if (Game_Pointer* p = r.first<Game_Pointer>()) p->next_options = {target};
}

void Game_PathPointer_Hand::trigger_move() {
  Game_Pointer* p = runtime().first<Game_Pointer>();
  // Without a pointer there is no path to compare, so the hand keeps its target.
  if (!p) return;
  // Only the node just before the pointer's moves_ind is compared: at 3, index 2 must hold the
  // same node in both lists. An index of -1 counts as off the path.
  const int k = p->moves_ind - 1;
  const bool onPath = k >= 0 && static_cast<std::size_t>(k) < moves.size() &&
                      static_cast<std::size_t>(k) < p->moves.size() &&
                      moves[static_cast<std::size_t>(k)] == p->moves[static_cast<std::size_t>(k)];
  if (!onPath) {
    leave();
    return;
  }
  moving = true;
  moves_ind = p->moves_ind;
  // With four solution nodes, a moves_ind of 4 means that none is left to show.
  if (static_cast<std::size_t>(moves_ind) >= moves.size()) leave();
}

void Game_PathPointer_Hand::leave() {
  destroy();
  for (Game_Pointer* p : runtime().each<Game_Pointer>()) p->next_options.clear();
}

void Game_PathPointer_Hand::onDrawEnd() {
  drawHand(runtime().graphics(), hand_, x, y);
}

void Game_PathPointer_Hand::dumpFields(nlohmann::ordered_json& out) const {
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const Game_Node* n : moves) list.push_back(n->ind);
  out["moves"] = list;
  out["moves_ind"] = moves_ind;
  out["moving"] = moving;
}

void drawHand(Graphics& g, SpriteId hand, double x, double y) {
  if (hand) g.drawSprite(hand, 0, x, y, 1, 1, kHandAngle, colors_basic::white, 1);
}

std::vector<Game_Node*> solutionNodes(const std::vector<int>& numbers) {
  std::vector<Game_Node*> out;
  for (int ind : numbers) {
    Game_Node* n = rt().first<Game_Node>([&](const Game_Node& node) { return node.ind == ind; });
    // One missing number empties the whole result, since a gap would shift the later nodes against
    // the path they are compared with by index.
    if (!n) return {};
    out.push_back(n);
  }
  return out;
}

void Game_PointThePath_Hand() {
  Runtime& r = rt();
  // Comes before the solution check, so the path starts over even when no hand appears.
  Game_Pointer_Restart();
  std::vector<Game_Node*> nodes = solutionNodes(playedSolution());
  if (nodes.empty()) {
    r.log("Game_PointThePath_Hand: " +
          (customFigure() ? std::string("the custom figure") : "level " + std::to_string(r.game().level)) +
          " has no stored solution to show");
    return;
  }
  r.create<Game_PathPointer_Hand>(0, 0, 0, [&](Game_PathPointer_Hand& h) { h.moves = std::move(nodes); });
}
