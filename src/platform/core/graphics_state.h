#pragma once
#include <cmath>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/graphics.h"
#include "platform/core/log.h"
#include "platform/core/sprite_table.h"

// What every graphics service keeps the same way, whatever it draws with: the frame's camera and
// window size, the spaces (GUI size and port, the world's zoom, the target images), the current
// colour, alpha and text shadow, and the off-screen images' sizes. A service derives from it
// and draws; it hears of the changes that matter to its drawing through the hooks below.
//
// Bad values are refused here, each with one log line when a log is given: a GUI size that is
// not positive, an image too big, a target that is not an image, an unmatched resetTarget().
class GraphicsState : public Graphics {
 public:
  // The largest side of the window, an image or a sprite made from one.
  static constexpr int kMaxImageSide = 16384;
  // The game's fonts' sizes in world units.
  static constexpr double fontSize(Font f) { return f == Font::Font_50 ? 50 : 30; }

  // The window's size is held to 1 .. kMaxImageSide pixels; image targets left set are reset.
  void beginFrame(const Camera& camera, int windowW, int windowH) final;
  void endFrame() final;
  void setSpace(DrawSpace space) final;
  DrawSpace space() const final { return targets_.empty() ? space_ : DrawSpace::Image; }
  void setGuiSize(double w, double h) final;
  double guiWidth() const final { return guiW_; }
  double guiHeight() const final { return guiH_; }
  void setGuiPort(std::optional<Rect> port) final;
  int windowWidth() const final { return windowW_; }
  int windowHeight() const final { return windowH_; }

  void setColor(Color c) final { color_ = c; }
  Color color() const final { return color_; }
  void setAlpha(double a) final;
  double alpha() const final { return alpha_; }
  void setTextShadow(bool on) final { textShadow_ = on; }
  void setWorldZoom(double scale, double cx, double cy) final;

  ImageId createImage(int w, int h) final;
  void freeImage(ImageId id) final;
  bool imageExists(ImageId id) const final { return images_.count(id) != 0; }
  int imageWidth(ImageId id) const final;
  int imageHeight(ImageId id) const final;
  // Pushed even when there is no such image, so the matching resetTarget() stays matched; what
  // is drawn meanwhile goes nowhere.
  void setTarget(ImageId id) override;
  void resetTarget() override;

  // The camera of the frame begun last.
  const Camera& camera() const { return camera_; }
  // Frames finished that were drawn; a frame left as the one before it does not count.
  std::uint64_t framesDrawn() const { return framesDrawn_; }
  // Whether the last endFrame() left the frame before it standing, its drawing being the same.
  bool lastFrameSkipped() const { return lastSkipped_; }

 protected:
  // The world space's zoom about a world point; a scale of 1 is always about (0, 0).
  struct WorldZoom {
    double scale = 1, x = 0, y = 0;
  };

  explicit GraphicsState(Log* log) : log_(log) {}

  void say(const std::string& text) const;
  Log* logger() const { return log_; }

  // Between beginFrame() and endFrame().
  bool inFrame() const { return inFrame_; }
  // Whether any frame began yet (there is a screen to save).
  bool framed() const { return framed_; }
  // The space chosen for the frame; it applies whenever no image is the target.
  DrawSpace frameSpace() const { return space_; }
  bool drawingIntoImage() const { return !targets_.empty(); }
  // The innermost target image; 0 when drawing goes to the frame.
  ImageId targetImage() const { return targets_.empty() ? 0 : targets_.back(); }
  std::optional<Rect> guiPort() const { return guiPort_; }
  const WorldZoom& worldZoom() const { return zoom_; }
  bool textShadow() const { return textShadow_; }

