/*
 * Draws shapes, sprites, text and off-screen images with cairo and pango, and hands finished
 * frames to a window host as plain pixels. Drawing happens between beginFrame() and endFrame(), on
 * the frame's context or on the innermost image target; without a usable context the drawing calls
 * do nothing. Two surfaces take turns: one is drawn on while the other holds the last finished
 * frame. Vector sprites are rendered at stepped scales and kept, with tinted copies, nine-slice
 * results and text layouts, in caches that are emptied whole once they pass their limits.
 */
#include "platform/graphics_cairo.h"

#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <system_error>
#include <thread>
#include <utility>

#include "platform/svg_sprites.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kMaxImageSide = 16384;
constexpr double kMaxCacheSide = 4096;             // the largest sprite rendering kept
constexpr std::size_t kMaxCacheBytes = 96u << 20;  // beyond this the sprite cache starts over
constexpr std::size_t kMaxLayouts = 512;
// Sprite renderings come in steps of a quarter octave of device scale, always at or above the
// scale asked for, so a sprite is shrunk a little at most and never blown up.
constexpr double kBucketsPerOctave = 4;

// Guards the drawing calls: cairo stays in its error state once a context has been given an
// invalid matrix, so one NaN scale would silence everything drawn on that context afterwards.
bool finite(std::initializer_list<double> values) {
  return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

// Packs a tint for the cache keys, so (255, 128, 0) becomes 0xFF8000. Opacity is left out because
// it is applied when painting, which lets every opacity share one rendering.
std::uint32_t tintKey(Color c) {
  return (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | c.b;
}

double fontSize(Font f) {
  return f == Font::Font_50 ? 50 : 30;
}

bool fontRegistered = false;  // fontconfig's application fonts belong to the process

}  // namespace

// Buckets can be negative, down to -32 where the draw methods clamp them, so 1000 is added before
// the conversion to an unsigned type.
std::size_t CairoGraphics::CacheKeyHash::operator()(const CacheKey& k) const {
  std::size_t h = static_cast<std::size_t>(k.sprite) * 0x9E3779B97F4A7C15ull;
  h ^= static_cast<std::size_t>(k.frame) * 0xC2B2AE3D27D4EB4Full + (h << 6) + (h >> 2);
  h ^= static_cast<std::size_t>(k.bucket + 1000) * 0x165667B19E3779F9ull + (h << 6) + (h >> 2);
  h ^= static_cast<std::size_t>(k.tint) + (h << 6) + (h >> 2);
  return h;
}

std::size_t CairoGraphics::LayoutKeyHash::operator()(const LayoutKey& k) const {
  return std::hash<std::string>{}(k.text) ^
         (static_cast<std::size_t>(k.font) * 31 + static_cast<std::size_t>(k.align) * 7 + 1);
}

// The log is set before the body runs because registerFont() may already write to it. The font is
// added to fontconfig before pango's font map exists, so the first lookup of the family can find
// it.
CairoGraphics::CairoGraphics(std::filesystem::path assets, Log* log) : log_(log) {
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
    // An absolute size is in drawing units and is not scaled by a screen resolution: 30 becomes 30
    // * PANGO_SCALE, and cairo's transform does the rest.
    pango_font_description_set_absolute_size(d, fontSize(f) * PANGO_SCALE);
    fonts_[static_cast<int>(f)] = d;
  }
  for (const VectorSpriteArt& art : builtinSprites())
    registerVectorSprite(art.name, art.w, art.h, art.originX, art.originY, art.frames, art.draw, art.slice);
  // Comes after the built-in art so that an SVG sprite of the same name replaces the built-in one.
  for (const VectorSpriteArt& art : svgSprites(assets, log_))
    registerVectorSprite(art.name, art.w, art.h, art.originX, art.originY, art.frames, art.draw, art.slice);
}

CairoGraphics::~CairoGraphics() {
  for (Target& t : targets_)
    if (t.cr) cairo_destroy(t.cr);
  if (frameCr_) cairo_destroy(frameCr_);
  if (current_) cairo_surface_destroy(current_);
  if (finished_) cairo_surface_destroy(finished_);
  for (auto& [id, s] : images_) cairo_surface_destroy(s);
  for (auto& [k, s] : cache_) cairo_surface_destroy(s);
  for (auto& [k, s] : sliced_) cairo_surface_destroy(s);
  for (SpriteEntry& e : sprites_.entries())
    if (e.pixels) cairo_surface_destroy(e.pixels);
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
  // The flag is shared by all instances, so a second CairoGraphics does not add the same file to
  // the process's fontconfig again.
  if (fontRegistered) return;
  if (!FcConfigAppFontAddFile(nullptr, reinterpret_cast<const FcChar8*>(file.c_str()))) {
    say("graphics: fontconfig refused the font file " + file.string() + "; text uses the system's fonts");
    return;
  }
  fontRegistered = true;
}

