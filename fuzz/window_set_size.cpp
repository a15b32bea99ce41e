// The web host's resize request, whatever text the page sends: the game never crashes, the
// window keeps a side from 1 to 16384 pixels, and the view still maps the canvas into the
// window with finite, undistorted numbers, also after the next screen start.
#include <cmath>
#include <string>

#include "app/screen_table.h"
#include "fuzz_check.h"
#include "platform/desktop/graphics_cairo.h"
#include "platform/headless/headless_driver.h"
#include "presentation/view_scaler.h"

namespace {

void checkView(HeadlessDriver& d) {
  const int w = d.window().width(), h = d.window().height();
  FUZZ_CHECK(w >= 1 && w <= 16384 && h >= 1 && h <= 16384, "the window keeps a sane size");
  const Camera& c = d.runtime().camera();
  for (double v : {c.view.x, c.view.y, c.view.w, c.view.h, c.port.x, c.port.y, c.port.w, c.port.h})
    FUZZ_CHECK(std::isfinite(v), "finite view and port");
  FUZZ_CHECK(c.view.w > 0 && c.view.h > 0 && c.port.w > 0 && c.port.h > 0, "a view and a port to show");
  // Undistorted: one world unit is as wide as it is high in the window.
  const double sx = c.port.w / c.view.w, sy = c.port.h / c.view.h;
  FUZZ_CHECK(std::fabs(sx - sy) <= 1e-6 * std::max(sx, sy), "the view is not stretched");
  FUZZ_CHECK(std::isfinite(ViewScaler_getWidth()) && ViewScaler_getWidth() > 0, "the view's width");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  HeadlessOptions o;
  o.graphics = makeCairoGraphics;
  o.draw = false;
  o.quietLog = true;
  HeadlessDriver d(o, registerScreens, kFirstScreen);
  d.frames(1);
  d.runtime().hostCall("window_set_size_callback", fuzzText(data, size));
  d.frames(1);
  checkView(d);
  d.runtime().gotoRoom("Room_Menu");
  d.frames(1);
  checkView(d);
  return 0;
}
