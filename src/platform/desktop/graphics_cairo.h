#pragma once
#include <cairo.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/builtin_sprites.h"
#include "platform/core/damage.h"
#include "platform/core/graphics_state.h"
#include "platform/core/log.h"
#include "platform/core/sprite_table.h"
#include "platform/desktop/surface_cache.h"

typedef struct _PangoContext PangoContext;
typedef struct _PangoFontMap PangoFontMap;
typedef struct _PangoLayout PangoLayout;
typedef struct _PangoFontDescription PangoFontDescription;

// A sprite as the cairo service keeps it: vector art or a pixel copy.
struct CairoSprite : SpriteRecord {
  SpriteArtFn draw;                   // vector art, or
  cairo_surface_t* pixels = nullptr;  // a pixel copy (sprites made from images)
  double slice = 0;                   // nine slices when scaled unevenly (vector art only)
};

// Draws with cairo into a frame of the window's pixel size, text with pango. Every space maps
// onto window pixels with one transform, so lines, text and sprites are sharp at any window size:
//   World: the camera's view onto its port (drawing outside the port is clipped);
//   Gui:   the GUI size (1080 x 1920 until set) stretched over the whole window;
//   Image: pixels of the target image, or window pixels when no target is set.
// While a target image is set, space() is Image; a space chosen meanwhile applies after
// resetTarget(). Each beginFrame() starts from opaque black. The window host shows frameData()
// after each endFrame(); where the window's own pixels can hold the frame, the host lends them
// (drawInto) and frames are drawn there, so showing one copies nothing.
//
// A frame's drawing is kept as a list of commands and rasterised at endFrame(). When the list,
// the window size, the camera and every sprite and image it can show are the same as the last
// frame's, the frame is not rasterised again: the last finished frame stands (framesDrawn()
// tells the host whether there is anything new to show). Drawing into an image, and changes to
// the images and sprites themselves, always make the next frame a drawn one. The state every
// service keeps (colour, spaces, images' sizes, the sprite table) is GraphicsState's.
class CairoGraphics : public SpriteGraphicsState<CairoSprite> {
 public:
  // assets: the asset folder (fonts/DejaVuSans.ttf is registered from it). log may be null.
  CairoGraphics(std::filesystem::path assets, Log* log);
  ~CairoGraphics() override;
  CairoGraphics(const CairoGraphics&) = delete;
  CairoGraphics& operator=(const CairoGraphics&) = delete;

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
  // Frames are drawn straight into these pixels from the next one on, whenever the window is
  // w × h: premultiplied ARGB32 rows of `stride` bytes, as cairo's own (the window's pixels, so
  // that showing a frame copies nothing). They must stay valid until stopDrawingInto(). The
  // first frame drawn into them is drawn whole, as is any frame after a time drawn elsewhere.
  // False (and nothing changes) for pixels cairo cannot draw into.
  bool drawInto(unsigned char* data, int w, int h, int stride);
  // Draws into pixels of its own again. A last frame that lies in the lent pixels is copied out
  // first, so frameData() goes on showing it after those are gone.
  void stopDrawingInto();
  // framesDrawn(): frames rasterised so far, a frame left as it was not counting;
  // lastFrameSkipped(): the last endFrame() kept the frame before it, its drawing being the same.
  // What the last drawn frame changed against the one before it, in window pixels. The whole
  // frame is new after a first frame, a new window size or camera, a changed image or sprite,
  // or a change over most of it; otherwise only these places were redrawn (none when all that
  // changed lies outside the window).
  bool lastFrameWhole() const { return damageWhole_; }
  const std::vector<DamageRect>& lastDamage() const { return damage_; }
  // Off: every frame that differs is drawn whole (to compare with, and for benches).
  void setPartialRedraw(bool on) { partial_ = on; }
  // Draws the last frame's commands again, whole, on a picture of its own, and gives the first
  // row where that differs from the frame shown (-1: none): checks a frame redrawn in part.
  int firstRowUnlikeWholeRedraw();
  // The sprite renderings kept for reuse, in bytes; they never grow past cacheLimit().
  std::size_t cacheBytes() const { return spriteCache_.bytes(); }
  std::size_t cacheLimit() const { return spriteCache_.limit(); }

 protected:
  void frameBegun(bool resized) override;
  bool finishFrame() override;
  void spaceChanged() override { submit(spaceCommand()); }
  bool makeImage(ImageId id, int w, int h) override;
  void dropImage(ImageId id) override;
  void targetPushed(ImageId id, bool exists) override;
  void targetPopped() override;
  void targetsDropped() override;
  SpriteId makeSpriteFromImage(ImageId id, int x, int y, int w, int h, double originX,
                               double originY) override;
  void dropSprite(SpriteId s) override;

