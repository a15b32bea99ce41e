/*
 * Turns the game's drawing into calls on the page's canvas, and sends a frame only as far as it
 * differs from the one before. The primitives check their numbers, pack them into a Call and hand
 * it to submit(), which keeps it until the frame ends. finishFrame() then compares the list and
 * the frame's start with the last ones and sends nothing, the calls that reach the changed places,
 * or the whole list. A change to an image or sprite goes through changed(), which must run before
 * the page hears of it, so that calls already recorded still show the old content. Drawing into an
 * image skips the list and happens at once.
 */
#include "platform/web/web_graphics.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "platform/core/builtin_sprites.h"
#include "platform/core/vector_art.h"

// The page's side of every call is Module.zg in web/zerindel-page.js.
// clang-format off
EM_JS(void, zg_begin_frame, (double vx, double vy, double vw, double vh, double px, double py, double pw, double ph, int ww, int wh), {
  Module.zg.beginFrame(vx, vy, vw, vh, px, py, pw, ph, ww, wh);
});
// `rects` is a byte address in the module's memory holding n groups of x, y, w, h; `>> 2` makes it
// an index of 32-bit integers. For i = 1 the integers 4 to 7 are read. Array.from copies them, so
// the page holds no view of memory that C++ will reuse.
EM_JS(void, zg_begin_frame_in, (double vx, double vy, double vw, double vh, double px, double py, double pw, double ph, int ww, int wh, const int* rects, int n), {
  const r = [];
  for (let i = 0; i < n; ++i) r.push(Array.from(HEAP32.subarray((rects >> 2) + 4 * i, (rects >> 2) + 4 * i + 4)));
  Module.zg.beginFrame(vx, vy, vw, vh, px, py, pw, ph, ww, wh, r);
});
EM_JS(void, zg_end_frame, (), { Module.zg.endFrame(); });
// Without a port the page gets null rather than a rectangle of zeros.
EM_JS(void, zg_space, (int space, double guiW, double guiH, int ported, double gx, double gy, double gw, double gh, double zoom, double zx, double zy), {
  Module.zg.setSpace(space, guiW, guiH, ported ? [gx, gy, gw, gh] : null, [zoom, zx, zy]);
});
EM_JS(void, zg_clear, (int r, int g, int b, double a), { Module.zg.clear(r, g, b, a); });
EM_JS(void, zg_line, (double x1, double y1, double x2, double y2, double width, int r, int g, int b, double a), {
  Module.zg.line(x1, y1, x2, y2, width, r, g, b, a);
});
EM_JS(void, zg_arrow, (double x1, double y1, double x2, double y2, double head, double width, int r, int g, int b, double a), {
  Module.zg.arrow(x1, y1, x2, y2, head, width, r, g, b, a);
});
EM_JS(void, zg_circle, (double x, double y, double radius, int outline, double ow, int r, int g, int b, double a), {
  Module.zg.circle(x, y, radius, outline, ow, r, g, b, a);
});
EM_JS(void, zg_rectangle, (double x1, double y1, double x2, double y2, int outline, double ow, int r, int g, int b, double a), {
  Module.zg.rectangle(x1, y1, x2, y2, outline, ow, r, g, b, a);
});
EM_JS(void, zg_define_sprite, (int id, const char* name, double w, double h, int frames, double slice), {
  Module.zg.defineSprite(id, UTF8ToString(name), w, h, frames, slice);
});
// n counts floats, not bytes. slice() copies them out of the module's memory, so the page's array
// does not depend on the C++ buffer staying alive.
EM_JS(void, zg_sprite_art, (int id, int frame, double w, double h, const float* ops, int n), {
  Module.zg.spriteArt(id, frame, w, h, HEAPF32.slice(ops >> 2, (ops >> 2) + n));
});
EM_JS(void, zg_sprite, (int id, int frame, double x, double y, double xs, double ys, double angle, double ox, double oy, int r, int g, int b, double a), {
  Module.zg.drawSprite(id, frame, x, y, xs, ys, angle, ox, oy, r, g, b, a);
});
EM_JS(void, zg_text, (double x, double y, const char* text, int size, int h, int v, int r, int g, int b, double a, int shadow), {
  Module.zg.text(x, y, UTF8ToString(text), size, h, v, r, g, b, a, shadow);
});
EM_JS(double, zg_text_width, (const char* text, int size), { return Module.zg.textWidth(UTF8ToString(text), size); });
EM_JS(double, zg_text_height, (const char* text, int size), { return Module.zg.textHeight(UTF8ToString(text), size); });
EM_JS(void, zg_create_image, (int id, int w, int h), { Module.zg.createImage(id, w, h); });
EM_JS(void, zg_free_image, (int id), { Module.zg.freeImage(id); });
EM_JS(void, zg_target, (int id), { Module.zg.setTarget(id); });
EM_JS(void, zg_reset_target, (), { Module.zg.resetTarget(); });
EM_JS(void, zg_image, (int id, double x, double y, double xs, double ys, double a), { Module.zg.drawImage(id, x, y, xs, ys, a); });
EM_JS(void, zg_sprite_from_image, (int sprite, int image, int x, int y, int w, int h), {
  Module.zg.spriteFromImage(sprite, image, x, y, w, h);
});
EM_JS(void, zg_free_sprite, (int id), { Module.zg.freeSprite(id); });
// `kind` tells what `id` means: 0 an image, 1 a sprite, 2 the screen, as the three save methods
// below pass it.
EM_JS(int, zg_save_png, (int kind, int id, const char* name), { return Module.zg.savePng(kind, id, UTF8ToString(name)) ? 1 : 0; });
// clang-format on

