#include "platform/desktop/graphics_cairo.h"

#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <system_error>
#include <thread>
#include <utility>

#include "platform/desktop/svg_sprites.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kMaxCacheSide = 4096;  // the largest sprite rendering kept
// The sprite renderings kept, in frames' worth of bytes, within a floor and a ceiling: the
// least recently used go first beyond it. A small window needs small renderings.
constexpr double kCacheFrames = 2;
constexpr std::size_t kMinCacheBytes = 4u << 20, kMaxCacheBytes = 32u << 20;
// A rendering is kept once it is asked for a second time within this many drawn frames.
constexpr std::uint64_t kRepeatFrames = 60;
// The masks of lines and circles kept (one byte a pixel), likewise.
constexpr double kShapeFrames = 0.5;
constexpr std::size_t kMinShapeBytes = 1u << 20, kMaxShapeBytes = 8u << 20;
// A line or circle whose mask would be bigger than this is drawn as it is each time.
constexpr double kMaxMaskBytes = 1 << 20;
// A sprite bigger than this on the device is drawn straight from its scale bucket each time.
constexpr std::size_t kMaxPlacedBytes = 2u << 20;
// Art whose channels step by at most this much between neighbouring device pixels (soft art,
// such as the particle's halo) is put down on whole pixels, which moves it by half a pixel at
// most and so changes no pixel by more than half this. Other art keeps its place to a 64th.
constexpr double kSoftSteepest = 10;
constexpr int kPhaseSteps = 64;
constexpr std::size_t kMaxLayouts = 512;
// The nine-slice panels kept, in bytes.
constexpr std::size_t kMaxSlicedBytes = 8u << 20;

std::size_t surfaceBytes(cairo_surface_t* s) {
  return static_cast<std::size_t>(cairo_image_surface_get_stride(s)) *
         static_cast<std::size_t>(cairo_image_surface_get_height(s));
}
// Sprite renderings come in steps of a quarter octave of device scale, always at or above the
// scale asked for, so a sprite is shrunk a little at most and never blown up.
constexpr double kBucketsPerOctave = 4;

bool finite(std::initializer_list<double> values) {
  return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

std::uint32_t tintKey(Color c) {
  return (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | c.b;
}

bool fontRegistered = false;  // fontconfig's application fonts belong to the process

}  // namespace

std::size_t CairoGraphics::CacheKeyHash::operator()(const CacheKey& k) const {
  std::size_t h = static_cast<std::size_t>(k.sprite) * 0x9E3779B97F4A7C15ull;
  auto mix = [&h](std::uint64_t v) { h ^= v * 0xC2B2AE3D27D4EB4Full + (h << 6) + (h >> 2); };
  mix(static_cast<std::uint64_t>(k.frame));
  mix(static_cast<std::uint64_t>(k.bucket + 1000));
  mix(k.tint);
  mix(k.placed);
  mix(static_cast<std::uint64_t>(k.sx));
  mix(static_cast<std::uint64_t>(k.sy));
  mix(static_cast<std::uint64_t>(k.alpha) | static_cast<std::uint64_t>(k.phaseX) << 16 |
      static_cast<std::uint64_t>(k.phaseY) << 32);
  return h;
}

std::size_t CairoGraphics::SliceKeyHash::operator()(const SliceKey& k) const {
  std::size_t h = static_cast<std::size_t>(k.sprite) * 0x9E3779B97F4A7C15ull;
  auto mix = [&h](std::uint64_t v) { h ^= v * 0xC2B2AE3D27D4EB4Full + (h << 6) + (h >> 2); };
  mix(static_cast<std::uint64_t>(k.frame));
  mix(static_cast<std::uint64_t>(k.w) | static_cast<std::uint64_t>(k.h) << 32);
  mix(k.tint);
  return h;
}

std::size_t CairoGraphics::ShapeKeyHash::operator()(const ShapeKey& k) const {
  std::size_t h = static_cast<std::size_t>(k.op) * 31 + k.outline;
  auto mix = [&h](double d) {
    h ^= std::bit_cast<std::uint64_t>(d) * 0xC2B2AE3D27D4EB4Full + (h << 6) + (h >> 2);
  };
  for (double d : k.v) mix(d);
  for (double d : k.m) mix(d);
  return h;
}

std::size_t CairoGraphics::LayoutKeyHash::operator()(const LayoutKey& k) const {
  return std::hash<std::string>{}(k.text) ^
         (static_cast<std::size_t>(k.font) * 31 + static_cast<std::size_t>(k.align) * 7 + 1);
}

CairoGraphics::CairoGraphics(std::filesystem::path assets, Log* log)
    : SpriteGraphicsState(log),
      spriteCache_(kMinCacheBytes),
      spriteRepeats_(kRepeatFrames),
      shapes_(kMinShapeBytes),
      shapeRepeats_(kRepeatFrames),
      sliceRepeats_(kRepeatFrames) {
  registerFont(assets);
  fontMap_ = pango_cairo_font_map_new();
  pango_ = pango_font_map_create_context(fontMap_);
  // Layout in world units without hinted metrics or rounded glyph positions: text keeps its
  // size and spacing at every window size, and cairo rasterises it at the real device scale.
  cairo_font_options_t* opts = cairo_font_options_create();
  cairo_font_options_set_antialias(opts, CAIRO_ANTIALIAS_GRAY);
  cairo_font_options_set_hint_style(opts, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(opts, CAIRO_HINT_METRICS_OFF);
  pango_cairo_context_set_font_options(pango_, opts);
  cairo_font_options_destroy(opts);
  pango_context_set_round_glyph_positions(pango_, FALSE);
  for (Font f : {Font::Font_30, Font::Font_50}) {
    PangoFontDescription* d = pango_font_description_new();
    pango_font_description_set_family(d, "DejaVu Sans");
    pango_font_description_set_absolute_size(d, fontSize(f) * PANGO_SCALE);
    fonts_[static_cast<int>(f)] = d;
  }
  for (const VectorSpriteArt& art : builtinSprites())
    registerVectorSprite(art.name, art.w, art.h, art.originX, art.originY, art.frames, art.draw, art.slice);
  for (const VectorSpriteArt& art : svgSprites(log))
    registerVectorSprite(art.name, art.w, art.h, art.originX, art.originY, art.frames, art.draw, art.slice);
}

CairoGraphics::~CairoGraphics() {
  for (Target& t : targets_)
    if (t.cr) cairo_destroy(t.cr);
  if (frameCr_) cairo_destroy(frameCr_);
  if (current_) cairo_surface_destroy(current_);
  if (finished_) cairo_surface_destroy(finished_);
  if (lent_) {
    cairo_surface_finish(lent_);
    cairo_surface_destroy(lent_);
  }
  for (auto& [id, s] : images_) cairo_surface_destroy(s);
  for (auto& [k, s] : sliced_) cairo_surface_destroy(s);
  sprites_.forEach([](SpriteEntry& e) {
    if (e.pixels) cairo_surface_destroy(e.pixels);
  });
  for (auto& [k, l] : layouts_) g_object_unref(l);
  for (PangoFontDescription* d : fonts_) pango_font_description_free(d);
  g_object_unref(pango_);
  g_object_unref(fontMap_);
}

void CairoGraphics::registerFont(const std::filesystem::path& assets) {
  const std::filesystem::path file = assets / "fonts" / "DejaVuSans.ttf";
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) {
    say("graphics: font file " + file.string() + " is missing; text uses the system's fonts");
    return;
  }
  if (fontRegistered) return;
  if (!FcConfigAppFontAddFile(nullptr, reinterpret_cast<const FcChar8*>(file.c_str()))) {
    say("graphics: fontconfig refused the font file " + file.string() + "; text uses the system's fonts");
    return;
  }
  fontRegistered = true;
}

// --- frame and spaces -------------------------------------------------------------------------

void CairoGraphics::targetsDropped() {
  for (Target& t : targets_)
    if (t.cr) cairo_destroy(t.cr);
  targets_.clear();
}

void CairoGraphics::frameBegun(bool resized) {
  if (frameCr_) {
    cairo_destroy(frameCr_);
    frameCr_ = nullptr;
  }
  if (resized) {
    const double frameBytes = 4.0 * windowWidth() * windowHeight();
    auto bound = [&](double frames, std::size_t least, std::size_t most) {
      return std::clamp(static_cast<std::size_t>(frames * frameBytes), least, most);
    };
    spriteCache_.setLimit(bound(kCacheFrames, kMinCacheBytes, kMaxCacheBytes));
    shapes_.setLimit(bound(kShapeFrames, kMinShapeBytes, kMaxShapeBytes));
  }
  commands_.clear();
  header_ = {camera(), windowWidth(), windowHeight(), generation_};
  // The space in force carries over from the last frame.
  submit(spaceCommand());
}

void CairoGraphics::drawFrameNow(bool overLast) {
  if (!inFrame() || frameCr_) return;
  auto fits = [&](cairo_surface_t* s) {
    return s && cairo_image_surface_get_width(s) == windowWidth() &&
           cairo_image_surface_get_height(s) == windowHeight();
  };
  // At the end of a frame the last one is drawn over: one frame's worth of memory to touch,
  // the window's own where it lent its pixels. Drawn mid-frame, the last finished frame must
  // stay as it is until this one ends.
  if (overLast && lentFits()) {
    drawing_ = lent_;
    cairo_surface_mark_dirty(lent_);  // the host may have written there meanwhile
  } else if (overLast && fits(finished_)) {
    drawing_ = finished_;
  } else {
    if (!fits(current_)) {
      if (current_) cairo_surface_destroy(current_);
      current_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, windowWidth(), windowHeight());
    }
    drawing_ = current_;
  }
  frameCr_ = cairo_create(drawing_);
  clipToDamage(frameCr_);
  // A frame starts from opaque black, unless its first drawing covers all of it anyway.
  auto first =
      std::find_if(commands_.begin(), commands_.end(), [](const Command& c) { return c.op != Op::Space; });
  if (first == commands_.end() || first->op != Op::Clear) {
    cairo_set_source_rgb(frameCr_, 0, 0, 0);
    cairo_set_operator(frameCr_, CAIRO_OPERATOR_SOURCE);
    cairo_paint(frameCr_);
    cairo_set_operator(frameCr_, CAIRO_OPERATOR_OVER);
  }
  // Redrawn in part, a command that cannot reach the changed places is not drawn at all: it
  // would paint nothing there, and text, masks and sprite look-ups cost even when clipped away.
  const Command* space = nullptr;
  for (const Command& c : commands_) {
    if (c.op == Op::Space) space = &c;
    if (clipping_ && space && c.op != Op::Space && !reachesDamage(*space, c)) continue;
    execute(frameCr_, c);
  }
}

