/*
 * Reads single pixels out of cairo frames and image surfaces as comparable, printable values, and
 * supplies the recording log and one-to-one camera that graphics tests build on.
 */
#pragma once
#include <cairo.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/log.h"
#include "platform/desktop/graphics_cairo.h"

// A window pixel as cairo stores it: premultiplied, which for the opaque frames here is plain.
struct Px {
  int r = 0, g = 0, b = 0, a = 0;
  friend bool operator==(const Px&, const Px&) = default;
  friend std::ostream& operator<<(std::ostream& o, const Px& p) {
    return o << "(" << p.r << ", " << p.g << ", " << p.b << ", a " << p.a << ")";
  }
};

// The pixel is read as one native 32-bit word with alpha on top, so the shifts hold for either
// byte order: 0xFF0AC81E gives (10, 200, 30, a 255). `stride` is in bytes; x and y must lie inside
// the image.
inline Px pixelOf(const unsigned char* data, int stride, int x, int y) {
  const auto v = *reinterpret_cast<const std::uint32_t*>(data + y * stride + x * 4);
  return {int(v >> 16 & 255), int(v >> 8 & 255), int(v & 255), int(v >> 24)};
}

inline Px framePixel(const CairoGraphics& g, int x, int y) {
  return pixelOf(g.frameData(), g.frameStride(), x, y);
}

inline Px surfacePixel(cairo_surface_t* s, int x, int y) {
  // Cairo requires a flush before its pixel memory is read directly, or pending drawing may be
  // absent.
  cairo_surface_flush(s);
  return pixelOf(cairo_image_surface_get_data(s), cairo_image_surface_get_stride(s), x, y);
}

// Colour channels match within a rounding step or two of antialiasing and blending.
inline bool near(const Px& a, const Px& b, int tol = 2) {
  auto d = [](int x, int y) { return x > y ? x - y : y - x; };
  return d(a.r, b.r) <= tol && d(a.g, b.g) <= tol && d(a.b, b.b) <= tol && d(a.a, b.a) <= tol;
}

class RecordingLog : public Log {
 public:
  void line(std::string_view text) override { lines.emplace_back(text); }
  bool mentions(std::string_view part) const {
    for (const std::string& l : lines)
      if (l.find(part) != std::string::npos) return true;
    return false;
  }
  std::vector<std::string> lines;
};

inline Camera identityCamera(int w, int h) {
  Camera c;
  c.view = {0, 0, double(w), double(h)};
  c.port = {0, 0, double(w), double(h)};
  return c;
}