void CairoGraphics::say(const std::string& text) const {
  if (log_) log_->line(text);
}

// --- frame and spaces -------------------------------------------------------------------------

void CairoGraphics::beginFrame(const Camera& camera, int windowW, int windowH) {
  if (frameCr_) {
    cairo_destroy(frameCr_);
    frameCr_ = nullptr;
  }
  if (!targets_.empty()) {
    say("graphics: a new frame began with image targets still set; they are reset");
    for (Target& t : targets_)
      if (t.cr) cairo_destroy(t.cr);
    targets_.clear();
  }
  windowW = std::clamp(windowW, 1, kMaxImageSide);
  windowH = std::clamp(windowH, 1, kMaxImageSide);
  // Each of the two surfaces is remade only when its own turn comes with another size, so after a
  // resize the finished frame keeps its old size until the next endFrame().
  if (!current_ || cairo_image_surface_get_width(current_) != windowW ||
      cairo_image_surface_get_height(current_) != windowH) {
    if (current_) cairo_surface_destroy(current_);
    current_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, windowW, windowH);
  }
  windowW_ = windowW;
  windowH_ = windowH;
  camera_ = camera;
  frameCr_ = cairo_create(current_);
  cairo_set_source_rgb(frameCr_, 0, 0, 0);
  // SOURCE overwrites what the reused surface still holds from an older frame. OVER has to be put
  // back, or later translucent drawing would replace pixels instead of blending with them.
  cairo_set_operator(frameCr_, CAIRO_OPERATOR_SOURCE);
  cairo_paint(frameCr_);
  cairo_set_operator(frameCr_, CAIRO_OPERATOR_OVER);
  applyFrameSpace();
}

// Publishes the frame by swapping the surfaces. After the first frame current_ takes over the
// empty slot, so the second beginFrame() allocates the other surface. A call without a begun frame
// does nothing.
void CairoGraphics::endFrame() {
  if (!frameCr_) return;
  cairo_destroy(frameCr_);
  frameCr_ = nullptr;
  cairo_surface_flush(current_);
  std::swap(current_, finished_);
}

// Builds the frame context's clip and transform from scratch for the current space. The clip must
// be reset first because cairo can only narrow an existing one; without that, each change of space
// would leave less of the frame to draw on.
void CairoGraphics::applyFrameSpace() {
  if (!frameCr_) return;
  cairo_reset_clip(frameCr_);
  cairo_identity_matrix(frameCr_);
  if (frameSpace_ == DrawSpace::World) {
    const Rect& v = camera_.view;
    const Rect& p = camera_.port;
    // These values are divided by or passed to cairo_scale, where a zero would break the context.
    // Returning here leaves the identity transform and no clip, which is window pixels.
    if (!finite({v.x, v.y, v.w, v.h, p.x, p.y, p.w, p.h}) || v.w == 0 || v.h == 0 || p.w == 0 || p.h == 0) {
      say("graphics: the camera has an empty view or port; world drawing goes to window pixels");
      return;
    }
    // What lies outside the view is not shown, as on a real viewport.
    cairo_rectangle(frameCr_, p.x, p.y, p.w, p.h);
    cairo_clip(frameCr_);
    cairo_translate(frameCr_, p.x, p.y);
    cairo_scale(frameCr_, p.w / v.w, p.h / v.h);
    cairo_translate(frameCr_, -v.x, -v.y);
  } else if (frameSpace_ == DrawSpace::Gui) {
    if (guiPort_) {
      const Rect& p = *guiPort_;
      cairo_rectangle(frameCr_, p.x, p.y, p.w, p.h);
      cairo_clip(frameCr_);
      cairo_translate(frameCr_, p.x, p.y);
      cairo_scale(frameCr_, p.w / guiW_, p.h / guiH_);
    } else {
      // Without a port the GUI is stretched over the whole window, each axis on its own: a 640 x
      // 360 GUI in a 1280 x 1080 window scales by 2 across and 3 down.
      cairo_scale(frameCr_, windowW_ / guiW_, windowH_ / guiH_);
    }
  }
  // Image space without a target image: window pixels.
}

void CairoGraphics::setSpace(DrawSpace space) {
  frameSpace_ = space;
  if (targets_.empty()) applyFrameSpace();
}

DrawSpace CairoGraphics::space() const {
  return targets_.empty() ? frameSpace_ : DrawSpace::Image;
}

