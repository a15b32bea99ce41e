/*
 * Builds a Runtime on headless services and steps it frame by frame, driven by direct calls or by
 * a text script. runScript turns each line into an entry of the scriptCommands table, and the
 * entries call the same methods a test would. A number dialog opened while a command runs calls
 * back into readAheadForAnswer, which takes lines from the same stream and parks the ones it
 * cannot use in heldBackLines_; runScript empties that queue before it reads on. The log, the
 * storage and the SDKs are shared by pointer, so the order of building and tearing down matters.
 */
#include "platform/headless/headless_driver.h"

#include <cmath>
#include <iostream>
#include <sstream>

#include "platform/core/async_event.h"
#include "platform/core/json_limits.h"
#include "platform/core/log_file.h"
#include "platform/core/outside_text.h"
#include "platform/core/state_dump.h"
#include "platform/core/storage_file.h"
#include "platform/core/storage_keeping.h"
#include "platform/core/storage_memory.h"
#include "platform/headless/dialogs_headless.h"
#include "platform/headless/graphics_null.h"

// Members are initialised in declaration order, so options_ has to stay declared before window_,
// which takes its size from it. The body reads options_ as well, because the parameter has been
// moved from. The log is built first, since storage, graphics and the SDKs are handed its pointer,
// and the Runtime last, since it is handed all the services.
HeadlessDriver::HeadlessDriver(HeadlessOptions options, const std::function<void(Runtime&)>& setupRooms,
                               const std::string& firstRoom)
    : options_(std::move(options)), window_(options_.windowW, options_.windowH) {
  if (options_.dataDir.empty()) {
    // No folder, so no log file: the lines go to stderr when asked and to the dump.
    log_ = std::make_unique<FileLog>(std::filesystem::path(), options_.quietLog);
    backing_ = std::make_unique<MemoryStorage>(log_.get());
  } else {
    log_ = std::make_unique<FileLog>(options_.dataDir, options_.quietLog);
    backing_ = std::make_unique<FileStorage>(options_.dataDir, log_.get());
  }
  storage_ = std::make_unique<KeepingStorage>(*backing_, log_.get());
  if (options_.draw && options_.graphics) graphics_ = options_.graphics(options_.assets, log_.get());
  // Reached when drawing is off, when the host passed no factory, and when the factory returned
  // null, so graphics_ is set from here on.
  if (!graphics_) graphics_ = std::make_unique<NullGraphics>(log_.get());
  recorder_ = std::make_unique<GraphicsRecorder>(*graphics_);
  dialogs_ = std::make_unique<ScriptedDialogs>();
  // Keeping `this` works because a driver stays where it was built: its unique_ptr members rule
  // out copying, and its declared destructor rules out an implicit move.
  dialogs_->nextScriptedAnswer = [this] { return readAheadForAnswer(); };

  Services s;
  s.graphics = recorder_.get();
  s.audio = &audio_;
  s.storage = storage_.get();
  s.log = log_.get();
  s.clipboard = &clipboard_;
  s.dialogs = dialogs_.get();
  s.browser = &browser_;
  s.power = &power_;
  s.window = &window_;
  s.clock = &clock_;
  sdks_ = std::make_unique<SimulatedSdks>(options_.sdk, storage_.get(), log_.get(), &clock_, false);
  s.sdks = sdks_.get();
  s.info = makeSystemInfo(options_.os, options_.config);
  runtime_ = std::make_unique<Runtime>(s, options_.seed);
  // The pointer starts in the middle of the window: 540, 960 for the default 1080 by 1920.
  runtime_->input().windowX = options_.windowW / 2.0;
  runtime_->input().windowY = options_.windowH / 2.0;
  runtime_->setOverlay([this](Graphics& g) { sdks_->drawAd(g); });
  setupRooms(*runtime_);
  // The rooms are set up first, so that the first one can be found by name. With an empty name no
  // room is started here.
  if (!firstRoom.empty()) runtime_->startRoom(firstRoom);
}

HeadlessDriver::~HeadlessDriver() {
  // Members are destroyed in reverse order of declaration, so heldBackLines_ and keysToRelease_
  // would go before runtime_. Resetting it here ends the Runtime while everything it could still
  // call into is alive.
  runtime_.reset();
}