bool CairoGraphics::finishFrame() {
  // The header holds the generation the frame began with, so a frame that changed an image or
  // a sprite as it went never equals the next one.
  // A frame that goes into other pixels than the last one (the window's, lent anew, or the
  // window's after a time in its own) is drawn whole there: they do not hold the last frame.
  const bool moved = !frameCr_ && lentFits() && finished_ != lent_;
  const bool skipped =
      !frameCr_ && !moved && finished_ && header_ == lastHeader_ && commands_ == lastCommands_;
  if (!skipped) {
    // A frame drawn as it went is new everywhere; otherwise only where its drawing differs.
    damageWhole_ = true;
    damage_.clear();
    if (!frameCr_ && !moved) findDamage();
    clipping_ = !damageWhole_;
    if (!clipping_ || !damage_.empty()) drawFrameNow(true);
    clipping_ = false;
    if (frameCr_) {
      cairo_destroy(frameCr_);
      frameCr_ = nullptr;
      cairo_surface_flush(drawing_);
      if (drawing_ == current_) {
        // The frame was drawn beside the last one (it began drawing mid-frame); the last one
        // goes, rather than waiting a whole frame's worth of memory for the next such frame.
        std::swap(current_, finished_);
        if (current_) cairo_surface_destroy(current_);
        current_ = nullptr;
        drawing_ = finished_;
      } else if (drawing_ != finished_) {
        // Drawn into the lent pixels for the first time: the frame of its own is not needed.
        if (finished_) cairo_surface_destroy(finished_);
        finished_ = cairo_surface_reference(drawing_);
      }
    }
  }
  std::swap(commands_, lastCommands_);
  lastHeader_ = header_;
  return !skipped;
}

int CairoGraphics::firstRowUnlikeWholeRedraw() {
  const unsigned char* shown = frameData();
  if (!shown || inFrame()) return -1;
  cairo_surface_t* again = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, windowWidth(), windowHeight());
  cairo_t* c = cairo_create(again);
  auto first = std::find_if(lastCommands_.begin(), lastCommands_.end(),
                            [](const Command& k) { return k.op != Op::Space; });
  if (first == lastCommands_.end() || first->op != Op::Clear) {
    cairo_set_source_rgb(c, 0, 0, 0);
    cairo_set_operator(c, CAIRO_OPERATOR_SOURCE);
    cairo_paint(c);
    cairo_set_operator(c, CAIRO_OPERATOR_OVER);
  }
  for (const Command& k : lastCommands_) execute(c, k);
  cairo_destroy(c);
  cairo_surface_flush(again);
  int row = -1;
  const unsigned char* data = cairo_image_surface_get_data(again);
  const int stride = cairo_image_surface_get_stride(again);
  for (int y = 0; y < windowHeight() && row < 0; ++y)
    if (std::memcmp(data + y * stride, shown + y * frameStride(),
                    static_cast<std::size_t>(windowWidth()) * 4) != 0)
      row = y;
  cairo_surface_destroy(again);
  return row;
}

void CairoGraphics::applyFrameSpace(cairo_t* c, const Command& space) {
  cairo_reset_clip(c);
  cairo_identity_matrix(c);
  clipToDamage(c);
  cairo_matrix_t m;
  std::optional<Rect> clip;
  if (!spaceTransform(space, m, clip, true)) return;
  if (clip) {
    // What lies outside the view (or the GUI's port) is not shown, as on a real viewport.
    cairo_rectangle(c, clip->x, clip->y, clip->w, clip->h);
    cairo_clip(c);
  }
  cairo_set_matrix(c, &m);
}

bool CairoGraphics::spaceTransform(const Command& space, cairo_matrix_t& m, std::optional<Rect>& clip,
                                   bool speak) const {
  cairo_matrix_init_identity(&m);
  clip.reset();
  const auto& v = space.v;
  if (static_cast<DrawSpace>(space.b) == DrawSpace::World) {
    const Rect& cv = camera().view;
    const Rect& p = camera().port;
    if (!finite({cv.x, cv.y, cv.w, cv.h, p.x, p.y, p.w, p.h}) || cv.w == 0 || cv.h == 0 || p.w == 0 ||
        p.h == 0) {
      if (speak) say("graphics: the camera has an empty view or port; world drawing goes to window pixels");
      return false;
    }
    clip = p;
    cairo_matrix_init_translate(&m, p.x, p.y);
    cairo_matrix_scale(&m, p.w / cv.w, p.h / cv.h);
    cairo_matrix_translate(&m, -cv.x, -cv.y);
    // A zoom about a world point (a popup growing into place).
    if (v[0] > 0 && v[0] != 1) {
      cairo_matrix_translate(&m, v[1], v[2]);
      cairo_matrix_scale(&m, v[0], v[0]);
      cairo_matrix_translate(&m, -v[1], -v[2]);
    }
  } else if (static_cast<DrawSpace>(space.b) == DrawSpace::Gui) {
    if (space.a) {  // on its port
      clip = Rect{v[2], v[3], v[4], v[5]};
      cairo_matrix_init_translate(&m, v[2], v[3]);
      cairo_matrix_scale(&m, v[4] / v[0], v[5] / v[1]);
    } else {
      cairo_matrix_init_scale(&m, windowWidth() / v[0], windowHeight() / v[1]);
    }
  }
  // Image space without a target image: window pixels.
  return true;
}

// --- commands ---------------------------------------------------------------------------------

CairoGraphics::Command CairoGraphics::command(Op op, Color color, double alpha,
                                              std::initializer_list<double> v) {
  Command c;
  c.op = op;
  c.color = color;
  c.alpha = alpha;
  std::copy_n(v.begin(), std::min(v.size(), c.v.size()), c.v.begin());
  return c;
}

