#include "platform/desktop/desktop_host.h"

#include <SDL.h>
#include <cairo.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <iostream>
#include <memory>
#include <thread>

#include "platform/core/log_file.h"
#include "platform/core/storage_file.h"
#include "platform/core/storage_keeping.h"
#include "platform/desktop/audio_sdl.h"
#include "platform/desktop/dialogs_desktop.h"
#include "platform/desktop/graphics_cairo.h"
#include "platform/desktop/system_desktop.h"
#include "platform/desktop/window_presenter.h"

namespace {

// The game's icon on its window, for the task bar and the window switcher: the PNG beside the
// game's data, unpremultiplied for SDL. Without the file the window keeps the system's icon.
void setWindowIcon(SDL_Window* window, const std::filesystem::path& png, Log& notes) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(png, ec)) {
    notes.line("window: no icon at " + png.string());
    return;
  }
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
      const auto* in = reinterpret_cast<const std::uint32_t*>(from + y * stride);
      auto* out =
          reinterpret_cast<std::uint32_t*>(static_cast<unsigned char*>(icon->pixels) + y * icon->pitch);
      for (int x = 0; x < w; ++x) {
        const std::uint32_t p = in[x], a = p >> 24;
        auto straight = [&](int shift) {
          const std::uint32_t c = (p >> shift) & 0xff;
          return a ? std::min<std::uint32_t>(255, (c * 255 + a / 2) / a) : 0;
        };
        out[x] = (a << 24) | (straight(16) << 16) | (straight(8) << 8) | straight(0);
      }
    }
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
  }
  cairo_surface_destroy(image);
}

class SdlHostWindow : public HostWindow {
 public:
  SdlHostWindow(SDL_Window* w, const WindowPresenter& p) : window_(w), presenter_(p) {}
  int width() const override { return presenter_.pixelWidth(); }
  int height() const override { return presenter_.pixelHeight(); }
  void setFullscreen(bool on) override {
    SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  }
  bool fullscreen() const override {
    return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  }
  void setSize(int w, int h) override {
    const double ratio = pixelRatio();
    SDL_SetWindowSize(window_, std::max(1, static_cast<int>(std::lround(w / ratio))),
                      std::max(1, static_cast<int>(std::lround(h / ratio))));
  }
  void setPosition(int x, int y) override { SDL_SetWindowPosition(window_, x, y); }
  // Window coordinates of events to pixels of the drawing.
  double pixelRatio() const {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    return ww > 0 ? static_cast<double>(width()) / ww : 1.0;
  }

 private:
  SDL_Window* window_;
  const WindowPresenter& presenter_;
};

class SystemClock : public Clock {
 public:
  double seconds() override {
    return static_cast<double>(SDL_GetPerformanceCounter()) /
           static_cast<double>(SDL_GetPerformanceFrequency());
  }
  std::int64_t unixSeconds() override {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
  }
};

int keyFromSdl(SDL_Keycode k) {
  if (k >= SDLK_a && k <= SDLK_z) return 'A' + (k - SDLK_a);
  if (k >= SDLK_0 && k <= SDLK_9) return '0' + (k - SDLK_0);
  switch (k) {
    case SDLK_SPACE:
      return kKeySpace;
    case SDLK_LEFT:
      return kKeyLeft;
    case SDLK_RIGHT:
      return kKeyRight;
    case SDLK_UP:
      return kKeyUp;
    case SDLK_DOWN:
      return kKeyDown;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
      return kKeyShift;
    case SDLK_ESCAPE:
      return kKeyEscape;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return kKeyEnter;
    case SDLK_F11:
      return kKeyF11;
    case SDLK_TAB:
      return kKeyTab;
    case SDLK_BACKSPACE:
      return kKeyBackspace;
    default:
      return -1;
  }
}

