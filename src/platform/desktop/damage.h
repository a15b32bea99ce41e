#pragma once
#include <cstddef>
#include <vector>

// A rectangle of window pixels that a frame changed.
struct DamageRect {
  int x = 0, y = 0, w = 0, h = 0;
  long long area() const { return static_cast<long long>(w) * h; }
  friend bool operator==(const DamageRect&, const DamageRect&) = default;
};

// The changed places of a frame as a few rectangles inside the window: each box is grown by
// `margin` pixels (antialiasing reaches past a shape's edge), cut to the window, and boxes are
// joined while joining costs little more area than it saves, and until at most `most` are
// left. Empty boxes go.
std::vector<DamageRect> mergeDamage(std::vector<DamageRect> boxes, int windowW, int windowH, int margin,
                                    std::size_t most);
