// Which places of a frame changed since the last one, so the page redraws only there: the calls
// both frames share, in the same order, paint the same pixels wherever nothing else paints; the
// rest (what is new, what went, what moved) is redrawn inside the union of its old and new
// boxes, every call of the frame replayed under that clip.
#include <emscripten.h>

#include <algorithm>
#include <cmath>

#include "platform/web/web_graphics.h"

// clang-format off
EM_JS(double, zg_measure_width, (const char* text, int size), { return Module.zg.textWidth(UTF8ToString(text), size); });
EM_JS(double, zg_measure_height, (const char* text, int size), { return Module.zg.textHeight(UTF8ToString(text), size); });
// clang-format on

namespace {

constexpr double kPi = 3.14159265358979323846;
// Antialiasing, a sprite's strokes at its edge and the canvas's own rounding reach this far.
constexpr int kMarginPixels = 3;
constexpr std::size_t kMostBoxes = 16;
constexpr double kMostDamagedShare = 0.5;
constexpr std::size_t kMostCompared = 1u << 18;

}  // namespace

bool WebGraphics::deviceBox(const Call& space, const Call& c, DamageRect& out) {
  const auto& f = start_.v;  // view x, y, w, h; port x, y, w, h; window w, h
  const auto& s = space.v;   // space, GUI w, h, on a port, port x, y, w, h, zoom, about x, y
  // The space's scale and offset, and the window rectangle it clips to.
  double sx = 1, sy = 1, ox = 0, oy = 0;
  double cx1 = 0, cy1 = 0, cx2 = f[8], cy2 = f[9];
  const int kind = static_cast<int>(s[0]);
  if (kind == static_cast<int>(DrawSpace::World)) {
    sx = f[6] / f[2], sy = f[7] / f[3];
    ox = f[4] - f[0] * sx, oy = f[5] - f[1] * sy;
    // A zoom about a world point (a popup growing into place) scales about it first.
    if (s[8] != 1 && s[8] > 0) {
      ox += (s[9] - s[8] * s[9]) * sx, oy += (s[10] - s[8] * s[10]) * sy;
      sx *= s[8], sy *= s[8];
    }
    cx1 = f[4], cy1 = f[5], cx2 = f[4] + f[6], cy2 = f[5] + f[7];
  } else if (kind == static_cast<int>(DrawSpace::Gui) && s[3] != 0) {
    sx = s[6] / s[1], sy = s[7] / s[2];
    ox = s[4], oy = s[5];
    cx1 = s[4], cy1 = s[5], cx2 = s[4] + s[6], cy2 = s[5] + s[7];
  } else if (kind == static_cast<int>(DrawSpace::Gui)) {
    sx = f[8] / s[1], sy = f[9] / s[2];
  }
  const auto& v = c.v;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  auto around = [&](double ax, double ay, double bx, double by, double reach) {
    x1 = std::min(ax, bx) - reach, x2 = std::max(ax, bx) + reach;
    y1 = std::min(ay, by) - reach, y2 = std::max(ay, by) + reach;
  };
  switch (c.op) {
    case Call::Op::Space:
    case Call::Op::Clear:
      return false;
    case Call::Op::Line:
      around(v[0], v[1], v[2], v[3], v[4] / 2);
      break;
    case Call::Op::Arrow:
      around(v[0], v[1], v[2], v[3], std::max(v[4], v[5]));
      break;
    case Call::Op::Circle:
      around(v[0], v[1], v[0], v[1], v[2] + (v[3] != 0 ? v[4] / 2 : 0));
      break;
    case Call::Op::Rectangle:
      around(v[0], v[1], v[2], v[3], v[4] != 0 ? v[5] / 2 : 0);
      break;
    case Call::Op::Sprite: {
      const SpriteRecord* e = sprites_.find(static_cast<SpriteId>(v[0]));
      if (!e) {
        out = {};
        return true;
      }
      const double a = -v[6] * kPi / 180, ca = std::cos(a), sa = std::sin(a);
      x1 = y1 = HUGE_VAL, x2 = y2 = -HUGE_VAL;
      for (double lx : {-v[7], e->w - v[7]})
        for (double ly : {-v[8], e->h - v[8]}) {
          const double px = lx * v[4], py = ly * v[5];
          const double wx = v[2] + px * ca - py * sa, wy = v[3] + px * sa + py * ca;
          x1 = std::min(x1, wx), x2 = std::max(x2, wx), y1 = std::min(y1, wy), y2 = std::max(y2, wy);
        }
      break;
    }
    case Call::Op::Text: {
      const int size = static_cast<int>(v[2]);
      const double w = zg_measure_width(c.text.c_str(), size), h = zg_measure_height(c.text.c_str(), size);
      const int ha = static_cast<int>(v[3]), va = static_cast<int>(v[4]);
      const double left = ha == 0 ? v[0] : ha == 1 ? v[0] - w / 2 : v[0] - w;
      const double top = va == 0 ? v[1] : va == 1 ? v[1] - h / 2 : v[1] - h;
      // Accents, descenders and joined marks may reach past the measured box.
      const double spare = size * (v[9] != 0 ? 0.5 : 0.3);  // a shadow reaches further
      x1 = left - spare, y1 = top - spare, x2 = left + w + spare, y2 = top + h + spare;
      break;
    }
    case Call::Op::Image: {
      const ImageId id = static_cast<ImageId>(v[0]);
      if (!imageExists(id)) {
        out = {};
        return true;
      }
      around(v[1], v[2], v[1] + imageWidth(id) * v[3], v[2] + imageHeight(id) * v[4], 0);
      break;
    }
  }
  double dx1 = std::max(ox + std::min(x1 * sx, x2 * sx), cx1),
         dy1 = std::max(oy + std::min(y1 * sy, y2 * sy), cy1);
  double dx2 = std::min(ox + std::max(x1 * sx, x2 * sx), cx2),
         dy2 = std::min(oy + std::max(y1 * sy, y2 * sy), cy2);
  if (!std::isfinite(dx1) || !std::isfinite(dy1) || !std::isfinite(dx2) || !std::isfinite(dy2)) return false;
  if (dx2 <= dx1 || dy2 <= dy1) {
    out = {};
    return true;
  }
  out.x = static_cast<int>(std::floor(dx1));
  out.y = static_cast<int>(std::floor(dy1));
  out.w = static_cast<int>(std::ceil(dx2)) - out.x;
  out.h = static_cast<int>(std::ceil(dy2)) - out.y;
  return true;
}

