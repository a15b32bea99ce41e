// The web host's resize requests, whatever text the page sends, one request a line: the game
// never crashes, the window keeps a side from 1 to 16384 pixels, and the view still maps the
// canvas into the window with finite, undistorted numbers after each request, after a screen
// start and after the host's own resize; a refused request is logged on one line. The first
// byte picks the configuration and the screen the requests come to (it stays the first byte
// of the first request), so a mutation of it moves the input to another game and screen.
#include <cmath>
#include <string>

#include "app/screen_table.h"
#include "fuzz_check.h"
#include "platform/core/log.h"
#include "platform/desktop/graphics_cairo.h"
#include "platform/headless/headless_driver.h"
#include "presentation/view_scaler.h"

namespace {

const char* const kConfigs[] = {"Desktop", "Poki", "InstantGames", "Mobile", "Mobile Quorvane"};
// Every screen: each fits its view at its start, and the order editor moves its view.
const char* const kRooms[] = {"Room_Start", "Room_Menu",    "Room_Levels",
                              "Room_Game",  "Room_Creator", "Room_Creator_Order"};
constexpr int kMaxRequests = 16;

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

// What the request left in the log: lines of shown text, whatever the page sent.
void checkLog(HeadlessDriver& d) {
  for (const std::string& line : d.log().takeRecent()) {
    FUZZ_CHECK(line.size() < 1000, "a short log line");
    for (unsigned char c : line) FUZZ_CHECK(c >= 0x20 && c != 0x7f, line.c_str());
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = fuzzText(data, size);
  const unsigned char first = size ? data[0] : 0;
  HeadlessOptions o;
  o.graphics = makeCairoGraphics;
  o.draw = false;
  o.quietLog = true;
  o.config = kConfigs[first % 5];
  HeadlessDriver d(o, registerScreens, kFirstScreen);
  d.frames(1);
  const std::string room = kRooms[(first / 5) % 6];
  d.runtime().gotoRoom(room);
  d.frames(1);
  std::size_t at = 0;
  for (int n = 0; n < kMaxRequests && at <= text.size(); ++n) {
    const std::size_t end = std::min(text.find('\n', at), text.size());
    d.log().takeRecent();
    d.runtime().hostCall("window_set_size_callback", text.substr(at, end - at));
    checkLog(d);
    d.frames(1);
    checkView(d);
    at = end + 1;
  }
  // The screen starts again at the shape the requests left, and the host turns the window.
  d.runtime().gotoRoom(room);
  d.frames(1);
  checkView(d);
  d.host(d.window().height(), d.window().width());
  d.frames(1);
  checkView(d);
  d.runtime().gotoRoom("Room_Menu");
  d.frames(1);
  checkView(d);
  return 0;
}
