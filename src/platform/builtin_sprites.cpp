#include "platform/builtin_sprites.h"

#include <cairo.h>

#include <cmath>

namespace {

constexpr double kTau = 6.283185307179586;

// A white disc whose outer band darkens a little, with a thin grey rim: it keeps its
// shape on a background of the same colour once tinted, and its middle takes the tint exactly.
void drawNode(cairo_t* cr, int) {
  const double c = 48, r = 45;
  cairo_pattern_t* shade = cairo_pattern_create_radial(c, c, 0, c, c, r);
  cairo_pattern_add_color_stop_rgb(shade, 0.0, 1, 1, 1);
  cairo_pattern_add_color_stop_rgb(shade, 0.62, 1, 1, 1);
  cairo_pattern_add_color_stop_rgb(shade, 1.0, 0.86, 0.86, 0.86);
  cairo_arc(cr, c, c, r, 0, kTau);
  cairo_set_source(cr, shade);
  cairo_fill(cr);
  cairo_pattern_destroy(shade);

  cairo_arc(cr, c, c, r - 1.5, 0, kTau);
  cairo_set_source_rgb(cr, 0.74, 0.74, 0.74);
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
}

// A soft white puff: brightest in the middle, fading smoothly to nothing at its edge. It is a
// little wider than a node, so a puff shows as a halo around the node from its first frame,
// and it stays translucent, so puffs piled up by a quick drag never hide the edges' colours.
void drawParticle(cairo_t* cr, int) {
  const double c = 48, r = 47;
  cairo_pattern_t* fall = cairo_pattern_create_radial(c, c, 0, c, c, r);
  cairo_pattern_add_color_stop_rgba(fall, 0.0, 1, 1, 1, 0.8);
  cairo_pattern_add_color_stop_rgba(fall, 0.45, 1, 1, 1, 0.55);
  cairo_pattern_add_color_stop_rgba(fall, 0.75, 1, 1, 1, 0.2);
  cairo_pattern_add_color_stop_rgba(fall, 1.0, 1, 1, 1, 0.0);
  cairo_arc(cr, c, c, r, 0, kTau);
  cairo_set_source(cr, fall);
  cairo_fill(cr);
  cairo_pattern_destroy(fall);
}

}  // namespace

const std::vector<VectorSpriteArt>& builtinSprites() {
  static const std::vector<VectorSpriteArt> art = [] {
    std::vector<VectorSpriteArt> all;
    for (const SpriteShape& s : builtinSpriteShapes()) {
      SpriteArtFn draw = s.name == "Spr_Node" ? SpriteArtFn(drawNode) : SpriteArtFn(drawParticle);
      all.push_back({s.name, s.w, s.h, s.originX, s.originY, s.frames, std::move(draw)});
    }
    return all;
  }();
  return art;
}
