#pragma once
#include <deque>
#include <string>
#include <vector>

#include "platform/core/audio.h"
#include "platform/core/log.h"
#include "platform/core/recent_list.h"
#include "platform/core/runtime.h"
#include "platform/core/storage.h"
#include "platform/core/system.h"

// The services of a browser page behind the game's platform interfaces. Each calls into the
// page script (web/zerindel-page.js); answers that come later (dialogs) arrive through the
// functions the program exports and are handed to the game between frames.

// Web Audio, with the same WAV files as the desktop; the page starts it on the first gesture.
// The sounds the game asks for are kept, the most recent kRecentSounds, for the test hook's
// dump (whether the page could play them yet or not).
class WebAudio : public Audio {
 public:
  std::optional<SoundHandle> play(int sound, int priority, bool loop) override;
  std::optional<SoundHandle> playWithGain(int sound, int priority, bool loop, double gain) override;
  void stopAll() override;
  // The sounds asked for since the reader's place `seen` (0 at first); see RecentList::since.
  std::vector<int> playedSince(std::size_t& seen, std::size_t* lost = nullptr) const {
    return played_.since(seen, lost);
  }

 private:
  RecentList<int> played_{kRecentSounds};
};

// localStorage, one key per file under the prefix "zerindel/". A key is written whole by one
// call, so every write is atomic. Bytes are kept one character each, so any file reads back
// exactly as written.
class LocalStorage : public Storage {
 public:
  explicit LocalStorage(Log* log) : Storage(log) {}

  static std::string keyOf(const std::string& name) { return "zerindel/" + name; }

 protected:
  bool hasRecord(const std::string& name) override;
  Record readRecord(const std::string& name) override;
  Written writeRecord(const std::string& name, const std::string& bytes) override;
  bool removeRecord(const std::string& name) override;
  std::optional<std::string> moveRecord(const std::string& name, const std::string& aside) override;
};

// The game's log, handed to the page: it keeps the lines and shows them on the browser's
// console only with its debug switch (?debug), so a player's page prints nothing.
class ConsoleLog : public Log {
 public:
  void line(std::string_view text) override;
};

// The page's clipboard API is asynchronous and needs the player's consent: what the game
// writes goes to it and is kept, and what the player pastes into the page is kept too.
class WebClipboard : public Clipboard {
 public:
  void setText(const std::string& text) override;
  std::string text() override;
};

// Dialogs as an HTML overlay of the page. The number dialog holds the game with the browser's
// own prompt, the one dialog a page can wait on.
class WebDialogs : public Dialogs {
 public:
  int askText(const std::string& prompt, const std::string& prefilled) override;
  std::optional<double> askNumber(const std::string& prompt, double prefilled) override;
  // Shows the message and keeps it, the most recent kRecentMessages, for the test hook's dump.
  void message(const std::string& text) override;
  std::vector<DialogAnswer> takeAnswers() override;
  std::vector<std::string> takeMessages() override { return messages_.take(); }
  std::size_t droppedMessages() const override { return messages_.dropped(); }
  void deliver(DialogAnswer answer) { answers_.push_back(std::move(answer)); }

 private:
  int nextId_ = 1;
  std::vector<DialogAnswer> answers_;
  RecentList<std::string> messages_{kRecentMessages};
};

// Only http and https addresses open, in a new tab without a way back to this page.
class WebBrowser : public Browser {
 public:
  explicit WebBrowser(Log* log) : log_(log) {}
  bool open(const std::string& url) override;
  std::string pageAddress() override;
  static bool allowed(const std::string& url);

 private:
  Log* log_;
};

// The screen stays awake while power saving is off (where the browser offers a wake lock).
class WebPower : public Power {
 public:
  void setSaving(bool on) override;
};

class WebClock : public Clock {
 public:
  double seconds() override;
  std::int64_t unixSeconds() override;
};

// The page's canvas: its size in device pixels, and full screen through the page.
class WebHostWindow : public HostWindow {
 public:
  int width() const override { return w_; }
  int height() const override { return h_; }
  void setFullscreen(bool on) override;
  bool fullscreen() const override;
  // The host page's request: the canvas takes the size at the next frame.
  void setSize(int w, int h) override { w_ = w, h_ = h; }
  void setPosition(int x, int y) override { x_ = x, y_ = y; }
  void resize(int w, int h) { w_ = w, h_ = h; }

 private:
  int w_ = 1080, h_ = 1920;
  int x_ = 0, y_ = 0;
};