CairoGraphics::Command CairoGraphics::spaceCommand() const {
  // The GUI size and port matter to the GUI space alone; elsewhere they must not tell frames
  // apart.
  Command c = command(Op::Space, colors_basic::white, 1);
  const DrawSpace space = frameSpace();
  const WorldZoom& zoom = worldZoom();
  c.b = static_cast<std::uint8_t>(space);
  if (space == DrawSpace::World && zoom.scale != 1) c.v = {zoom.scale, zoom.x, zoom.y, 0, 0, 0};
  if (space == DrawSpace::Gui) {
    const double gw = guiWidth(), gh = guiHeight();
    c.v = {gw, gh, 0, 0, 0, 0};
    if (const std::optional<Rect> port = guiPort()) {
      c.a = 1;
      c.v = {gw, gh, port->x, port->y, port->w, port->h};
    }
  }
  return c;
}

void CairoGraphics::submit(Command&& c) {
  if (!targets_.empty()) {
    // Drawing into an image happens at once: the image may be drawn or saved before the frame ends.
    if (targets_.back().cr && c.op != Op::Space) {
      execute(targets_.back().cr, c);
      changed();
    }
    return;
  }
  if (!inFrame()) return;  // no frame to draw into
  commands_.push_back(std::move(c));
  if (frameCr_) execute(frameCr_, commands_.back());
}

void CairoGraphics::execute(cairo_t* c, const Command& cmd) {
  const auto& v = cmd.v;
  switch (cmd.op) {
    case Op::Space:
      applyFrameSpace(c, cmd);
      return;
    case Op::Clear:
      cairo_save(c);
      cairo_reset_clip(c);
      if (c == frameCr_) clipToDamage(c);
      cairo_set_operator(c, CAIRO_OPERATOR_SOURCE);
      cairo_set_source_rgba(c, cmd.color.r / 255.0, cmd.color.g / 255.0, cmd.color.b / 255.0, cmd.alpha);
      cairo_paint(c);
      cairo_restore(c);
      return;
    case Op::Line:
      rasterShape(c, cmd);
      return;
    case Op::Arrow: {
      const double x1 = v[0], y1 = v[1], x2 = v[2], y2 = v[3], headSize = v[4], width = v[5];
      const double dx = x2 - x1, dy = y2 - y1, len = std::hypot(dx, dy);
      // A head longer than the arrow shrinks to the arrow's length.
      const double head = std::clamp(headSize, 0.0, len);
      const double ux = dx / len, uy = dy / len;
      const double bx = x2 - ux * head, by = y2 - uy * head;  // middle of the head's base
      if (head < len && width > 0) rasterLine(c, x1, y1, bx, by, width, cmd.color, cmd.alpha);
      if (head <= 0) return;
      const double half = head * 0.5;
      fillThroughMask(c, cmd.color, cmd.alpha, [&](cairo_t* on) {
        cairo_new_path(on);
        cairo_move_to(on, x2, y2);
        cairo_line_to(on, bx - uy * half, by + ux * half);
        cairo_line_to(on, bx + uy * half, by - ux * half);
        cairo_close_path(on);
      });
      return;
    }
    case Op::Circle:
      rasterShape(c, cmd);
      return;
    case Op::Rectangle:
      cairo_new_path(c);
      cairo_rectangle(c, v[0], v[1], v[2], v[3]);
      cairo_set_source_rgba(c, cmd.color.r / 255.0, cmd.color.g / 255.0, cmd.color.b / 255.0, cmd.alpha);
      if (cmd.a) {
        // Every stroke sets all it depends on: what an earlier command left (a line's round
        // caps) must not change how this one comes out, or a frame redrawn in part would
        // differ from one drawn whole.
        cairo_set_line_width(c, v[4]);
        cairo_set_line_cap(c, CAIRO_LINE_CAP_BUTT);
        cairo_set_line_join(c, CAIRO_LINE_JOIN_MITER);
        cairo_stroke(c);
      } else {
        cairo_fill(c);
      }
      return;
    case Op::Sprite:
      rasterSprite(c, cmd);
      return;
    case Op::Text: {
      const Font font = static_cast<Font>(cmd.a);
      const HAlign h = static_cast<HAlign>(cmd.b & 3);
      const VAlign va = static_cast<VAlign>(cmd.b >> 2);
      PangoLayout* l = layout(cmd.text, font, h);
      PangoRectangle logical;
      pango_layout_get_extents(l, nullptr, &logical);
      const double lx = logical.x / double(PANGO_SCALE), ly = logical.y / double(PANGO_SCALE);
      const double lw = logical.width / double(PANGO_SCALE), lh = logical.height / double(PANGO_SCALE);
      const double ox = h == HAlign::Left ? 0 : h == HAlign::Center ? -lw / 2 : -lw;
      const double oy = va == VAlign::Top ? 0 : va == VAlign::Middle ? -lh / 2 : -lh;
      cairo_save(c);
      cairo_translate(c, v[0] + ox - lx, v[1] + oy - ly);
      if (cmd.frame == 1) {
        // A soft shadow: a few faint copies below and around the text's foot.
        static constexpr double kShadow[][3] = {
            {0, 2, 0.22}, {0, 4, 0.2}, {0, 6, 0.12}, {-2, 3, 0.12}, {2, 3, 0.12}};
        for (const auto& [dx, dy, a] : kShadow) {
          cairo_save(c);
          cairo_translate(c, dx, dy);
          cairo_new_path(c);
          cairo_move_to(c, 0, 0);
          cairo_set_source_rgba(c, 0, 0, 0.05, a * cmd.alpha);
          pango_cairo_show_layout(c, l);
          cairo_restore(c);
        }
      }
      cairo_new_path(c);
      cairo_move_to(c, 0, 0);
      cairo_set_source_rgba(c, cmd.color.r / 255.0, cmd.color.g / 255.0, cmd.color.b / 255.0, cmd.alpha);
      pango_cairo_show_layout(c, l);
      cairo_restore(c);
      return;
    }
    case Op::Image: {
      auto it = images_.find(cmd.id);
      if (it == images_.end()) return;
      if (cairo_get_target(c) == it->second) {
        say("graphics: an image cannot be drawn into itself");
        return;
      }
      cairo_save(c);
      cairo_translate(c, v[0], v[1]);
      cairo_scale(c, v[2], v[3]);
      cairo_set_source_surface(c, it->second, 0, 0);
      cairo_pattern_set_filter(cairo_get_source(c), CAIRO_FILTER_GOOD);
      cairo_paint_with_alpha(c, cmd.alpha);
      cairo_restore(c);
      return;
    }
  }
}

// --- state and primitives ---------------------------------------------------------------------

void CairoGraphics::clear(Color col, double alpha) {
  if (std::isnan(alpha)) return;
  submit(command(Op::Clear, col, std::clamp(alpha, 0.0, 1.0)));
}

namespace {

// A line's or circle's path in the current user space.
void shapePath(cairo_t* c, bool line, bool outline, const std::array<double, 6>& v) {
  cairo_new_path(c);
  if (line) {
    cairo_move_to(c, v[0], v[1]);
    cairo_line_to(c, v[2], v[3]);
    cairo_set_line_width(c, v[4]);
    cairo_set_line_cap(c, CAIRO_LINE_CAP_ROUND);
  } else {
    cairo_arc(c, v[0], v[1], v[2], 0, 2 * kPi);
    if (outline) cairo_set_line_width(c, v[4]);
    cairo_set_line_cap(c, CAIRO_LINE_CAP_BUTT);
  }
}

}  // namespace

