#include "platform/headless/graphics_null.h"

#include <algorithm>
#include <cmath>

#include "platform/core/vector_art.h"

namespace {
constexpr int kMaxImageSide = 16384;  // as the drawing service, so both refuse the same images
}

NullGraphics::NullGraphics() {
  for (const SpriteShape& s : builtinSpriteShapes())
    sprites_.put(SpriteInfo{true, s.name, s.w, s.h, s.originX, s.originY, s.frames});
}

NullGraphics::NullGraphics(const std::vector<VectorSpriteArt>& art) : NullGraphics() {
  for (const VectorSpriteArt& a : art)
    registerVectorSprite(a.name, a.w, a.h, a.originX, a.originY, a.frames, a.draw);
}

NullGraphics::NullGraphics(Log* log) : NullGraphics() {
  // Only the sizes count here; the sprites are those a drawing service knows, and a sprite the
  // table lacks art for is left out with its log line, as a drawing service leaves it out.
  for (const SvgSpriteArt& sprite : svgSpriteArt(log)) {
    const SvgSpriteEntry& e = sprite.entry;
    sprites_.put(SpriteInfo{true, e.name, e.w, e.h, e.originX, e.originY, e.frames});
  }
}

void NullGraphics::beginFrame(const Camera& camera, int windowW, int windowH) {
  camera_ = camera;
  windowW_ = std::clamp(windowW, 1, kMaxImageSide);
  windowH_ = std::clamp(windowH, 1, kMaxImageSide);
  targets_.clear();
  framed_ = true;
}

void NullGraphics::endFrame() {}

void NullGraphics::setGuiSize(double w, double h) {
  if (!std::isfinite(w) || !std::isfinite(h) || w <= 0 || h <= 0) return;
  guiW_ = w;
  guiH_ = h;
}

void NullGraphics::setAlpha(double a) {
  if (std::isnan(a)) return;
  alpha_ = std::clamp(a, 0.0, 1.0);
}

SpriteId NullGraphics::registerVectorSprite(std::string name, double w, double h, double originX,
                                            double originY, int frames, SpriteArtFn draw) {
  if (!std::isfinite(w) || !std::isfinite(h) || !std::isfinite(originX) || !std::isfinite(originY) ||
      w <= 0 || h <= 0 || frames < 1 || !draw)
    return 0;
  return sprites_.put(SpriteInfo{true, std::move(name), w, h, originX, originY, frames});
}

SpriteId NullGraphics::sprite(std::string_view name) {
  return sprites_.byName(name);
}

int NullGraphics::spriteFrames(SpriteId s) const {
  return sprites_.frames(s);
}
double NullGraphics::spriteWidth(SpriteId s) const {
  return sprites_.width(s);
}
double NullGraphics::spriteHeight(SpriteId s) const {
  return sprites_.height(s);
}
double NullGraphics::spriteOriginX(SpriteId s) const {
  return sprites_.originX(s);
}
double NullGraphics::spriteOriginY(SpriteId s) const {
  return sprites_.originY(s);
}

TextSize NullGraphics::measureText(std::string_view text, Font font) {
  const double size = font == Font::Font_50 ? 50 : 30;
  int lines = 1, chars = 0, widest = 0;
  for (unsigned char ch : text) {
    if (ch == '\n') {
      ++lines;
      chars = 0;
    } else if ((ch & 0xC0) != 0x80) {  // count characters, not UTF-8 bytes
      widest = std::max(widest, ++chars);
    }
  }
  return {0.55 * size * widest, 1.2 * size * lines};
}

ImageId NullGraphics::createImage(int w, int h) {
  if (w < 1 || h < 1 || w > kMaxImageSide || h > kMaxImageSide) return 0;
  const ImageId id = nextImage_++;
  images_.emplace(id, Size{w, h});
  return id;
}

int NullGraphics::imageWidth(ImageId id) const {
  auto it = images_.find(id);
  return it == images_.end() ? 0 : it->second.w;
}

int NullGraphics::imageHeight(ImageId id) const {
  auto it = images_.find(id);
  return it == images_.end() ? 0 : it->second.h;
}

void NullGraphics::resetTarget() {
  if (!targets_.empty()) targets_.pop_back();
}

SpriteId NullGraphics::spriteFromImage(ImageId id, int, int, int w, int h, double originX, double originY) {
  if (!imageExists(id) || w < 1 || h < 1 || w > kMaxImageSide || h > kMaxImageSide ||
      !std::isfinite(originX) || !std::isfinite(originY))
    return 0;
  return sprites_.put(SpriteInfo{true, "", double(w), double(h), originX, originY, 1});
}

void NullGraphics::freeSprite(SpriteId s) {
  sprites_.erase(s);
}

bool NullGraphics::saveImagePng(ImageId id, const std::string& path) {
  if (!imageExists(id)) return false;
  saved_.push_back(path);
  return true;
}

bool NullGraphics::saveSpritePng(SpriteId s, const std::string& path) {
  if (!sprites_.find(s)) return false;
  saved_.push_back(path);
  return true;
}

bool NullGraphics::saveScreenPng(const std::string& path) {
  if (!framed_) return false;
  saved_.push_back(path);
  return true;
}
