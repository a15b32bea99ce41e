/*
 * Fills a sprite table with sizes, origins and frame counts, and estimates text sizes, so that
 * game code can measure things without a drawing service. The constructors that take art or a log
 * run the default one first, so the built-in sprites are entered before the others. The save
 * methods check that there is something to save and then only note the path in saved_.
 */
#include "platform/headless/graphics_null.h"

#include <algorithm>
#include <cmath>

#include "platform/core/vector_art.h"

NullGraphics::NullGraphics() : SpriteGraphicsState(nullptr) {
  for (const SpriteShape& s : builtinSpriteShapes())
    sprites_.put(SpriteRecord{true, s.name, s.w, s.h, s.originX, s.originY, s.frames});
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
    sprites_.put(SpriteRecord{true, e.name, e.w, e.h, e.originX, e.originY, e.frames});
  }
}

SpriteId NullGraphics::registerVectorSprite(std::string name, double w, double h, double originX,
                                            double originY, int frames, SpriteArtFn draw) {
  // The finite checks are needed beside `w <= 0`: that comparison is false for NaN and for
  // infinity, so both would get through. A refused sprite gets 0 and leaves the table as it was.
  if (!std::isfinite(w) || !std::isfinite(h) || !std::isfinite(originX) || !std::isfinite(originY) ||
      w <= 0 || h <= 0 || frames < 1 || !draw)
    return 0;
  return sprites_.put(SpriteRecord{true, std::move(name), w, h, originX, originY, frames});
}

TextSize NullGraphics::measureText(std::string_view text, Font font) {
  const double size = fontSize(font);
  int lines = 1, chars = 0, widest = 0;
  for (unsigned char ch : text) {
    if (ch == '\n') {
      ++lines;
      chars = 0;
    } else if ((ch & 0xC0) != 0x80) {  // count characters, not UTF-8 bytes
      widest = std::max(widest, ++chars);
    }
  }
  // At size 20, "ab\ncde" has 2 lines and a widest line of 3, giving 33 by 48. Empty text is 0
  // wide but still one line high.
  return {0.55 * size * widest, 1.2 * size * lines};
}

SpriteId NullGraphics::makeSpriteFromImage(ImageId, int, int, int w, int h, double originX, double originY) {
  return sprites_.put(SpriteRecord{true, "", double(w), double(h), originX, originY, 1});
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
  if (!framed()) return false;
  saved_.push_back(path);
  return true;
}
