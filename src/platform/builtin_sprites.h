#pragma once
#include <cairo.h>

#include <functional>
#include <string>
#include <vector>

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
