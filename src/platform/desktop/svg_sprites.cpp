#include "platform/desktop/svg_sprites.h"

#include <librsvg/rsvg.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <system_error>
#include <utility>

#include "platform/core/log.h"

namespace fs = std::filesystem;

namespace {

constexpr std::uintmax_t kMaxSvgBytes = 4u << 20;  // far above any of our art; refuses a stray file

struct HandleUnref {
  void operator()(RsvgHandle* h) const { g_object_unref(h); }
};
using Handle = std::shared_ptr<RsvgHandle>;

struct Loaded {
  fs::file_time_type stamp;
  std::uintmax_t size = 0;
  Handle handle;      // null when the file is broken
  std::string error;  // why, when it is
};

// Parses and test-renders one file; an error text when it cannot serve as the art of a box w x h.
Loaded parse(const fs::path& file, double w, double h) {
  Loaded out;
  std::error_code ec;
  out.size = fs::file_size(file, ec);
  if (ec) {
    out.error = "missing";
    return out;
  }
  out.stamp = fs::last_write_time(file, ec);
  if (out.size == 0 || out.size > kMaxSvgBytes) {
    out.error = "empty or too large (" + std::to_string(out.size) + " bytes)";
    return out;
  }
  std::ifstream in(file, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!in.good() && !in.eof()) {
    out.error = "unreadable";
    return out;
  }
  // From memory and without a base address, so a file can never pull in another one.
  GError* err = nullptr;
  RsvgHandle* raw =
      rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(bytes.data()), bytes.size(), &err);
  if (!raw) {
    out.error = err && err->message ? err->message : "not SVG";
    if (err) g_error_free(err);
    return out;
  }
  Handle handle(raw, HandleUnref{});
  gboolean hasW = FALSE, hasH = FALSE, hasBox = FALSE;
  RsvgLength lw, lh;
  RsvgRectangle box;
  rsvg_handle_get_intrinsic_dimensions(raw, &hasW, &lw, &hasH, &lh, &hasBox, &box);
  if (!hasBox || !(box.width > 0) || !(box.height > 0)) {
    out.error = "no viewBox";
    return out;
  }
  if (std::abs(box.width / box.height - w / h) > 0.005 * (w / h)) {
    out.error = "viewBox " + std::to_string(box.width) + " x " + std::to_string(box.height) +
                " does not have the shape of the box " + std::to_string(w) + " x " + std::to_string(h);
    return out;
  }
  cairo_surface_t* probe = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 16, 16);
  cairo_t* cr = cairo_create(probe);
  cairo_scale(cr, 16 / w, 16 / h);
  const RsvgRectangle viewport{0, 0, w, h};
  const gboolean drawn = rsvg_handle_render_document(raw, cr, &viewport, &err);
  cairo_destroy(cr);
  cairo_surface_destroy(probe);
  if (!drawn) {
    out.error = err && err->message ? err->message : "does not render";
    if (err) g_error_free(err);
    return out;
  }
  out.handle = std::move(handle);
  return out;
}

// One parse per file and version for the whole process: every graphics service (and every test's
// headless driver) shares the handles.
Loaded load(const fs::path& file, double w, double h) {
  static std::map<std::string, Loaded> cache;
  std::error_code ec;
  const std::uintmax_t size = fs::file_size(file, ec);
  const fs::file_time_type stamp = ec ? fs::file_time_type{} : fs::last_write_time(file, ec);
  const std::string key = file.string() + '|' + std::to_string(w) + 'x' + std::to_string(h);
  if (auto it = cache.find(key);
      it != cache.end() && !ec && it->second.size == size && it->second.stamp == stamp)
    return it->second;
  Loaded made = parse(file, w, h);
  if (!ec) cache[key] = made;
  return made;
}

}  // namespace

std::vector<VectorSpriteArt> svgSprites(const fs::path& assets, Log* log) {
  std::vector<VectorSpriteArt> out;
  if (assets.empty()) return out;
  std::error_code ec;
  if (!fs::is_directory(assets / "art", ec)) {
    if (log) log->line("graphics: no art folder " + (assets / "art").string() + "; no SVG sprites");
    return out;
  }
  for (const SvgSpriteEntry& entry : svgSpriteTable()) {
    std::vector<Handle> frames;
    for (int f = 0; f < entry.frames; ++f) {
      const fs::path file = assets / svgSpriteFile(entry, f);
      Loaded l = load(file, entry.w, entry.h);
      if (!l.handle) {
        if (log) log->line("graphics: sprite " + entry.name + " left out: " + file.string() + ": " + l.error);
        frames.clear();
        break;
      }
      frames.push_back(std::move(l.handle));
    }
    if (frames.empty()) continue;
    VectorSpriteArt art;
    art.name = entry.name;
    art.w = entry.w, art.h = entry.h;
    art.originX = entry.originX, art.originY = entry.originY;
    art.frames = entry.frames;
    art.draw = [frames = std::move(frames), w = entry.w, h = entry.h](cairo_t* cr, int frame) {
      const int n = static_cast<int>(frames.size());
      const RsvgRectangle viewport{0, 0, w, h};
      rsvg_handle_render_document(frames[((frame % n) + n) % n].get(), cr, &viewport, nullptr);
    };
    out.push_back(std::move(art));
  }
  return out;
}