  // --- hooks ----------------------------------------------------------------------------------
  // A frame began; its camera and window size are set (`resized`: another size than the last).
  virtual void frameBegun(bool resized) { (void)resized; }
  // The frame ends: draw what it kept, or leave the last frame standing; true when it was drawn.
  virtual bool finishFrame() { return true; }
  // While the frame is the target, the space in force or what it depends on changed: the GUI
  // size or port in the GUI space, the zoom in the world space, or the space itself.
  virtual void spaceChanged() {}
  // The service's own side of a new image (after the size is checked); false, with its own
  // log line, when it cannot make one.
  virtual bool makeImage(ImageId id, int w, int h) {
    (void)id, (void)w, (void)h;
    return true;
  }
  // An existing image goes; it is still known while this runs.
  virtual void dropImage(ImageId id) { (void)id; }
  // A target was pushed (`exists`: it is an image), or the innermost one popped; image
  // targets left set when a frame begins are all dropped at once.
  virtual void targetPushed(ImageId id, bool exists) { (void)id, (void)exists; }
  virtual void targetPopped() {}
  virtual void targetsDropped() {}

 private:
  struct Size {
    int w, h;
  };

  Log* log_ = nullptr;
  Camera camera_;
  int windowW_ = 0, windowH_ = 0;
  bool inFrame_ = false, framed_ = false, lastSkipped_ = false;
  std::uint64_t framesDrawn_ = 0;
  double guiW_ = 1080, guiH_ = 1920;
  std::optional<Rect> guiPort_;
  DrawSpace space_ = DrawSpace::World;
  WorldZoom zoom_;
  bool textShadow_ = false;
  Color color_ = colors_basic::white;
  double alpha_ = 1;
  std::map<ImageId, Size> images_;
  ImageId nextImage_ = 1;
  std::vector<ImageId> targets_;
};

// The part of a sprite every service keeps; a service's own record may add what it draws with.
struct SpriteRecord {
  bool alive = false;
  std::string name;
  double w = 0, h = 0, originX = 0, originY = 0;
  int frames = 1;
};

// The state with the sprite table: lookups by name and the sizes and origins answered from the
// service's own records (`Sprite` as SpriteTable asks).
template <class Sprite>
class SpriteGraphicsState : public GraphicsState {
 public:
  SpriteId sprite(std::string_view name) final {
    if (SpriteId id = sprites_.byName(name)) return id;
    say("graphics: there is no sprite named " + std::string(name));
    return 0;
  }
  int spriteFrames(SpriteId s) const final { return sprites_.frames(s); }
  double spriteWidth(SpriteId s) const final { return sprites_.width(s); }
  double spriteHeight(SpriteId s) const final { return sprites_.height(s); }
  double spriteOriginX(SpriteId s) const final { return sprites_.originX(s); }
  double spriteOriginY(SpriteId s) const final { return sprites_.originY(s); }

  // A sprite copied from part of an existing image, w x h within kMaxImageSide, with a finite
  // origin; 0 (and a log line) otherwise.
  SpriteId spriteFromImage(ImageId id, int x, int y, int w, int h, double originX, double originY) final {
    if (!imageExists(id) || w < 1 || h < 1 || w > kMaxImageSide || h > kMaxImageSide ||
        !std::isfinite(originX) || !std::isfinite(originY)) {
      say("graphics: cannot make a sprite from image " + std::to_string(id) + " at " + std::to_string(w) +
          " x " + std::to_string(h));
      return 0;
    }
    return makeSpriteFromImage(id, x, y, w, h, originX, originY);
  }
  void freeSprite(SpriteId s) final {
    if (!sprites_.find(s)) return;
    dropSprite(s);
    sprites_.erase(s);
  }

 protected:
  explicit SpriteGraphicsState(Log* log) : GraphicsState(log) {}

  // The service's sprite from the checked part of the image, put in the table.
  virtual SpriteId makeSpriteFromImage(ImageId id, int x, int y, int w, int h, double originX,
                                       double originY) = 0;
  // An existing sprite goes; it is still in the table while this runs.
  virtual void dropSprite(SpriteId s) { (void)s; }

  SpriteTable<Sprite> sprites_;
};
