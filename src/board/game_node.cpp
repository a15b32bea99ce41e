/*
 * Draws a node with its refusal shake and takes every holder of the node along when it is cleaned
 * up. The shake is a countdown that shifts only the drawn x, so distance checks against the node
 * are unaffected.
 */
#include "board/game_node.h"

#include <cmath>
#include <numbers>

#include <nlohmann/json.hpp>

#include "platform/core/runtime.h"
#include "presentation/palette.h"

void Game_Node::onCreate() {
  depth = -1;
  color = colors().c2;
  imageBlend = color;
  sprite = runtime().graphics().sprite("Spr_Node");
}

void Game_Node::onStep() {
  if (shake > 0) --shake;
}

double Game_Node::shakeOffset() const {
  if (shake <= 0) return 0;
  // Three swings, dying away.
  const double t = static_cast<double>(kShakeFrames - shake) / kShakeFrames;
  // At shake 17, t is 1/18: the reach has shrunk to about 13.2 and the sine is about 0.87, so the
  // node is drawn about 11.5 to the right.
  return kShakeReach * (1 - t) * std::sin(t * 6 * std::numbers::pi);
}

void Game_Node::onDraw() {
  if (sprite == 0) return;
  runtime().graphics().drawSprite(sprite, imageIndex, x + shakeOffset(), y, imageXscale, imageYscale,
                                  imageAngle, imageBlend, imageAlpha);
}

void Game_Node::onCleanUp() {
  // A path pointer holds its nodes by address: one that walked this board cannot outlive it.
  for (NodeHolder* h : runtime().each<NodeHolder>())
    if (h->holdsNode(this)) h->destroy();
}

void Game_Node::dumpFields(nlohmann::ordered_json& out) const {
  out["ind"] = ind;
  out["color"] = colorToJson(color);
}