namespace {

// One NaN or infinity fails the whole list. Besides being undrawable, a NaN is unequal to itself,
// so a recorded call holding one would make equal frames compare as different.
bool finite(std::initializer_list<double> values) {
  return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

// Takes either kind of slash: "shots/day1.png" gives "day1.png", a path without a slash comes back
// whole, and one that ends in a slash gives an empty name.
std::string fileNameOf(const std::string& path) {
  const auto slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

WebGraphics::WebGraphics(Log* log) : SpriteGraphicsState(log) {
  for (const SpriteShape& s : builtinSpriteShapes())
    registerPageSprite(s.name, s.w, s.h, s.originX, s.originY, s.frames, s.slice);
  // The converted art goes to the page once; it builds its paths from it and draws them at
  // whatever scale a sprite is shown.
  for (const SvgSpriteArt& sprite : svgSpriteArt(log)) {
    const SvgSpriteEntry& e = sprite.entry;
    const SpriteId id = registerPageSprite(e.name, e.w, e.h, e.originX, e.originY, e.frames);
    // A refused sprite has id 0 and sends no art. The loop trusts sprite.frames to hold at least
    // e.frames entries.
    for (int f = 0; f < e.frames && id; ++f) {
      const VectorArt* art = sprite.frames[static_cast<std::size_t>(f)];
      zg_sprite_art(id, f, art->w, art->h, art->ops.data(), static_cast<int>(art->ops.size()));
    }
  }
}

SpriteId WebGraphics::registerPageSprite(const std::string& name, double w, double h, double originX,
                                         double originY, int frames, double slice) {
  // A frame count below 1 must not get into the table: drawSprite() takes the remainder by it.
  if (!finite({w, h, originX, originY}) || w <= 0 || h <= 0 || frames < 1) {
    say("graphics: sprite " + name + " has a bad size or frame count; not registered");
    return 0;
  }
  // The table gives out the id first, then changed() sends what the frame has drawn so far, and
  // only then does the page learn the new meaning of that id.
  const SpriteId id = sprites_.put(SpriteRecord{true, name, w, h, originX, originY, frames});
  changed();
  // Slices from both sides must fit into the box, so the limit is half its shorter side: a 40 by
  // 20 sprite asking for 15 gets 10. A NaN or infinite slice counts as none.
  slice = std::isfinite(slice) ? std::clamp(slice, 0.0, std::min(w, h) / 2) : 0;
  zg_define_sprite(id, name.c_str(), w, h, frames, slice);
  return id;
}

// --- frame and spaces -------------------------------------------------------------------------

void WebGraphics::frameBegun(bool) {
  const Rect& v = camera().view;
  const Rect& p = camera().port;
  const double ww = windowWidth(), wh = windowHeight();
  // The view's size is a divisor when world units are scaled to pixels. The fallback makes view
  // and port both the window, a scale of 1.
  if (!finite({v.x, v.y, v.w, v.h, p.x, p.y, p.w, p.h}) || v.w == 0 || v.h == 0 || p.w == 0 || p.h == 0) {
    say("graphics: the camera has an empty view or port; world drawing goes to window pixels");
    start_.v = {0, 0, ww, wh, 0, 0, ww, wh, ww, wh};
  } else {
    start_.v = {v.x, v.y, v.w, v.h, p.x, p.y, p.w, p.h, ww, wh};
  }
  // Part of the comparison between frames: if an image or sprite changed after the last frame
  // began, the numbers differ and this frame is drawn whole, even when its calls are the same.
  start_.generation = generation_;
  calls_.clear();
  sending_ = false;
  // Comes after the reset above, which would otherwise wipe this first space from the list or send
  // it as part of the old frame.
  applySpace();
}

// Returns whether the canvas was drawn on. The calls become the reference for the next frame even
// when nothing was sent.
bool WebGraphics::finishFrame() {
  // Once changed() has sent part of the frame it has to be finished, so a frame being sent is not
  // skipped.
  bool skipped = !sending_ && haveLast_ && start_ == lastStart_ && calls_ == lastCalls_;
  if (!skipped) {
    // Empty means the whole canvas, which is right for a frame already begun by changed();
    // otherwise findDamage() fills it where a partial redraw pays.
    damage_.clear();
    if (!sending_) {
      // A frame like the last one but in a few places is drawn there alone.
      findDamage();
      // Every change lies outside the canvas: nothing to draw, as for a frame like the last.
      skipped = unseen_;
    }
    if (!sending_ && !skipped) {
      const auto& v = start_.v;
      if (damage_.empty()) {
        zg_begin_frame(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], static_cast<int>(v[8]),
                       static_cast<int>(v[9]));
      } else {
        std::vector<int> rects;
        // Flattened to four integers a rectangle: two places make eight integers, passed with a
        // count of 2.
        for (const DamageRect& d : damage_) rects.insert(rects.end(), {d.x, d.y, d.w, d.h});
        zg_begin_frame_in(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], static_cast<int>(v[8]),
                          static_cast<int>(v[9]), rects.data(), static_cast<int>(damage_.size()));
      }
      // Drawn in part, a call that cannot reach the changed places is not sent: it would draw
      // nothing there, and every call costs a trip to the page and the canvas's own work.
      const Call* space = nullptr;
      for (const Call& c : calls_) {
        // Space calls are sent even in a partial redraw, because they set how later calls are
        // placed. A call before any space has nothing to be located by and is sent too.
        if (c.op == Call::Op::Space) space = &c;
        if (!damage_.empty() && space && c.op != Call::Op::Space && !reachesDamage(*space, c)) continue;
        send(c);
      }
    }
    // When the frame went out as it was made, its begin and its calls are already on the page and
    // only the end is left.
    if (!skipped) zg_end_frame();
  }
  sending_ = false;
  // Swapping keeps both buffers; the older list now in calls_ is cleared when the next frame
  // begins.
  std::swap(calls_, lastCalls_);
  lastStart_ = start_;
  haveLast_ = true;
  return !skipped;
}

// Does nothing before the first finished frame or inside a frame. Calls hold ids, not pixels, so
// images and sprites appear as they are now. damage_ is left alone, so lastFrameWhole() still
// speaks of the real frame.
void WebGraphics::redrawLastWhole() {
  if (!haveLast_ || inFrame()) return;
  const auto& v = lastStart_.v;
  zg_begin_frame(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], static_cast<int>(v[8]),
                 static_cast<int>(v[9]));
  for (const Call& c : lastCalls_) send(c);
  zg_end_frame();
}

