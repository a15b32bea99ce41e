#pragma once
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/builtin_sprites.h"
#include "platform/core/graphics_state.h"
#include "platform/core/log.h"
#include "platform/core/sprite_table.h"

// Draws nothing and keeps the state a game can read back: colour, alpha, spaces, GUI size,
// images and sprites with their sizes and origins (the built-in ones too, so image boxes work).
// Saving writes no file: it reports success for anything that exists and remembers the path.
class NullGraphics : public SpriteGraphicsState<SpriteRecord> {
 public:
  NullGraphics();
  // The built-in sprites and the given art (as a drawing service loaded it), for comparing both.
  explicit NullGraphics(const std::vector<VectorSpriteArt>& art);
  // Also knows the SVG sprites, the same ones the drawing service does.
  explicit NullGraphics(Log* log);

  void clear(Color, double = 1.0) override {}
  void line(double, double, double, double, double) override {}
  void arrow(double, double, double, double, double, double) override {}
  void circle(double, double, double, bool, double = 1.0) override {}
  void rectangle(double, double, double, double, bool, double = 1.0) override {}

  void drawSprite(SpriteId, int, double, double, double = 1, double = 1, double = 0,
                  Color = colors_basic::white, double = 1) override {}

  void text(double, double, std::string_view, Font, HAlign = HAlign::Left, VAlign = VAlign::Top) override {}
  // An estimate: 0.55 of the font size per character of the longest line, 1.2 per line.
  TextSize measureText(std::string_view text, Font font) override;

  void drawImage(ImageId, double, double, double = 1, double = 1, double = 1) override {}
  bool saveImagePng(ImageId id, const std::string& path) override;
  bool saveSpritePng(SpriteId s, const std::string& path) override;
  bool saveScreenPng(const std::string& path) override;

  // The same registration as the drawing service; the art itself is never called.
  SpriteId registerVectorSprite(std::string name, double w, double h, double originX, double originY,
                                int frames, SpriteArtFn draw);

  // Paths that a save reported as written, oldest first.
  const std::vector<std::string>& savedPaths() const { return saved_; }

 protected:
  SpriteId makeSpriteFromImage(ImageId id, int x, int y, int w, int h, double originX,
                               double originY) override;

 private:
  std::vector<std::string> saved_;
};
