#include "platform/desktop/window_presenter.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// The window's own pixels, as the system keeps them for a window without OpenGL. A frame of
// the surface's size and channel layout is copied row by row; anything else goes through SDL.
class SurfacePresenter : public WindowPresenter {
 public:
  explicit SurfacePresenter(SDL_Window* window) : window_(window) {}

  int pixelWidth() const override {
    SDL_Surface* s = SDL_GetWindowSurface(window_);
    return s ? s->w : 0;
  }
  int pixelHeight() const override {
    SDL_Surface* s = SDL_GetWindowSurface(window_);
    return s ? s->h : 0;
  }

  void present(const unsigned char* data, int stride, int w, int h,
               const std::vector<DamageRect>* changed) override {
    SDL_Surface* dst = SDL_GetWindowSurface(window_);  // a new one after every resize
    if (!dst || !data || w <= 0 || h <= 0) return;
    const SDL_PixelFormat* f = dst->format;
    const bool sameLayout = f->BytesPerPixel == 4 && f->Rmask == 0x00FF0000u && f->Gmask == 0x0000FF00u &&
                            f->Bmask == 0x000000FFu;
    // The surface still holds the last frame: only the changed places need copying and showing.
    if (changed && sameLayout && dst == shown_ && dst->w == w && dst->h == h) {
      if (changed->empty()) return;
      if (SDL_MUSTLOCK(dst)) SDL_LockSurface(dst);
      auto* out = static_cast<unsigned char*>(dst->pixels);
      rects_.clear();
      for (const DamageRect& r : *changed) {
        const int x1 = std::clamp(r.x, 0, w), y1 = std::clamp(r.y, 0, h);
        const int x2 = std::clamp(r.x + r.w, 0, w), y2 = std::clamp(r.y + r.h, 0, h);
        if (x2 <= x1 || y2 <= y1) continue;
        const std::size_t row = static_cast<std::size_t>(x2 - x1) * 4;
        for (int y = y1; y < y2; ++y)
          std::memcpy(out + y * dst->pitch + x1 * 4, data + y * stride + x1 * 4, row);
        rects_.push_back(SDL_Rect{x1, y1, x2 - x1, y2 - y1});
      }
      if (SDL_MUSTLOCK(dst)) SDL_UnlockSurface(dst);
      if (!rects_.empty())
        SDL_UpdateWindowSurfaceRects(window_, rects_.data(), static_cast<int>(rects_.size()));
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
    if (SDL_GetWindowSurface(window_)) SDL_UpdateWindowSurface(window_);
  }

 private:
  SDL_Window* window_;
  SDL_Surface* shown_ = nullptr;  // the surface that holds the last frame presented whole
  std::vector<SDL_Rect> rects_;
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