void CairoGraphics::fillThroughMask(cairo_t* c, Color col, double a,
                                    const std::function<void(cairo_t*)>& path, bool stroke) {
  cairo_matrix_t m;
  cairo_get_matrix(c, &m);
  path(c);
  double ux1, uy1, ux2, uy2;
  stroke ? cairo_stroke_extents(c, &ux1, &uy1, &ux2, &uy2) : cairo_fill_extents(c, &ux1, &uy1, &ux2, &uy2);
  cairo_new_path(c);
  double lo[2] = {HUGE_VAL, HUGE_VAL}, hi[2] = {-HUGE_VAL, -HUGE_VAL};
  for (auto [x, y] : {std::pair{ux1, uy1}, {ux2, uy1}, {ux1, uy2}, {ux2, uy2}}) {
    cairo_matrix_transform_point(&m, &x, &y);
    lo[0] = std::min(lo[0], x), lo[1] = std::min(lo[1], y);
    hi[0] = std::max(hi[0], x), hi[1] = std::max(hi[1], y);
  }
  const double w = std::ceil(hi[0]) - std::floor(lo[0]) + 2, h = std::ceil(hi[1]) - std::floor(lo[1]) + 2;
  cairo_set_source_rgba(c, col.r / 255.0, col.g / 255.0, col.b / 255.0, a);
  if (!(w > 0 && h > 0) || w * h > double(kMaxMaskBytes)) {
    path(c);  // too big for a mask (or empty): drawn as it is
    stroke ? cairo_stroke(c) : cairo_fill(c);
    return;
  }
  // Filled on a mask of its own, on whole pixels, then put down: the same coverage whatever
  // clip the frame has.
  const int ix = static_cast<int>(std::floor(lo[0])) - 1, iy = static_cast<int>(std::floor(lo[1])) - 1;
  cairo_surface_t* mask =
      cairo_image_surface_create(CAIRO_FORMAT_A8, static_cast<int>(w), static_cast<int>(h));
  cairo_t* mc = cairo_create(mask);
  cairo_matrix_t shifted = m;
  shifted.x0 -= ix;
  shifted.y0 -= iy;
  cairo_set_matrix(mc, &shifted);
  path(mc);
  stroke ? cairo_stroke(mc) : cairo_fill(mc);
  cairo_destroy(mc);
  cairo_surface_flush(mask);
  cairo_save(c);
  cairo_identity_matrix(c);
  cairo_mask_surface(c, mask, ix, iy);
  cairo_restore(c);
  cairo_surface_destroy(mask);
}

void CairoGraphics::rasterLine(cairo_t* c, double x1, double y1, double x2, double y2, double width,
                               Color col, double a) {
  fillThroughMask(
      c, col, a,
      [&](cairo_t* on) {
        shapePath(on, true, true, {x1, y1, x2, y2, width, 0});
      },
      true);
}

void CairoGraphics::rasterShape(cairo_t* c, const Command& cmd) {
  const auto& v = cmd.v;
  const bool line = cmd.op == Op::Line, stroke = line || cmd.a;
  cairo_matrix_t m;
  cairo_get_matrix(c, &m);
  // Its box on the device, with a pixel to spare for the antialiasing.
  const double reach = line ? v[4] / 2 : v[2] + (cmd.a ? v[4] / 2 : 0);
  const double ux1 = (line ? std::min(v[0], v[2]) : v[0]) - reach,
               ux2 = (line ? std::max(v[0], v[2]) : v[0]) + reach;
  const double uy1 = (line ? std::min(v[1], v[3]) : v[1]) - reach,
               uy2 = (line ? std::max(v[1], v[3]) : v[1]) + reach;
  double dx1 = HUGE_VAL, dy1 = HUGE_VAL, dx2 = -HUGE_VAL, dy2 = -HUGE_VAL;
  for (double ux : {ux1, ux2})
    for (double uy : {uy1, uy2}) {
      double x = ux, y = uy;
      cairo_matrix_transform_point(&m, &x, &y);
      dx1 = std::min(dx1, x), dx2 = std::max(dx2, x), dy1 = std::min(dy1, y), dy2 = std::max(dy2, y);
    }
  const double w = std::ceil(dx2) - std::floor(dx1) + 2, h = std::ceil(dy2) - std::floor(dy1) + 2;
  const auto draw = [&] {
    shapePath(c, line, cmd.a, v);
    cairo_set_source_rgba(c, cmd.color.r / 255.0, cmd.color.g / 255.0, cmd.color.b / 255.0, cmd.alpha);
    stroke ? cairo_stroke(c) : cairo_fill(c);
  };
  if (!std::isfinite(w) || !std::isfinite(h) || w * h > double(kMaxMaskBytes)) {
    draw();  // too big to keep: drawn as it is
    return;
  }
  cairo_save(c);
  cairo_identity_matrix(c);
  double cx1, cy1, cx2, cy2;
  cairo_clip_extents(c, &cx1, &cy1, &cx2, &cy2);
  if (dx2 + 1 < cx1 || dy2 + 1 < cy1 || dx1 - 1 > cx2 || dy1 - 1 > cy2) {
    cairo_restore(c);  // nowhere near what is shown
    return;
  }
  const ShapeKey key{
      cmd.op, cmd.a != 0, {v[0], v[1], v[2], v[3], v[4]}, {m.xx, m.yx, m.xy, m.yy, m.x0, m.y0}};
  // Every shape small enough is drawn through its coverage mask, kept or not, so it comes out
  // the same whether it was seen before or not: a frame redrawn in part must match one drawn
  // whole, pixel for pixel.
  const int ix = static_cast<int>(std::floor(dx1)) - 1, iy = static_cast<int>(std::floor(dy1)) - 1;
  const auto makeMask = [&] {
    cairo_surface_t* mask =
        cairo_image_surface_create(CAIRO_FORMAT_A8, static_cast<int>(w), static_cast<int>(h));
    cairo_t* mc = cairo_create(mask);
    // The same path on whole pixels shifted: exactly the coverage it has where it is drawn.
    cairo_matrix_t shifted = m;
    shifted.x0 -= ix;
    shifted.y0 -= iy;
    cairo_set_matrix(mc, &shifted);
    shapePath(mc, line, cmd.a, v);
    stroke ? cairo_stroke(mc) : cairo_fill(mc);
    cairo_destroy(mc);
    cairo_surface_flush(mask);
    return mask;
  };
  ShapeCache::Entry* kept = shapes_.find(key);
  cairo_set_source_rgba(c, cmd.color.r / 255.0, cmd.color.g / 255.0, cmd.color.b / 255.0, cmd.alpha);
  if (!kept && !shapeRepeats_.again(key, framesDrawn())) {
    cairo_surface_t* once = makeMask();  // seen for the first time in a while: not kept
    cairo_mask_surface(c, once, ix, iy);
    cairo_surface_destroy(once);
    cairo_restore(c);
    return;
  }
  if (!kept) {
    shapeRepeats_.forget(key);
    ShapeCache::Entry e;
    e.surface = makeMask();
    e.bytes =
        static_cast<std::size_t>(cairo_image_surface_get_stride(e.surface)) * static_cast<std::size_t>(h);
    e.x = ix;
    e.y = iy;
    kept = shapes_.put(key, e);
  }
  cairo_mask_surface(c, kept->surface, kept->x, kept->y);
  cairo_restore(c);
}

void CairoGraphics::line(double x1, double y1, double x2, double y2, double width) {
  if (!finite({x1, y1, x2, y2, width}) || width <= 0) return;
  submit(command(Op::Line, color(), alpha(), {x1, y1, x2, y2, width}));
}

void CairoGraphics::arrow(double x1, double y1, double x2, double y2, double headSize, double width) {
  if (!finite({x1, y1, x2, y2, headSize, width}) || std::hypot(x2 - x1, y2 - y1) <= 0) return;
  submit(command(Op::Arrow, color(), alpha(), {x1, y1, x2, y2, headSize, width}));
}

void CairoGraphics::circle(double x, double y, double r, bool outline, double outlineWidth) {
  if (!finite({x, y, r, outlineWidth}) || r <= 0) return;
  if (outline && outlineWidth <= 0) return;
  Command c = command(Op::Circle, color(), alpha(), {x, y, r, 0, outlineWidth});
  c.a = outline;
  submit(std::move(c));
}

void CairoGraphics::rectangle(double x1, double y1, double x2, double y2, bool outline, double outlineWidth) {
  if (!finite({x1, y1, x2, y2, outlineWidth})) return;
  if (outline && outlineWidth <= 0) return;
  const double l = std::min(x1, x2), t = std::min(y1, y2);
  Command c =
      command(Op::Rectangle, color(), alpha(), {l, t, std::abs(x2 - x1), std::abs(y2 - y1), outlineWidth});
  c.a = outline;
  submit(std::move(c));
}

// --- sprites ----------------------------------------------------------------------------------