// The clock moves after the frame, so the first frame runs at time 0. Keys pressed through key()
// are released after the frame too, or the game would not see them down: after key(k), frames(3)
// runs one frame with k down and two with it up. With n of 0 or less nothing happens, and such
// keys stay down.
void HeadlessDriver::frames(int n) {
  for (int i = 0; i < n; ++i) {
    runtime_->frame();
    clock_.t += 1.0 / Runtime::kFrameRate;
    for (int k : keysToRelease_) runtime_->input().releaseKey(k);
    keysToRelease_.clear();
  }
}

void HeadlessDriver::host(int w, int h) {
  window_.resize(w, h);
  runtime_->noticeHostShape();
}

// The input holds window coordinates, so the world point is converted with the camera as it is
// now. If the camera moves later, the pointer keeps its place in the window, not in the world.
void HeadlessDriver::moveTo(double x, double y) {
  Camera& c = runtime_->camera();
  runtime_->input().windowX = c.toWindowX(x);
  runtime_->input().windowY = c.toWindowY(y);
}

void HeadlessDriver::mouse(double x, double y) {
  moveTo(x, y);
}
void HeadlessDriver::press(double x, double y) {
  moveTo(x, y);
  runtime_->input().setLeft(true);
}
void HeadlessDriver::release(double x, double y) {
  moveTo(x, y);
  runtime_->input().setLeft(false);
}
void HeadlessDriver::rpress(double x, double y) {
  moveTo(x, y);
  runtime_->input().setRight(true);
}
void HeadlessDriver::rrelease(double x, double y) {
  moveTo(x, y);
  runtime_->input().setRight(false);
}
void HeadlessDriver::keyDown(int key) {
  runtime_->input().pressKey(key);
}
void HeadlessDriver::keyUp(int key) {
  runtime_->input().releaseKey(key);
}
void HeadlessDriver::key(int key) {
  runtime_->input().pressKey(key);
  keysToRelease_.push_back(key);
}

bool HeadlessDriver::answer(const std::string& text) {
  return dialogs_->answerOldest(text);
}
bool HeadlessDriver::cancel() {
  return dialogs_->cancelOldest();
}

bool HeadlessDriver::screenshot(const std::string& path) {
  return graphics_->saveScreenPng(path);
}

bool HeadlessDriver::sdkEvent(const std::string& sdkAndJson) {
  // Only the first space splits, so the JSON may hold spaces of its own: `name {"a": 1}` gives
  // `name` and `{"a": 1}`.
  std::size_t space = sdkAndJson.find(' ');
  if (space == std::string::npos) return false;
  std::string sdk = sdkAndJson.substr(0, space);
  if (!isSimulatedSdkName(sdk)) return false;
  std::string text = sdkAndJson.substr(space + 1);
  // The depth is checked before parsing, so text nested beyond 64 levels is turned away before a
  // tree is built from it.
  if (!jsonNestingWithin(text, 64)) return false;
  // The last argument turns exceptions off: bad JSON comes back as a discarded value, which the
  // next line tests for.
  nlohmann::json data = nlohmann::json::parse(text, nullptr, false);
  if (data.is_discarded() || !data.is_object()) return false;
  AsyncEvent e;
  e.name = sdk;
  e.data = std::move(data);
  runtime_->postAsync(std::move(e));
  return true;
}

nlohmann::ordered_json HeadlessDriver::dump() {
  DumpSounds sounds;
  // soundsSeen_ is passed by reference and moves on with the read, so a second dump lists only the
  // sounds played after the first.
  for (const HeadlessAudio::Call& c : audio_.callsSince(soundsSeen_, &sounds.dropped))
    sounds.played.push_back(c.sound);
  return stateDump(*runtime_, *recorder_, sounds);
}

