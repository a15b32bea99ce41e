#pragma once
#include <string>

#include "platform/core/system.h"

class Log;

// The system clipboard through SDL (needs SDL's video subsystem; empty text without it).
class SdlClipboard : public Clipboard {
 public:
  void setText(const std::string& text) override;
  std::string text() override;
};

// Opens web addresses in the system's browser through SDL (xdg-open on Linux, the shell on
// Windows, Launch Services on macOS), which gets the address as one argument: no shell ever
// sees it, and SDL waits for the process it starts, so none is left behind. Only http, https
// and mailto addresses are opened; anything else is refused with a log line.
class DesktopBrowser : public Browser {
 public:
  explicit DesktopBrowser(Log* log) : log_(log) {}
  bool open(const std::string& url) override;
  static bool allowedUrl(const std::string& url);

 private:
  Log* log_;
};

// Power saving here is the screen saver: off while the game wants the screen kept awake.
class SdlPower : public Power {
 public:
  void setSaving(bool on) override;
};