SpriteId CairoGraphics::registerVectorSprite(std::string name, double w, double h, double originX,
                                             double originY, int frames, SpriteArtFn draw, double slice) {
  if (!finite({w, h, originX, originY}) || w <= 0 || h <= 0 || frames < 1 || !draw) {
    say("graphics: sprite " + name + " has a bad size, frame count or no art; not registered");
    return 0;
  }
  SpriteEntry e;
  e.name = std::move(name);
  e.w = w, e.h = h, e.originX = originX, e.originY = originY;
  e.frames = frames;
  e.draw = std::move(draw);
  e.slice = std::isfinite(slice) ? std::clamp(slice, 0.0, std::min(w, h) / 2) : 0;
  // A replaced sprite keeps its id; what was rendered of its old art must go, and what the
  // frame drew of it so far shows the old art.
  if (SpriteId old = sprites_.byName(e.name)) {
    drawFrameNow();
    dropCache(old);
    changed();
  }
  return sprites_.put(std::move(e));
}

CairoGraphics::SpriteEntry* CairoGraphics::entry(SpriteId s) {
  return sprites_.find(s);
}

const CairoGraphics::SpriteEntry* CairoGraphics::entry(SpriteId s) const {
  return sprites_.find(s);
}

cairo_surface_t* CairoGraphics::renderFrame(const SpriteEntry& e, int frame, double scale) const {
  const int w = std::max(1, static_cast<int>(std::ceil(e.w * scale - 1e-6)));
  const int h = std::max(1, static_cast<int>(std::ceil(e.h * scale - 1e-6)));
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  cairo_t* c = cairo_create(s);
  cairo_scale(c, scale, scale);
  e.draw(c, frame);
  cairo_destroy(c);
  cairo_surface_flush(s);
  return s;
}

CairoGraphics::CacheEntry* CairoGraphics::remember(const CacheKey& key, cairo_surface_t* surface) {
  CacheEntry e;
  e.surface = surface;
  const SpriteEntry* sprite = entry(key.sprite);
  const bool borrowed = sprite && sprite->pixels == surface;  // the sprite's own pixels
  if (borrowed)
    cairo_surface_reference(surface);
  else
    e.bytes = static_cast<std::size_t>(cairo_image_surface_get_stride(surface)) *
              static_cast<std::size_t>(cairo_image_surface_get_height(surface));
  if (!key.placed) {
    // How sharp the art is, for choosing how exactly it must be placed.
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    int steepest = 0;
    for (int y = 0; y < h; ++y) {
      const unsigned char* row = data + y * stride;
      const unsigned char* below = y + 1 < h ? row + stride : nullptr;
      for (int x = 0; x < w * 4; ++x) {
        if (x + 4 < w * 4) steepest = std::max(steepest, std::abs(row[x] - row[x + 4]));
        if (below) steepest = std::max(steepest, std::abs(row[x] - below[x]));
      }
      // The edges of the rendering border on transparency.
      steepest = std::max({steepest, int(row[3]), int(row[(w - 1) * 4 + 3])});
    }
    for (int x = 0; x < w; ++x)
      steepest = std::max({steepest, int(data[x * 4 + 3]), int(data[(h - 1) * stride + x * 4 + 3])});
    e.info = steepest;
  }
  return spriteCache_.put(key, e);
}

CairoGraphics::CacheEntry* CairoGraphics::cachedFrame(SpriteId s, int frame, int bucket, Color tint) {
  const SpriteEntry* e = entry(s);
  if (!e) return nullptr;
  const bool white = tint == colors_basic::white;
  const CacheKey key{.sprite = s, .frame = frame, .bucket = bucket, .tint = tintKey(tint)};
  if (CacheEntry* hit = spriteCache_.find(key)) return hit;
  if (e->pixels && white) return remember(key, e->pixels);
  cairo_surface_t* made = nullptr;
  if (white) {
    made = renderFrame(*e, frame, std::exp2(bucket / kBucketsPerOctave));
  } else {
    // Multiply every premultiplied channel by the tint: exactly an image blend, and white art
    // comes out in the tint's colour.
    CacheEntry* baseEntry = cachedFrame(s, frame, bucket, colors_basic::white);
    if (!baseEntry) return nullptr;
    cairo_surface_t* base = baseEntry->surface;
    cairo_surface_flush(base);
    const int w = cairo_image_surface_get_width(base), h = cairo_image_surface_get_height(base);
    made = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_surface_flush(made);
    const unsigned char* src = cairo_image_surface_get_data(base);
    unsigned char* dst = cairo_image_surface_get_data(made);
    const int ss = cairo_image_surface_get_stride(base), ds = cairo_image_surface_get_stride(made);
    const std::uint32_t tr = tint.r, tg = tint.g, tb = tint.b;
    for (int y = 0; y < h; ++y) {
      const auto* in = reinterpret_cast<const std::uint32_t*>(src + y * ss);
      auto* out = reinterpret_cast<std::uint32_t*>(dst + y * ds);
      for (int x = 0; x < w; ++x) {
        const std::uint32_t p = in[x];
        const std::uint32_t r = (((p >> 16) & 255) * tr + 127) / 255;
        const std::uint32_t g = (((p >> 8) & 255) * tg + 127) / 255;
        const std::uint32_t b = ((p & 255) * tb + 127) / 255;
        out[x] = (p & 0xFF000000u) | (r << 16) | (g << 8) | b;
      }
    }
    cairo_surface_mark_dirty(made);
  }
  return remember(key, made);
}

CairoGraphics::CacheEntry* CairoGraphics::placedFrame(const CacheKey& key, CacheEntry& base,
                                                      const cairo_matrix_t& toDevice, double shiftX,
                                                      double shiftY, int w, int h, double alpha) {
  return remember(key, renderPlaced(base, toDevice, shiftX, shiftY, w, h, alpha));
}

cairo_surface_t* CairoGraphics::renderPlaced(const CacheEntry& base, const cairo_matrix_t& toDevice,
                                             double shiftX, double shiftY, int w, int h, double alpha) {
  cairo_surface_t* made = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  cairo_t* c = cairo_create(made);
  cairo_matrix_t m = toDevice;
  m.x0 -= shiftX;
  m.y0 -= shiftY;
  cairo_set_matrix(c, &m);
  cairo_set_source_surface(c, base.surface, 0, 0);
  cairo_pattern_set_filter(cairo_get_source(c), CAIRO_FILTER_BILINEAR);
  // cairo resamples quickly at full opacity only: at any other, the bilinear resampling costs
  // about six times as much a pixel. Upright art is resampled at full opacity and then given
  // its alpha in a second quick pass, the same two roundings in the same order, so the same
  // pixels. Turned art is resampled at its alpha: there the two ways differ.
  const bool upright = m.xy == 0 && m.yx == 0;
  if (alpha < 1 && !upright)
    cairo_paint_with_alpha(c, alpha);
  else
    cairo_paint(c);
  cairo_destroy(c);
  if (alpha < 1 && upright) {
    cairo_surface_t* faded = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* f = cairo_create(faded);
    paintPlaced(f, made, 0, 0, alpha);
    cairo_destroy(f);
    cairo_surface_destroy(made);
    made = faded;
  }
  cairo_surface_flush(made);
  return made;
}

void CairoGraphics::paintPlaced(cairo_t* c, cairo_surface_t* placed, int x, int y, double alpha) {
  cairo_set_source_surface(c, placed, x, y);
  cairo_pattern_set_filter(cairo_get_source(c), CAIRO_FILTER_NEAREST);
  if (alpha < 1)
    cairo_paint_with_alpha(c, alpha);
  else
    cairo_paint(c);
}

void CairoGraphics::dropCache(SpriteId s) {
  std::erase_if(interiors_, [s](const auto& kv) { return kv.first.first == s; });
  spriteCache_.eraseIf([s](const CacheKey& k) { return k.sprite == s; });
  spriteRepeats_.forgetIf([s](const CacheKey& k) { return k.sprite == s; });
  sliceRepeats_.forgetIf([s](const SliceKey& k) { return k.sprite == s; });
  for (auto it = sliced_.begin(); it != sliced_.end();) {
    if (it->first.sprite == s) {
      slicedBytes_ -= surfaceBytes(it->second);
      cairo_surface_destroy(it->second);
      it = sliced_.erase(it);
    } else {
      ++it;
    }
  }
}

