#include "platform/desktop/window_presenter.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/desktop/graphics_cairo.h"

namespace {

// Whether a surface's pixels are laid out as cairo's ARGB32 (xRGB or ARGB in 32-bit words).
bool cairoLayout(const SDL_Surface* s) {
  const SDL_PixelFormat* f = s->format;
  return f->BytesPerPixel == 4 && f->Rmask == 0x00FF0000u && f->Gmask == 0x0000FF00u &&
         f->Bmask == 0x000000FFu && (f->Amask == 0 || f->Amask == 0xFF000000u);
}

// The window's own pixels, as the system keeps them for a window without OpenGL. Where they
// have cairo's layout, the drawing service draws its frames straight into them and presenting
// only tells the system which places changed; otherwise a frame of the surface's size and
// channel layout is copied row by row, and anything else goes through SDL.
//
// SDL replaces the window's surface after the window changes size, freeing the old one at the
// next SDL_GetWindowSurface. The size-changed event comes first (an event watch sees it as it is
// sent): the pixels are taken back from the service then, before anything can free them.
class SurfacePresenter : public WindowPresenter {
 public:
  explicit SurfacePresenter(SDL_Window* window) : window_(window), id_(SDL_GetWindowID(window)) {
    SDL_AddEventWatch(&SurfacePresenter::watch, this);
  }
  ~SurfacePresenter() override {
    SDL_DelEventWatch(&SurfacePresenter::watch, this);
    takeBack();
  }
  SurfacePresenter(const SurfacePresenter&) = delete;
  SurfacePresenter& operator=(const SurfacePresenter&) = delete;

  int pixelWidth() const override {
    SDL_Surface* s = surface();
    return s ? s->w : 0;
  }
  int pixelHeight() const override {
    SDL_Surface* s = surface();
    return s ? s->h : 0;
  }

  void present(const unsigned char* data, int stride, int w, int h,
               const std::vector<DamageRect>* changed) override {
    SDL_Surface* dst = surface();  // a new one after every resize
    if (!dst || !data || w <= 0 || h <= 0) return;
    // Drawn straight into the window's pixels: there is nothing to copy, only to show.
    if (lentTo_ && dst == lent_ && data == dst->pixels && w == dst->w && h == dst->h &&
        stride == dst->pitch) {
      shown_ = dst;
      if (changed)
        showPlaces(*changed, w, h);
      else
        SDL_UpdateWindowSurface(window_);
      return;
    }
    const SDL_PixelFormat* f = dst->format;
    const bool sameLayout = cairoLayout(dst);
    // The surface still holds the last frame: only the changed places need copying and showing.
    if (changed && sameLayout && dst == shown_ && dst->w == w && dst->h == h) {
      if (changed->empty()) return;
      if (SDL_MUSTLOCK(dst)) SDL_LockSurface(dst);
      auto* out = static_cast<unsigned char*>(dst->pixels);
      for (const DamageRect& r : *changed) {
        const int x1 = std::clamp(r.x, 0, w), y1 = std::clamp(r.y, 0, h);
        const int x2 = std::clamp(r.x + r.w, 0, w), y2 = std::clamp(r.y + r.h, 0, h);
        if (x2 <= x1 || y2 <= y1) continue;
        const std::size_t row = static_cast<std::size_t>(x2 - x1) * 4;
        for (int y = y1; y < y2; ++y)
          std::memcpy(out + y * dst->pitch + x1 * 4, data + y * stride + x1 * 4, row);
      }
      if (SDL_MUSTLOCK(dst)) SDL_UnlockSurface(dst);
      showPlaces(*changed, w, h);
      return;
    }
    shown_ = sameLayout && dst->w == w && dst->h == h ? dst : nullptr;
    if (sameLayout && dst->w == w && dst->h == h) {
      if (SDL_MUSTLOCK(dst)) SDL_LockSurface(dst);
      auto* out = static_cast<unsigned char*>(dst->pixels);
      const std::size_t row = static_cast<std::size_t>(w) * 4;
      for (int y = 0; y < h; ++y) std::memcpy(out + y * dst->pitch, data + y * stride, row);
      if (SDL_MUSTLOCK(dst)) SDL_UnlockSurface(dst);
    } else {
      SDL_Surface* src = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<unsigned char*>(data), w, h, 32,
                                                            stride, SDL_PIXELFORMAT_ARGB8888);
      if (!src) return;
      SDL_SetSurfaceBlendMode(src, SDL_BLENDMODE_NONE);
      if (dst->w == w && dst->h == h) {
        SDL_BlitSurface(src, nullptr, dst, nullptr);
      } else {
        SDL_FillRect(dst, nullptr, SDL_MapRGB(f, 0, 0, 0));
        SDL_BlitScaled(src, nullptr, dst, nullptr);
      }
      SDL_FreeSurface(src);
    }
    SDL_UpdateWindowSurface(window_);
  }

  void repaint() override {
    if (surface()) SDL_UpdateWindowSurface(window_);
  }

  void lend(CairoGraphics& graphics) override {
    SDL_Surface* s = surface();
    // Pixels behind a lock would stay locked from frame to frame: those get copies instead.
    if (!s || !s->pixels || !cairoLayout(s) || SDL_MUSTLOCK(s)) {
      takeBack();
      return;
    }
    if (lentTo_ == &graphics && lent_ == s && lentPixels_ == s->pixels) return;
    takeBack();
    if (!graphics.drawInto(static_cast<unsigned char*>(s->pixels), s->w, s->h, s->pitch)) return;
    lentTo_ = &graphics;
    lent_ = s;
    lentPixels_ = s->pixels;
    lentW_ = s->w, lentH_ = s->h;
  }