// A refused size leaves the former one in place, because applyFrameSpace() divides by both values.
void CairoGraphics::setGuiSize(double w, double h) {
  if (!finite({w, h}) || w <= 0 || h <= 0) {
    say("graphics: ignored a GUI size that is not positive");
    return;
  }
  guiW_ = w;
  guiH_ = h;
  if (frameSpace_ == DrawSpace::Gui && targets_.empty()) applyFrameSpace();
}

void CairoGraphics::setGuiPort(std::optional<Rect> port) {
  // An unusable port counts as no port, which puts the GUI back over the whole window.
  if (port && (!finite({port->x, port->y, port->w, port->h}) || port->w <= 0 || port->h <= 0)) port.reset();
  guiPort_ = port;
  if (frameSpace_ == DrawSpace::Gui && targets_.empty()) applyFrameSpace();
}

// The context that drawing goes to: the innermost target's, otherwise the frame's. It is null
// outside a frame and while the innermost target is not an existing image, so callers must test
// it.
cairo_t* CairoGraphics::cr() const {
  if (!targets_.empty()) return targets_.back().cr;
  return frameCr_;
}

// --- state and primitives ---------------------------------------------------------------------

void CairoGraphics::setAlpha(double a) {
  // Clamping does not remove a NaN, so it is turned away here and the former opacity stays.
  if (std::isnan(a)) return;
  alpha_ = std::clamp(a, 0.0, 1.0);
}

void CairoGraphics::setSource(cairo_t* c) const {
  cairo_set_source_rgba(c, color_.r / 255.0, color_.g / 255.0, color_.b / 255.0, alpha_);
}

// Covers the whole target, including what lies outside the camera's or GUI's port, because the
// clip is lifted for the paint. It replaces pixels instead of blending, so an alpha of 0 makes an
// image fully transparent. The restore brings back the clip and operator.
void CairoGraphics::clear(Color col, double alpha) {
  cairo_t* c = cr();
  if (!c || std::isnan(alpha)) return;
  cairo_save(c);
  cairo_reset_clip(c);
  cairo_set_operator(c, CAIRO_OPERATOR_SOURCE);
  cairo_set_source_rgba(c, col.r / 255.0, col.g / 255.0, col.b / 255.0, std::clamp(alpha, 0.0, 1.0));
  cairo_paint(c);
  cairo_restore(c);
}

// The width is in units of the current space and scales with it. Round caps reach half the width
// past both ends, and they turn a line of no length into a dot.
void CairoGraphics::line(double x1, double y1, double x2, double y2, double width) {
  cairo_t* c = cr();
  if (!c || !finite({x1, y1, x2, y2, width}) || width <= 0) return;
  cairo_new_path(c);
  cairo_move_to(c, x1, y1);
  cairo_line_to(c, x2, y2);
  cairo_set_line_width(c, width);
  cairo_set_line_cap(c, CAIRO_LINE_CAP_ROUND);
  setSource(c);
  cairo_stroke(c);
}

// Draws a shaft with line() and fills a triangle whose base is as wide as the head is long. From
// (0, 0) to (10, 0) with a head of 4, the shaft ends at (6, 0) and the base corners are (6, 2) and
// (6, -2).
void CairoGraphics::arrow(double x1, double y1, double x2, double y2, double headSize, double width) {
  cairo_t* c = cr();
  if (!c || !finite({x1, y1, x2, y2, headSize, width})) return;
  const double dx = x2 - x1, dy = y2 - y1, len = std::hypot(dx, dy);
  if (len <= 0) return;
  // A head longer than the arrow shrinks to the arrow's length.
  const double head = std::clamp(headSize, 0.0, len);
  const double ux = dx / len, uy = dy / len;
  const double bx = x2 - ux * head, by = y2 - uy * head;  // middle of the head's base
  // The shaft stops at the head's base so that a thick line does not blunt the tip. When the head
  // takes up the full length there is no shaft left to draw.
  if (head < len && width > 0) line(x1, y1, bx, by, width);
  if (head <= 0) return;
  const double half = head * 0.5;
  cairo_new_path(c);
  cairo_move_to(c, x2, y2);
  cairo_line_to(c, bx - uy * half, by + ux * half);
  cairo_line_to(c, bx + uy * half, by - ux * half);
  cairo_close_path(c);
  setSource(c);
  cairo_fill(c);
}

void CairoGraphics::circle(double x, double y, double r, bool outline, double outlineWidth) {
  cairo_t* c = cr();
  if (!c || !finite({x, y, r, outlineWidth}) || r <= 0) return;
  // Without a fresh path cairo_arc would join the arc to any point left over from earlier drawing.
  cairo_new_path(c);
  cairo_arc(c, x, y, r, 0, 2 * kPi);
  setSource(c);
  // An outline of no width draws nothing; the path is thrown away so that it cannot leak into the
  // next shape.
  if (outline && outlineWidth <= 0) {
    cairo_new_path(c);
  } else if (outline) {
    cairo_set_line_width(c, outlineWidth);
    cairo_stroke(c);
  } else {
    cairo_fill(c);
  }
}

