#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

// Services of the host system other than drawing, sound, input and storage. The desktop
// implementation draws its dialogs as overlays of the game; the headless one is scripted.

// Operating system kinds: "windows", "linux", "macos", "android", "ios", "web".
struct SystemInfo {
  std::string os;      // the kind the game runs on (or as told by --os)
  std::string config;  // build configuration name (or as told by --config)
  bool isDesktop() const { return os == "windows" || os == "linux" || os == "macos"; }
};
std::string defaultOsKind();  // the kind this program was built for

class Clipboard {
 public:
  virtual ~Clipboard() = default;
  virtual void setText(const std::string& text) = 0;
  virtual std::string text() = 0;
};

class HeadlessClipboard : public Clipboard {
 public:
  void setText(const std::string& t) override { value = t; }
  std::string text() override { return value; }
  std::string value;
};

// Answers of dialogs reach the game as asynchronous events between frames.
struct DialogAnswer {
  int id = 0;
  bool confirmed = false;
  std::string text;
};

class Dialogs {
 public:
  virtual ~Dialogs() = default;
  // An asynchronous text dialog; returns its id. The answer arrives later.
  virtual int askText(const std::string& prompt, const std::string& prefilled) = 0;
  // A number dialog that holds the game until it is answered; none when cancelled.
  virtual std::optional<double> askNumber(const std::string& prompt, double prefilled) = 0;
  // A message box that does not stop the game.
  virtual void message(const std::string& text) = 0;
  // Answers that came in since the last call (the runtime delivers them between frames).
  virtual std::vector<DialogAnswer> takeAnswers() = 0;
  // Message box texts since the last call (for the headless dump; the desktop keeps none).
  virtual std::vector<std::string> takeMessages() { return {}; }
};

class Browser {
 public:
  virtual ~Browser() = default;
  virtual bool open(const std::string& url) = 0;
};

class Power {
 public:
  virtual ~Power() = default;
  virtual void setSaving(bool on) = 0;
};
