/*
 * Keeps the drawing state a service reads back through accessors and tells it of changes through
 * virtual hooks. Setters check their input and store it before calling a hook, so the hook sees
 * the new state. Image targets form a stack: while it holds an entry, changes to the frame's space
 * are stored without a spaceChanged() call. A frame runs from beginFrame() to endFrame(), where
 * finishFrame() decides whether it counts as drawn.
 */
#include "platform/core/graphics_state.h"

#include <algorithm>
#include <cmath>

void GraphicsState::say(const std::string& text) const {
  if (log_) log_->line(text);
}

// --- frame and spaces -------------------------------------------------------------------------

void GraphicsState::beginFrame(const Camera& camera, int windowW, int windowH) {
  // The stack is emptied before the hook runs, so drawingIntoImage() is already false inside
  // targetsDropped().
  if (!targets_.empty()) {
    say("graphics: a new frame began with image targets still set; they are reset");
    targets_.clear();
    targetsDropped();
  }
  windowW = std::clamp(windowW, 1, kMaxImageSide);
  windowH = std::clamp(windowH, 1, kMaxImageSide);
  // The stored size starts at 0 x 0 and the clamp gives at least 1 x 1, so the first frame always
  // counts as resized.
  const bool resized = windowW != windowW_ || windowH != windowH_;
  windowW_ = windowW;
  windowH_ = windowH;
  camera_ = camera;
  inFrame_ = true;
  framed_ = true;
  frameBegun(resized);
}

void GraphicsState::endFrame() {
  // An endFrame() with no frame open changes neither the count nor the skipped flag.
  if (!inFrame_) return;
  const bool drawn = finishFrame();
  inFrame_ = false;
  lastSkipped_ = !drawn;
  if (drawn) ++framesDrawn_;
}

void GraphicsState::setSpace(DrawSpace space) {
  space_ = space;
  if (targets_.empty()) spaceChanged();
}

void GraphicsState::setGuiSize(double w, double h) {
  if (!std::isfinite(w) || !std::isfinite(h) || w <= 0 || h <= 0) {
    say("graphics: ignored a GUI size that is not positive");
    return;
  }
  guiW_ = w;
  guiH_ = h;
  if (space_ == DrawSpace::Gui && targets_.empty()) spaceChanged();
}

void GraphicsState::setGuiPort(std::optional<Rect> port) {
  // A port with a non-finite or non-positive part becomes no port at all, replacing the earlier
  // one.
  if (port && (!std::isfinite(port->x) || !std::isfinite(port->y) || !std::isfinite(port->w) ||
               !std::isfinite(port->h) || port->w <= 0 || port->h <= 0))
    port.reset();
  guiPort_ = port;
  if (space_ == DrawSpace::Gui && targets_.empty()) spaceChanged();
}

void GraphicsState::setWorldZoom(double scale, double cx, double cy) {
  if (!std::isfinite(scale) || !std::isfinite(cx) || !std::isfinite(cy) || scale <= 0)
    scale = 1, cx = 0, cy = 0;
  // At scale 1 the centre has no effect, so it is zeroed to let the comparison below see equal
  // zooms: (1, 500, 300) over the default ends there without a hook.
  if (scale == 1) cx = cy = 0;
  if (scale == zoom_.scale && cx == zoom_.x && cy == zoom_.y) return;
  zoom_ = {scale, cx, cy};
  if (space_ == DrawSpace::World && targets_.empty()) spaceChanged();
}

// --- state ------------------------------------------------------------------------------------

void GraphicsState::setAlpha(double a) {
  // NaN would pass through the clamp unchanged; infinities end at 0 or 1.
  if (std::isnan(a)) return;
  alpha_ = std::clamp(a, 0.0, 1.0);
}

// --- off-screen images ------------------------------------------------------------------------

ImageId GraphicsState::createImage(int w, int h) {
  if (w < 1 || h < 1 || w > kMaxImageSide || h > kMaxImageSide) {
    say("graphics: cannot make an image of " + std::to_string(w) + " x " + std::to_string(h));
    return 0;
  }
  const ImageId id = nextImage_;
  // The id is used up and the size recorded only on success, so a failed attempt leaves its id for
  // the next image.
  if (!makeImage(id, w, h)) return 0;
  ++nextImage_;
  images_.emplace(id, Size{w, h});
  return id;
}

void GraphicsState::freeImage(ImageId id) {
  if (!imageExists(id)) return;
  dropImage(id);
  images_.erase(id);
}

int GraphicsState::imageWidth(ImageId id) const {
  auto it = images_.find(id);
  return it == images_.end() ? 0 : it->second.w;
}

int GraphicsState::imageHeight(ImageId id) const {
  auto it = images_.find(id);
  return it == images_.end() ? 0 : it->second.h;
}

void GraphicsState::setTarget(ImageId id) {
  const bool exists = imageExists(id);
  if (!exists)
    say("graphics: drawing target " + std::to_string(id) + " is not an image; its drawing is dropped");
  targets_.push_back(id);
  targetPushed(id, exists);
}

void GraphicsState::resetTarget() {
  if (targets_.empty()) {
    say("graphics: resetTarget without a target");
    return;
  }
  targets_.pop_back();
  targetPopped();
}
