/*
 * Draws an edge as a thick line whose colour follows the traversals left, with an arrow head over
 * it when a one-way edge must show its direction. The end points are copied at creation, so
 * drawing never reads the nodes again.
 */
#include "board/game_edge.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/core/runtime.h"
#include "presentation/palette.h"

void Game_Edge::onCreate() {
  // Whoever creates the edge must have set stepsStart and both node pointers by now; a null end
  // leaves its coordinates at 0.
  steps = stepsStart;
  if (p1_ins) X1 = p1_ins->x, Y1 = p1_ins->y;
  if (p2_ins) X2 = p2_ins->x, Y2 = p2_ins->y;
  color = colors().c1;
  color_back = colors().gray;
}

Color Game_Edge::drawColor() const {
  if (steps >= 2) return colors_basic::black;
  if (steps == 1) return color_back;
  return color;
}

void Game_Edge::onStep() {
  if (arrowShown > 0) --arrowShown;
}

void Game_Edge::onDraw() {
  Graphics& g = runtime().graphics();
  g.setColor(drawColor());
  g.setAlpha(1);
  g.line(X1, Y1, X2, Y2, kWidth);
  if (!arrow()) return;
  // A black head at the middle pointing from the first node to the second, as the contact
  // sheets draw it, in a white rim so it reads on the black edges too.
  const double dx = X2 - X1, dy = Y2 - Y1, len = std::hypot(dx, dy);
  // Ends at the same spot give no direction, and the divisions below would be by zero.
  if (len <= 0) return;
  const double ux = dx / len, uy = dy / len, mx = (X1 + X2) / 2, my = (Y1 + Y2) / 2;
  const double half = kArrowHead / 2, rim = kArrowRim;
  g.setColor(colors_basic::white);
  // The rim is a larger white arrow under the black one: black runs from 28 behind the middle to
  // 28 past it, white from 34 behind to 37.6 past, with a head size of 71.6 against 56.
  g.arrow(mx - ux * (half + rim), my - uy * (half + rim), mx + ux * (half + rim * 1.6),
          my + uy * (half + rim * 1.6), kArrowHead + 2.6 * rim, 0);
  g.setColor(colors_basic::black);
  g.arrow(mx - ux * half, my - uy * half, mx + ux * half, my + uy * half, kArrowHead, 0);
}

void Game_Edge::dumpFields(nlohmann::ordered_json& out) const {
  out["p1"] = p1;
  out["p2"] = p2;
  out["p1_ins"] = p1_ins ? nlohmann::ordered_json(p1_ins->ind) : nlohmann::ordered_json();
  out["p2_ins"] = p2_ins ? nlohmann::ordered_json(p2_ins->ind) : nlohmann::ordered_json();
  out["stepsStart"] = stepsStart;
  out["diode"] = diode;
  out["steps"] = steps;
  out["X1"] = X1;
  out["Y1"] = Y1;
  out["X2"] = X2;
  out["Y2"] = Y2;
  out["color"] = colorToJson(color);
  out["color_back"] = colorToJson(color_back);
  out["arrow"] = arrow();
}