// The corners may come in any order: (10, 10) and (4, 2) give the rectangle at (4, 2) of 6 x 8. An
// outline is centred on the edge, so half its width falls outside.
void CairoGraphics::rectangle(double x1, double y1, double x2, double y2, bool outline, double outlineWidth) {
  cairo_t* c = cr();
  if (!c || !finite({x1, y1, x2, y2, outlineWidth})) return;
  const double l = std::min(x1, x2), t = std::min(y1, y2);
  cairo_new_path(c);
  cairo_rectangle(c, l, t, std::abs(x2 - x1), std::abs(y2 - y1));
  setSource(c);
  if (outline && outlineWidth <= 0) {
    cairo_new_path(c);
  } else if (outline) {
    cairo_set_line_width(c, outlineWidth);
    cairo_set_line_join(c, CAIRO_LINE_JOIN_MITER);
    cairo_stroke(c);
  } else {
    cairo_fill(c);
  }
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
  // The slice is the border kept unstretched by drawSliced(). It is capped at half the shorter
  // side so opposite borders cannot overlap: 15 on a 40 x 20 sprite becomes 10. Zero turns slicing
  // off.
  e.slice = std::isfinite(slice) ? std::clamp(slice, 0.0, std::min(w, h) / 2) : 0;
  // A replaced sprite keeps its id; what was rendered of its old art must go.
  if (SpriteId old = sprites_.byName(e.name)) dropCache(old);
  return sprites_.put(std::move(e));
}

CairoGraphics::SpriteEntry* CairoGraphics::entry(SpriteId s) {
  return sprites_.find(s);
}

const CairoGraphics::SpriteEntry* CairoGraphics::entry(SpriteId s) const {
  return sprites_.find(s);
}

// Returns 0 for an unknown name. Ids of 0 also come from failed registrations, and drawing with an
// id that finds no entry does nothing.
SpriteId CairoGraphics::sprite(std::string_view name) {
  if (SpriteId id = sprites_.byName(name)) return id;
  say("graphics: there is no sprite named " + std::string(name));
  return 0;
}

int CairoGraphics::spriteFrames(SpriteId s) const {
  return sprites_.frames(s);
}
double CairoGraphics::spriteWidth(SpriteId s) const {
  return sprites_.width(s);
}
double CairoGraphics::spriteHeight(SpriteId s) const {
  return sprites_.height(s);
}
double CairoGraphics::spriteOriginX(SpriteId s) const {
  return sprites_.originX(s);
}
double CairoGraphics::spriteOriginY(SpriteId s) const {
  return sprites_.originY(s);
}

// Runs the sprite's art on a new transparent surface, which the caller owns: cachedFrame() hands
// it to the cache, saveSpritePng() destroys it after writing.
cairo_surface_t* CairoGraphics::renderFrame(const SpriteEntry& e, int frame, double scale) const {
  // Rounds up so that no partial pixel of the art is cut off. The small allowance keeps
  // floating-point noise from adding an empty column, so 64.0000000001 gives 64 and not 65.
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

// Returns a borrowed surface, owned by the cache or the sprite entry; callers must not destroy it
// or hold on to it, since a later call may empty the cache. The tint is applied to a copy of the
// white rendering, so the art runs once per frame and bucket however many tints are used, until
// that rendering is dropped.
cairo_surface_t* CairoGraphics::cachedFrame(SpriteId s, int frame, int bucket, Color tint) {
  const SpriteEntry* e = entry(s);
  if (!e) return nullptr;
  const bool white = tint == colors_basic::white;
  // Sprites made from images are already pixels. Untinted, they are used directly and take no room
  // in the cache.
  if (e->pixels && white) return e->pixels;
  const CacheKey key{s, frame, bucket, tintKey(tint)};
  if (auto it = cache_.find(key); it != cache_.end()) return it->second;
  // The limit is tested before the new rendering is added, so the total may go past it for a
  // while. Emptying here, ahead of the recursive call below, also means the white base it returns
  // is not destroyed while it is being read.
  if (cacheBytes_ > kMaxCacheBytes) {
    for (auto& [k, surf] : cache_) cairo_surface_destroy(surf);
    cache_.clear();
    cacheBytes_ = 0;
  }
  cairo_surface_t* made = nullptr;
  if (white) {
    made = renderFrame(*e, frame, std::exp2(bucket / kBucketsPerOctave));
  } else {
    // Multiply every premultiplied channel by the tint: exactly an image blend, and white art
    // comes out in the tint's colour.
    cairo_surface_t* base = cachedFrame(s, frame, bucket, colors_basic::white);
    if (!base) return nullptr;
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
        // Adding 127 rounds to the nearest value: 200 under a tint of 128 gives (25600 + 127) /
        // 255 = 100. No channel grows and alpha is kept, so colours stay within alpha as
        // premultiplied pixels require.
        const std::uint32_t r = (((p >> 16) & 255) * tr + 127) / 255;
        const std::uint32_t g = (((p >> 8) & 255) * tg + 127) / 255;
        const std::uint32_t b = ((p & 255) * tb + 127) / 255;
        out[x] = (p & 0xFF000000u) | (r << 16) | (g << 8) | b;
      }
    }
    // The pixels were written behind cairo's back, so it has to be told before the surface is used
    // as a source.
    cairo_surface_mark_dirty(made);
  }
  cacheBytes_ += static_cast<std::size_t>(cairo_image_surface_get_stride(made)) *
                 static_cast<std::size_t>(cairo_image_surface_get_height(made));
  cache_.emplace(key, made);
  return made;
}