 private:
  using SpriteEntry = CairoSprite;
  struct SliceKey {
    SpriteId sprite;
    int frame, w, h;
    std::uint32_t tint;
    auto operator<=>(const SliceKey&) const = default;
  };
  struct SliceKeyHash {
    std::size_t operator()(const SliceKey& k) const;
  };
  // A sprite rendering kept for reuse. Two sorts: the art at a scale bucket in a tint
  // (`placed` false), and that rendering as it lands on the device at one exact scale, alpha
  // and sub-pixel phase (`placed` true), which is then put down pixel for pixel.
  struct CacheKey {
    SpriteId sprite = 0;
    int frame = 0;
    int bucket = 0;
    std::uint32_t tint = 0;
    bool placed = false;
    std::int64_t sx = 0, sy = 0;  // device pixels per sprite unit, fixed point
    int alpha = 0;                // 0 to 255
    int phaseX = 0, phaseY = 0;   // in 64ths of a pixel
    friend bool operator==(const CacheKey&, const CacheKey&) = default;
  };
  struct CacheKeyHash {
    std::size_t operator()(const CacheKey& k) const;
  };
  using SpriteCache = SurfaceCache<CacheKey, CacheKeyHash>;
  using CacheEntry = SpriteCache::Entry;  // info: the art's steepest step between neighbouring pixels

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

  // One drawing call with the state it was made in.
  enum class Op : std::uint8_t { Clear, Line, Arrow, Circle, Rectangle, Sprite, Text, Image, Space };
  struct Command {
    Op op = Op::Clear;
    std::uint8_t a = 0, b = 0;  // outline; font and alignments; space
    Color color;                // colour, or a sprite's tint
    double alpha = 1;
    int id = 0, frame = 0;  // sprite or image
    std::array<double, 6> v{};
    std::string text;
    friend bool operator==(const Command&, const Command&) = default;
  };
  static Command command(Op op, Color color, double alpha, std::initializer_list<double> v = {});
  Command spaceCommand() const;
  // A line or circle as it lands on the device: its coverage is kept as a mask, to be filled
  // with whatever colour it is drawn in.
  struct ShapeKey {
    Op op = Op::Line;
    bool outline = false;
    std::array<double, 5> v{};
    std::array<double, 6> m{};  // the device matrix
    friend bool operator==(const ShapeKey&, const ShapeKey&) = default;
  };
  struct ShapeKeyHash {
    std::size_t operator()(const ShapeKey& k) const;
  };
  using ShapeCache = SurfaceCache<ShapeKey, ShapeKeyHash>;

  // What a frame shows besides its commands.
  struct FrameHeader {
    Camera camera;
    int w = 0, h = 0;
    std::uint64_t generation = 0;
    friend bool operator==(const FrameHeader&, const FrameHeader&) = default;
  };

  cairo_surface_t* shownSurface() const;
  void applyFrameSpace(cairo_t* c, const Command& space);
  // The device transform of a space command, and the window rectangle it clips to, if any.
  bool spaceTransform(const Command& space, cairo_matrix_t& m, std::optional<Rect>& clip, bool speak) const;
  // Where a drawing command can touch the window, drawn in that space; false when that is not
  // known (a clear: everything).
  bool deviceBounds(const Command& space, const Command& c, DamageRect& out);
  // A box of window pixels the command surely paints fully opaque, whatever lies below: a
  // changed place under it, with the commands from it on unchanged, shows what it showed.
  bool opaqueBox(const Command& space, const Command& c, DamageRect& out);
  // The part of a vector sprite's frame that is fully opaque, in sprite units around its
  // middle (x1, y1, x2, y2), found once from a rendering; none when its middle is not opaque.
  const std::optional<std::array<double, 4>>& opaqueInterior(SpriteId s, int frame);
  // Whether a drawing command can paint inside damage_ (with the margin its antialiasing and
  // placing may take); true when its reach is not known.
  bool reachesDamage(const Command& space, const Command& c);
  // Compares this frame's commands with the last one's: fills damage_ and damageWhole_.
  void findDamage();
  // While a frame is redrawn in its damaged places only, every clip starts from them.
  void clipToDamage(cairo_t* c) const;
  SpriteEntry* entry(SpriteId s);
  const SpriteEntry* entry(SpriteId s) const;