void WebGraphics::changed() {
  // Raised outside a frame too, so that the next frame does not pass for a copy of the last.
  ++generation_;
  if (!inFrame() || sending_) return;
  const auto& v = start_.v;
  // Begun whole, since the places that differ can't be known before the frame's last call.
  zg_begin_frame(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], static_cast<int>(v[8]),
                 static_cast<int>(v[9]));
  for (const Call& c : calls_) send(c);
  // From here submit() passes calls on as they come and finishFrame() compares nothing. A second
  // change in the same frame only raises the generation.
  sending_ = true;
}

void WebGraphics::submit(Call c) {
  // Drawing into an image happens at once: the image may be drawn or saved before the frame
  // ends, and what it shows from then on is new.
  if (drawingIntoImage()) {
    // A space paints nothing, so it leaves the image as it was. The plain increment is enough
    // here, as targetPushed() has already sent the frame's earlier calls.
    if (c.op != Call::Op::Space) ++generation_;
    send(c);
    return;
  }
  // Must stand before the push below, which moves the call away. The call is still recorded, for
  // redrawLastWhole().
  if (inFrame() && sending_) send(c);
  if (inFrame())
    calls_.push_back(std::move(c));
  else
    send(c);
}

// The positions in v are a contract with the lists built in the methods below and with
// deviceBox(); change them together. Ids, flags and colours travel as doubles and are cut back to
// integers here. Sprite fills all 13 places, and the Call constructor silently drops anything
// beyond them.
void WebGraphics::send(const Call& c) {
  const auto& v = c.v;
  auto i = [&](int k) { return static_cast<int>(v[k]); };
  switch (c.op) {
    case Call::Op::Space:
      zg_space(i(0), v[1], v[2], i(3), v[4], v[5], v[6], v[7], v[8], v[9], v[10]);
      return;
    case Call::Op::Clear:
      zg_clear(i(0), i(1), i(2), v[3]);
      return;
    case Call::Op::Line:
      zg_line(v[0], v[1], v[2], v[3], v[4], i(5), i(6), i(7), v[8]);
      return;
    case Call::Op::Arrow:
      zg_arrow(v[0], v[1], v[2], v[3], v[4], v[5], i(6), i(7), i(8), v[9]);
      return;
    case Call::Op::Circle:
      zg_circle(v[0], v[1], v[2], i(3), v[4], i(5), i(6), i(7), v[8]);
      return;
    case Call::Op::Rectangle:
      zg_rectangle(v[0], v[1], v[2], v[3], i(4), v[5], i(6), i(7), i(8), v[9]);
      return;
    case Call::Op::Sprite:
      zg_sprite(i(0), i(1), v[2], v[3], v[4], v[5], v[6], v[7], v[8], i(9), i(10), i(11), v[12]);
      return;
    case Call::Op::Text:
      zg_text(v[0], v[1], c.text.c_str(), i(2), i(3), i(4), i(5), i(6), i(7), v[8], i(9));
      return;
    case Call::Op::Image:
      zg_image(i(0), v[1], v[2], v[3], v[4], v[5]);
      return;
  }
}

