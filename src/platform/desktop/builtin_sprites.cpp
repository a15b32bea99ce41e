#include "platform/core/builtin_sprites.h"

#include <cairo.h>

#include <cmath>
#include <map>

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

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -kTau / 4, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, kTau / 4);
  cairo_arc(cr, x + r, y + h - r, r, kTau / 4, kTau / 2);
  cairo_arc(cr, x + r, y + r, r, kTau / 2, 3 * kTau / 4);
  cairo_close_path(cr);
}

// A flat white rounded panel, the base of buttons and row icons: it takes its tint whole.
void drawNineSlice(cairo_t* cr, int) {
  roundedRect(cr, 0, 0, 32, 32, 7);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_fill(cr);
}

// The popups' large frame: a white rounded panel floating on a soft shadow that falls a little
// below it. The shadow stays inside the image, so the image's box is the frame's box.
void drawPopupFrame(cairo_t* cr, int) {
  const double x = 0.75, y = 0.6, w = 32 - 2 * x, h = 32 - 0.6 - 1.1, r = 1.6;
  // Layers that widen and fade build the shadow's soft edge.
  const int layers = 18;
  for (int i = 0; i < layers; ++i) {
    const double grow = 0.7 * (1 - double(i) / layers);
    roundedRect(cr, x - grow, y + 0.3 - grow, w + 2 * grow, h + 2 * grow, r + grow);
    cairo_set_source_rgba(cr, 0.12, 0.1, 0.2, 0.016);
    cairo_fill(cr);
  }
  roundedRect(cr, x, y, w, h, r);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_fill(cr);
}

}  // namespace

const std::vector<VectorSpriteArt>& builtinSprites() {
  static const std::vector<VectorSpriteArt> art = [] {
    const std::map<std::string, SpriteArtFn> drawings = {{"Spr_Node", drawNode},
                                                         {"Spr_Particle", drawParticle},
                                                         {"Spr_9slice", drawNineSlice},
                                                         {"Spr_Popup", drawPopupFrame}};
    std::vector<VectorSpriteArt> all;
    for (const SpriteShape& s : builtinSpriteShapes())
      all.push_back({s.name, s.w, s.h, s.originX, s.originY, s.frames, drawings.at(s.name), s.slice});
    return all;
  }();
  return art;
}
