/*
 * Turns a held press near a node into a Game_Pointer standing on that node, after which the
 * chooser destroys itself. The held press and a direct call both end in startAt, which therefore
 * repeats the guard and hint checks.
 */
#include "board/choose_node.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "board/board_hooks.h"
#include "board/game_node.h"
#include "board/node_options.h"
#include "board/path_guide.h"
#include "board/pointer.h"
#include "platform/core/runtime.h"
#include "records/sound_switch.h"

void Game_ChooseNode::onCreate() {
  alarm[0] = kGuardFrames;
}

void Game_ChooseNode::onLeftPressed() {
  underPopup_ = boardPopupOpen(runtime());
}

void Game_ChooseNode::onLeftHeld() {
  // Asked on every held frame, because a popup can open after the press began; the flag then stays
  // set until release.
  if (boardPopupOpen(runtime())) underPopup_ = true;
  if (alarm[0] > 0 || underPopup_) return;
  Runtime& r = runtime();
  const double mx = r.mouseX(), my = r.mouseY();
  Game_Node* chosen = r.first<Game_Node>([&](const Game_Node& n) {
    // With several nodes in reach the first one found wins, not the nearest; a distance of exactly
    // 50 is out of reach.
    return (!hint || *hint == n.ind) && std::hypot(n.x - mx, n.y - my) < kNear;
  });
  if (!chosen) return;
  startAt(chosen);
}

bool Game_ChooseNode::startAt(Game_Node* chosen) {
  if (!alive() || !chosen || alarm[0] > 0 || (hint && *hint != chosen->ind)) return false;
  runtime().create<Game_Pointer>(chosen->x, chosen->y, -1, [&](Game_Pointer& p) {
    p.moves = {chosen};
    p.next_options = NodeOptions(chosen);
  });
  Sound_Adapter_play(kSoundStep);
  triggerHintHands();
  destroy();
  return true;
}

void Game_ChooseNode::dumpFields(nlohmann::ordered_json& out) const {
  out["hint"] = hint ? nlohmann::ordered_json(*hint) : nlohmann::ordered_json();
}
