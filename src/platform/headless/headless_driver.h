#pragma once
#include <deque>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/audio.h"
#include "platform/core/graphics_recorder.h"
#include "platform/core/runtime.h"
#include "platform/headless/audio_headless.h"
#include "platform/headless/clipboard_headless.h"
#include "platform/headless/script_line.h"
#include "platform/sim/sdk_simulated.h"

class ScriptedDialogs;

class HeadlessBrowser : public Browser {
 public:
  bool open(const std::string& url) override {
    opened.push_back(url);
    return true;
  }
  std::string pageAddress() override { return page; }
  std::vector<std::string> opened;
  std::string page;  // empty: no page, as on a desktop; tests set one to stand for the browser
};

class HeadlessPower : public Power {
 public:
  void setSaving(bool on) override { saving = on; }
  std::optional<bool> saving;
};

// Steps through frames by itself, for calendar dates that move with the game.
class FrameClock : public Clock {
 public:
  double seconds() override { return t; }
  std::int64_t unixSeconds() override { return start + static_cast<std::int64_t>(t); }
  double t = 0;
  std::int64_t start = 1767225600;  // 2026-01-01
};

struct HeadlessOptions {
  std::filesystem::path assets;   // the asset folder
  std::filesystem::path dataDir;  // empty: storage in memory, nothing left behind
  std::string config;             // empty: the build's own
  std::string os;                 // empty: the build's own
  std::uint64_t seed = 1;
  int windowW = 1080, windowH = 1920;
  bool draw = true;  // false: a graphics service that draws nothing (fast unit tests)
  // The graphics service that draws the frames (and writes screenshots) when `draw` is on; the
  // host that has one passes it in (the desktop's cairo). Without one, frames draw nothing.
  std::function<std::unique_ptr<Graphics>(const std::filesystem::path& assets, Log* log)> graphics;
  bool quietLog = true;
  SdkSimSettings sdk;  // how the simulated SDKs answer
};

// The same game with headless services, frame by frame. Tests and `--headless --script` use it.
class HeadlessDriver {
 public:
  HeadlessDriver(HeadlessOptions options, const std::function<void(Runtime&)>& setupRooms,
                 const std::string& firstRoom);
  ~HeadlessDriver();

  Runtime& runtime() { return *runtime_; }
  HeadlessAudio& audio() { return audio_; }
  HeadlessClipboard& clipboard() { return clipboard_; }
  ScriptedDialogs& dialogs() { return *dialogs_; }
  HeadlessBrowser& browser() { return browser_; }
  HeadlessPower& power() { return power_; }
  Storage& storage() { return *storage_; }
  Log& log() { return *log_; }
  Graphics& graphics() { return *graphics_; }
  // The texts the last frame drew on the screen, in world units.
  const std::vector<DrawnText>& drawnTexts() const { return recorder_->lastFrameTexts(); }
  FixedHostWindow& window() { return window_; }
  SimulatedSdks& sdks() { return *sdks_; }
  // The host window changes size, as a person resizing it (or turning the phone) would: the
  // view refits to the new shape at once.
  void host(int w, int h);

  void frames(int n);
  // Pointer at a world point; a press or release is seen by the next frame.
  void mouse(double x, double y);
  void press(double x, double y);
  void release(double x, double y);
  void rpress(double x, double y);
  void rrelease(double x, double y);
  void keyDown(int key);
  void keyUp(int key);
  void key(int key);  // down now, up one frame later
  bool answer(const std::string& text);
  bool cancel();
  bool screenshot(const std::string& path);
  // "SDK JSON": one event map, delivered between frames to the entities that hear that SDK.
  // False when the SDK is unknown or the text is not a JSON object.
  bool sdkEvent(const std::string& sdkAndJson);
  // One line of state: frame, room, level, entities, and what happened since the last dump.
  nlohmann::ordered_json dump();

  // Runs a script; returns the exit code (0, or 2 for a bad line, named on `err`).
  int runScript(std::istream& in, std::ostream& out, std::ostream& err);
  // The commands of scripts, one table: a new script line is one more entry.
  static const std::vector<ScriptCommand>& scriptCommands();

 private:
  void moveTo(double x, double y);
  std::optional<std::string> readAheadForAnswer();

  HeadlessOptions options_;
  FixedHostWindow window_;
  HeadlessAudio audio_;
  HeadlessClipboard clipboard_;
  HeadlessBrowser browser_;
  HeadlessPower power_;
  FrameClock clock_;
  std::unique_ptr<Log> log_;
  std::unique_ptr<Storage> backing_;  // the data folder's files, or memory
  std::unique_ptr<Storage> storage_;  // what the game is given: backing_, and what it cannot take
  std::unique_ptr<Graphics> graphics_;
  std::unique_ptr<GraphicsRecorder> recorder_;  // what the runtime draws through
  std::unique_ptr<ScriptedDialogs> dialogs_;
  std::unique_ptr<SimulatedSdks> sdks_;
  std::unique_ptr<Runtime> runtime_;
  std::vector<int> keysToRelease_;
  std::size_t soundsSeen_ = 0;  // the dump's place in the audio's calls
  std::istream* script_ = nullptr;
  struct HeldLine {
    int number = 0;
    std::string text;
    bool tooLong = false;  // only its first kScriptMaxLineBytes bytes were read
  };
  std::deque<HeldLine> heldBackLines_;  // lines read ahead by a waiting number dialog
  int scriptLine_ = 0;
  bool stopScript_ = false;  // set by `quit`
};
