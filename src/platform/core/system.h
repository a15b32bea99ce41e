#pragma once
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Services of the host system other than drawing, sound, input and storage. The desktop
// implementation draws its dialogs as overlays of the game; the headless one is scripted.

// Operating system kinds: "windows", "linux", "macos", "android", "ios", "web".
struct SystemInfo {
  std::string os;      // the kind the game runs on (or as told by --os)
  std::string config;  // build configuration name (or as told by --config)
  bool isDesktop() const { return os == "windows" || os == "linux" || os == "macos"; }
};
std::string defaultOsKind();      // the kind this program was built for
std::string defaultConfigName();  // the build configuration fixed at build time
bool isKnownOsKind(const std::string& os);
// The system as the game sees it: `os` and `config` where given (--os, --config), else the
// build's own.
SystemInfo makeSystemInfo(const std::string& os = {}, const std::string& config = {});

class Clipboard {
 public:
  virtual ~Clipboard() = default;
  virtual void setText(const std::string& text) = 0;
  virtual std::string text() = 0;
};

// Answers of dialogs reach the game as asynchronous events between frames.
struct DialogAnswer {
  int id = 0;
  bool confirmed = false;
  std::string text;
};

class Dialogs {
 public:
  // The most recent messages a service that keeps them holds between two takes.
  static constexpr std::size_t kRecentMessages = 200;

  virtual ~Dialogs() = default;
  // An asynchronous text dialog; returns its id. The answer arrives later.
  virtual int askText(const std::string& prompt, const std::string& prefilled) = 0;
  // A number dialog that holds the game until it is answered; none when cancelled.
  virtual std::optional<double> askNumber(const std::string& prompt, double prefilled) = 0;
  // A message box that does not stop the game.
  virtual void message(const std::string& text) = 0;
  // Answers that came in since the last call (the runtime delivers them between frames).
  virtual std::vector<DialogAnswer> takeAnswers() = 0;
  // Message box texts since the last call (for the dump; the desktop keeps none), and how
  // many of them were not kept.
  virtual std::vector<std::string> takeMessages() { return {}; }
  virtual std::size_t droppedMessages() const { return 0; }

  // The number in a number dialog's answer ("12", " -3.5 ", "1e3"); none for anything else.
  static std::optional<double> parseNumber(std::string_view text);
  // A number as a dialog shows it prefilled: the shortest text that reads back the same.
  static std::string formatNumber(double value);
};

class Browser {
 public:
  virtual ~Browser() = default;
  virtual bool open(const std::string& url) = 0;
  // The address of the page the game runs in, without its fragment; empty outside a browser.
  virtual std::string pageAddress() { return {}; }
};

class Power {
 public:
  virtual ~Power() = default;
  virtual void setSaving(bool on) = 0;
};
