#pragma once
#include <functional>
#include <string>
#include <vector>

// The art is drawn with cairo; a service that draws it otherwise (or not at all) needs only the
// shapes and never cairo's headers.
typedef struct _cairo cairo_t;

// Name, size, origin and frame count of a built-in sprite, and the side of the corners that
// keep their shape when it is scaled unevenly (0: none; the whole image stretches).
struct SpriteShape {
  std::string name;
  double w = 0, h = 0;
  double originX = 0, originY = 0;
  int frames = 1;
  double slice = 0;
};

// The built-in sprites every graphics service knows, without their art.
const std::vector<SpriteShape>& builtinSpriteShapes();

// Vector art of a sprite: draws one frame in sprite units, the box (0, 0) to (w, h).
using SpriteArtFn = std::function<void(cairo_t*, int frame)>;

struct VectorSpriteArt {
  std::string name;
  double w = 0, h = 0;
  double originX = 0, originY = 0;
  int frames = 1;
  SpriteArtFn draw;
  // Above 0: drawn as nine slices when scaled unevenly. The corner squares of this side (sprite
  // units) keep their shape, scaled by the smaller of the two scales; the edges and the middle
  // stretch. Rounded panels keep round corners at any proportion.
  double slice = 0;
};

// The sprites every graphics service knows from the start. Art meant to be tinted is white
// (or grey where it should come out darker than the tint).
const std::vector<VectorSpriteArt>& builtinSprites();
