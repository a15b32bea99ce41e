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

// Art smaller than this on the device (either side, in pixels) is not taken to hide changes
// below it.
constexpr double kLeastCover = 96;

// A drawing command with the space command it is drawn in.
struct Placed {
  std::size_t space = 0, command = 0;
};

// The parts of r outside c, as up to four boxes: the bands above and below c, and beside it.
void cutAway(const DamageRect& r, const DamageRect& c, std::vector<DamageRect>& out) {
  const int rx2 = r.x + r.w, ry2 = r.y + r.h, cx2 = c.x + c.w, cy2 = c.y + c.h;
  if (c.x >= rx2 || cx2 <= r.x || c.y >= ry2 || cy2 <= r.y) {
    out.push_back(r);
    return;
  }
  const int top = std::max(r.y, c.y), bottom = std::min(ry2, cy2);
  if (c.y > r.y) out.push_back({r.x, r.y, r.w, c.y - r.y});
  if (cy2 < ry2) out.push_back({r.x, cy2, r.w, ry2 - cy2});
  if (c.x > r.x) out.push_back({r.x, top, c.x - r.x, bottom - top});
  if (cx2 < rx2) out.push_back({cx2, top, rx2 - cx2, bottom - top});
}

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

const std::optional<std::array<double, 4>>& CairoGraphics::opaqueInterior(SpriteId s, int frame) {
  const auto key = std::pair{s, frame};
  if (auto it = interiors_.find(key); it != interiors_.end()) return it->second;
  std::optional<std::array<double, 4>> found;
  const SpriteEntry* e = entry(s);
  if (e && e->draw) {
    // About 256 pixels across: fine enough for the box, cheap to look through once.
    const double scale = 256 / std::max(e->w, e->h);
    cairo_surface_t* r = renderFrame(*e, frame, scale);
    const unsigned char* data = cairo_image_surface_get_data(r);
    const int w = cairo_image_surface_get_width(r), h = cairo_image_surface_get_height(r);
    const int stride = cairo_image_surface_get_stride(r);
    auto opaque = [&](int x, int y) { return data[y * stride + x * 4 + 3] == 255; };  // little-endian ARGB
    const int cx = w / 2, cy = h / 2;
    if (opaque(cx, cy)) {
      // The run of opaque pixels through the middle row, then the rows above and below that
      // are opaque all along it.
      int x1 = cx, x2 = cx, y1 = cy, y2 = cy;
      while (x1 > 0 && opaque(x1 - 1, cy)) --x1;
      while (x2 + 1 < w && opaque(x2 + 1, cy)) ++x2;
      auto rowOpaque = [&](int y) {
        for (int x = x1; x <= x2; ++x)
          if (!opaque(x, y)) return false;
        return true;
      };
      while (y1 > 0 && rowOpaque(y1 - 1)) --y1;
      while (y2 + 1 < h && rowOpaque(y2 + 1)) ++y2;
      found = std::array<double, 4>{x1 / scale, y1 / scale, (x2 + 1) / scale, (y2 + 1) / scale};
    }
    cairo_surface_destroy(r);
  }
  return interiors_.emplace(key, found).first->second;
}

bool CairoGraphics::opaqueBox(const Command& space, const Command& c, DamageRect& out) {
  if (c.alpha < 1) return false;
  cairo_matrix_t m;
  std::optional<Rect> clip;
  if (!spaceTransform(space, m, clip, false) || m.xy != 0 || m.yx != 0) return false;
  const auto& v = c.v;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // in the space's units
  double inset = 0;                       // in device pixels, beyond the resampling's reach
  if (c.op == Op::Rectangle && !c.a) {
    x1 = v[0], y1 = v[1], x2 = v[0] + v[2], y2 = v[1] + v[3];
  } else if (c.op == Op::Sprite && v[4] == 0) {
    const SpriteEntry* e = entry(c.id);
    if (!e || !e->draw) return false;
    const double ax = std::fabs(v[2]), ay = std::fabs(v[3]);
    // Small art hides little: it is not worth looking through.
    if (e->w * ax * std::fabs(m.xx) < kLeastCover || e->h * ay * std::fabs(m.yy) < kLeastCover) return false;
    const std::optional<std::array<double, 4>>& in = opaqueInterior(c.id, c.frame);
    if (!in) return false;
    // The sprite's box, and the part of it that is opaque; mirrored art mirrors that part.
    auto place = [&](double u, double scale, double origin, double at) { return at + (u - origin) * scale; };
    if (e->slice > 0 && ax != ay) {
      // Drawn in nine slices: the corners keep their size, the middle stretches. Opaque are the
      // middle slice (when the art's opaque part holds it) and no more.
      const auto& b = *in;
      if (b[0] > e->slice || b[1] > e->slice || b[2] < e->w - e->slice || b[3] < e->h - e->slice)
        return false;
      const double device = std::max(std::fabs(m.xx), std::fabs(m.yy));
      if (e->w * ax * device > 4096 || e->h * ay * device > 4096) return false;  // not drawn sliced
      x1 = place(0, v[2], e->originX, v[0]), x2 = place(e->w, v[2], e->originX, v[0]);
      y1 = place(0, v[3], e->originY, v[1]), y2 = place(e->h, v[3], e->originY, v[1]);
      inset = std::ceil(e->slice * std::min(ax, ay) * device);
    } else {
      x1 = place((*in)[0], v[2], e->originX, v[0]), x2 = place((*in)[2], v[2], e->originX, v[0]);
      y1 = place((*in)[1], v[3], e->originY, v[1]), y2 = place((*in)[3], v[3], e->originY, v[1]);
    }
  } else {
    return false;
  }
  double lo[2] = {1e300, 1e300}, hi[2] = {-1e300, -1e300};
  for (auto [px, py] : {std::pair{x1, y1}, {x2, y2}}) {
    cairo_matrix_transform_point(&m, &px, &py);
    lo[0] = std::min(lo[0], px), lo[1] = std::min(lo[1], py);
    hi[0] = std::max(hi[0], px), hi[1] = std::max(hi[1], py);
  }
  if (clip) {
    lo[0] = std::max(lo[0], clip->x), lo[1] = std::max(lo[1], clip->y);
    hi[0] = std::min(hi[0], clip->x + clip->w), hi[1] = std::min(hi[1], clip->y + clip->h);
  }
  // Whole pixels only, and a few more in: antialiased edges and the resampling of a rendering
  // reach that far inwards.
  inset += 3;
  const double limit = 65536.0;
  if (!(std::isfinite(lo[0]) && std::isfinite(lo[1]) && std::isfinite(hi[0]) && std::isfinite(hi[1])))
    return false;
  const double bx1 = std::ceil(lo[0]) + inset, by1 = std::ceil(lo[1]) + inset;
  const double bx2 = std::floor(hi[0]) - inset, by2 = std::floor(hi[1]) - inset;
  if (bx2 <= bx1 || by2 <= by1 || bx1 < -limit || by1 < -limit || bx2 > limit || by2 > limit) return false;
  out = {static_cast<int>(bx1), static_cast<int>(by1), static_cast<int>(bx2 - bx1),
         static_cast<int>(by2 - by1)};
  return true;
}

