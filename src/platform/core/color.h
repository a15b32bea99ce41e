#pragma once
#include <cstdint>

// An 8-bit (red, green, blue) colour, as the palettes give them.
struct Color {
  std::uint8_t r = 255, g = 255, b = 255;
  friend bool operator==(const Color&, const Color&) = default;
};

namespace colors_basic {
inline constexpr Color white{255, 255, 255};
inline constexpr Color black{0, 0, 0};
inline constexpr Color grey{128, 128, 128};
}  // namespace colors_basic
