#pragma once
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/builtin_sprites.h"
#include "platform/core/graphics.h"
#include "platform/core/log.h"
#include "platform/core/sprite_table.h"

// Draws nothing and keeps the state a game can read back: colour, alpha, spaces, GUI size,
// images and sprites with their sizes and origins (the built-in ones too, so image boxes work).
// Saving writes no file: it reports success for anything that exists and remembers the path.
class NullGraphics : public Graphics {
 public:
  NullGraphics();
  // The built-in sprites and the given art (as a drawing service loaded it), for comparing both.
  explicit NullGraphics(const std::vector<VectorSpriteArt>& art);
  // Also knows the SVG sprites, the same ones the drawing service does.
  explicit NullGraphics(Log* log);

  void beginFrame(const Camera& camera, int windowW, int windowH) override;
  void endFrame() override;
  void setSpace(DrawSpace space) override { space_ = space; }
  DrawSpace space() const override { return targets_.empty() ? space_ : DrawSpace::Image; }
  void setGuiSize(double w, double h) override;
  double guiWidth() const override { return guiW_; }
  double guiHeight() const override { return guiH_; }
  int windowWidth() const override { return windowW_; }
  int windowHeight() const override { return windowH_; }

  void setColor(Color c) override { color_ = c; }
  Color color() const override { return color_; }
  void setAlpha(double a) override;
  double alpha() const override { return alpha_; }

  void clear(Color, double = 1.0) override {}
  void line(double, double, double, double, double) override {}
  void arrow(double, double, double, double, double, double) override {}
  void circle(double, double, double, bool, double = 1.0) override {}
  void rectangle(double, double, double, double, bool, double = 1.0) override {}

  SpriteId sprite(std::string_view name) override;
  int spriteFrames(SpriteId s) const override;
  double spriteWidth(SpriteId s) const override;
  double spriteHeight(SpriteId s) const override;
  double spriteOriginX(SpriteId s) const override;
  double spriteOriginY(SpriteId s) const override;
  void drawSprite(SpriteId, int, double, double, double = 1, double = 1, double = 0,
                  Color = colors_basic::white, double = 1) override {}

  void text(double, double, std::string_view, Font, HAlign = HAlign::Left, VAlign = VAlign::Top) override {}
  // An estimate: 0.55 of the font size per character of the longest line, 1.2 per line.
  TextSize measureText(std::string_view text, Font font) override;

  ImageId createImage(int w, int h) override;
  void freeImage(ImageId id) override { images_.erase(id); }
  bool imageExists(ImageId id) const override { return images_.count(id) != 0; }
  int imageWidth(ImageId id) const override;
  int imageHeight(ImageId id) const override;
  void setTarget(ImageId id) override { targets_.push_back(id); }
  void resetTarget() override;
  void drawImage(ImageId, double, double, double = 1, double = 1, double = 1) override {}
  SpriteId spriteFromImage(ImageId id, int x, int y, int w, int h, double originX, double originY) override;
  void freeSprite(SpriteId s) override;
  bool saveImagePng(ImageId id, const std::string& path) override;
  bool saveSpritePng(SpriteId s, const std::string& path) override;
  bool saveScreenPng(const std::string& path) override;

  // The same registration as the drawing service; the art itself is never called.
  SpriteId registerVectorSprite(std::string name, double w, double h, double originX, double originY,
                                int frames, SpriteArtFn draw);

  const Camera& camera() const { return camera_; }
  // Paths that a save reported as written, oldest first.
  const std::vector<std::string>& savedPaths() const { return saved_; }

 private:
  struct SpriteInfo {
    bool alive = false;
    std::string name;
    double w = 0, h = 0, originX = 0, originY = 0;
    int frames = 1;
  };

  Camera camera_;
  int windowW_ = 0, windowH_ = 0;
  bool framed_ = false;
  double guiW_ = 1080, guiH_ = 1920;
  DrawSpace space_ = DrawSpace::World;
  Color color_ = colors_basic::white;
  double alpha_ = 1;
  struct Size {
    int w, h;
  };
  std::map<ImageId, Size> images_;
  ImageId nextImage_ = 1;
  std::vector<ImageId> targets_;
  SpriteTable<SpriteInfo> sprites_;
  std::vector<std::string> saved_;
};
