#pragma once
#include <cstdint>

#include "platform/core/runtime.h"
#include "platform/core/storage_file.h"
#include "platform/core/storage_keeping.h"
#include "platform/desktop/audio_sdl.h"
#include "platform/desktop/desktop_host.h"
#include "platform/desktop/dialogs_desktop.h"
#include "platform/desktop/system_desktop.h"
#include "platform/sim/sdk_simulated.h"

class FileLog;

// Monotonic seconds from SDL's performance counter; calendar time from the system clock.
class SystemClock : public Clock {
 public:
  double seconds() override;
  std::int64_t unixSeconds() override;
};

// Everything the game in a window uses besides the window and the drawing service, made and
// wired the way the runtime takes it: sound, the data folder's files (kept against damage), the
// clipboard, the browser, power saving, the clock, the dialogs drawn over the game and the
// simulated SDKs with their advertisement overlay.
class DesktopServices {
 public:
  DesktopServices(const DesktopOptions& options, Graphics& graphics, HostWindow& window, FileLog& log);
  DesktopServices(const DesktopServices&) = delete;
  DesktopServices& operator=(const DesktopServices&) = delete;

  const Services& services() const { return services_; }
  // The options' seed, or the calendar's seconds without one.
  std::uint64_t seed() const { return seed_; }
  // Draws what lies over the game at the end of every frame: a simulated advertisement, then
  // the dialogs.
  void drawOverlay(Graphics& g);

  OverlayDialogs& dialogs() { return dialogs_; }
  SimulatedSdks& sdks() { return sdks_; }
  Clock& clock() { return clock_; }

 private:
  SdlAudio audio_;
  FileStorage files_;
  KeepingStorage storage_;
  SdlClipboard clipboard_;
  DesktopBrowser browser_;
  SdlPower power_;
  SystemClock clock_;
  OverlayDialogs dialogs_;
  SimulatedSdks sdks_;
  Services services_;
  std::uint64_t seed_;
};