bool WebGraphics::reachesDamage(const Call& space, const Call& c) {
  DamageRect box;
  if (!deviceBox(space, c, box)) return true;
  if (box.w <= 0 || box.h <= 0) return false;
  const int x1 = box.x - kMarginPixels, y1 = box.y - kMarginPixels;
  const int x2 = box.x + box.w + kMarginPixels, y2 = box.y + box.h + kMarginPixels;
  return std::any_of(damage_.begin(), damage_.end(), [&](const DamageRect& d) {
    return x1 < d.x + d.w && d.x < x2 && y1 < d.y + d.h && d.y < y2;
  });
}

void WebGraphics::findDamage() {
  damage_.clear();
  unseen_ = false;
  if (!haveLast_ || !(start_ == lastStart_)) return;
  // Each call with the space it is drawn in; two calls are the same only in the same space.
  struct Placed {
    std::size_t space, call;
  };
  auto placed = [](const std::vector<Call>& list) {
    std::vector<Placed> out;
    std::size_t space = list.size();
    for (std::size_t i = 0; i < list.size(); ++i) {
      if (list[i].op == Call::Op::Space)
        space = i;
      else
        out.push_back({space, i});
    }
    return out;
  };
  const std::vector<Placed> was = placed(lastCalls_), is = placed(calls_);
  static const Call kNoSpace(Call::Op::Space, {static_cast<double>(static_cast<int>(DrawSpace::World))});
  auto spaceOf = [](const std::vector<Call>& list, const Placed& p) -> const Call& {
    return p.space < list.size() ? list[p.space] : kNoSpace;
  };
  std::vector<bool> wasKept, isKept;
  keptInBoth(
      was.size(), is.size(),
      [&](std::size_t i, std::size_t j) {
        return lastCalls_[was[i].call] == calls_[is[j].call] &&
               spaceOf(lastCalls_, was[i]) == spaceOf(calls_, is[j]);
      },
      wasKept, isKept, kMostCompared);
  std::vector<DamageRect> boxes;
  auto add = [&](const std::vector<Call>& list, const Placed& p) {
    DamageRect box;
    if (!deviceBox(spaceOf(list, p), list[p.call], box)) return false;
    if (box.w > 0 && box.h > 0) boxes.push_back(box);
    return true;
  };
  for (std::size_t i = 0; i < was.size(); ++i)
    if (!wasKept[i] && !add(lastCalls_, was[i])) return;
  for (std::size_t j = 0; j < is.size(); ++j)
    if (!isKept[j] && !add(calls_, is[j])) return;
  const int ww = static_cast<int>(start_.v[8]), wh = static_cast<int>(start_.v[9]);
  std::vector<DamageRect> merged = mergeDamage(std::move(boxes), ww, wh, kMarginPixels, kMostBoxes);
  long long area = 0;
  for (const DamageRect& d : merged) area += d.area();
  // Nothing changed that shows (all of it outside the canvas).
  if (merged.empty()) {
    unseen_ = true;
    return;
  }
  if (static_cast<double>(area) > kMostDamagedShare * ww * wh) return;
  damage_ = std::move(merged);
}
