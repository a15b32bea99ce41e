#pragma once
#include <cstddef>
#include <functional>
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

// Two frames' drawing lists compared item by item (`same(i, j)`: item i of the last frame's
// equals item j of this one's): which items of each are common to both, in the same order. The
// common ends are kept, then the longest common run of what lies between them, when that is at
// most `mostCompared` pairs (else nothing between them is kept). An item not kept changed.
void keptInBoth(std::size_t was, std::size_t is, const std::function<bool(std::size_t, std::size_t)>& same,
                std::vector<bool>& wasKept, std::vector<bool>& isKept, std::size_t mostCompared);
