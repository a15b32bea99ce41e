/*
 * Gathers texts in one list while a frame is drawn and hands it over when the frame ends.
 */
#include "platform/core/graphics_recorder.h"

void GraphicsRecorder::beginFrame(const Camera& camera, int windowW, int windowH) {
  camera_ = camera;
  current_.clear();
  g_.beginFrame(camera, windowW, windowH);
}

void GraphicsRecorder::endFrame() {
  g_.endFrame();
  last_ = std::move(current_);
  current_.clear();
}

void GraphicsRecorder::text(double x, double y, std::string_view text, Font font, HAlign h, VAlign v) {
  g_.text(x, y, text, font, h, v);
  if (text.empty()) return;
  const DrawSpace s = g_.space();
  if (s == DrawSpace::Image) return;
  // With a GUI 200 wide and a view 400 wide starting at x 100, a GUI x of 50 is stored as 100 + 50
  // / 200 * 400 = 200.
  if (s == DrawSpace::Gui) {
    const Rect& view = camera_.view;
    const double gw = g_.guiWidth(), gh = g_.guiHeight();
    if (gw > 0 && gh > 0) {
      x = view.x + x / gw * view.w;
      y = view.y + y / gh * view.h;
    }
  }
  current_.push_back({std::string(text), x, y, font});
}
