#pragma once
#include <cairo.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/builtin_sprites.h"
#include "platform/graphics.h"
#include "platform/log.h"
#include "platform/sprite_table.h"

typedef struct _PangoContext PangoContext;
typedef struct _PangoFontMap PangoFontMap;
typedef struct _PangoLayout PangoLayout;
typedef struct _PangoFontDescription PangoFontDescription;

// Draws with cairo into a frame of the window's pixel size, text with pango. Every space maps
// onto window pixels with one transform, so lines, text and sprites are sharp at any window size:
//   World: the camera's view onto its port (drawing outside the port is clipped);
//   Gui:   the GUI size (1080 x 1920 until set) stretched over the whole window;
//   Image: pixels of the target image, or window pixels when no target is set.
// While a target image is set, space() is Image; a space chosen meanwhile applies after
// resetTarget(). Each beginFrame() starts from opaque black. The window host shows frameData()
// after each endFrame().
class CairoGraphics : public Graphics {
 public:
  // assets: the asset folder (fonts/DejaVuSans.ttf is registered from it). log may be null.
  CairoGraphics(std::filesystem::path assets, Log* log);
  ~CairoGraphics() override;
  CairoGraphics(const CairoGraphics&) = delete;
  CairoGraphics& operator=(const CairoGraphics&) = delete;

  void beginFrame(const Camera& camera, int windowW, int windowH) override;
  void endFrame() override;
  void setSpace(DrawSpace space) override;
  DrawSpace space() const override;
  void setGuiSize(double w, double h) override;
  double guiWidth() const override { return guiW_; }
  double guiHeight() const override { return guiH_; }
  void setGuiPort(std::optional<Rect> port) override;
  int windowWidth() const override { return windowW_; }
  int windowHeight() const override { return windowH_; }

  void setColor(Color c) override { color_ = c; }
  Color color() const override { return color_; }
  void setAlpha(double a) override;
  double alpha() const override { return alpha_; }

  void clear(Color c, double alpha = 1.0) override;
  void line(double x1, double y1, double x2, double y2, double width) override;
  void arrow(double x1, double y1, double x2, double y2, double headSize, double width) override;
  void circle(double x, double y, double r, bool outline, double outlineWidth = 1.0) override;
  void rectangle(double x1, double y1, double x2, double y2, bool outline,
                 double outlineWidth = 1.0) override;

  SpriteId sprite(std::string_view name) override;
  int spriteFrames(SpriteId s) const override;
  double spriteWidth(SpriteId s) const override;
  double spriteHeight(SpriteId s) const override;
  double spriteOriginX(SpriteId s) const override;
  double spriteOriginY(SpriteId s) const override;
  void drawSprite(SpriteId s, int frame, double x, double y, double xscale = 1, double yscale = 1,
                  double angle = 0, Color tint = colors_basic::white, double alpha = 1) override;

  void text(double x, double y, std::string_view text, Font font, HAlign h = HAlign::Left,
            VAlign v = VAlign::Top) override;
  TextSize measureText(std::string_view text, Font font) override;

  ImageId createImage(int w, int h) override;
  void freeImage(ImageId id) override;
  bool imageExists(ImageId id) const override;
  int imageWidth(ImageId id) const override;
  int imageHeight(ImageId id) const override;
  void setTarget(ImageId id) override;
  void resetTarget() override;
  void drawImage(ImageId id, double x, double y, double xscale = 1, double yscale = 1,
                 double alpha = 1) override;
  SpriteId spriteFromImage(ImageId id, int x, int y, int w, int h, double originX, double originY) override;
  void freeSprite(SpriteId s) override;
  bool saveImagePng(ImageId id, const std::string& path) override;
  // One encoder thread per image: cairo's PNG writer is the slow part of a contact sheet.
  std::vector<bool> saveImagesPng(const std::vector<std::pair<ImageId, std::string>>& files) override;
  bool saveSpritePng(SpriteId s, const std::string& path) override;
  bool saveScreenPng(const std::string& path) override;

