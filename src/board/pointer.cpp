#include "board/pointer.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include <nlohmann/json.hpp>

#include "board/board_hooks.h"
#include "board/choose_node.h"
#include "board/custom_figure.h"
#include "board/game_edge.h"
#include "board/node_options.h"
#include "board/path_guide.h"
#include "board/solved_listener.h"
#include "figures/figure_table.h"
#include "platform/core/runtime.h"
#include "presentation/palette.h"
#include "presentation/particles.h"
#include "records/sound_switch.h"

namespace {

// The first edge in board order that joins two nodes, in either orientation.
Game_Edge* edgeBetween(const Game_Node* a, const Game_Node* b) {
  if (!a || !b) return nullptr;
  return rt().first<Game_Edge>([&](const Game_Edge& e) { return edgeJoins(e, a->ind, b->ind); });
}

bool anyTraversalLeft() {
  return rt().first<Game_Edge>([](const Game_Edge& e) { return e.steps > 0; }) != nullptr;
}

double distance(double x1, double y1, double x2, double y2) {
  return std::hypot(x2 - x1, y2 - y1);
}

nlohmann::ordered_json indList(const std::vector<Game_Node*>& nodes) {
  nlohmann::ordered_json out = nlohmann::ordered_json::array();
  for (const Game_Node* n : nodes) out.push_back(n->ind);
  return out;
}

// The first node in board order that a point lies near.
Game_Node* nodeNear(double x, double y) {
  return rt().first<Game_Node>([&](const Game_Node& n) { return std::hypot(n.x - x, n.y - y) < kNear; });
}

std::string pathText(const std::vector<Game_Node*>& nodes) {
  std::string s = "[";
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    if (i) s += ",";
    s += std::to_string(nodes[i]->ind);
  }
  return s + "]";
}

}  // namespace

// --- Pointer ------------------------------------------------------------------------------------

void Pointer::onCreate() {
  depth = -1;
  color = colors().c1;
  if (moves.empty()) {
    runtime().log(std::string(kind()) + ": made without a start node, removed");
    destroy();
    return;
  }
  moving_from = moves[0];
  NodeParticleShot(x, y, color);
  alarm[0] = kFirstPulse;
}

bool Pointer::holdsNode(const Game_Node* node) const {
  return std::find(moves.begin(), moves.end(), node) != moves.end() ||
         std::find(next_options.begin(), next_options.end(), node) != next_options.end();
}

Game_Node* Pointer::target() const {
  if (moves_ind < 0 || static_cast<std::size_t>(moves_ind) >= moves.size()) return nullptr;
  return moves[static_cast<std::size_t>(moves_ind)];
}

void Pointer::glideTo(const Game_Node& to) {
  moving = kMoveFrames;
  dif_x = (to.x - x) / (kMoveFrames - 1);
  dif_y = (to.y - y) / (kMoveFrames - 1);
}

void Pointer::startMoveToTarget() {
  if (Game_Node* to = target()) glideTo(*to);
}

void Pointer::AddMove(Game_Node* node) {
  if (!node) return;
  moves.push_back(node);
  glideTo(*node);
}

void Pointer::onStep() {
  if (!next_options.empty()) {
    dragStep();
    return;
  }
  if (moving == 0) return;
  --moving;
  if (moving > 1) {
    x += dif_x;
    y += dif_y;
  } else if (moving == 1) {
    MoveDone();
  }
}

void Pointer::MoveDone() {
  moving = 0;
  Game_Node* to = target();
  if (!to) return;
  x = to->x;
  y = to->y;
  if (!backing)
    if (Game_Edge* e = edgeBetween(to, moving_from)) e->steps -= 1;
  ++moves_ind;
  triggerHintHands();

  if (!NodeOptions(to).empty()) {
    Sound_Adapter_play(kSoundStep, 1, false, stepGain());
    NodeParticleShot(x, y, color);
  } else if (!anyTraversalLeft()) {
    solved();
    return;
  } else {
    Sound_Adapter_play(kSoundDeadEnd);
    NodeParticleShot(x, y, color);
  }
  moving_from = to;

  if (backing_count > 0) {
    --backing_count;
    // Nodes tapped during the move that has just ended have consumed nothing yet; they go
    // first, so the undo below finds the pointer on the last node of its path, as undo
    // expects, and path, index and edge counts stay in step.
    moves.resize(static_cast<std::size_t>(moves_ind));
    // The undo of this pointer only: a second player's pointer, should one exist, has its
    // own queue.
    undo();
  } else {
    backing = false;
    if (static_cast<std::size_t>(moves_ind) < moves.size()) startMoveToTarget();
  }
}

