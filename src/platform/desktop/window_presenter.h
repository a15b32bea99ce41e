#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/damage.h"
#include "platform/core/log.h"

struct SDL_Window;
class CairoGraphics;

// How finished frames reach the window.
enum class Renderer {
  Software,  // drawn (or copied) into the window's own surface: no OpenGL, little memory, quick to start
  Gl,        // SDL's accelerated renderer, streaming each frame into a texture
};

// "software" or "gl"; no value for any other name.
std::optional<Renderer> rendererNamed(std::string_view name);

// Puts frames (premultiplied ARGB32 rows, opaque) on a window and tells its size in pixels,
// which is the size frames should be drawn at.
class WindowPresenter {
 public:
  virtual ~WindowPresenter() = default;
  virtual int pixelWidth() const = 0;
  virtual int pixelHeight() const = 0;
  // Shows a frame; one of another size than the window is stretched over it. With `changed`,
  // the frame differs from the one presented before it only there, and a presenter that keeps
  // the window's pixels may copy and show just those places.
  virtual void present(const unsigned char* data, int stride, int w, int h,
                       const std::vector<DamageRect>* changed = nullptr) = 0;
  // Shows the last frame presented again (the window was uncovered or restored).
  virtual void repaint() = 0;

  // Puts the drawing service's last finished frame on the window when it is one not shown yet
  // (true then): only its changed places when it is the one frame after the last shown,
  // otherwise whole. Where the window's own pixels can hold the frames, the service is lent
  // them for the next ones, and showing those copies nothing; the service is then to outlive
  // the presenter, which gives them back as it goes.
  bool show(CairoGraphics& graphics);

  // Lends the service the window's own pixels to draw the next frames into, where they can
  // hold them, and takes them back (the service keeping a copy of its last frame) before they
  // may go. show() does so after each frame; a host that does so before the first frame spares
  // the service a frame's worth of pixels of its own. A presenter without such pixels lends
  // nothing.
  virtual void lend(CairoGraphics&) {}

  // The presenter of that kind for the window, or null with the reason on `error`. Where the
  // window has no surface of its own, SDL's renderer stands in; where that has no accelerated
  // renderer, SDL's software one does.
  static std::unique_ptr<WindowPresenter> make(SDL_Window* window, Renderer kind, Log* log,
                                               std::string& error);

 private:
  std::uint64_t presented_ = 0;  // the drawing service's frame count at the last frame shown
};
