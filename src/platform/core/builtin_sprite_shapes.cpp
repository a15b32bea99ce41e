/*
 * Builds the table of built-in shapes on first call; the last two entries set corner sides of 8
 * and 3.5 units.
 */
#include "platform/core/builtin_sprites.h"

const std::vector<SpriteShape>& builtinSpriteShapes() {
  static const std::vector<SpriteShape> shapes = {
      {"Spr_Node", 96, 96, 48, 48, 1},
      {"Spr_Particle", 96, 96, 48, 48, 1},
      {"Spr_9slice", 32, 32, 16, 16, 1, 8},
      {"Spr_Popup", 32, 32, 16, 16, 1, 3.5},
  };
  return shapes;
}
