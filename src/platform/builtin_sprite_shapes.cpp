/*
 * Builds the sprite shape table once, on first call, and shares it.
 */
#include "platform/builtin_sprites.h"

const std::vector<SpriteShape>& builtinSpriteShapes() {
  static const std::vector<SpriteShape> shapes = {
      {"Spr_Node", 96, 96, 48, 48, 1},
      {"Spr_Particle", 96, 96, 48, 48, 1},
  };
  return shapes;
}