  // Either draws at once (into an image, or once the frame is being drawn as it goes) or keeps
  // the command for endFrame().
  void submit(Command&& c);
  void execute(cairo_t* c, const Command& cmd);
  // Rasterises the commands so far and draws the rest of the frame as it comes; overLast
  // draws over the last finished frame instead of beside it.
  void drawFrameNow(bool overLast = false);
  // Something a frame may show changed: the next frame is drawn.
  void changed() { ++generation_; }

  void rasterLine(cairo_t* c, double x1, double y1, double x2, double y2, double width, Color col, double a);
  void rasterSprite(cairo_t* c, const Command& cmd);
  CacheEntry* cachedFrame(SpriteId s, int frame, int bucket, Color tint);
  // The base rendering resampled onto a new picture of w x h whole pixels, the device's
  // (shiftX, shiftY) at its corner.
  // Fills (or strokes) the path the function makes, in the current user space, through a mask
  // of its own.
  static void fillThroughMask(cairo_t* c, Color col, double alpha, const std::function<void(cairo_t*)>& path,
                              bool stroke = false);
  static cairo_surface_t* renderPlaced(const CacheEntry& base, const cairo_matrix_t& toDevice, double shiftX,
                                       double shiftY, int w, int h, double alpha);
  // Puts a picture on whole pixels down over the frame, at `alpha`.
  static void paintPlaced(cairo_t* c, cairo_surface_t* placed, int x, int y, double alpha = 1);
  // An upright rendering as renderPlaced makes it, kept in the sprite cache.
  CacheEntry* placedFrame(const CacheKey& key, CacheEntry& base, const cairo_matrix_t& toDevice,
                          double shiftX, double shiftY, int w, int h, double alpha);
  CacheEntry* remember(const CacheKey& key, cairo_surface_t* surface);
  // Fills a line's or a circle's outline or disc through its kept mask.
  void rasterShape(cairo_t* c, const Command& cmd);
  cairo_surface_t* renderFrame(const SpriteEntry& e, int frame, double scale) const;
  void dropCache(SpriteId s);
  // The sprite drawn in nine slices into w x h pixels for a device scale of `scale`.
  // The nine-slice rendering at w × h. It is kept only once that size is asked for again: a
  // panel that grows or shrinks (a popup opening) asks for a new size every frame, and those
  // renderings are the caller's to destroy (`owned` true) once drawn.
  cairo_surface_t* slicedFrame(SpriteId s, int frame, Color tint, int w, int h, double scale, bool& owned);
  bool drawSliced(cairo_t* c, const SpriteEntry& e, SpriteId s, int frame, double xscale, double yscale,
                  Color tint, double alpha);
  PangoLayout* layout(std::string_view text, Font font, HAlign align);
  void registerFont(const std::filesystem::path& assets);

  // Whether the lent pixels are the window's size: frames are drawn there then.
  bool lentFits() const;

  cairo_surface_t* current_ = nullptr;   // a frame drawn while the last one must stay
  cairo_surface_t* finished_ = nullptr;  // the last finished frame (lent_ too, when drawn there)
  cairo_surface_t* drawing_ = nullptr;   // which of them the frame is drawn into
  cairo_surface_t* lent_ = nullptr;      // over pixels lent by the host (drawInto)
  cairo_t* frameCr_ = nullptr;           // while the frame is drawn as it goes
  std::vector<Target> targets_;          // as the state's targets, each with its cairo context

  std::vector<Command> commands_, lastCommands_;
  FrameHeader header_, lastHeader_;
  bool partial_ = true;
  bool damageWhole_ = true;
  bool clipping_ = false;  // the frame is being redrawn inside damage_ only
  std::vector<DamageRect> damage_;
  std::uint64_t generation_ = 0;

  std::map<ImageId, cairo_surface_t*> images_;  // the images' pixels
  SpriteCache spriteCache_;
  RepeatFilter<CacheKey, CacheKeyHash> spriteRepeats_;
  ShapeCache shapes_;
  RepeatFilter<ShapeKey, ShapeKeyHash> shapeRepeats_;
  std::map<std::pair<SpriteId, int>, std::optional<std::array<double, 4>>> interiors_;
  std::map<SliceKey, cairo_surface_t*> sliced_;
  std::size_t slicedBytes_ = 0;
  RepeatFilter<SliceKey, SliceKeyHash> sliceRepeats_;

  PangoFontMap* fontMap_ = nullptr;
  PangoContext* pango_ = nullptr;
  PangoFontDescription* fonts_[2] = {nullptr, nullptr};
  std::unordered_map<LayoutKey, PangoLayout*, LayoutKeyHash> layouts_;
};

// The drawing service as the headless driver takes it, for screenshots of headless runs.
std::unique_ptr<Graphics> makeCairoGraphics(const std::filesystem::path& assets, Log* log);