// Must run before a sprite's art is replaced or the sprite is freed; otherwise an entry under the
// same id would go on showing the old picture.
void CairoGraphics::dropCache(SpriteId s) {
  for (auto it = sliced_.begin(); it != sliced_.end();) {
    if (it->first.sprite == s) {
      cairo_surface_destroy(it->second);
      it = sliced_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = cache_.begin(); it != cache_.end();) {
    if (it->first.sprite == s) {
      // The size is read before the surface is destroyed, and it mirrors what cachedFrame() added.
      // Sliced renderings are not part of this count.
      cacheBytes_ -= static_cast<std::size_t>(cairo_image_surface_get_stride(it->second)) *
                     static_cast<std::size_t>(cairo_image_surface_get_height(it->second));
      cairo_surface_destroy(it->second);
      it = cache_.erase(it);
    } else {
      ++it;
    }
  }
}

// Builds a sprite at exactly w x h pixels from nine pieces: corners keep their proportions, edges
// stretch along one axis and the centre along both. The scale is the smaller of the two axes'
// device scales and sets the border's thickness. The result is borrowed from a cache limited by
// number of entries instead of bytes.
cairo_surface_t* CairoGraphics::slicedFrame(SpriteId s, int frame, Color tint, int w, int h, double scale) {
  const SpriteEntry* e = entry(s);
  if (!e) return nullptr;
  const SliceKey key{s, frame, w, h, tintKey(tint)};
  if (auto it = sliced_.find(key); it != sliced_.end()) return it->second;
  if (sliced_.size() >= 48) {
    for (auto& [k, surf] : sliced_) cairo_surface_destroy(surf);
    sliced_.clear();
  }
  const int bucket = std::clamp(
      static_cast<int>(std::ceil(std::log2(scale) * kBucketsPerOctave - 1e-6)),
      static_cast<int>(-8 * kBucketsPerOctave),
      static_cast<int>(std::floor(std::log2(kMaxCacheSide / std::max(e->w, e->h)) * kBucketsPerOctave)));
  cairo_surface_t* base = cachedFrame(s, frame, bucket, tint);
  if (!base) return nullptr;
  const double bs = std::exp2(bucket / kBucketsPerOctave);
  const double sw = cairo_image_surface_get_width(base), sh = cairo_image_surface_get_height(base);
  const double srcSlice = e->slice * bs;
  // The border is a whole number of pixels and at most half the box, so the middle piece never
  // gets a negative size.
  const double dstSlice = std::min({std::round(e->slice * scale), std::floor(w / 2.0), std::floor(h / 2.0)});
  // Whole-pixel seams, so neighbouring slices meet without a faint line between them.
  const double dx[4] = {0, dstSlice, w - dstSlice, double(w)}, dy[4] = {0, dstSlice, h - dstSlice, double(h)};
  // A 40 x 40 sprite with a slice of 10, drawn 120 x 40 at scale 1, has source seams at 0, 10, 30,
  // 40 and target seams at 0, 10, 110, 120. The outer columns are copied one to one and the middle
  // one is stretched five times.
  const double sx[4] = {0, srcSlice, sw - srcSlice, sw}, sy[4] = {0, srcSlice, sh - srcSlice, sh};
  cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  cairo_t* c = cairo_create(out);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      const double dw = dx[i + 1] - dx[i], dh = dy[j + 1] - dy[j];
      const double srw = sx[i + 1] - sx[i], srh = sy[j + 1] - sy[j];
      // Pieces of no size are skipped, as when the two borders meet; dividing by an empty source
      // or scaling by zero would put the context in error.
      if (dw <= 0 || dh <= 0 || srw <= 0 || srh <= 0) continue;
      cairo_save(c);
      cairo_rectangle(c, dx[i], dy[j], dw, dh);
      cairo_clip(c);
      // Maps the source piece onto the clipped target piece: the source seam moves to zero, is
      // scaled, and then moves to the target seam.
      cairo_translate(c, dx[i], dy[j]);
      cairo_scale(c, dw / srw, dh / srh);
      cairo_translate(c, -sx[i], -sy[j]);
      cairo_set_source_surface(c, base, 0, 0);
      cairo_pattern_set_filter(cairo_get_source(c), CAIRO_FILTER_BILINEAR);
      // Padding repeats the edge pixels, so smoothing at the sprite's outer rim does not blend
      // with the transparency beyond it.
      cairo_pattern_set_extend(cairo_get_source(c), CAIRO_EXTEND_PAD);
      cairo_paint(c);
      cairo_restore(c);
    }
  cairo_destroy(c);
  cairo_surface_flush(out);
  sliced_.emplace(key, out);
  return out;
}