void initialWindowSize(const DesktopOptions& o, int& w, int& h) {
  if (o.windowW > 0 && o.windowH > 0) {
    w = o.windowW, h = o.windowH;
    return;
  }
  SDL_Rect usable{0, 0, 1080, 1920};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = {0, 0, 720, 1280};
  // Portrait at the canvas's shape, as tall as the display allows with a little room.
  h = static_cast<int>(usable.h * 0.92);
  w = h * 1080 / 1920;
  if (w > usable.w) {
    w = static_cast<int>(usable.w * 0.92);
    h = w * 1920 / 1080;
  }
}

}  // namespace

int runDesktop(const DesktopOptions& o, const std::function<void(Runtime&)>& setupRooms,
               const std::string& firstRoom) {
  // The log goes to log.txt in the data folder; standard error hears it only with --verbose, so
  // a player's normal run (the scheduled reminders, a missing sound device) prints nothing.
  FileLog log(o.dataDir, !o.verbose, o.verbose);
  log.keepRecent(0);  // no dump reads them here: a session of hours holds no lines
  // The drawing service (fonts, the art) is made while SDL starts and opens the window: each
  // takes a good part of the start-up and they share nothing. Until the join only the maker
  // writes to the log; what the window has to say waits in its own.
  std::unique_ptr<CairoGraphics> made;
  std::thread maker([&] { made = std::make_unique<CairoGraphics>(o.assets, &log); });
  struct Joiner {
    std::thread& t;
    ~Joiner() {
      if (t.joinable()) t.join();
    }
  } joiner{maker};
  MemoryLog windowNotes;
  // Sound starts on its own (SdlAudio): a machine without a working sound device or server
  // plays silent rather than not at all.
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    std::cerr << "zerindel: cannot start SDL: " << SDL_GetError() << "\n";
    return 1;
  }
  int w = 0, h = 0;
  initialWindowSize(o, w, h);
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  SDL_Window* window =
      SDL_CreateWindow("Zerindel", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
  if (!window) {
    std::cerr << "zerindel: cannot open a window: " << SDL_GetError() << "\n";
    SDL_Quit();
    return 1;
  }
  setWindowIcon(window, o.assets / "icon.png", windowNotes);
  std::string why;
  std::unique_ptr<WindowPresenter> presenter = WindowPresenter::make(window, o.renderer, &windowNotes, why);
  if (!presenter) {
    std::cerr << "zerindel: cannot draw into the window: " << why << "\n";
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 1;
  }
  SDL_StopTextInput();
  maker.join();
  for (const std::string& note : windowNotes.lines) log.line(note);
  CairoGraphics& graphics = *made;

  int code = 0;
  {
    SdlHostWindow host(window, *presenter);
    SdlAudio audio(o.assets / "sounds", &log);
    FileStorage files(o.dataDir, &log);
    KeepingStorage storage(files, &log);
    SdlClipboard clipboard;
    DesktopBrowser browser(&log);
    SdlPower power;
    SystemClock clock;
    OverlayDialogs dialogs(&clipboard, &log);

    Services s;
    s.graphics = &graphics;
    s.audio = &audio;
    s.storage = &storage;
    s.log = &log;
    s.clipboard = &clipboard;
    s.dialogs = &dialogs;
    s.browser = &browser;
    s.power = &power;
    s.window = &host;
    s.clock = &clock;
    SimulatedSdks sdks(o.sdk, &storage, &log, &clock, true);
    s.sdks = &sdks;
    s.info = makeSystemInfo(o.os, o.config);
    std::uint64_t seed = o.seed ? o.seed : static_cast<std::uint64_t>(clock.unixSeconds());
    Runtime runtime(s, seed);
    runtime.setOverlay([&](Graphics& g) {
      sdks.drawAd(g);
      dialogs.draw(g);
    });

    // Only a frame that was drawn anew goes to the window; an uncovered window gets the last.
    std::uint64_t presented = 0;
    bool repaint = false;
    auto present = [&] {
      if (graphics.framesDrawn() != presented) {
        // One frame since the last shown one, and it changed in a few places: those alone go
        // to the window. Anything else is shown whole.
        const bool few =
            presented != 0 && graphics.framesDrawn() == presented + 1 && !graphics.lastFrameWhole();
        presenter->present(graphics.frameData(), graphics.frameStride(), graphics.frameWidth(),
                           graphics.frameHeight(), few ? &graphics.lastDamage() : nullptr);
        if (presented == 0) log.detail("desktop: first frame shown");
        presented = graphics.framesDrawn();
      } else if (repaint) {
        presenter->repaint();
      }
      repaint = false;
    };

    bool running = true;
    auto handle = [&](const SDL_Event& e) {
      InputState& in = runtime.input();
      double ratio = host.pixelRatio();
      switch (e.type) {
        case SDL_QUIT:
          running = false;
          return;
        case SDL_WINDOWEVENT:
          // The view refits to the window's new shape at once (resizing, F11).
          if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) runtime.noticeHostShape();
          if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_RESTORED)
            repaint = true;
          return;
        default:
          break;
      }
      if (dialogs.active()) {
        dialogs.handleEvent(e);
        return;
      }
      // A shown advertisement covers the game: no press reaches the game until it closes
      // (a release still does, so a button held when the ad began is let go).
      if (sdks.adShowing() && (e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEMOTION)) {
        if (e.type == SDL_MOUSEBUTTONDOWN && e.button.button == SDL_BUTTON_LEFT)
          sdks.pressAd(e.button.x * ratio, e.button.y * ratio);
        return;
      }
      switch (e.type) {
        case SDL_MOUSEMOTION:
          in.windowX = e.motion.x * ratio;
          in.windowY = e.motion.y * ratio;
          break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
          in.windowX = e.button.x * ratio;
          in.windowY = e.button.y * ratio;
          if (e.button.button == SDL_BUTTON_LEFT) in.setLeft(e.type == SDL_MOUSEBUTTONDOWN);
          if (e.button.button == SDL_BUTTON_RIGHT) in.setRight(e.type == SDL_MOUSEBUTTONDOWN);
          break;
        case SDL_KEYDOWN: {
          if (e.key.repeat) break;
          int k = keyFromSdl(e.key.keysym.sym);
          if (k == kKeyF11) host.setFullscreen(!host.fullscreen());
          in.pressKey(k);
          break;
        }
        case SDL_KEYUP:
          in.releaseKey(keyFromSdl(e.key.keysym.sym));
          break;
        default:
          break;
      }
    };

    dialogs.setPump([&] {
      SDL_Event e;
      while (SDL_PollEvent(&e)) handle(e);
      if (!running) return false;
      runtime.redraw();
      present();
      if (SDL_WaitEventTimeout(&e, 10)) handle(e);
      return running;
    });

    setupRooms(runtime);
    runtime.startRoom(firstRoom);

    // Fixed steps of 1/60 s. Between them the loop sleeps until the next is due or an event
    // comes; a frame that shows what the last one showed is neither drawn nor presented.
    const double step = 1.0 / Runtime::kFrameRate;
    double next = clock.seconds();
    int framesRun = 0;
    while (running && !runtime.quitRequested()) {
      SDL_Event e;
      while (SDL_PollEvent(&e)) handle(e);
      if (!running) break;
      double now = clock.seconds();
      if (now - next > 0.25) next = now;  // after a stall, do not race to catch up
      while (now >= next && running) {
        runtime.frame();
        next += step;
        ++framesRun;
        if (o.frames > 0 && framesRun >= o.frames) {
          running = false;
          break;
        }
      }
      present();
      if (!running) break;
      const double wait = next - clock.seconds();
      if (wait > 0 && SDL_WaitEventTimeout(&e, static_cast<int>(std::ceil(wait * 1000)))) handle(e);
    }
    if (!o.screenshot.empty() && !graphics.saveScreenPng(o.screenshot)) {
      std::cerr << "zerindel: cannot write " << o.screenshot << "\n";
      code = 2;  // a path that cannot be written is bad input, as on the headless side
    }
  }
  presenter.reset();
  SDL_DestroyWindow(window);
  SDL_Quit();
  return code;
}