void Pointer::undo() {
  if (moving != 0) {
    ++backing_count;
    return;
  }
  if (moves.size() > 1) {
    backing = true;
    Game_Node* from = moves.back();
    Game_Node* back = moves[moves.size() - 2];
    if (Game_Edge* e = edgeBetween(from, back)) e->steps += 1;
    moves.pop_back();
    moves_ind -= 2;
    startMoveToTarget();
    return;
  }
  Game_Pointer_Restart();
}

void Pointer::solved() {
  Runtime& r = runtime();
  if (r.info().isDesktop() && r.roomName() == "Room_Game" && customFigure()) {
    // A custom figure has no id, and its author has its text already: the log only.
    r.log("Done custom figure: " + pathText(moves));
  } else if (r.info().isDesktop() && r.roomName() == "Room_Game") {
    if (auto id = figures::Figures_Order_ByIndex(r.game().level - 1)) {
      std::string line = "Done " + std::to_string(*id) + ": " + pathText(moves);
      r.log(line);
      // Only on Windows, where the level order is authored: elsewhere a player's clipboard
      // is never overwritten by playing.
      if (r.info().os == "windows") r.clipboard().setText(line);
    }
  }
  Sound_Adapter_play(kSoundSolved);
  for (Game_Node* n : r.each<Game_Node>()) NodeParticleShot(n->x, n->y, colors().c2);
  onSolved();
}

void Pointer::onAlarm(int index) {
  if (index != 0) return;
  alarm[0] = kPulse;
  if (moving == 0 && !holdPulse()) NodeParticleShot_mini(x, y, colors().c2);
}

void Pointer::onDraw() {
  if (moving == 0) return;
  Game_Node* to = backing ? target() : moving_from;
  if (!to) return;
  Graphics& g = runtime().graphics();
  g.setColor(color);
  g.setAlpha(1);
  g.line(x, y, to->x, to->y, kLineWidth);
  // The line runs to the node's centre; the node goes back on top, as over its edges.
  redrawNode(to);
  if (Game_Node* ahead = target(); ahead && ahead != to) redrawNode(ahead);
}

void Pointer::redrawNode(Game_Node* node) {
  if (node && node->alive() && node->visible) node->onDraw();
}

void Pointer::dumpFields(nlohmann::ordered_json& out) const {
  out["moves"] = indList(moves);
  out["moves_ind"] = moves_ind;
  out["moving"] = moving;
  out["moving_from"] = moving_from ? nlohmann::ordered_json(moving_from->ind) : nlohmann::ordered_json();
  out["backing"] = backing;
  out["backing_count"] = backing_count;
  out["dif_x"] = dif_x;
  out["dif_y"] = dif_y;
  out["color"] = colorToJson(color);
  out["next_options"] = indList(next_options);
}

// --- Game_Pointer -------------------------------------------------------------------------------

Game_Node* Game_Pointer::endNode() const {
  return moving != 0 && moving_from ? moving_from : moves.back();
}

bool Game_Pointer::reachable(const Game_Node* node) const {
  const std::vector<Game_Node*> options = NodeOptions(moves.back());
  return std::find(options.begin(), options.end(), node) != options.end();
}

void Game_Pointer::refuse(Game_Node* wanted) {
  refused_ = wanted;
  Game_Node* end = moves.back();
  end->startShake();
  Sound_Adapter_play(kSoundDeadEnd);
  for (Game_Edge* e : runtime().each<Game_Edge>())
    if (e->diode && e->steps > 0 && wanted && e->p1 == wanted->ind && e->p2 == end->ind) e->showDirection();
}

void Game_Pointer::onLeftPressed() {
  // The board lies under an open popup: the press is the popup's.
  if (boardPopupOpen(runtime())) return;
  Runtime& r = runtime();
  pressed = Point{r.mouseX(), r.mouseY()};
  refused_ = nullptr;
  if (distance(pressed->x, pressed->y, x, y) < kDragEnter) next_options = NodeOptions(moves.back());
  // A press on a node the path cannot go to next is answered at once. While the hand shows the
  // way, the hand is the answer.
  if (hintRunning()) return;
  Game_Node* on = nodeNear(pressed->x, pressed->y);
  if (on && on != moves.back() && on != moving_from && !reachable(on)) refuse(on);
}