cairo_surface_t* CairoGraphics::slicedFrame(SpriteId s, int frame, Color tint, int w, int h, double scale,
                                            bool& owned) {
  owned = false;
  const SpriteEntry* e = entry(s);
  if (!e) return nullptr;
  const SliceKey key{s, frame, w, h, tintKey(tint)};
  if (auto it = sliced_.find(key); it != sliced_.end()) return it->second;
  owned = !sliceRepeats_.again(key, framesDrawn());
  const int bucket = std::clamp(
      static_cast<int>(std::ceil(std::log2(scale) * kBucketsPerOctave - 1e-6)),
      static_cast<int>(-8 * kBucketsPerOctave),
      static_cast<int>(std::floor(std::log2(kMaxCacheSide / std::max(e->w, e->h)) * kBucketsPerOctave)));
  CacheEntry* baseEntry = cachedFrame(s, frame, bucket, tint);
  if (!baseEntry) return nullptr;
  cairo_surface_t* base = baseEntry->surface;
  const double bs = std::exp2(bucket / kBucketsPerOctave);
  const double sw = cairo_image_surface_get_width(base), sh = cairo_image_surface_get_height(base);
  const double srcSlice = e->slice * bs;
  const double dstSlice = std::min({std::round(e->slice * scale), std::floor(w / 2.0), std::floor(h / 2.0)});
  // Whole-pixel seams, so neighbouring slices meet without a faint line between them.
  const double dx[4] = {0, dstSlice, w - dstSlice, double(w)}, dy[4] = {0, dstSlice, h - dstSlice, double(h)};
  const double sx[4] = {0, srcSlice, sw - srcSlice, sw}, sy[4] = {0, srcSlice, sh - srcSlice, sh};
  cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  cairo_t* c = cairo_create(out);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      const double dw = dx[i + 1] - dx[i], dh = dy[j + 1] - dy[j];
      const double srw = sx[i + 1] - sx[i], srh = sy[j + 1] - sy[j];
      if (dw <= 0 || dh <= 0 || srw <= 0 || srh <= 0) continue;
      cairo_save(c);
      cairo_rectangle(c, dx[i], dy[j], dw, dh);
      cairo_clip(c);
      cairo_translate(c, dx[i], dy[j]);
      cairo_scale(c, dw / srw, dh / srh);
      cairo_translate(c, -sx[i], -sy[j]);
      cairo_set_source_surface(c, base, 0, 0);
      cairo_pattern_set_filter(cairo_get_source(c), CAIRO_FILTER_BILINEAR);
      cairo_pattern_set_extend(cairo_get_source(c), CAIRO_EXTEND_PAD);
      cairo_paint(c);
      cairo_restore(c);
    }
  cairo_destroy(c);
  cairo_surface_flush(out);
  if (owned) return out;
  sliceRepeats_.forget(key);
  // Panels that stand still are few; past the budget they are all made again as needed.
  const std::size_t bytes = surfaceBytes(out);
  if (slicedBytes_ + bytes > kMaxSlicedBytes) {
    for (auto& [k, surf] : sliced_) cairo_surface_destroy(surf);
    sliced_.clear();
    slicedBytes_ = 0;
  }
  sliced_.emplace(key, out);
  slicedBytes_ += bytes;
  return out;
}

bool CairoGraphics::drawSliced(cairo_t* c, const SpriteEntry& e, SpriteId s, int frame, double xscale,
                               double yscale, Color tint, double alpha) {
  // Device pixels per unit where the sprite is placed (the transform is already at its origin).
  cairo_matrix_t m;
  cairo_get_matrix(c, &m);
  const double device = std::max(std::hypot(m.xx, m.yx), std::hypot(m.xy, m.yy));
  const double ax = std::fabs(xscale), ay = std::fabs(yscale);
  const double boxW = e.w * ax, boxH = e.h * ay;
  const int w = static_cast<int>(std::ceil(boxW * device - 1e-6)),
            h = static_cast<int>(std::ceil(boxH * device - 1e-6));
  if (w < 1 || h < 1 || w > kMaxCacheSide || h > kMaxCacheSide) return false;
  bool owned = false;
  cairo_surface_t* surf = slicedFrame(s, frame, tint, w, h, std::min(ax, ay) * device, owned);
  if (!surf) return false;
  cairo_scale(c, xscale < 0 ? -1 : 1, yscale < 0 ? -1 : 1);
  cairo_translate(c, -e.originX * ax, -e.originY * ay);
  cairo_scale(c, boxW / w, boxH / h);
  cairo_set_source_surface(c, surf, 0, 0);
  cairo_pattern_set_filter(cairo_get_source(c), CAIRO_FILTER_BILINEAR);
  cairo_paint_with_alpha(c, std::min(alpha, 1.0));
  if (owned) {
    cairo_set_source_rgb(c, 0, 0, 0);  // lets go of the surface before it goes
    cairo_surface_destroy(surf);
  }
  return true;
}

void CairoGraphics::drawSprite(SpriteId s, int frame, double x, double y, double xscale, double yscale,
                               double angle, Color tint, double alpha) {
  const SpriteEntry* e = entry(s);
  if (!e || !finite({x, y, xscale, yscale, angle, alpha})) return;
  if (xscale == 0 || yscale == 0 || alpha <= 0) return;
  frame = ((frame % e->frames) + e->frames) % e->frames;
  Command c = command(Op::Sprite, tint, std::min(alpha, 1.0), {x, y, xscale, yscale, angle});
  c.id = s;
  c.frame = frame;
  submit(std::move(c));
}