 private:
  // The window's surface. Lent pixels whose size the window no longer has are taken back
  // first: SDL may be about to replace them, even without the event saying so.
  SDL_Surface* surface() const {
    if (lentTo_) {
      int w = 0, h = 0;
      SDL_GetWindowSizeInPixels(window_, &w, &h);
      if (w != lentW_ || h != lentH_) {
        auto* self = const_cast<SurfacePresenter*>(this);
        self->takeBack();
        self->shown_ = nullptr;
      }
    }
    return SDL_GetWindowSurface(window_);
  }

  void takeBack() {
    if (lentTo_) lentTo_->stopDrawingInto();
    lentTo_ = nullptr;
    lent_ = nullptr;
    lentPixels_ = nullptr;
  }

  // Tells the system which places of the surface changed (cut to the frame).
  void showPlaces(const std::vector<DamageRect>& changed, int w, int h) {
    rects_.clear();
    for (const DamageRect& r : changed) {
      const int x1 = std::clamp(r.x, 0, w), y1 = std::clamp(r.y, 0, h);
      const int x2 = std::clamp(r.x + r.w, 0, w), y2 = std::clamp(r.y + r.h, 0, h);
      if (x2 > x1 && y2 > y1) rects_.push_back(SDL_Rect{x1, y1, x2 - x1, y2 - y1});
    }
    if (!rects_.empty())
      SDL_UpdateWindowSurfaceRects(window_, rects_.data(), static_cast<int>(rects_.size()));
  }

  // Sees the window's events as they are sent: a new size means a new surface to come.
  static int SDLCALL watch(void* self, SDL_Event* e) {
    auto* p = static_cast<SurfacePresenter*>(self);
    if (e->type == SDL_WINDOWEVENT && e->window.windowID == p->id_ &&
        (e->window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e->window.event == SDL_WINDOWEVENT_RESIZED)) {
      p->takeBack();
      p->shown_ = nullptr;  // the next surface holds no frame, whatever its address
    }
    return 0;
  }

  SDL_Window* window_;
  Uint32 id_;
  SDL_Surface* shown_ = nullptr;  // the surface that holds the last frame presented
  std::vector<SDL_Rect> rects_;
  CairoGraphics* lentTo_ = nullptr;  // the drawing service drawing into the surface's pixels
  SDL_Surface* lent_ = nullptr;
  void* lentPixels_ = nullptr;
  int lentW_ = 0, lentH_ = 0;
};

// SDL's renderer: the frame goes into a streaming texture drawn over the whole window.
class RendererPresenter : public WindowPresenter {
 public:
  explicit RendererPresenter(SDL_Renderer* r) : renderer_(r) {}
  ~RendererPresenter() override {
    if (texture_) SDL_DestroyTexture(texture_);
    SDL_DestroyRenderer(renderer_);
  }

  int pixelWidth() const override {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return w;
  }
  int pixelHeight() const override {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return h;
  }

  void present(const unsigned char* data, int stride, int w, int h, const std::vector<DamageRect>*) override {
    if (!data || w <= 0 || h <= 0) return;
    if (!texture_ || texW_ != w || texH_ != h) {
      if (texture_) SDL_DestroyTexture(texture_);
      texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
      texW_ = w, texH_ = h;
    }
    if (!texture_) return;
    SDL_UpdateTexture(texture_, nullptr, data, stride);
    repaint();
  }

  void repaint() override {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    if (texture_) SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
  }

 private:
  SDL_Renderer* renderer_;
  SDL_Texture* texture_ = nullptr;
  int texW_ = 0, texH_ = 0;
};

}  // namespace

bool WindowPresenter::show(CairoGraphics& graphics) {
  if (graphics.framesDrawn() == presented_) return false;
  // One frame since the last shown one, and it changed in a few places: those alone go to the
  // window. Anything else is shown whole.
  const bool few = presented_ != 0 && graphics.framesDrawn() == presented_ + 1 && !graphics.lastFrameWhole();
  present(graphics.frameData(), graphics.frameStride(), graphics.frameWidth(), graphics.frameHeight(),
          few ? &graphics.lastDamage() : nullptr);
  presented_ = graphics.framesDrawn();
  lend(graphics);
  return true;
}

std::optional<Renderer> rendererNamed(std::string_view name) {
  if (name == "software") return Renderer::Software;
  if (name == "gl") return Renderer::Gl;
  return std::nullopt;
}

std::unique_ptr<WindowPresenter> WindowPresenter::make(SDL_Window* window, Renderer kind, Log* log,
                                                       std::string& error) {
  if (kind == Renderer::Software) {
    // Without this SDL would back the window's surface with an OpenGL texture where it can.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_GetWindowSurface(window)) return std::make_unique<SurfacePresenter>(window);
    // A system that keeps no pixels of its own for a window: SDL's renderer it is.
    if (log)
      log->line(std::string("desktop: the window has no surface of its own (") + SDL_GetError() +
                "); SDL's renderer shows the frames");
  }
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  SDL_Renderer* r = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (!r) {
    if (log)
      log->line(std::string("desktop: no accelerated renderer (") + SDL_GetError() +
                "); SDL's software one draws");
    r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  }
  if (!r) {
    error = SDL_GetError();
    return nullptr;
  }
  return std::make_unique<RendererPresenter>(r);
}
