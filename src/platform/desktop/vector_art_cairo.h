#pragma once
#include <span>

typedef struct _cairo cairo_t;

// Plays a converted art stream (platform/core/vector_art.h) on cairo in the current user space,
// which is the art's viewBox units. Layers, masks, blurs and shadows are worked out in device
// pixels, inside the current clip; nothing outside it is touched. A stream that is not well
// formed draws what it holds up to its fault.
void drawVectorArt(cairo_t* cr, std::span<const float> ops);

// The blur SVG renderers give a standard deviation in pixels: a true Gaussian below 2 pixels,
// three box blurs (the usual approximation) above. Works on premultiplied 32-bit pixels in place.
void blurPixels(unsigned char* data, int width, int height, int stride, double sx, double sy);
