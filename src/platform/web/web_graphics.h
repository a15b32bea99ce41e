#pragma once
#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/damage.h"
#include "platform/core/graphics_state.h"
#include "platform/core/log.h"
#include "platform/core/sprite_table.h"

// Drawing on the page's canvas 2D context. The page script (web/zerindel-page.js) holds the
// canvases: the visible one, one per off-screen image and the sprite renderings with their
// tints. This side keeps what the game reads back (spaces, sizes, origins, colour, alpha), so
// every query answers without a trip to the page.
class WebGraphics : public SpriteGraphicsState<SpriteRecord> {
 public:
  // The built-in sprites and the SVG sprites of the converted art table.
  explicit WebGraphics(Log* log);

  void clear(Color c, double alpha = 1.0) override;
  void line(double x1, double y1, double x2, double y2, double width) override;
  void arrow(double x1, double y1, double x2, double y2, double headSize, double width) override;
  void circle(double x, double y, double r, bool outline, double outlineWidth = 1.0) override;
  void rectangle(double x1, double y1, double x2, double y2, bool outline,
                 double outlineWidth = 1.0) override;

  void drawSprite(SpriteId s, int frame, double x, double y, double xscale = 1, double yscale = 1,
                  double angle = 0, Color tint = colors_basic::white, double alpha = 1) override;

  void text(double x, double y, std::string_view text, Font font, HAlign h = HAlign::Left,
            VAlign v = VAlign::Top) override;
  TextSize measureText(std::string_view text, Font font) override;

  void drawImage(ImageId id, double x, double y, double xscale = 1, double yscale = 1,
                 double alpha = 1) override;
  // PNGs leave the page as downloads named after the path's last part.
  bool saveImagePng(ImageId id, const std::string& path) override;
  bool saveSpritePng(SpriteId s, const std::string& path) override;
  bool saveScreenPng(const std::string& path) override;

  // A sprite whose art the page has (a built-in drawing or converted art it was given).
  // `slice` above 0: drawn in nine slices when scaled unevenly (see VectorSpriteArt::slice).
  SpriteId registerPageSprite(const std::string& name, double w, double h, double originX, double originY,
                              int frames, double slice = 0);
  // lastFrameSkipped(): the last endFrame() left the canvas as it was, the frame making the same
  // calls as the one before it; framesDrawn(): how many frames went to the canvas.
  // Whether the last frame drawn went to the whole canvas, or only to the places it changed.
  bool lastFrameWhole() const { return damage_.empty(); }
  // Draws the last frame again, whole, at once: to check a frame drawn in part against.
  void redrawLastWhole();

 protected:
  void frameBegun(bool resized) override;
  bool finishFrame() override;
  void spaceChanged() override { applySpace(); }
  bool makeImage(ImageId id, int w, int h) override;
  void dropImage(ImageId id) override;
  void targetPushed(ImageId id, bool exists) override;
  void targetPopped() override;
  SpriteId makeSpriteFromImage(ImageId id, int x, int y, int w, int h, double originX,
                               double originY) override;
  void dropSprite(SpriteId s) override;

 private:
  // One call to the page's canvas within a frame. A frame's calls are kept until it ends: one
  // that makes the same calls as the last one, on the same images and sprites, is not sent at
  // all, so a still screen costs the canvas nothing.
  struct Call {
    enum class Op : std::uint8_t { Space, Clear, Line, Arrow, Circle, Rectangle, Sprite, Text, Image };
    Call(Op o, std::initializer_list<double> values, std::string t = {}) : op(o), text(std::move(t)) {
      std::copy_n(values.begin(), std::min(values.size(), v.size()), v.begin());
    }
    Op op;
    std::array<double, 13> v{};
    std::string text;
    bool operator==(const Call&) const = default;
  };
  struct FrameStart {
    std::array<double, 10> v{};
    std::uint64_t generation = 0;
    bool operator==(const FrameStart&) const = default;
  };
  void applySpace();
  // Keeps the call for the end of the frame (sending it at once once the frame goes out as it
  // is made); outside a frame, or into an image, sends it at once.
  void submit(Call c);
  static void send(const Call& c);
  // An image or sprite changes mid-frame: what the frame drew so far goes to the canvas now
  // (it shows them as they were), and the rest of the frame as it comes.
  void changed();
  // Where this frame's calls differ from the last frame's, in canvas pixels: fills damage_, or
  // leaves it empty when the frame is to be drawn whole.
  void findDamage();
  // Where a call can touch the canvas, drawn in the given space; false when that is not known.
  bool deviceBox(const Call& space, const Call& c, DamageRect& out);
  // Whether a call can paint inside damage_ (with the margin the changed places were given);
  // true when its reach is not known.
  bool reachesDamage(const Call& space, const Call& c);
  std::vector<DamageRect> damage_;
  std::vector<Call> calls_, lastCalls_;
  FrameStart start_, lastStart_;
  std::uint64_t generation_ = 0;
  bool sending_ = false, haveLast_ = false;
  bool unseen_ = false;  // the frame's changes all lie outside the canvas
};