void Game_Pointer::dragStep() {
  if (boardPopupOpen(runtime())) return;
  Runtime& r = runtime();
  const double mx = r.mouseX(), my = r.mouseY();
  for (Game_Node* option : next_options) {
    if (distance(mx, my, option->x, option->y) >= kNear) continue;
    AddMove(option);
    MoveDone();
    if (alive()) next_options = NodeOptions(moves.back());
    return;
  }
  // Dragged onto a node the end is not joined to (only while the button is down: the hint's
  // drag options follow a pointer that merely hovers).
  if (!r.input().leftHeld || hintRunning()) return;
  Game_Node* on = nodeNear(mx, my);
  if (!on || on == moves.back() || on == moving_from) {
    refused_ = nullptr;
    return;
  }
  if (on != refused_ && !reachable(on)) refuse(on);
}

void Game_Pointer::onLeftReleased() {
  next_options.clear();
  if (!pressed) return;
  if (boardPopupOpen(runtime())) {
    pressed.reset();
    return;
  }
  Runtime& r = runtime();
  const double rx = r.mouseX(), ry = r.mouseY();
  const Game_Node* end = moves.back();
  const bool tap = distance(rx, ry, pressed->x, pressed->y) < kNear;
  const bool swipe = distance(pressed->x, pressed->y, end->x, end->y) < kNear;
  // While the hand shows the way, a tap or swipe would queue a node behind the hand's back.
  if ((tap || swipe) && !hintRunning()) {
    Game_Node* selected = nullptr;
    for (Game_Node* option : NodeOptions(end))
      if (distance(rx, ry, option->x, option->y) < kNear) {
        selected = option;
        break;
      }
    AddMove(selected);
    // A swipe that ends on a node the end is not joined to; a tap was answered at its press.
    Game_Node* on = selected ? nullptr : nodeNear(rx, ry);
    if (on && on != end && on != moving_from && on != refused_) refuse(on);
  }
  pressed.reset();
  refused_ = nullptr;
}

void Game_Pointer::onDraw() {
  Pointer::onDraw();
  Runtime& r = runtime();
  Graphics& g = r.graphics();
  if (!next_options.empty() && moving_from) {
    g.setColor(color);
    g.setAlpha(1);
    g.line(r.mouseX(), r.mouseY(), moving_from->x, moving_from->y, kLineWidth);
    redrawNode(moving_from);
  }
  drawMarks(g);
}

void Game_Pointer::drawMarks(Graphics& g) {
  // Where the path began: a steady ring. Where it ends: a ring that swells and fades slowly.
  const Game_Node* start = moves.front();
  g.setColor(color);
  g.setAlpha(1);
  g.circle(start->x + start->shakeOffset(), start->y, kStartRing, true, kRingWidth);
  const Game_Node* end = endNode();
  const double phase = static_cast<double>(runtime().frameCount() % kPulseFrames) / kPulseFrames;
  const double swell = 0.5 - 0.5 * std::cos(phase * 2 * std::numbers::pi);
  g.setAlpha(0.85 - 0.5 * swell);
  g.circle(end->x + end->shakeOffset(), end->y, kStartRing + 6 + 14 * swell, true, kRingWidth);
  g.setAlpha(1);
}

void Game_Pointer::onSolved() {
  // Where no one listens (a player's path on the menu's figure), the solved sound and burst
  // are all there is.
  for (SolvedListener* l : runtime().each<SolvedListener>()) l->onFigureSolved();
  destroy();
}

void Game_Pointer::dumpFields(nlohmann::ordered_json& out) const {
  Pointer::dumpFields(out);
  out["pressed"] =
      pressed ? nlohmann::ordered_json::array({pressed->x, pressed->y}) : nlohmann::ordered_json();
}

// --- free functions -----------------------------------------------------------------------------

void Game_Pointer_Back() {
  if (rt().count<Game_Pointer>() > 0) endHint();
  for (Game_Pointer* p : rt().each<Game_Pointer>()) p->undo();
}

void endHint() {
  Runtime& r = rt();
  if (!hintRunning()) return;
  r.destroyAll<PathGuide>();
  for (Game_Pointer* p : r.each<Game_Pointer>()) p->next_options.clear();
}

void Game_Pointer_Restart() {
  Runtime& r = rt();
  r.destroyAll<Game_ChooseNode>();
  r.destroyAll<PathGuide>();
  for (Game_Edge* e : r.each<Game_Edge>()) e->steps = e->stepsStart;
  r.create<Game_ChooseNode>(0, 0, 0);
  r.destroyAll<Game_Pointer>();
}