// Returns false when the box is under a pixel or over the cacheable side, and drawSprite() then
// stretches the sprite plainly. The transform is changed only after the last such return, so the
// fallback starts from an untouched one; on success the caller's cairo_restore undoes the changes.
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
  cairo_surface_t* surf = slicedFrame(s, frame, tint, w, h, std::min(ax, ay) * device);
  if (!surf) return false;
  // Mirroring is done with a plain sign, so the cached pieces serve both directions and the origin
  // offset can use the positive sizes.
  cairo_scale(c, xscale < 0 ? -1 : 1, yscale < 0 ? -1 : 1);
  cairo_translate(c, -e.originX * ax, -e.originY * ay);
  // The bitmap was rounded up to whole pixels, so it is squeezed back to the true box: a box of
  // 99.4 device pixels is rendered as 100 and drawn over 99.4.
  cairo_scale(c, boxW / w, boxH / h);
  cairo_set_source_surface(c, surf, 0, 0);
  cairo_pattern_set_filter(cairo_get_source(c), CAIRO_FILTER_BILINEAR);
  cairo_paint_with_alpha(c, std::min(alpha, 1.0));
  return true;
}

// Later transform calls act first on the art: the origin moves to zero, then comes scaling, then
// rotation, and last the move to (x, y). The sprite therefore turns and mirrors around its origin.
void CairoGraphics::drawSprite(SpriteId s, int frame, double x, double y, double xscale, double yscale,
                               double angle, Color tint, double alpha) {
  cairo_t* c = cr();
  const SpriteEntry* e = entry(s);
  if (!c || !e || !finite({x, y, xscale, yscale, angle, alpha})) return;
  if (xscale == 0 || yscale == 0 || alpha <= 0) return;
  // Frames wrap in both directions. The remainder of a negative number is negative in C++, so with
  // 4 frames -1 becomes (-1 + 4) % 4 = 3.
  frame = ((frame % e->frames) + e->frames) % e->frames;
  cairo_save(c);
  cairo_translate(c, x, y);
  cairo_rotate(c, -angle * kPi / 180);  // counterclockwise on a y-down screen
  // Slicing matters only when the axes are scaled differently; with equal scales the borders grow
  // along with the rest and the plain path gives the same shape.
  if (e->draw && e->slice > 0 && std::fabs(xscale) != std::fabs(yscale) &&
      drawSliced(c, *e, s, frame, xscale, yscale, tint, alpha)) {
    cairo_restore(c);
    return;
  }
  cairo_scale(c, xscale, yscale);
  cairo_translate(c, -e->originX, -e->originY);
  // Pixel sprites stay in bucket 0, which means scale 1.
  int bucket = 0;
  if (e->draw) {
    cairo_matrix_t m;
    cairo_get_matrix(c, &m);
    // The lengths of the matrix columns are the device pixels per sprite unit along each axis,
    // whatever the rotation. The larger one decides, so neither axis is blown up unless the bucket
    // is capped.
    const double scale = std::max(std::hypot(m.xx, m.yx), std::hypot(m.xy, m.yy));
    const int most =
        static_cast<int>(std::floor(std::log2(kMaxCacheSide / std::max(e->w, e->h)) * kBucketsPerOctave));
    // At a scale of 1.5, log2 is about 0.585, times 4 is 2.34, rounded up to bucket 3, a rendering
    // at 2^0.75 or about 1.68. Nearby scales share it. The upper cap keeps the longer side within
    // kMaxCacheSide: a side of 64 units allows up to bucket 24, 64 times.
    bucket = static_cast<int>(std::ceil(std::log2(scale) * kBucketsPerOctave - 1e-6));
    bucket = std::clamp(bucket, static_cast<int>(-8 * kBucketsPerOctave), most);
  }
  if (cairo_surface_t* surf = cachedFrame(s, frame, bucket, tint)) {
    // Undoes the bucket's scale, so one sprite unit is again one unit in the transform set up
    // above.
    const double inv = std::exp2(-bucket / kBucketsPerOctave);
    cairo_scale(c, inv, inv);
    cairo_set_source_surface(c, surf, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(c), CAIRO_FILTER_BILINEAR);
    cairo_paint_with_alpha(c, std::min(alpha, 1.0));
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
  // Pango expects valid UTF-8; text that is not gets its bad bytes replaced. The cache key keeps
  // the original bytes, so the same broken text is found again.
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

// The point is an anchor on the text's logical box, which includes line spacing and not just the
// ink. A 120 x 40 block that is centred and in the middle starts 60 to the left of and 20 above
// the point.
void CairoGraphics::text(double x, double y, std::string_view str, Font font, HAlign h, VAlign v) {
  cairo_t* c = cr();
  if (!c || str.empty() || !finite({x, y})) return;
  PangoLayout* l = layout(str, font, h);
  PangoRectangle logical;
  pango_layout_get_extents(l, nullptr, &logical);
  const double lx = logical.x / double(PANGO_SCALE), ly = logical.y / double(PANGO_SCALE);
  const double lw = logical.width / double(PANGO_SCALE), lh = logical.height / double(PANGO_SCALE);
  const double ox = h == HAlign::Left ? 0 : h == HAlign::Center ? -lw / 2 : -lw;
  const double oy = v == VAlign::Top ? 0 : v == VAlign::Middle ? -lh / 2 : -lh;
  cairo_save(c);
  // Subtracting the box's own offset puts its corner, and not the layout's origin, at the wanted
  // place.
  cairo_translate(c, x + ox - lx, y + oy - ly);
  cairo_new_path(c);
  cairo_move_to(c, 0, 0);
  setSource(c);
  pango_cairo_show_layout(c, l);
  cairo_restore(c);
}

// Alignment does not change the size of the block, so measuring uses the left-aligned layout and
// shares it with text drawn that way. Works outside a frame too, as no context is needed.
TextSize CairoGraphics::measureText(std::string_view str, Font font) {
  PangoRectangle logical;
  pango_layout_get_extents(layout(str, font, HAlign::Left), nullptr, &logical);
  return {logical.width / double(PANGO_SCALE), logical.height / double(PANGO_SCALE)};
}

// --- off-screen images ------------------------------------------------------------------------

ImageId CairoGraphics::createImage(int w, int h) {
  if (w < 1 || h < 1 || w > kMaxImageSide || h > kMaxImageSide) {
    say("graphics: cannot make an image of " + std::to_string(w) + " x " + std::to_string(h));
    return 0;
  }
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  // Cairo reports failure through the status of the surface it returns and never returns null, so
  // the status is what must be tested. A new image starts fully transparent.
  if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
    say("graphics: cannot make an image of " + std::to_string(w) + " x " + std::to_string(h) + ": " +
        cairo_status_to_string(cairo_surface_status(s)));
    cairo_surface_destroy(s);
    return 0;
  }
  const ImageId id = nextImage_++;
  images_.emplace(id, s);
  return id;
}

void CairoGraphics::freeImage(ImageId id) {
  // A target being drawn into keeps its own reference until resetTarget().
  if (auto it = images_.find(id); it != images_.end()) {
    cairo_surface_destroy(it->second);
    images_.erase(it);
  }
}

bool CairoGraphics::imageExists(ImageId id) const {
  return images_.count(id) != 0;
}

int CairoGraphics::imageWidth(ImageId id) const {
  auto it = images_.find(id);
  return it == images_.end() ? 0 : cairo_image_surface_get_width(it->second);
}

int CairoGraphics::imageHeight(ImageId id) const {
  auto it = images_.find(id);
  return it == images_.end() ? 0 : cairo_image_surface_get_height(it->second);
}

// Targets nest: drawing goes to the latest one until its resetTarget(). Each starts with the
// identity transform, so coordinates are the image's pixels. The new context holds its own
// reference to the surface.
void CairoGraphics::setTarget(ImageId id) {
  auto it = images_.find(id);
  if (it == images_.end()) {
    // Still pushed, so the matching resetTarget() stays matched; the drawing goes nowhere.
    say("graphics: drawing target " + std::to_string(id) + " is not an image; its drawing is dropped");
    targets_.push_back({id, nullptr});
    return;
  }
  targets_.push_back({id, cairo_create(it->second)});
}

void CairoGraphics::resetTarget() {
  if (targets_.empty()) {
    say("graphics: resetTarget without a target");
    return;
  }
  if (targets_.back().cr) {
    cairo_surface_flush(cairo_get_target(targets_.back().cr));
    cairo_destroy(targets_.back().cr);
  }
  targets_.pop_back();
}

// The position is that of the image's top left corner, or of the opposite edge on an axis whose
// scale is negative. The current colour is not used; only the opacity passed here counts.
void CairoGraphics::drawImage(ImageId id, double x, double y, double xscale, double yscale, double alpha) {
  cairo_t* c = cr();
  auto it = images_.find(id);
  if (!c || it == images_.end() || !finite({x, y, xscale, yscale, alpha})) return;
  if (xscale == 0 || yscale == 0 || alpha <= 0) return;
  // Compares surfaces and not ids, as the image may have been set as a target at any earlier
  // point.
  if (cairo_get_target(c) == it->second) {
    say("graphics: an image cannot be drawn into itself");
    return;
  }
  cairo_save(c);
  cairo_translate(c, x, y);
  cairo_scale(c, xscale, yscale);
  cairo_set_source_surface(c, it->second, 0, 0);
  cairo_pattern_set_filter(cairo_get_source(c), CAIRO_FILTER_GOOD);
  cairo_paint_with_alpha(c, std::min(alpha, 1.0));
  cairo_restore(c);
}

// Copies the pixels, so the image can be redrawn or freed afterwards without changing the sprite.
// The sprite has no name and is reached through the returned id alone; its entry owns the copy
// until freeSprite().
SpriteId CairoGraphics::spriteFromImage(ImageId id, int x, int y, int w, int h, double originX,
                                        double originY) {
  auto it = images_.find(id);
  if (it == images_.end() || w < 1 || h < 1 || w > kMaxImageSide || h > kMaxImageSide ||
      !finite({originX, originY})) {
    say("graphics: cannot make a sprite from image " + std::to_string(id) + " at " + std::to_string(w) +
        " x " + std::to_string(h));
    return 0;
  }
  cairo_surface_t* copy = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  cairo_t* c = cairo_create(copy);
  // Shifting the source by (-x, -y) puts the image's pixel (x, y) at the sprite's corner. Parts of
  // the area outside the image come out transparent.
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

// Cached renderings go first, while the id still stands for this sprite, then its own pixels, then
// the entry that held them.
void CairoGraphics::freeSprite(SpriteId s) {
  SpriteEntry* e = entry(s);
  if (!e) return;
  dropCache(s);
  if (e->pixels) cairo_surface_destroy(e->pixels);
  sprites_.erase(s);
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
  // Either branch yields a reference this method owns, so the single destroy below is right for
  // both. Vector sprites are saved as frame 0 at one pixel per unit.
  cairo_surface_t* surf = e->pixels ? cairo_surface_reference(e->pixels) : renderFrame(*e, 0, 1.0);
  const cairo_status_t st = cairo_surface_write_to_png(surf, path.c_str());
  cairo_surface_destroy(surf);
  if (st != CAIRO_STATUS_SUCCESS) say("graphics: cannot write " + path + ": " + cairo_status_to_string(st));
  return st == CAIRO_STATUS_SUCCESS;
}

// Returns one result per file, in the order given. Lookups and flushes happen here first, so the
// threads never read images_ or log; messages are written after the join.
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

// While a frame is being drawn this saves the one finished before it; only before the first
// endFrame() is it the unfinished one.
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

cairo_surface_t* CairoGraphics::frameSurface() {
  return finished_ ? finished_ : current_;
}

// The rows are premultiplied 32-bit ARGB, null before the first beginFrame(). The pointer belongs
// to the surface: after the next endFrame() that surface becomes the one drawn on, so the host
// must ask again for each frame.
const unsigned char* CairoGraphics::frameData() const {
  cairo_surface_t* s = finished_ ? finished_ : current_;
  return s ? cairo_image_surface_get_data(s) : nullptr;
}

// Bytes from one row to the next, chosen by cairo; step by this and not by width times 4.
int CairoGraphics::frameStride() const {
  cairo_surface_t* s = finished_ ? finished_ : current_;
  return s ? cairo_image_surface_get_stride(s) : 0;
}

// Read the size together with the data: it belongs to the finished surface and can differ from the
// size given to a frame now being drawn.
int CairoGraphics::frameWidth() const {
  cairo_surface_t* s = finished_ ? finished_ : current_;
  return s ? cairo_image_surface_get_width(s) : 0;
}

int CairoGraphics::frameHeight() const {
  cairo_surface_t* s = finished_ ? finished_ : current_;
  return s ? cairo_image_surface_get_height(s) : 0;
}
