/*
 * Opens the game's SDL window, gives it an icon and shows frames in it through a presenter. open
 * does all the steps that can fail and undoes the earlier ones before it returns null with a
 * reason, so a constructed window is complete. The destructor takes the same parts down in reverse
 * order.
 */
#include "platform/desktop/desktop_window.h"

#include <SDL.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "platform/core/log_file.h"
#include "platform/desktop/graphics_cairo.h"

// Takes 92% of the height and a 9:16 width from it, or starts from the width if that is too wide.
// 1920x1080 gives 558x993; 500x1080 would also want 558, so it becomes 460x817.
WindowSize portraitWindowSize(int usableW, int usableH) {
  WindowSize s;
  s.h = static_cast<int>(usableH * 0.92);
  s.w = s.h * 1080 / 1920;
  if (s.w > usableW) {
    s.w = static_cast<int>(usableW * 0.92);
    s.h = s.w * 1920 / 1080;
  }
  return s;
}

// Cairo stores colours multiplied by alpha; this divides it out, rounding to nearest. Alpha 128
// with colour 64 gives (64 * 255 + 64) / 128 = 128. Alpha 0 gives colour 0 and avoids dividing by
// zero.
std::uint32_t straightArgb(std::uint32_t p) {
  const std::uint32_t a = p >> 24;
  auto straight = [&](int shift) {
    const std::uint32_t c = (p >> shift) & 0xff;
    return a ? std::min<std::uint32_t>(255, (c * 255 + a / 2) / a) : 0;
  };
  return (a << 24) | (straight(16) << 16) | (straight(8) << 8) | straight(0);
}

namespace {

// The game's icon on its window, for the task bar and the window switcher: the PNG beside the
// game's data, unpremultiplied for SDL. Without the file the window keeps the system's icon.
void setWindowIcon(SDL_Window* window, const std::filesystem::path& png, Log& notes) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(png, ec)) {
    notes.line("window: no icon at " + png.string());
    return;
  }
  // Cairo returns a surface object even on failure, so the status must be checked and the surface
  // destroyed on every path. A PNG without alpha loads in another format and is refused too.
  cairo_surface_t* image = cairo_image_surface_create_from_png(png.c_str());
  if (cairo_surface_status(image) != CAIRO_STATUS_SUCCESS ||
      cairo_image_surface_get_format(image) != CAIRO_FORMAT_ARGB32) {
    notes.line("window: the icon " + png.string() + " does not read as an RGBA PNG");
    cairo_surface_destroy(image);
    return;
  }
  const int w = cairo_image_surface_get_width(image), h = cairo_image_surface_get_height(image);
  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (icon) {
    const unsigned char* from = cairo_image_surface_get_data(image);
    const int stride = cairo_image_surface_get_stride(image);
    for (int y = 0; y < h; ++y) {
      // Rows are found by each surface's own stride, which may be wider than w * 4 bytes.
      const auto* in = reinterpret_cast<const std::uint32_t*>(from + y * stride);
      auto* out =
          reinterpret_cast<std::uint32_t*>(static_cast<unsigned char*>(icon->pixels) + y * icon->pitch);
      for (int x = 0; x < w; ++x) out[x] = straightArgb(in[x]);
    }
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
  }
  cairo_surface_destroy(image);
}

}  // namespace

std::unique_ptr<DesktopWindow> DesktopWindow::open(const Request& r, Log& notes, std::string& error) {
  // Sound starts on its own (SdlAudio): a machine without a working sound device or server
  // plays silent rather than not at all.
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = std::string("cannot start SDL: ") + SDL_GetError();
    return nullptr;
  }
  WindowSize size{r.w, r.h};
  // One missing side is enough to replace both with a fitted size.
  if (size.w <= 0 || size.h <= 0) {
    SDL_Rect usable{0, 0, 1080, 1920};
    // If the display's bounds cannot be read, 720x1280 stands in and gives a 662x1177 window.
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = {0, 0, 720, 1280};
    size = portraitWindowSize(usable.w, usable.h);
  }
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (r.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  SDL_Window* window =
      SDL_CreateWindow("Zerindel", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.w, size.h, flags);
  if (!window) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    SDL_Quit();
    return nullptr;
  }
  // A failed icon only leaves a note; the window still opens.
  setWindowIcon(window, r.icon, notes);
  std::string why;
  std::unique_ptr<WindowPresenter> presenter = WindowPresenter::make(window, r.renderer, &notes, why);
  if (!presenter) {
    error = "cannot draw into the window: " + why;
    SDL_DestroyWindow(window);
    SDL_Quit();
    return nullptr;
  }
  SDL_StopTextInput();
  return std::unique_ptr<DesktopWindow>(new DesktopWindow(window, std::move(presenter)));
}

DesktopWindow::DesktopWindow(SDL_Window* window, std::unique_ptr<WindowPresenter> presenter)
    : window_(window), presenter_(std::move(presenter)) {}

DesktopWindow::~DesktopWindow() {
  // Reset by hand, because members are destroyed after this body, when the window and SDL would
  // already be gone.
  presenter_.reset();
  SDL_DestroyWindow(window_);
  SDL_Quit();
}

void DesktopWindow::setFullscreen(bool on) {
  SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

bool DesktopWindow::fullscreen() const {
  return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void DesktopWindow::setSize(int w, int h) {
  const double ratio = pixelRatio();
  // The size comes in pixels and SDL wants window units: at a ratio of 2, 1080 becomes 540.
  // Neither side goes below 1.
  SDL_SetWindowSize(window_, std::max(1, static_cast<int>(std::lround(w / ratio))),
                    std::max(1, static_cast<int>(std::lround(h / ratio))));
}

void DesktopWindow::setPosition(int x, int y) {
  SDL_SetWindowPosition(window_, x, y);
}

double DesktopWindow::pixelRatio() const {
  int ww = 0, wh = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  // A window without width counts as ratio 1, so setSize never divides by zero here.
  return ww > 0 ? static_cast<double>(width()) / ww : 1.0;
}

void DesktopWindow::show(CairoGraphics& graphics, FileLog& log) {
  // A wanted repaint is only needed when the presenter had nothing new to show; the request is
  // cleared either way.
  if (presenter_->show(graphics)) {
    if (!shownAny_) log.detail("desktop: first frame shown");
    shownAny_ = true;
  } else if (repaint_) {
    presenter_->repaint();
  }
  repaint_ = false;
}
