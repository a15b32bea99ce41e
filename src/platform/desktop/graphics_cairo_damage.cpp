// Which places of a frame changed since the last one, so the frame is redrawn and shown there
// alone. A frame is a list of commands: the commands both frames share, in the same order,
// paint the same pixels wherever nothing else paints; everything else (what is new, what went,
// what moved) is redrawn inside the union of its old and new bounds, with every command of the
// frame replayed in order under that clip, so those pixels come out as a full redraw's.
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/desktop/graphics_cairo.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
// Antialiasing and a sprite's sub-pixel placing reach this far past a shape's exact box.
constexpr int kMarginPixels = 2;
// Beyond this many boxes, joining them is cheaper than clipping to each.
constexpr std::size_t kMostBoxes = 16;
// A change over more of the window than this is drawn whole: clipping would save little.
constexpr double kMostDamagedShare = 0.5;
// The largest middle part of two frames compared command by command (old × new).
constexpr std::size_t kMostCompared = 1u << 18;

// A drawing command with the space command it is drawn in.
struct Placed {
  std::size_t space = 0, command = 0;
};

}  // namespace

void CairoGraphics::clipToDamage(cairo_t* c) const {
  if (!clipping_) return;
  cairo_matrix_t m;
  cairo_get_matrix(c, &m);
  cairo_identity_matrix(c);
  cairo_new_path(c);
  for (const DamageRect& d : damage_) cairo_rectangle(c, d.x, d.y, d.w, d.h);
  cairo_clip(c);
  cairo_set_matrix(c, &m);
}

bool CairoGraphics::deviceBounds(const Command& space, const Command& c, DamageRect& out) {
  cairo_matrix_t m;
  std::optional<Rect> clip;
  spaceTransform(space, m, clip, false);
  const auto& v = c.v;
  // The command's box in its own units, and the transform from there to the space's.
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  cairo_matrix_t local;
  cairo_matrix_init_identity(&local);
  switch (c.op) {
    case Op::Space:
      return false;
    case Op::Clear:
      return false;
    case Op::Line: {
      const double reach = v[4] / 2;
      x1 = std::min(v[0], v[2]) - reach, x2 = std::max(v[0], v[2]) + reach;
      y1 = std::min(v[1], v[3]) - reach, y2 = std::max(v[1], v[3]) + reach;
      break;
    }
    case Op::Arrow: {
      const double reach = std::max(v[4], v[5]) / 2;
      x1 = std::min(v[0], v[2]) - reach, x2 = std::max(v[0], v[2]) + reach;
      y1 = std::min(v[1], v[3]) - reach, y2 = std::max(v[1], v[3]) + reach;
      break;
    }
    case Op::Circle: {
      const double reach = v[2] + (c.a ? v[4] / 2 : 0);
      x1 = v[0] - reach, x2 = v[0] + reach, y1 = v[1] - reach, y2 = v[1] + reach;
      break;
    }
    case Op::Rectangle: {
      const double reach = c.a ? v[4] / 2 : 0;
      x1 = v[0] - reach, y1 = v[1] - reach, x2 = v[0] + v[2] + reach, y2 = v[1] + v[3] + reach;
      break;
    }
    case Op::Sprite: {
      const SpriteEntry* e = entry(c.id);
      if (!e) {
        out = {};
        return true;  // draws nothing
      }
      cairo_matrix_init_translate(&local, v[0], v[1]);
      cairo_matrix_rotate(&local, -v[4] * kPi / 180);
      cairo_matrix_scale(&local, v[2], v[3]);
      cairo_matrix_translate(&local, -e->originX, -e->originY);
      x2 = e->w, y2 = e->h;
      break;
    }
    case Op::Text: {
      const Font font = static_cast<Font>(c.a);
      const HAlign h = static_cast<HAlign>(c.b & 3);
      const VAlign va = static_cast<VAlign>(c.b >> 2);
      PangoLayout* l = layout(c.text, font, h);
      PangoRectangle ink, logical;
      pango_layout_get_extents(l, &ink, &logical);
      const double lx = logical.x / double(PANGO_SCALE), ly = logical.y / double(PANGO_SCALE);
      const double lw = logical.width / double(PANGO_SCALE), lh = logical.height / double(PANGO_SCALE);
      const double ox = h == HAlign::Left ? 0 : h == HAlign::Center ? -lw / 2 : -lw;
      const double oy = va == VAlign::Top ? 0 : va == VAlign::Middle ? -lh / 2 : -lh;
      cairo_matrix_init_translate(&local, v[0] + ox - lx, v[1] + oy - ly);
      // Glyphs may reach past the logical box (accents, joined Arabic marks): both count.
      x1 = std::min(logical.x, ink.x) / double(PANGO_SCALE);
      y1 = std::min(logical.y, ink.y) / double(PANGO_SCALE);
      x2 = std::max(logical.x + logical.width, ink.x + ink.width) / double(PANGO_SCALE);
      y2 = std::max(logical.y + logical.height, ink.y + ink.height) / double(PANGO_SCALE);
      // A shadow reaches a few units past the glyphs (see kShadow in the drawing).
      if (c.frame == 1) x1 -= 3, x2 += 3, y2 += 7;
      break;
    }
    case Op::Image: {
      auto it = images_.find(c.id);
      if (it == images_.end()) {
        out = {};
        return true;
      }
      cairo_matrix_init_translate(&local, v[0], v[1]);
      cairo_matrix_scale(&local, v[2], v[3]);
      x2 = cairo_image_surface_get_width(it->second), y2 = cairo_image_surface_get_height(it->second);
      break;
    }
  }
  cairo_matrix_t toDevice;
  cairo_matrix_multiply(&toDevice, &local, &m);
  double lo[2] = {1e300, 1e300}, hi[2] = {-1e300, -1e300};
  for (auto [px, py] : {std::pair{x1, y1}, {x2, y1}, {x1, y2}, {x2, y2}}) {
    cairo_matrix_transform_point(&toDevice, &px, &py);
    lo[0] = std::min(lo[0], px), lo[1] = std::min(lo[1], py);
    hi[0] = std::max(hi[0], px), hi[1] = std::max(hi[1], py);
  }
  if (clip) {
    lo[0] = std::max(lo[0], clip->x), lo[1] = std::max(lo[1], clip->y);
    hi[0] = std::min(hi[0], clip->x + clip->w), hi[1] = std::min(hi[1], clip->y + clip->h);
  }
  // Anything that is not a finite box is taken as the whole window.
  if (!std::isfinite(lo[0]) || !std::isfinite(lo[1]) || !std::isfinite(hi[0]) || !std::isfinite(hi[1]))
    return false;
  if (hi[0] <= lo[0] || hi[1] <= lo[1]) {
    out = {};
    return true;
  }
  const double limit = 65536.0;
  auto whole = [&](double d) { return static_cast<int>(std::clamp(d, -limit, limit)); };
  out.x = whole(std::floor(lo[0]));
  out.y = whole(std::floor(lo[1]));
  out.w = whole(std::ceil(hi[0])) - out.x;
  out.h = whole(std::ceil(hi[1])) - out.y;
  return true;
}

