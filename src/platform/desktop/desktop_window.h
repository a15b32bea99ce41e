#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/core/log.h"
#include "platform/core/runtime.h"
#include "platform/desktop/window_presenter.h"

struct SDL_Window;
class CairoGraphics;
class FileLog;

struct WindowSize {
  int w = 0, h = 0;
  friend bool operator==(const WindowSize&, const WindowSize&) = default;
};

// The window a display of that usable size starts with: portrait at the canvas's shape, as tall
// as the display allows with a little room.
WindowSize portraitWindowSize(int usableW, int usableH);

// One premultiplied ARGB pixel (cairo's) as straight ARGB (SDL's, for the window's icon).
std::uint32_t straightArgb(std::uint32_t premultiplied);

// The game's window: SDL's video, the window with the game's icon, the presenter that puts
// frames on it, and the window as the runtime sees it. SDL's video lives as long as this does,
// so there is one at a time.
class DesktopWindow : public HostWindow {
 public:
  struct Request {
    int w = 0, h = 0;  // 0: fit the display in portrait
    bool fullscreen = false;
    Renderer renderer = Renderer::Software;
    std::filesystem::path icon;  // a PNG; without it the window keeps the system's icon
  };

  // Starts SDL's video and opens the window, or gives null with the reason on `error`. What
  // the window has to say on the way goes to `notes`.
  static std::unique_ptr<DesktopWindow> open(const Request& request, Log& notes, std::string& error);
  ~DesktopWindow() override;
  DesktopWindow(const DesktopWindow&) = delete;
  DesktopWindow& operator=(const DesktopWindow&) = delete;

  // The drawing's pixels, which frames are drawn at.
  int width() const override { return presenter_->pixelWidth(); }
  int height() const override { return presenter_->pixelHeight(); }
  void setFullscreen(bool on) override;
  bool fullscreen() const override;
  void setSize(int w, int h) override;
  void setPosition(int x, int y) override;
  // Pixels of the drawing per unit of SDL's window coordinates (events come in those).
  double pixelRatio() const;

  // Puts the drawing service's last finished frame on the window when it is one not shown yet
  // (WindowPresenter::show, which also lends the service the window's pixels to draw the next
  // frames into). With nothing new, an uncovered window gets the last frame again.
  void show(CairoGraphics& graphics, FileLog& log);
  // The frames from the first on are drawn straight into the window's pixels, where those can
  // hold them (the service is to outlive the window).
  void lendPixels(CairoGraphics& graphics) { presenter_->lend(graphics); }
  void uncovered() { repaint_ = true; }

 private:
  DesktopWindow(SDL_Window* window, std::unique_ptr<WindowPresenter> presenter);

  SDL_Window* window_;
  std::unique_ptr<WindowPresenter> presenter_;
  bool shownAny_ = false;
  bool repaint_ = false;
};
