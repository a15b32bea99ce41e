/*
 * Works out which parts of the window need redrawing after a frame. keptInBoth compares two
 * drawing lists and flags the items they share, and mergeDamage turns changed boxes into a short
 * list of rectangles. The two are independent and keep no state between calls, so the caller
 * carries results from one to the other.
 */
#include "platform/core/damage.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace {

DamageRect unite(const DamageRect& a, const DamageRect& b) {
  const int x1 = std::min(a.x, b.x), y1 = std::min(a.y, b.y);
  const int x2 = std::max(a.x + a.w, b.x + b.w), y2 = std::max(a.y + a.h, b.y + b.h);
  return {x1, y1, x2 - x1, y2 - y1};
}

// Both sides are tested before multiplying, as two negative sides would give a positive area.
long long overlap(const DamageRect& a, const DamageRect& b) {
  const long long w = std::min(a.x + a.w, b.x + b.w) - std::max(a.x, b.x);
  const long long h = std::min(a.y + a.h, b.y + b.h) - std::max(a.y, b.y);
  return w > 0 && h > 0 ? w * h : 0;
}

// What joining two boxes adds to the pixels redrawn; overlapping boxes cost nothing to join.
long long joinCost(const DamageRect& a, const DamageRect& b) {
  // Two 10 by 10 boxes at x 0 and x 20 join into 30 by 10, so the cost is 300 - 200 = 100 pixels.
  return unite(a, b).area() - (a.area() + b.area() - overlap(a, b));
}

}  // namespace

std::vector<DamageRect> mergeDamage(std::vector<DamageRect> boxes, int windowW, int windowH, int margin,
                                    std::size_t most) {
  std::vector<DamageRect> cut;
  cut.reserve(boxes.size());
  for (const DamageRect& b : boxes) {
    const int x1 = std::max(0, b.x - margin), y1 = std::max(0, b.y - margin);
    const int x2 = std::min(windowW, b.x + b.w + margin), y2 = std::min(windowH, b.y + b.h + margin);
    // A box wholly outside the window ends up with x2 <= x1 or y2 <= y1 and is dropped.
    if (x2 > x1 && y2 > y1) cut.push_back({x1, y1, x2 - x1, y2 - y1});
  }
  most = std::max<std::size_t>(most, 1);
  // Joins the cheapest pair again and again: always while a join is nearly free (a few rows of
  // pixels, which costs less than the work of one more box), and while there are too many.
  constexpr long long kFreeJoin = 32 * 32;
  while (cut.size() > 1) {
    long long best = std::numeric_limits<long long>::max();
    std::size_t bi = 0, bj = 1;
    for (std::size_t i = 0; i < cut.size(); ++i)
      for (std::size_t j = i + 1; j < cut.size(); ++j) {
        const long long c = joinCost(cut[i], cut[j]);
        if (c < best) best = c, bi = i, bj = j;
      }
    if (cut.size() <= most && best > kFreeJoin) break;
    cut[bi] = unite(cut[bi], cut[bj]);
    // bj is always greater than bi, so erasing it leaves the joined box at bi in place.
    cut.erase(cut.begin() + static_cast<std::ptrdiff_t>(bj));
  }
  return cut;
}

void keptInBoth(std::size_t was, std::size_t is, const std::function<bool(std::size_t, std::size_t)>& same,
                std::vector<bool>& wasKept, std::vector<bool>& isKept, std::size_t mostCompared) {
  wasKept.assign(was, false);
  isKept.assign(is, false);
  std::size_t head = 0;
  while (head < was && head < is && same(head, head)) wasKept[head] = isKept[head] = true, ++head;
  std::size_t tail = 0;
  // The limits subtract head so that no item is matched from both ends: lists of 2 and 3 equal
  // items give head 2 and tail 0.
  while (tail < was - head && tail < is - head && same(was - 1 - tail, is - 1 - tail)) {
    wasKept[was - 1 - tail] = isKept[is - 1 - tail] = true;
    ++tail;
  }
  const std::size_t n = was - head - tail, k = is - head - tail;
  if (n == 0 || k == 0 || n * k > mostCompared) return;
  // Entry (i, j) is the longest common run, gaps allowed, of what remains from i and j; the extra
  // row and column stay 0 as the ends.
  std::vector<std::uint32_t> table((n + 1) * (k + 1), 0);
  auto at = [&](std::size_t i, std::size_t j) -> std::uint32_t& { return table[i * (k + 1) + j]; };
  for (std::size_t i = n; i-- > 0;)
    for (std::size_t j = k; j-- > 0;)
      at(i, j) = same(head + i, head + j) ? at(i + 1, j + 1) + 1 : std::max(at(i + 1, j), at(i, j + 1));
  for (std::size_t i = 0, j = 0; i < n && j < k;) {
    if (same(head + i, head + j)) {
      wasKept[head + i++] = true;
      isKept[head + j++] = true;
    } else if (at(i + 1, j) >= at(i, j + 1)) {
      ++i;
    } else {
      ++j;
    }
  }
}