bool CairoGraphics::reachesDamage(const Command& space, const Command& c) {
  DamageRect box;
  if (!deviceBounds(space, c, box)) return true;
  if (box.w <= 0 || box.h <= 0) return false;
  // The same margin the changed places were given: what a command paints lies within it.
  const int x1 = box.x - kMarginPixels, y1 = box.y - kMarginPixels;
  const int x2 = box.x + box.w + kMarginPixels, y2 = box.y + box.h + kMarginPixels;
  return std::any_of(damage_.begin(), damage_.end(), [&](const DamageRect& d) {
    return x1 < d.x + d.w && d.x < x2 && y1 < d.y + d.h && d.y < y2;
  });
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
  // What the unchanged commands paint opaque, with their places in both lists: a change that
  // an unchanged command drawn after it covers whole cannot be seen (a panel over an
  // animation). The kept commands are the same run in both lists.
  struct Cover {
    std::size_t wasAt, isAt;
    DamageRect box;
  };
  std::vector<Cover> covers;
  for (std::size_t i = 0, j = 0; i < was.size() && j < is.size(); ++i, ++j) {
    while (i < was.size() && !wasKept[i]) ++i;
    while (j < is.size() && !isKept[j]) ++j;
    if (i == was.size() || j == is.size()) break;
    Cover c{i, j, {}};
    if (opaqueBox(spaceOf(commands_, is[j]), commands_[is[j].command], c.box)) covers.push_back(c);
  }
  std::vector<DamageRect> boxes, pieces, rest;
  // A changed box less what the covers drawn after it hide; the pieces keep the margin the
  // change is given.
  auto add = [&](const std::vector<Command>& list, const Placed& p, std::size_t at, bool inWas) {
    DamageRect box;
    if (!deviceBounds(spaceOf(list, p), list[p.command], box)) return false;
    if (box.w <= 0 || box.h <= 0) return true;
    pieces.assign(1, DamageRect{box.x - kMarginPixels, box.y - kMarginPixels, box.w + 2 * kMarginPixels,
                                box.h + 2 * kMarginPixels});
    bool cut = false;
    for (const Cover& c : covers) {
      if ((inWas ? c.wasAt : c.isAt) <= at) continue;
      rest.clear();
      for (const DamageRect& r : pieces) {
        // A cover that hides a hole in the middle or a corner of a piece would split it into
        // three or four for little gain (a node over a puff): the piece stays whole then.
        const std::size_t before = rest.size();
        cutAway(r, c.box, rest);
        if (rest.size() - before > 2) {
          rest.resize(before);
          rest.push_back(r);
        }
      }
      cut = cut || rest.size() != pieces.size() || !(rest.empty() || rest[0] == pieces[0]);
      pieces.swap(rest);
      if (pieces.empty()) break;
    }
    // An uncut box goes as it came (the margin is added when the boxes are joined).
    if (!cut)
      boxes.push_back(box);
    else
      boxes.insert(boxes.end(), pieces.begin(), pieces.end());
    return true;
  };
  for (std::size_t i = 0; i < was.size(); ++i)
    if (!wasKept[i] && !add(lastCommands_, was[i], i, true)) return;
  for (std::size_t j = 0; j < is.size(); ++j)
    if (!isKept[j] && !add(commands_, is[j], j, false)) return;
  std::vector<DamageRect> merged =
      mergeDamage(std::move(boxes), windowWidth(), windowHeight(), kMarginPixels, kMostBoxes);
  long long area = 0;
  for (const DamageRect& d : merged) area += d.area();
  if (static_cast<double>(area) > kMostDamagedShare * windowWidth() * windowHeight()) return;
  damage_ = std::move(merged);
  damageWhole_ = false;
}