// Recorded among the drawing calls, so each keeps the space it was made in. The fourth value tells
// a missing port from a port of zeros.
void WebGraphics::applySpace() {
  const std::optional<Rect> port = guiPort();
  const Rect p = port.value_or(Rect{});
  const WorldZoom& z = worldZoom();
  submit(Call(Call::Op::Space, {double(static_cast<int>(frameSpace())), guiWidth(), guiHeight(),
                                port ? 1.0 : 0.0, p.x, p.y, p.w, p.h, z.scale, z.x, z.y}));
}

// --- primitives -------------------------------------------------------------------------------

void WebGraphics::clear(Color c, double alpha) {
  // std::clamp lets a NaN through, so it is turned away first; an infinite alpha is clamped like
  // any other number.
  if (std::isnan(alpha)) return;
  submit(Call(Call::Op::Clear, {double(c.r), double(c.g), double(c.b), std::clamp(alpha, 0.0, 1.0)}));
}

void WebGraphics::line(double x1, double y1, double x2, double y2, double width) {
  if (!finite({x1, y1, x2, y2, width}) || width <= 0) return;
  // Colour and alpha are copied into the call now, so changing them later in the frame does not
  // affect it.
  submit(Call(Call::Op::Line,
              {x1, y1, x2, y2, width, double(color().r), double(color().g), double(color().b), alpha()}));
}

void WebGraphics::arrow(double x1, double y1, double x2, double y2, double headSize, double width) {
  if (!finite({x1, y1, x2, y2, headSize, width})) return;
  // An arrow whose ends coincide has no direction to point its head in.
  if (std::hypot(x2 - x1, y2 - y1) <= 0) return;
  submit(Call(Call::Op::Arrow, {x1, y1, x2, y2, headSize, width, double(color().r), double(color().g),
                                double(color().b), alpha()}));
}

void WebGraphics::circle(double x, double y, double r, bool outline, double outlineWidth) {
  if (!finite({x, y, r, outlineWidth}) || r <= 0) return;
  // The width matters only to an outline, though it must be finite for a filled circle too.
  if (outline && outlineWidth <= 0) return;
  submit(Call(Call::Op::Circle, {x, y, r, outline ? 1.0 : 0.0, outlineWidth, double(color().r),
                                 double(color().g), double(color().b), alpha()}));
}

void WebGraphics::rectangle(double x1, double y1, double x2, double y2, bool outline, double outlineWidth) {
  if (!finite({x1, y1, x2, y2, outlineWidth})) return;
  if (outline && outlineWidth <= 0) return;
  // The corners may come in any order: (5, 8) and (2, 3) are recorded as (2, 3) and (5, 8).
  submit(Call(Call::Op::Rectangle,
              {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2), outline ? 1.0 : 0.0,
               outlineWidth, double(color().r), double(color().g), double(color().b), alpha()}));
}

// --- sprites ----------------------------------------------------------------------------------