// The table is built on the first call and shared by all drivers, so an entry keeps no state and
// gets its driver as `d`. A non-empty string from `run` ends the script with exit code 2.
const std::vector<ScriptCommand>& HeadlessDriver::scriptCommands() {
  using A = ScriptArg;
  // A command: its name, its arguments, its form for messages, and what it does. The arguments
  // are checked before `run` is called; `run` returns why it failed, or nothing.
  static const std::vector<ScriptCommand> table = {
      {"quit",
       {},
       "quit",
       [](HeadlessDriver& d, const ScriptArgs&, std::ostream&) {
         // runScript tests this flag before taking another line, so nothing after `quit` is run.
         d.stopScript_ = true;
         return std::string();
       }},
      {"frames",
       {A::Frames},
       "frames N",
       [](HeadlessDriver& d, const ScriptArgs& a, std::ostream&) {
         d.frames(static_cast<int>(a[0].number));
         return std::string();
       }},
      {"mouse",
       {A::Coordinate, A::Coordinate},
       "mouse X Y",
       [](HeadlessDriver& d, const ScriptArgs& a, std::ostream&) {
         d.mouse(a[0].number, a[1].number);
         return std::string();
       }},
      {"press",
       {A::Coordinate, A::Coordinate},
       "press X Y",
       [](HeadlessDriver& d, const ScriptArgs& a, std::ostream&) {
         d.press(a[0].number, a[1].number);
         return std::string();
       }},
      {"release",
       {A::Coordinate, A::Coordinate},
       "release X Y",
       [](HeadlessDriver& d, const ScriptArgs& a, std::ostream&) {
         d.release(a[0].number, a[1].number);
         return std::string();
       }},
      {"rpress",
       {A::Coordinate, A::Coordinate},
       "rpress X Y",
       [](HeadlessDriver& d, const ScriptArgs& a, std::ostream&) {
         d.rpress(a[0].number, a[1].number);
         return std::string();
       }},
      {"rrelease",
       {A::Coordinate, A::Coordinate},
       "rrelease X Y",
       [](HeadlessDriver& d, const ScriptArgs& a, std::ostream&) {
         d.rrelease(a[0].number, a[1].number);
         return std::string();
       }},
      {"key",
       {A::Key},
       "key NAME",
       [](HeadlessDriver& d, const ScriptArgs& a, std::ostream&) {
         d.key(static_cast<int>(a[0].number));
         return std::string();
       }},
      {"keydown",
       {A::Key},
       "keydown NAME",
       [](HeadlessDriver& d, const ScriptArgs& a, std::ostream&) {
         d.keyDown(static_cast<int>(a[0].number));
         return std::string();
       }},
      {"keyup",
       {A::Key},
       "keyup NAME",
       [](HeadlessDriver& d, const ScriptArgs& a, std::ostream&) {
         d.keyUp(static_cast<int>(a[0].number));
         return std::string();
       }},
      {"answer",
       {A::Text},
       "answer TEXT",
       [](HeadlessDriver& d, const ScriptArgs& a, std::ostream&) {
         // An answer nobody waits for is only logged: the empty string returned below lets the
         // script go on. `cancel` does the same.
         if (!d.answer(a[0].text)) d.runtime().log("script: no dialog is waiting for an answer");
         return std::string();
       }},
      {"cancel",
       {},
       "cancel",
       [](HeadlessDriver& d, const ScriptArgs&, std::ostream&) {
         if (!d.cancel()) d.runtime().log("script: no dialog is waiting to be cancelled");
         return std::string();
       }},
      {"goto",
       {A::Word},
       "goto ROOM",
       [](HeadlessDriver& d, const ScriptArgs& a, std::ostream&) {
         if (!d.runtime().hasRoom(a[0].text)) return std::string("no such screen");
         d.runtime().gotoRoom(a[0].text);
         return std::string();
       }},
      {"set level",
       {A::Level},
       "set level N",
       [](HeadlessDriver& d, const ScriptArgs& a, std::ostream&) {
         d.runtime().game().level = static_cast<int>(a[0].number);
         return std::string();
       }},
      {"screenshot",
       {A::Path},
       "screenshot FILE",
       [](HeadlessDriver& d, const ScriptArgs& a, std::ostream&) {
         // The message quotes the line, and so the file name, once.
         if (!d.screenshot(a[0].text)) return std::string("cannot write the screenshot");
         return std::string();
       }},
      {"host",
       {A::Pixels, A::Pixels},
       "host W H",
       [](HeadlessDriver& d, const ScriptArgs& a, std::ostream&) {
         d.host(static_cast<int>(a[0].number), static_cast<int>(a[1].number));
         return std::string();
       }},
      {"hostcall",
       {A::Word, A::Text},
       "hostcall NAME TEXT",
       [](HeadlessDriver& d, const ScriptArgs& a, std::ostream&) {
         if (!d.runtime().hasHostCall(a[0].text)) return std::string("no such host call");
         d.runtime().hostCall(a[0].text, a[1].text);
         return std::string();
       }},
      {"sdk-event",
       {A::Text},
       "sdk-event SDK JSON",
       [](HeadlessDriver& d, const ScriptArgs& a, std::ostream&) {
         // The SDK name and the JSON arrive as one text argument, because sdkEvent splits them
         // itself.
         if (!d.sdkEvent(a[0].text))
           return std::string("an SDK that hears events and a JSON object are needed");
         return std::string();
       }},
      {"dump",
       {},
       "dump",
       [](HeadlessDriver& d, const ScriptArgs&, std::ostream& out) {
         // std::endl flushes, so a program reading the output gets each dump as soon as it is
         // made.
         out << jsonText(d.dump()) << std::endl;
         return std::string();
       }},
  };
  return table;
}

