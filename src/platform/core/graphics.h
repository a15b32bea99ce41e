#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/camera.h"
#include "platform/core/color.h"

// Fonts of the game: DejaVu Sans at 30 and 50 world units.
enum class Font { Font_30, Font_50 };
enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };

// Handles. 0 is never a valid handle.
using ImageId = int;   // an off-screen image (a pixel surface)
using SpriteId = int;  // a sprite: one or more frames with an origin

struct TextSize {
  double w = 0, h = 0;
};

// Where drawing calls land and how their coordinates are read.
enum class DrawSpace {
  World,  // world units through the camera of view 0 onto the window
  Gui,    // GUI layer units, stretched over the whole window
  Image,  // pixels of the current target image
};

// All drawing. Coordinates are those of the current space; angles in degrees counterclockwise.
// The current colour and alpha apply to lines, shapes and text; sprites take their own tint.
class Graphics {
 public:
  virtual ~Graphics() = default;

  // --- frame and spaces ---------------------------------------------------------------------
  // Starts a frame for a window of the given pixel size; the world space uses the camera.
  virtual void beginFrame(const Camera& camera, int windowW, int windowH) = 0;
  virtual void endFrame() = 0;
  virtual void setSpace(DrawSpace space) = 0;
  virtual DrawSpace space() const = 0;
  virtual void setGuiSize(double w, double h) = 0;
  virtual double guiWidth() const = 0;
  virtual double guiHeight() const = 0;
  // Where on the window the GUI layer lies: the whole window unless a port is given. The
  // runtime lays it over the camera's port, so the GUI layer and the view stay one picture.
  virtual void setGuiPort(std::optional<Rect> port) { (void)port; }
  virtual int windowWidth() const = 0;
  virtual int windowHeight() const = 0;

  // --- state --------------------------------------------------------------------------------
  virtual void setColor(Color c) = 0;
  virtual Color color() const = 0;
  virtual void setAlpha(double a) = 0;
  virtual double alpha() const = 0;

  // --- primitives ---------------------------------------------------------------------------
  virtual void clear(Color c, double alpha = 1.0) = 0;  // the whole current target
  virtual void line(double x1, double y1, double x2, double y2, double width) = 0;
  // A line with a filled triangular head of the given size at (x2, y2).
  virtual void arrow(double x1, double y1, double x2, double y2, double headSize, double width) = 0;
  virtual void circle(double x, double y, double r, bool outline, double outlineWidth = 1.0) = 0;
  virtual void rectangle(double x1, double y1, double x2, double y2, bool outline,
                         double outlineWidth = 1.0) = 0;

  // --- sprites ------------------------------------------------------------------------------
  // Looks a sprite up by its name ("Spr_Node"); 0 when there is none (and one log line).
  virtual SpriteId sprite(std::string_view name) = 0;
  virtual int spriteFrames(SpriteId s) const = 0;
  virtual double spriteWidth(SpriteId s) const = 0;
  virtual double spriteHeight(SpriteId s) const = 0;
  virtual double spriteOriginX(SpriteId s) const = 0;
  virtual double spriteOriginY(SpriteId s) const = 0;
  // Draws a frame with its origin at (x, y); a scale of -1 mirrors; the tint multiplies.
  virtual void drawSprite(SpriteId s, int frame, double x, double y, double xscale = 1, double yscale = 1,
                          double angle = 0, Color tint = colors_basic::white, double alpha = 1) = 0;

  // --- text ---------------------------------------------------------------------------------
  // Text in the current colour and alpha; '\n' breaks lines.
  virtual void text(double x, double y, std::string_view text, Font font, HAlign h = HAlign::Left,
                    VAlign v = VAlign::Top) = 0;
  virtual TextSize measureText(std::string_view text, Font font) = 0;
  // While on, text is drawn over a soft dark shadow of itself (white text on the palette's
  // fills). A service that cannot draw one draws the text alone.
  virtual void setTextShadow(bool on) { (void)on; }

  // --- zoom ---------------------------------------------------------------------------------
  // Scales what the world space draws by `scale` about the world point (cx, cy), until set back
  // to 1 (a popup that grows as it opens). The runtime sets it back after each entity's draw.
  virtual void setWorldZoom(double scale, double cx, double cy) { (void)scale, (void)cx, (void)cy; }

  // --- off-screen images --------------------------------------------------------------------
  virtual ImageId createImage(int w, int h) = 0;  // transparent; 0 on failure
  virtual void freeImage(ImageId id) = 0;
  virtual bool imageExists(ImageId id) const = 0;
  virtual int imageWidth(ImageId id) const = 0;
  virtual int imageHeight(ImageId id) const = 0;
  // Drawing goes into the image (pixel space) until resetTarget(); targets nest.
  virtual void setTarget(ImageId id) = 0;
  virtual void resetTarget() = 0;
  virtual void drawImage(ImageId id, double x, double y, double xscale = 1, double yscale = 1,
                         double alpha = 1) = 0;
  // A sprite made from a copy of part of an image, with its origin.
  virtual SpriteId spriteFromImage(ImageId id, int x, int y, int w, int h, double originX,
                                   double originY) = 0;
  virtual void freeSprite(SpriteId s) = 0;
  virtual bool saveImagePng(ImageId id, const std::string& path) = 0;
  // Several images at once, each to its own path; true for each one written. A service may
  // write them side by side (large contact sheets spend most of their time in the encoder).
  virtual std::vector<bool> saveImagesPng(const std::vector<std::pair<ImageId, std::string>>& files) {
    std::vector<bool> written;
    for (const auto& [id, path] : files) written.push_back(saveImagePng(id, path));
    return written;
  }
  virtual bool saveSpritePng(SpriteId s, const std::string& path) = 0;
  // The last finished frame as the player saw it.
  virtual bool saveScreenPng(const std::string& path) = 0;
};