void WebGraphics::drawSprite(SpriteId s, int frame, double x, double y, double xscale, double yscale,
                             double angle, Color tint, double alpha) {
  const SpriteRecord* e = sprites_.find(s);
  if (!e || !finite({x, y, xscale, yscale, angle, alpha})) return;
  // Negative scales pass; only a scale of exactly zero leaves nothing to draw.
  if (xscale == 0 || yscale == 0 || alpha <= 0) return;
  // Wraps in both directions. With 4 frames, 9 gives 1, and -1 gives -1, then 3 after adding 4,
  // where a single remainder would stay negative.
  frame = ((frame % e->frames) + e->frames) % e->frames;
  submit(
      Call(Call::Op::Sprite, {double(s), double(frame), x, y, xscale, yscale, angle, e->originX, e->originY,
                              double(tint.r), double(tint.g), double(tint.b), std::min(alpha, 1.0)}));
}

// --- text -------------------------------------------------------------------------------------

void WebGraphics::text(double x, double y, std::string_view str, Font font, HAlign h, VAlign v) {
  if (str.empty() || !finite({x, y})) return;
  // The text is copied because the call outlives the caller's view: it is compared with the next
  // frame's calls.
  submit(Call(Call::Op::Text,
              {x, y, fontSize(font), double(static_cast<int>(h)), double(static_cast<int>(v)),
               double(color().r), double(color().g), double(color().b), alpha(), textShadow() ? 1.0 : 0.0},
              std::string(str)));
}

TextSize WebGraphics::measureText(std::string_view str, Font font) {
  const std::string s(str);
  // Cut to a whole number just as send() does for drawing, so 13.8 is measured and drawn as 13.
  // The copy above gives the page the terminated string it reads.
  const int size = static_cast<int>(fontSize(font));
  return {zg_text_width(s.c_str(), size), zg_text_height(s.c_str(), size)};
}

// --- off-screen images ------------------------------------------------------------------------

bool WebGraphics::makeImage(ImageId id, int w, int h) {
  zg_create_image(id, w, h);
  ++generation_;
  return true;
}

void WebGraphics::dropImage(ImageId id) {
  // Sends the recorded calls that may draw this image while the page still has it.
  changed();
  zg_free_image(id);
}

void WebGraphics::targetPushed(ImageId id, bool exists) {
  // The frame so far may show this image as it is now; the page drops drawing into target 0.
  changed();
  // The flush has to come first, or the frame's earlier calls would reach the page with this image
  // as their target.
  zg_target(exists ? id : 0);
}

void WebGraphics::targetPopped() {
  zg_reset_target();
}

void WebGraphics::drawImage(ImageId id, double x, double y, double xscale, double yscale, double alpha) {
  if (!imageExists(id) || !finite({x, y, xscale, yscale, alpha})) return;
  if (xscale == 0 || yscale == 0 || alpha <= 0) return;
  // Checked here at the call, since drawing into an image is sent at once.
  if (drawingIntoImage() && targetImage() == id) {
    say("graphics: an image cannot be drawn into itself");
    return;
  }
  submit(Call(Call::Op::Image, {double(id), x, y, xscale, yscale, std::min(alpha, 1.0)}));
}

SpriteId WebGraphics::makeSpriteFromImage(ImageId id, int x, int y, int w, int h, double originX,
                                          double originY) {
  // Nameless and with one frame, so any frame number given to drawSprite() wraps to 0.
  const SpriteId s = sprites_.put(SpriteRecord{true, "", double(w), double(h), originX, originY, 1});
  changed();  // a freed sprite's id may come back
  zg_sprite_from_image(s, id, x, y, w, h);
  return s;
}

void WebGraphics::dropSprite(SpriteId s) {
  // As with images, recorded calls that use the sprite go out before the page frees it.
  changed();
  zg_free_sprite(s);
}

bool WebGraphics::saveImagePng(ImageId id, const std::string& path) {
  if (!imageExists(id)) {
    say("graphics: no image " + std::to_string(id) + " to save as " + path);
    return false;
  }
  // Only the last part of the path reaches the page; the log line above names the full path.
  return zg_save_png(0, id, fileNameOf(path).c_str()) != 0;
}

bool WebGraphics::saveSpritePng(SpriteId s, const std::string& path) {
  if (!sprites_.find(s)) {
    say("graphics: no sprite " + std::to_string(s) + " to save as " + path);
    return false;
  }
  return zg_save_png(1, s, fileNameOf(path).c_str()) != 0;
}

bool WebGraphics::saveScreenPng(const std::string& path) {
  if (!framed()) {
    say("graphics: no frame yet to save as " + path);
    return false;
  }
  // The screen has no id, so 0 fills the place.
  return zg_save_png(2, 0, fileNameOf(path).c_str()) != 0;
}
