/*
 * Sits between drawing code and another graphics service to note which texts reach the screen. The
 * wrapped service holds the drawing state, such as colour, space and target, so most calls are
 * plain forwards. Only the frame calls and text do more: beginFrame copies the camera and empties
 * the working list, text adds to it, and endFrame makes it the list that lastFrameTexts returns. A
 * text sent straight to the wrapped service is not noted.
 */
#pragma once
#include <string>
#include <vector>

#include "platform/core/graphics.h"

// A text as it was drawn on the screen, in world units (GUI texts converted through the view).
struct DrawnText {
  // An owned copy, since the string_view passed to text may not outlive the call.
  std::string text;
  // The point given to text, not the top left corner of the letters; the alignment is not stored.
  double x = 0, y = 0;
  Font font = Font::Font_30;
};

// Passes every call to another graphics service and keeps the texts each frame drew on the
// screen, in drawing order (texts drawn into off-screen images are not on the screen). The
// dump reads them (the headless driver's and the web page's), so a check can read a title
// without pixels.
class GraphicsRecorder : public Graphics {
 public:
  // The inner service is held by reference and not owned, so it must outlive the recorder.
  explicit GraphicsRecorder(Graphics& inner) : g_(inner) {}

  // The texts of the last finished frame.
  const std::vector<DrawnText>& lastFrameTexts() const { return last_; }

  void beginFrame(const Camera& camera, int windowW, int windowH) override;
  // Until this runs, lastFrameTexts still gives the previous frame's texts, even halfway through
  // drawing a new one.
  void endFrame() override;
  void setSpace(DrawSpace space) override { g_.setSpace(space); }
  void setTextShadow(bool on) override { g_.setTextShadow(on); }
  // The zoom is only passed on; a text drawn under it is noted at the coordinates it was given.
  void setWorldZoom(double scale, double cx, double cy) override { g_.setWorldZoom(scale, cx, cy); }
  // Asked of the inner service rather than remembered here, so text judges by the space that is
  // really in force.
  DrawSpace space() const override { return g_.space(); }
  void setGuiSize(double w, double h) override { g_.setGuiSize(w, h); }
  // text divides by this size to turn GUI positions into world units, and leaves them unconverted
  // if either side is not above 0.
  double guiWidth() const override { return g_.guiWidth(); }
  double guiHeight() const override { return g_.guiHeight(); }
  void setGuiPort(std::optional<Rect> port) override { g_.setGuiPort(port); }
  int windowWidth() const override { return g_.windowWidth(); }
  int windowHeight() const override { return g_.windowHeight(); }

  void setColor(Color c) override { g_.setColor(c); }
  Color color() const override { return g_.color(); }
  void setAlpha(double a) override { g_.setAlpha(a); }
  double alpha() const override { return g_.alpha(); }

  void clear(Color c, double alpha = 1.0) override { g_.clear(c, alpha); }
  void line(double x1, double y1, double x2, double y2, double width) override {
    g_.line(x1, y1, x2, y2, width);
  }
  void arrow(double x1, double y1, double x2, double y2, double headSize, double width) override {
    g_.arrow(x1, y1, x2, y2, headSize, width);
  }
  void circle(double x, double y, double r, bool outline, double outlineWidth = 1.0) override {
    g_.circle(x, y, r, outline, outlineWidth);
  }
  void rectangle(double x1, double y1, double x2, double y2, bool outline,
                 double outlineWidth = 1.0) override {
    g_.rectangle(x1, y1, x2, y2, outline, outlineWidth);
  }

  SpriteId sprite(std::string_view name) override { return g_.sprite(name); }
  int spriteFrames(SpriteId s) const override { return g_.spriteFrames(s); }
  double spriteWidth(SpriteId s) const override { return g_.spriteWidth(s); }
  double spriteHeight(SpriteId s) const override { return g_.spriteHeight(s); }
  double spriteOriginX(SpriteId s) const override { return g_.spriteOriginX(s); }
  double spriteOriginY(SpriteId s) const override { return g_.spriteOriginY(s); }
  // The defaults repeat those of Graphics because C++ takes default arguments from the static type
  // of the object in the call.
  void drawSprite(SpriteId s, int frame, double x, double y, double xscale = 1, double yscale = 1,
                  double angle = 0, Color tint = colors_basic::white, double alpha = 1) override {
    g_.drawSprite(s, frame, x, y, xscale, yscale, angle, tint, alpha);
  }

  void text(double x, double y, std::string_view text, Font font, HAlign h = HAlign::Left,
            VAlign v = VAlign::Top) override;
  TextSize measureText(std::string_view text, Font font) override { return g_.measureText(text, font); }

  ImageId createImage(int w, int h) override { return g_.createImage(w, h); }
  void freeImage(ImageId id) override { g_.freeImage(id); }
  bool imageExists(ImageId id) const override { return g_.imageExists(id); }
  int imageWidth(ImageId id) const override { return g_.imageWidth(id); }
  int imageHeight(ImageId id) const override { return g_.imageHeight(id); }
  // No target is tracked here; text leaves out what is drawn while the inner service reports the
  // Image space.
  void setTarget(ImageId id) override { g_.setTarget(id); }
  void resetTarget() override { g_.resetTarget(); }
  void drawImage(ImageId id, double x, double y, double xscale = 1, double yscale = 1,
                 double alpha = 1) override {
    g_.drawImage(id, x, y, xscale, yscale, alpha);
  }
  SpriteId spriteFromImage(ImageId id, int x, int y, int w, int h, double originX, double originY) override {
    return g_.spriteFromImage(id, x, y, w, h, originX, originY);
  }
  void freeSprite(SpriteId s) override { g_.freeSprite(s); }
  // The inherited saveImagesPng comes through here once for each file, in order.
  bool saveImagePng(ImageId id, const std::string& path) override { return g_.saveImagePng(id, path); }
  bool saveSpritePng(SpriteId s, const std::string& path) override { return g_.saveSpritePng(s, path); }
  bool saveScreenPng(const std::string& path) override { return g_.saveScreenPng(path); }

 private:
  Graphics& g_;
  // The view of the frame being drawn, copied so that later changes to the caller's camera do not
  // shift the GUI conversion.
  Camera camera_;
  // A reference from lastFrameTexts points at last_, whose contents endFrame replaces, so copy the
  // list to keep it longer.
  std::vector<DrawnText> current_, last_;
};