void CairoGraphics::rasterSprite(cairo_t* c, const Command& cmd) {
  const SpriteEntry* e = entry(cmd.id);
  if (!e) return;
  const auto& v = cmd.v;
  cairo_save(c);
  cairo_translate(c, v[0], v[1]);
  cairo_rotate(c, -v[4] * kPi / 180);  // counterclockwise on a y-down screen
  if (e->draw && e->slice > 0 && std::fabs(v[2]) != std::fabs(v[3]) &&
      drawSliced(c, *e, cmd.id, cmd.frame, v[2], v[3], cmd.color, cmd.alpha)) {
    cairo_restore(c);
    return;
  }
  cairo_scale(c, v[2], v[3]);
  cairo_translate(c, -e->originX, -e->originY);
  cairo_matrix_t m;
  cairo_get_matrix(c, &m);
  const double scale = std::max(std::hypot(m.xx, m.yx), std::hypot(m.xy, m.yy));
  int bucket = 0;
  if (e->draw) {
    const int most =
        static_cast<int>(std::floor(std::log2(kMaxCacheSide / std::max(e->w, e->h)) * kBucketsPerOctave));
    bucket = static_cast<int>(std::ceil(std::log2(scale) * kBucketsPerOctave - 1e-6));
    bucket = std::clamp(bucket, static_cast<int>(-8 * kBucketsPerOctave), most);
  }
  CacheEntry* base = cachedFrame(cmd.id, cmd.frame, bucket, cmd.color);
  if (!base) {
    cairo_restore(c);
    return;
  }
  const double inv = std::exp2(-bucket / kBucketsPerOctave);
  cairo_scale(c, inv, inv);
  cairo_matrix_t fromBase;  // the bucket's pixels to the device
  cairo_get_matrix(c, &fromBase);

  // Upright art is put down from a rendering of exactly what lands on the device, pixel for
  // pixel: far cheaper than resampling it every frame. Turned art is resampled.
  const bool upright = std::abs(m.xy) <= 1e-9 * scale && std::abs(m.yx) <= 1e-9 * scale;
  const double devW = std::abs(m.xx) * e->w, devH = std::abs(m.yy) * e->h;
  const double bytes = (devW + 4) * (devH + 4) * 4;
  if (upright && bytes <= double(kMaxPlacedBytes)) {
    const double left = std::min(m.x0, m.x0 + m.xx * e->w), top = std::min(m.y0, m.y0 + m.yy * e->h);
    cairo_identity_matrix(c);
    double cx1, cy1, cx2, cy2;
    cairo_clip_extents(c, &cx1, &cy1, &cx2, &cy2);
    if (left + devW + 1 < cx1 || top + devH + 1 < cy1 || left - 1 > cx2 || top - 1 > cy2) {
      cairo_restore(c);  // nowhere near what is shown
      return;
    }
    // One device pixel spans this many of the bucket's, at most.
    const double spread = std::exp2(bucket / kBucketsPerOctave) / std::min(std::abs(m.xx), std::abs(m.yy));
    const int step = base->info * spread * cmd.alpha <= kSoftSteepest ? kPhaseSteps : 1;
    auto place = [&](double edge, int& whole, int& phase) {
      whole = static_cast<int>(std::floor(edge));
      phase = static_cast<int>(std::lround((edge - whole) * kPhaseSteps / step)) * step;
      if (phase >= kPhaseSteps) ++whole, phase -= kPhaseSteps;
    };
    int ix, iy, px, py;
    place(left, ix, px);
    place(top, iy, py);
    const CacheKey key{.sprite = cmd.id,
                       .frame = cmd.frame,
                       .bucket = bucket,
                       .tint = tintKey(cmd.color),
                       .placed = true,
                       .sx = std::llround(m.xx * 65536),
                       .sy = std::llround(m.yy * 65536),
                       .alpha = static_cast<int>(std::lround(cmd.alpha * 255)),
                       .phaseX = px,
                       .phaseY = py};
    CacheEntry* placed = spriteCache_.find(key);
    // A pixel of margin all round takes the resampling's soft edge.
    const double shiftX = ix - 1 + (left - ix) - double(px) / kPhaseSteps;
    const double shiftY = iy - 1 + (top - iy) - double(py) / kPhaseSteps;
    const int w = static_cast<int>(std::ceil(double(px) / kPhaseSteps + devW)) + 2;
    const int h = static_cast<int>(std::ceil(double(py) / kPhaseSteps + devH)) + 2;
    if (!placed && !spriteRepeats_.again(key, framesDrawn())) {
      // Seen for the first time in a while (moving, say): placed as it would be from the
      // cache, but not kept; its alpha is given as it is put down, one pass less.
      cairo_surface_t* once = renderPlaced(*base, fromBase, shiftX, shiftY, w, h, 1);
      paintPlaced(c, once, ix - 1, iy - 1, cmd.alpha);
      cairo_surface_destroy(once);
      cairo_restore(c);
      return;
    }
    if (!placed) {
      spriteRepeats_.forget(key);
      placed = placedFrame(key, *base, fromBase, shiftX, shiftY, w, h, cmd.alpha);
    }
    paintPlaced(c, placed->surface, ix - 1, iy - 1);
  } else {
    // Turned (or very large) art is resampled into a picture of its own on whole pixels, then
    // put down: resampled straight into the frame, its edge would come out a shade different
    // under a clip, and a frame redrawn in part must match one drawn whole.
    const double bw = cairo_image_surface_get_width(base->surface),
                 bh = cairo_image_surface_get_height(base->surface);
    double lo[2] = {HUGE_VAL, HUGE_VAL}, hi[2] = {-HUGE_VAL, -HUGE_VAL};
    for (auto [px, py] : {std::pair{0.0, 0.0}, {bw, 0.0}, {0.0, bh}, {bw, bh}}) {
      cairo_matrix_transform_point(&fromBase, &px, &py);
      lo[0] = std::min(lo[0], px), lo[1] = std::min(lo[1], py);
      hi[0] = std::max(hi[0], px), hi[1] = std::max(hi[1], py);
    }
    cairo_identity_matrix(c);
    double cx1, cy1, cx2, cy2;
    cairo_clip_extents(c, &cx1, &cy1, &cx2, &cy2);
    const double x1 = std::max(lo[0], cx1), y1 = std::max(lo[1], cy1);
    const double x2 = std::min(hi[0], cx2), y2 = std::min(hi[1], cy2);
    const bool finiteBox = std::isfinite(x1) && std::isfinite(y1) && std::isfinite(x2) && std::isfinite(y2);
    if (finiteBox && (x2 + 1 < x1 || y2 + 1 < y1)) {
      cairo_restore(c);  // nowhere near what is shown
      return;
    }
    // The whole picture, not just its shown part: what it holds must not hang on the clip.
    const double pw = std::ceil(hi[0]) - std::floor(lo[0]) + 2, ph = std::ceil(hi[1]) - std::floor(lo[1]) + 2;
    if (finiteBox && pw * ph * 4 <= double(kMaxPlacedBytes)) {
      const int ox = static_cast<int>(std::floor(lo[0])) - 1, oy = static_cast<int>(std::floor(lo[1])) - 1;
      cairo_surface_t* once =
          renderPlaced(*base, fromBase, ox, oy, static_cast<int>(pw), static_cast<int>(ph), cmd.alpha);
      paintPlaced(c, once, ox, oy);
      cairo_surface_destroy(once);
    } else {
      cairo_set_matrix(c, &fromBase);
      cairo_set_source_surface(c, base->surface, 0, 0);
      cairo_pattern_set_filter(cairo_get_source(c), CAIRO_FILTER_BILINEAR);
      cairo_paint_with_alpha(c, cmd.alpha);
    }
  }
  cairo_restore(c);
}

// --- text -------------------------------------------------------------------------------------

PangoLayout* CairoGraphics::layout(std::string_view text, Font font, HAlign align) {
  LayoutKey key{font, align, std::string(text)};
  if (auto it = layouts_.find(key); it != layouts_.end()) return it->second;
  if (layouts_.size() >= kMaxLayouts) {
    for (auto& [k, l] : layouts_) g_object_unref(l);
    layouts_.clear();
  }
  PangoLayout* l = pango_layout_new(pango_);
  pango_layout_set_font_description(l, fonts_[static_cast<int>(font)]);
  // Lines of a block line up with each other the way the block lines up with its point.
  pango_layout_set_alignment(l, align == HAlign::Left     ? PANGO_ALIGN_LEFT
                                : align == HAlign::Center ? PANGO_ALIGN_CENTER
                                                          : PANGO_ALIGN_RIGHT);
  if (g_utf8_validate(key.text.data(), static_cast<gssize>(key.text.size()), nullptr)) {
    pango_layout_set_text(l, key.text.data(), static_cast<int>(key.text.size()));
  } else {
    gchar* valid = g_utf8_make_valid(key.text.data(), static_cast<gssize>(key.text.size()));
    pango_layout_set_text(l, valid, -1);
    g_free(valid);
  }
  layouts_.emplace(std::move(key), l);
  return l;
}

void CairoGraphics::text(double x, double y, std::string_view str, Font font, HAlign h, VAlign v) {
  if (str.empty() || !finite({x, y})) return;
  Command c = command(Op::Text, color(), alpha(), {x, y});
  c.a = static_cast<std::uint8_t>(font);
  c.b = static_cast<std::uint8_t>(static_cast<int>(h) | static_cast<int>(v) << 2);
  c.frame = textShadow() ? 1 : 0;
  c.text = std::string(str);
  submit(std::move(c));
}

TextSize CairoGraphics::measureText(std::string_view str, Font font) {
  PangoRectangle logical;
  pango_layout_get_extents(layout(str, font, HAlign::Left), nullptr, &logical);
  return {logical.width / double(PANGO_SCALE), logical.height / double(PANGO_SCALE)};
}

// --- off-screen images ------------------------------------------------------------------------

bool CairoGraphics::makeImage(ImageId id, int w, int h) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
    say("graphics: cannot make an image of " + std::to_string(w) + " x " + std::to_string(h) + ": " +
        cairo_status_to_string(cairo_surface_status(s)));
    cairo_surface_destroy(s);
    return false;
  }
  images_.emplace(id, s);
  return true;
}

void CairoGraphics::dropImage(ImageId id) {
  // A target being drawn into keeps its own reference until resetTarget().
  if (auto it = images_.find(id); it != images_.end()) {
    drawFrameNow();  // what the frame drew of it so far stays
    cairo_surface_destroy(it->second);
    images_.erase(it);
    changed();
  }
}

void CairoGraphics::targetPushed(ImageId id, bool exists) {
  // The drawing into a target that is not an image goes nowhere.
  if (!exists) {
    targets_.push_back({id, nullptr});
    return;
  }
  // The frame so far may show this image as it is now.
  drawFrameNow();
  targets_.push_back({id, cairo_create(images_.at(id))});
}

void CairoGraphics::targetPopped() {
  if (targets_.empty()) return;
  if (targets_.back().cr) {
    cairo_surface_flush(cairo_get_target(targets_.back().cr));
    cairo_destroy(targets_.back().cr);
  }
  targets_.pop_back();
  // Back on the frame, in the space chosen meanwhile.
  if (targets_.empty()) submit(spaceCommand());
}