void CairoGraphics::findDamage() {
  damageWhole_ = true;
  damage_.clear();
  if (!partial_ || !finished_ || !(header_ == lastHeader_) ||
      cairo_image_surface_get_width(finished_) != windowWidth() ||
      cairo_image_surface_get_height(finished_) != windowHeight())
    return;
  // The drawing commands of both frames with their spaces; a command is the same in both only
  // when it is drawn in the same space.
  auto placed = [](const std::vector<Command>& list) {
    std::vector<Placed> out;
    out.reserve(list.size());
    std::size_t space = list.size();
    for (std::size_t i = 0; i < list.size(); ++i) {
      if (list[i].op == Op::Space)
        space = i;
      else
        out.push_back({space, i});
    }
    return out;
  };
  const std::vector<Placed> was = placed(lastCommands_), is = placed(commands_);
  static const Command kNoSpace{};
  auto spaceOf = [](const std::vector<Command>& list, const Placed& p) -> const Command& {
    return p.space < list.size() ? list[p.space] : kNoSpace;
  };
  auto same = [&](const Placed& a, const Placed& b) {
    return lastCommands_[a.command] == commands_[b.command] &&
           spaceOf(lastCommands_, a) == spaceOf(commands_, b);
  };
  std::vector<bool> wasKept, isKept;
  keptInBoth(
      was.size(), is.size(), [&](std::size_t i, std::size_t j) { return same(was[i], is[j]); }, wasKept,
      isKept, kMostCompared);
  std::vector<DamageRect> boxes;
  auto add = [&](const std::vector<Command>& list, const Placed& p) {
    DamageRect box;
    if (!deviceBounds(spaceOf(list, p), list[p.command], box)) return false;
    if (box.w > 0 && box.h > 0) boxes.push_back(box);
    return true;
  };
  for (std::size_t i = 0; i < was.size(); ++i)
    if (!wasKept[i] && !add(lastCommands_, was[i])) return;
  for (std::size_t j = 0; j < is.size(); ++j)
    if (!isKept[j] && !add(commands_, is[j])) return;
  std::vector<DamageRect> merged =
      mergeDamage(std::move(boxes), windowWidth(), windowHeight(), kMarginPixels, kMostBoxes);
  long long area = 0;
  for (const DamageRect& d : merged) area += d.area();
  if (static_cast<double>(area) > kMostDamagedShare * windowWidth() * windowHeight()) return;
  damage_ = std::move(merged);
  damageWhole_ = false;
}