// Runs inside a command that runScript has not finished. With the script `frames 1`, `mouse 5 5`,
// `answer 7`, a dialog opened by that frame parks the mouse line and gets "7"; the mouse moves
// once `frames 1` is done. Outside runScript script_ is null, so only parked lines are searched,
// and finding none cancels the dialog.
std::optional<std::string> HeadlessDriver::readAheadForAnswer() {
  // A number dialog holds the game: the script's next answer (or cancel) is its answer; lines
  // before it wait and run afterwards, in order.
  auto consider = [](const std::string& line) -> std::optional<std::optional<std::string>> {
    // The outer optional tells whether this line settles the dialog, the inner one how: no outer
    // value means look further, an outer value with nothing inside means cancel. A line that does
    // not parse is passed over here and reported when its turn comes in runScript.
    ScriptLine parsed = parseScriptLine(line, scriptCommands());
    if (parsed.kind != ScriptLine::Kind::Command) return std::nullopt;
    if (parsed.command->name == "cancel") return std::optional<std::string>{};
    if (parsed.command->name == "answer") return std::optional<std::string>{parsed.args[0].text};
    return std::nullopt;
  };
  for (std::size_t i = 0; i < heldBackLines_.size(); ++i)
    if (!heldBackLines_[i].tooLong)
      if (auto a = consider(heldBackLines_[i].text)) {
        // The line is used up by the dialog, so it must leave the queue or runScript would run it
        // again as a command.
        heldBackLines_.erase(heldBackLines_.begin() + static_cast<long>(i));
        return *a;
      }
  // Nothing is read past a line too long to hold.
  while (script_ && (heldBackLines_.empty() || !heldBackLines_.back().tooLong)) {
    HeldLine held;
    ScriptRead read = readScriptLine(*script_, held.text);
    if (read == ScriptRead::End) break;
    // The count is shared with runScript and includes lines used as answers, so an error message
    // still names the right line of the script.
    held.number = ++scriptLine_;
    held.tooLong = read == ScriptRead::TooLong;
    if (held.tooLong) {
      // Nothing after it is read: the run stops there once the dialog has its (no) answer.
      heldBackLines_.push_back(std::move(held));
      break;
    }
    // A line that settles the dialog is not parked, so it runs only here.
    if (auto a = consider(held.text)) return *a;
    heldBackLines_.push_back(std::move(held));
  }
  return std::nullopt;
}

int HeadlessDriver::runScript(std::istream& in, std::ostream& out, std::ostream& err) {
  // Lends the stream to readAheadForAnswer for the length of the run. It belongs to the caller, so
  // both ways out, `bad` and the end of the loop, set the pointer back to null.
  script_ = &in;
  stopScript_ = false;
  auto bad = [&](int lineNo, const std::string& line, const std::string& why) {
    err << scriptLineMessage(lineNo, why, line) << "\n";
    script_ = nullptr;
    return 2;
  };
  while (!stopScript_) {
    HeldLine line;
    if (!heldBackLines_.empty()) {
      // Parked lines were read before what is left in the stream, so they go first, with the
      // numbers they got then. The line is moved out of the queue because the command it runs may
      // open a number dialog, which changes the queue.
      line = std::move(heldBackLines_.front());
      heldBackLines_.pop_front();
    } else {
      ScriptRead read = readScriptLine(in, line.text);
      if (read == ScriptRead::End) break;
      line.number = ++scriptLine_;
      line.tooLong = read == ScriptRead::TooLong;
    }
    // Tested before parsing, since the text is only the start of the line and might pass for a
    // shorter command.
    if (line.tooLong)
      return bad(line.number, line.text, "longer than " + std::to_string(kScriptMaxLineBytes) + " bytes");
    ScriptLine parsed = parseScriptLine(line.text, scriptCommands());
    if (parsed.kind == ScriptLine::Kind::Skip) continue;
    if (parsed.kind == ScriptLine::Kind::Bad) return bad(line.number, line.text, parsed.error);
    std::string failure = parsed.command->run(*this, parsed.args, out);
    if (!failure.empty()) return bad(line.number, line.text, failure);
  }
  script_ = nullptr;
  return 0;
}