void CairoGraphics::drawImage(ImageId id, double x, double y, double xscale, double yscale, double alpha) {
  if (!images_.count(id) || !finite({x, y, xscale, yscale, alpha})) return;
  if (xscale == 0 || yscale == 0 || alpha <= 0) return;
  Command c = command(Op::Image, colors_basic::white, std::min(alpha, 1.0), {x, y, xscale, yscale});
  c.id = id;
  submit(std::move(c));
}

SpriteId CairoGraphics::makeSpriteFromImage(ImageId id, int x, int y, int w, int h, double originX,
                                            double originY) {
  auto it = images_.find(id);
  if (it == images_.end()) return 0;
  cairo_surface_t* copy = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  cairo_t* c = cairo_create(copy);
  cairo_set_source_surface(c, it->second, -x, -y);
  cairo_set_operator(c, CAIRO_OPERATOR_SOURCE);
  cairo_paint(c);
  cairo_destroy(c);
  cairo_surface_flush(copy);
  SpriteEntry e;
  e.w = w, e.h = h, e.originX = originX, e.originY = originY;
  e.pixels = copy;
  return sprites_.put(std::move(e));
}

void CairoGraphics::dropSprite(SpriteId s) {
  SpriteEntry* e = entry(s);
  if (!e) return;
  drawFrameNow();  // what the frame drew of it so far stays
  dropCache(s);
  if (e->pixels) cairo_surface_destroy(e->pixels);
  e->pixels = nullptr;
  changed();
}

bool CairoGraphics::saveImagePng(ImageId id, const std::string& path) {
  auto it = images_.find(id);
  if (it == images_.end()) {
    say("graphics: no image " + std::to_string(id) + " to save as " + path);
    return false;
  }
  cairo_surface_flush(it->second);
  const cairo_status_t st = cairo_surface_write_to_png(it->second, path.c_str());
  if (st != CAIRO_STATUS_SUCCESS) say("graphics: cannot write " + path + ": " + cairo_status_to_string(st));
  return st == CAIRO_STATUS_SUCCESS;
}

bool CairoGraphics::saveSpritePng(SpriteId s, const std::string& path) {
  const SpriteEntry* e = entry(s);
  if (!e) {
    say("graphics: no sprite " + std::to_string(s) + " to save as " + path);
    return false;
  }
  cairo_surface_t* surf = e->pixels ? cairo_surface_reference(e->pixels) : renderFrame(*e, 0, 1.0);
  const cairo_status_t st = cairo_surface_write_to_png(surf, path.c_str());
  cairo_surface_destroy(surf);
  if (st != CAIRO_STATUS_SUCCESS) say("graphics: cannot write " + path + ": " + cairo_status_to_string(st));
  return st == CAIRO_STATUS_SUCCESS;
}

std::vector<bool> CairoGraphics::saveImagesPng(const std::vector<std::pair<ImageId, std::string>>& files) {
  std::vector<cairo_surface_t*> surfaces;
  for (const auto& [id, path] : files) {
    auto it = images_.find(id);
    surfaces.push_back(it == images_.end() ? nullptr : it->second);
    if (surfaces.back()) cairo_surface_flush(surfaces.back());
  }
  // Each thread writes one surface of its own; nothing else is touched until all are joined.
  std::vector<cairo_status_t> status(files.size(), CAIRO_STATUS_NULL_POINTER);
  auto write = [&](std::size_t i) {
    if (surfaces[i]) status[i] = cairo_surface_write_to_png(surfaces[i], files[i].second.c_str());
  };
  std::vector<std::thread> workers;
  for (std::size_t i = 0; i < files.size(); ++i) {
    try {
      workers.emplace_back(write, i);
    } catch (const std::system_error&) {
      write(i);  // no thread to be had: in line, as saveImagePng would
    }
  }
  for (std::thread& t : workers) t.join();
  std::vector<bool> written;
  for (std::size_t i = 0; i < files.size(); ++i) {
    if (!surfaces[i])
      say("graphics: no image " + std::to_string(files[i].first) + " to save as " + files[i].second);
    else if (status[i] != CAIRO_STATUS_SUCCESS)
      say("graphics: cannot write " + files[i].second + ": " + cairo_status_to_string(status[i]));
    written.push_back(surfaces[i] && status[i] == CAIRO_STATUS_SUCCESS);
  }
  return written;
}

bool CairoGraphics::saveScreenPng(const std::string& path) {
  cairo_surface_t* surf = frameSurface();
  if (!surf) {
    say("graphics: no frame yet to save as " + path);
    return false;
  }
  cairo_surface_flush(surf);
  const cairo_status_t st = cairo_surface_write_to_png(surf, path.c_str());
  if (st != CAIRO_STATUS_SUCCESS) say("graphics: cannot write " + path + ": " + cairo_status_to_string(st));
  return st == CAIRO_STATUS_SUCCESS;
}

// --- the frame for the window host ------------------------------------------------------------

cairo_surface_t* CairoGraphics::shownSurface() const {
  if (finished_) return finished_;
  // Before the first frame ends, the one being drawn is all there is.
  const_cast<CairoGraphics*>(this)->drawFrameNow();
  if (current_) cairo_surface_flush(current_);
  return current_;
}

cairo_surface_t* CairoGraphics::frameSurface() {
  return shownSurface();
}

bool CairoGraphics::lentFits() const {
  return lent_ && cairo_image_surface_get_width(lent_) == windowWidth() &&
         cairo_image_surface_get_height(lent_) == windowHeight();
}

bool CairoGraphics::drawInto(unsigned char* data, int w, int h, int stride) {
  if (lent_ && cairo_image_surface_get_data(lent_) == data && cairo_image_surface_get_width(lent_) == w &&
      cairo_image_surface_get_height(lent_) == h && cairo_image_surface_get_stride(lent_) == stride)
    return true;
  stopDrawingInto();
  if (!data || w <= 0 || h <= 0 || stride % 4 != 0 ||
      stride < cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, w))
    return false;
  cairo_surface_t* s = cairo_image_surface_create_for_data(data, CAIRO_FORMAT_ARGB32, w, h, stride);
  if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(s);
    return false;
  }
  lent_ = s;
  return true;
}

void CairoGraphics::stopDrawingInto() {
  if (!lent_) return;
  if (finished_ == lent_) {
    const int w = cairo_image_surface_get_width(lent_), h = cairo_image_surface_get_height(lent_);
    cairo_surface_t* own = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_surface_flush(lent_);
    cairo_surface_flush(own);
    const unsigned char* from = cairo_image_surface_get_data(lent_);
    unsigned char* to = cairo_image_surface_get_data(own);
    const int fromStride = cairo_image_surface_get_stride(lent_),
              toStride = cairo_image_surface_get_stride(own);
    if (to)
      for (int y = 0; y < h; ++y)
        std::memcpy(to + y * toStride, from + y * fromStride, static_cast<std::size_t>(w) * 4);
    cairo_surface_mark_dirty(own);
    cairo_surface_destroy(finished_);
    finished_ = own;
    if (drawing_ == lent_) drawing_ = own;
  }
  if (drawing_ == lent_) drawing_ = finished_;
  // Nothing may reach the lent pixels through this surface once they are given back.
  cairo_surface_finish(lent_);
  cairo_surface_destroy(lent_);
  lent_ = nullptr;
}

const unsigned char* CairoGraphics::frameData() const {
  cairo_surface_t* s = shownSurface();
  return s ? cairo_image_surface_get_data(s) : nullptr;
}

int CairoGraphics::frameStride() const {
  cairo_surface_t* s = shownSurface();
  return s ? cairo_image_surface_get_stride(s) : 0;
}

int CairoGraphics::frameWidth() const {
  cairo_surface_t* s = shownSurface();
  return s ? cairo_image_surface_get_width(s) : 0;
}

int CairoGraphics::frameHeight() const {
  cairo_surface_t* s = shownSurface();
  return s ? cairo_image_surface_get_height(s) : 0;
}

std::unique_ptr<Graphics> makeCairoGraphics(const std::filesystem::path& assets, Log* log) {
  return std::make_unique<CairoGraphics>(assets, log);
}
