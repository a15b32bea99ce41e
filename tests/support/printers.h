#pragma once
#include <ostream>

#include "platform/core/camera.h"
#include "platform/core/color.h"

// How GoogleTest shows our small value types in a failed assertion. Only the tests need these,
// so the game's headers stay free of streams; every test file sees them (the test build
// includes this header first), so a value prints the same way in all of them.

inline void PrintTo(const Rect& r, std::ostream* os) {
  *os << "{x " << r.x << ", y " << r.y << ", w " << r.w << ", h " << r.h << "}";
}

inline void PrintTo(const Color& c, std::ostream* os) {
  *os << "(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ")";
}
