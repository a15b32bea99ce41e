/*
 * Builds the services of a windowed game and lists them for the runtime as pointers, mostly to its
 * own members, so this object must outlive the runtime. Members are built in the header's order,
 * which matters because later ones use earlier ones: seed_ reads clock_.
 */
#include "platform/desktop/desktop_services.h"

#include <SDL.h>

#include <chrono>

#include "platform/core/log_file.h"

double SystemClock::seconds() {
  return static_cast<double>(SDL_GetPerformanceCounter()) /
         static_cast<double>(SDL_GetPerformanceFrequency());
}

std::int64_t SystemClock::unixSeconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

DesktopServices::DesktopServices(const DesktopOptions& o, Graphics& graphics, HostWindow& window,
                                 FileLog& log)
    : audio_(o.assets / "sounds", &log),
      files_(o.dataDir, &log),
      storage_(files_, &log),
      browser_(&log),
      dialogs_(&clipboard_, &log),
      sdks_(o.sdk, &storage_, &log, &clock_, true),
      seed_(o.seed ? o.seed : static_cast<std::uint64_t>(clock_.unixSeconds())) {
  Services& s = services_;
  s.graphics = &graphics;
  s.audio = &audio_;
  s.storage = &storage_;
  s.log = &log;
  s.clipboard = &clipboard_;
  s.dialogs = &dialogs_;
  s.browser = &browser_;
  s.power = &power_;
  s.window = &window;
  s.clock = &clock_;
  s.sdks = &sdks_;
  s.info = makeSystemInfo(o.os, o.config);
}

void DesktopServices::drawOverlay(Graphics& g) {
  // Dialogs are drawn last to lie on top, matching the loop, which offers them events before the
  // advertisement.
  sdks_.drawAd(g);
  dialogs_.draw(g);
}
