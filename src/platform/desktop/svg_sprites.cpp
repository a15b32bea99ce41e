/*
 * Turns sprite entries and their converted vector frames into sprites that draw themselves through
 * cairo, copying name, box, origin and frame count and building a draw callback for each.
 */
#include "platform/desktop/svg_sprites.h"

#include <cairo.h>

#include "platform/desktop/vector_art_cairo.h"

std::vector<VectorSpriteArt> svgSprites(const std::vector<SvgSpriteArt>& sprites) {
  std::vector<VectorSpriteArt> out;
  for (const SvgSpriteArt& sprite : sprites) {
    const SvgSpriteEntry& entry = sprite.entry;
    VectorSpriteArt art;
    art.name = entry.name;
    art.w = entry.w, art.h = entry.h;
    art.originX = entry.originX, art.originY = entry.originY;
    art.frames = entry.frames;
    art.draw = [frames = sprite.frames, w = entry.w, h = entry.h](cairo_t* cr, int frame) {
      const int n = static_cast<int>(frames.size());
      // The double modulo wraps frame numbers both ways: with 4 frames, 5 gives 1 and -1 gives 3.
      const VectorArt* a = frames[((frame % n) + n) % n];
      // The viewBox fills the sprite's box.
      cairo_save(cr);
      cairo_scale(cr, w / a->w, h / a->h);
      drawVectorArt(cr, a->ops);
      cairo_restore(cr);
    };
    out.push_back(std::move(art));
  }
  return out;
}

std::vector<VectorSpriteArt> svgSprites(Log* log) {
  return svgSprites(svgSpriteArt(log));
}