  // Adds a sprite drawn by code. draw paints one frame in sprite units, the box (0, 0) to (w, h),
  // in any colours; white parts take a tint exactly. The art is rendered once per frame and
  // device scale in use and cached. A name already taken is replaced (the old id stays valid
  // and shows the new art). Returns 0 for a bad size or frame count.
  SpriteId registerVectorSprite(std::string name, double w, double h, double originX, double originY,
                                int frames, SpriteArtFn draw, double slice = 0);

  // The last finished frame (the current one until the first endFrame): premultiplied ARGB32
  // rows of frameStride() bytes, frameWidth() × frameHeight() pixels. Null before any frame.
  const unsigned char* frameData() const;
  int frameStride() const;
  int frameWidth() const;
  int frameHeight() const;
  cairo_surface_t* frameSurface();

 private:
  struct SpriteEntry {
    bool alive = false;
    std::string name;
    double w = 0, h = 0, originX = 0, originY = 0;
    int frames = 1;
    SpriteArtFn draw;                   // vector art, or
    cairo_surface_t* pixels = nullptr;  // a pixel copy (sprites made from images)
    double slice = 0;                   // nine slices when scaled unevenly (vector art only)
  };
  struct SliceKey {
    SpriteId sprite;
    int frame, w, h;
    std::uint32_t tint;
    auto operator<=>(const SliceKey&) const = default;
  };
  struct CacheKey {
    SpriteId sprite;
    int frame;
    int bucket;
    std::uint32_t tint;
    friend bool operator==(const CacheKey&, const CacheKey&) = default;
  };
  struct CacheKeyHash {
    std::size_t operator()(const CacheKey& k) const;
  };
  struct Target {
    ImageId image = 0;
    cairo_t* cr = nullptr;  // null when the image did not exist: drawing is dropped
  };
  struct LayoutKey {
    Font font;
    HAlign align;
    std::string text;
    friend bool operator==(const LayoutKey&, const LayoutKey&) = default;
  };
  struct LayoutKeyHash {
    std::size_t operator()(const LayoutKey& k) const;
  };

  cairo_t* cr() const;
  void applyFrameSpace();
  void setSource(cairo_t* c) const;
  void say(const std::string& text) const;
  SpriteEntry* entry(SpriteId s);
  const SpriteEntry* entry(SpriteId s) const;
  cairo_surface_t* cachedFrame(SpriteId s, int frame, int bucket, Color tint);
  cairo_surface_t* renderFrame(const SpriteEntry& e, int frame, double scale) const;
  void dropCache(SpriteId s);
  // The sprite drawn in nine slices into w x h pixels for a device scale of `scale`.
  cairo_surface_t* slicedFrame(SpriteId s, int frame, Color tint, int w, int h, double scale);
  bool drawSliced(cairo_t* c, const SpriteEntry& e, SpriteId s, int frame, double xscale, double yscale,
                  Color tint, double alpha);
  PangoLayout* layout(std::string_view text, Font font, HAlign align);
  void registerFont(const std::filesystem::path& assets);

  Log* log_ = nullptr;
  Camera camera_;
  int windowW_ = 0, windowH_ = 0;
  double guiW_ = 1080, guiH_ = 1920;
  std::optional<Rect> guiPort_;
  DrawSpace frameSpace_ = DrawSpace::World;
  Color color_ = colors_basic::white;
  double alpha_ = 1;

  cairo_surface_t* current_ = nullptr;   // the frame being drawn
  cairo_surface_t* finished_ = nullptr;  // the last finished frame
  cairo_t* frameCr_ = nullptr;           // set between beginFrame and endFrame
  std::vector<Target> targets_;

  std::map<ImageId, cairo_surface_t*> images_;
  ImageId nextImage_ = 1;

  SpriteTable<SpriteEntry> sprites_;
  std::unordered_map<CacheKey, cairo_surface_t*, CacheKeyHash> cache_;
  std::size_t cacheBytes_ = 0;
  std::map<SliceKey, cairo_surface_t*> sliced_;

  PangoFontMap* fontMap_ = nullptr;
  PangoContext* pango_ = nullptr;
  PangoFontDescription* fonts_[2] = {nullptr, nullptr};
  std::unordered_map<LayoutKey, PangoLayout*, LayoutKeyHash> layouts_;
};
