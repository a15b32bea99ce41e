#pragma once
#include <string>
#include <vector>

#include "platform/core/system.h"

class Log;

// The system clipboard through SDL (needs SDL's video subsystem; empty text without it).
class SdlClipboard : public Clipboard {
 public:
  void setText(const std::string& text) override;
  std::string text() override;
};

// Opens web addresses with the system's opener ("xdg-open" on Linux, "open" on macOS), which
// gets the address as its one argument: no shell ever sees it. Only http, https and mailto
// addresses are opened; anything else is refused with a log line.
class DesktopBrowser : public Browser {
 public:
  explicit DesktopBrowser(Log* log);
  // With another opener program (tests use a script that records its arguments).
  DesktopBrowser(Log* log, std::string opener);
  ~DesktopBrowser() override;
  bool open(const std::string& url) override;
  static bool allowedUrl(const std::string& url);
  // Waits for every opener started so far to exit.
  void waitForOpeners();

 private:
  void reap(bool wait);
  Log* log_;
  std::string opener_;
  std::vector<long> children_;  // process ids of openers not yet reaped
};

// Power saving here is the screen saver: off while the game wants the screen kept awake.
class SdlPower : public Power {
 public:
  void setSaving(bool on) override;
};
