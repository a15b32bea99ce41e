/*
 * Runs the game without a window: it builds a runtime on its own set of services and drives it
 * from code or from a script with one command per line. The input methods only change the input
 * state, and frames() runs the game and moves the clock on. When a dialog needs its answer in the
 * middle of a frame, the driver reads ahead in the same script and holds the other lines back for
 * later. dump() reports the state of the game together with what has happened since the last dump.
 */
#include "platform/headless_driver.h"

#include <cmath>
#include <iostream>
#include <sstream>

#include "platform/graphics_cairo.h"
#include "platform/headless/dialogs_headless.h"
#include "platform/headless/graphics_null.h"
#include "platform/json_limits.h"
#include "platform/log_file.h"

namespace {

std::vector<std::string> words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

std::optional<double> number(const std::string& s) {
  try {
    std::size_t used = 0;
    double v = std::stod(s, &used);
    // std::stod stops at the first character it cannot use: "12x" gives 12 with used at 2, and
    // comparing that with the size 3 turns the text away.
    if (used != s.size()) return std::nullopt;
    return v;
  } catch (...) {
    return std::nullopt;
  }
}

// What follows the command word, as typed (one separating space dropped).
std::string restOf(const std::string& line, const std::string& command) {
  std::size_t at = line.find(command);
  std::string rest = line.substr(at + command.size());
  // Only one space goes: "answer  x" gives " x", so a text may begin with a space.
  if (!rest.empty() && rest[0] == ' ') rest.erase(0, 1);
  while (!rest.empty() && (rest.back() == '\r' || rest.back() == '\n')) rest.pop_back();
  return rest;
}

std::string trimmed(const std::string& s) {
  std::size_t a = s.find_first_not_of(" \t\r\n");
  if (a == std::string::npos) return "";
  std::size_t b = s.find_last_not_of(" \t\r\n");
  return s.substr(a, b - a + 1);
}

}  // namespace

HeadlessDriver::HeadlessDriver(HeadlessOptions options, const std::function<void(Runtime&)>& setupRooms,
                               const std::string& firstRoom)
    : options_(std::move(options)), window_(options_.windowW, options_.windowH) {
  // The log comes first because storage, graphics and the simulated SDKs all take a pointer to it.
  // MemoryLog is told whether to echo and FileLog whether to be quiet, hence the negation in one
  // branch.
  if (options_.dataDir.empty()) {
    log_ = std::make_unique<MemoryLog>(!options_.quietLog);
    storage_ = std::make_unique<MemoryStorage>(log_.get());
  } else {
    log_ = std::make_unique<FileLog>(options_.dataDir, options_.quietLog);
    storage_ = std::make_unique<FileStorage>(options_.dataDir, log_.get());
  }
  if (options_.draw)
    graphics_ = std::make_unique<CairoGraphics>(options_.assets, log_.get());
  else
    graphics_ = std::make_unique<NullGraphics>(options_.assets, log_.get());
  recorder_ = std::make_unique<GraphicsRecorder>(*graphics_);
  dialogs_ = std::make_unique<ScriptedDialogs>();
  // Lets a dialog pull its answer from the script. This lambda and the overlay below keep the
  // driver's address, so the driver must stay where it was built.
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
  // The last argument says there is no window: ads then end by their frame count, and SDK calls
  // are recorded for dump().
  sdks_ = std::make_unique<SimulatedSdks>(options_.sdk, storage_.get(), log_.get(), &clock_, false);
  s.sdks = sdks_.get();
  s.info = makeSystemInfo(options_.os, options_.config);
  runtime_ = std::make_unique<Runtime>(s, options_.seed);
  runtime_->input().windowX = options_.windowW / 2.0;
  runtime_->input().windowY = options_.windowH / 2.0;
  runtime_->setOverlay([this](Graphics& g) { sdks_->drawAd(g); });
  setupRooms(*runtime_);
  if (!firstRoom.empty()) runtime_->startRoom(firstRoom);
}

HeadlessDriver::~HeadlessDriver() {
  // The runtime was given plain pointers to the services, so it goes first, while they are still
  // alive, whatever the order of the members.
  runtime_.reset();
}

// Keys from key() are released after the first frame that saw them, so key() followed by frames(3)
// is one frame down and two up. A quit request ends the run early, and a count of zero or less
// does nothing. The clock moves by a fixed step, however fast the frames really run.
void HeadlessDriver::frames(int n) {
  for (int i = 0; i < n && !runtime_->quitRequested(); ++i) {
    runtime_->frame();
    clock_.t += 1.0 / Runtime::kFrameRate;
    for (int k : keysToRelease_) runtime_->input().releaseKey(k);
    keysToRelease_.clear();
  }
}

void HeadlessDriver::host(int w, int h) {
  window_.resize(w, h);
  runtime_->fitPortToWindow();
}

void HeadlessDriver::moveTo(double x, double y) {
  // Positions come in the camera's coordinates but are kept in window ones, converted with the
  // camera as it is now. If the view moves later, the pointer keeps its place in the window.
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
  std::size_t space = sdkAndJson.find(' ');
  if (space == std::string::npos) return false;
  std::string sdk = sdkAndJson.substr(0, space);
  if (!isSimulatedSdkName(sdk)) return false;
  std::string text = sdkAndJson.substr(space + 1);
  if (!jsonNestingWithin(text, 64)) return false;
  nlohmann::json data = nlohmann::json::parse(text, nullptr, false);
  if (data.is_discarded() || !data.is_object()) return false;
  AsyncEvent e;
  e.name = sdk;
  e.data = std::move(data);
  // Goes straight to the runtime, without the delay that simulated answers have.
  runtime_->postAsync(std::move(e));
  return true;
}

// Sounds and log lines are reported once: a second dump straight after the first has those lists
// empty. The room, the level and the entities are current state and come again each time.
nlohmann::ordered_json HeadlessDriver::dump() {
  nlohmann::ordered_json out;
  out["frame"] = runtime_->frameCount();
  out["room"] = runtime_->roomName();
  out["level"] = runtime_->level;
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (Entity* e : runtime_->all()) {
    nlohmann::ordered_json j;
    j["kind"] = std::string(e->kind());
    j["x"] = e->x;
    j["y"] = e->y;
    j["depth"] = e->depth;
    e->dumpFields(j);
    list.push_back(std::move(j));
  }
  out["entities"] = std::move(list);
  nlohmann::ordered_json sounds = nlohmann::ordered_json::array();
  for (std::size_t i = soundsSeen_; i < audio_.calls.size(); ++i) sounds.push_back(audio_.calls[i].sound);
  soundsSeen_ = audio_.calls.size();
  out["sounds"] = std::move(sounds);
  out["log"] = log_->takeRecent();
  out["messages"] = dialogs_->takeMessages();
  out["clipboard"] = clipboard_.value;
  const Camera& cam = runtime_->camera();
  out["view"] = {{"x", cam.view.x}, {"y", cam.view.y}, {"w", cam.view.w}, {"h", cam.view.h}};
  out["gui"] = {{"w", graphics_->guiWidth()}, {"h", graphics_->guiHeight()}};
  // A report named like an entry above replaces it, and one named "texts" or "sdk" is itself
  // replaced further down.
  for (const auto& [key, report] : runtime_->reports()) out[key] = report();
  nlohmann::ordered_json texts = nlohmann::ordered_json::array();
  for (const DrawnText& t : recorder_->lastFrameTexts())
    texts.push_back({{"text", t.text},
                     {"x", t.x},
                     {"y", t.y},
                     {"font", t.font == Font::Font_50 ? "Font_50" : "Font_30"}});
  out["texts"] = std::move(texts);
  nlohmann::ordered_json calls = nlohmann::ordered_json::array();
  for (SdkCall& c : sdks_->takeCalls()) calls.push_back({{"sdk", c.sdk}, {"call", c.call}, {"args", c.args}});
  out["sdk"] = std::move(calls);
  return out;
}

std::optional<std::string> HeadlessDriver::readAheadForAnswer() {
  // A number dialog holds the game: the script's next answer (or cancel) is its answer; lines
  // before it wait and run afterwards, in order.
  auto consider = [](const std::string& line) -> std::optional<std::optional<std::string>> {
    // The outer optional says whether the line settles the dialog; the inner one holds the text
    // or, for cancel, nothing. So "answer 5" gives 5, "cancel" an empty answer and "frames 2" no
    // result. The test on the seventh character keeps out longer words such as "answers".
    std::string t = trimmed(line);
    if (t == "cancel") return std::optional<std::string>{};
    if (t.rfind("answer", 0) == 0 && (t.size() == 6 || t[6] == ' '))
      return std::optional<std::string>{restOf(line, "answer")};
    return std::nullopt;
  };
  for (std::size_t i = 0; i < heldBackLines_.size(); ++i)
    if (auto a = consider(heldBackLines_[i])) {
      // Held-back lines come earlier in the script than anything still unread, so they are
      // searched first. Just the answer is taken out; the others keep their order.
      heldBackLines_.erase(heldBackLines_.begin() + static_cast<long>(i));
      return *a;
    }
  // No script is running when the driver is used from code, and a dialog then gets no answer here.
  if (!script_) return std::nullopt;
  for (std::string line; std::getline(*script_, line);) {
    ++scriptLine_;
    if (auto a = consider(line)) return *a;
    heldBackLines_.push_back(line);
  }
  return std::nullopt;
}

int HeadlessDriver::runScript(std::istream& in, std::ostream& out, std::ostream& err) {
  // Kept for readAheadForAnswer(), which may read from this stream while a command below is still
  // running frames. It is cleared before each return, so no pointer to the caller's stream
  // remains.
  script_ = &in;
  auto bad = [&](int lineNo, const std::string& line, const std::string& why) {
    err << "script line " << lineNo << ": " << why << ": " << line << "\n";
    script_ = nullptr;
    return 2;
  };
  while (true) {
    std::string line;
    int lineNo;
    if (!heldBackLines_.empty()) {
      line = heldBackLines_.front();
      heldBackLines_.erase(heldBackLines_.begin());
      lineNo = scriptLine_;
    } else {
      if (!std::getline(in, line)) break;
      lineNo = ++scriptLine_;
    }
    std::string t = trimmed(line);
    if (t.empty() || t[0] == '#') continue;
    auto w = words(t);
    const std::string& cmd = w[0];
    auto point = [&](double& x, double& y) {
      if (w.size() != 3) return false;
      auto a = number(w[1]), b = number(w[2]);
      if (!a || !b) return false;
      x = *a, y = *b;
      return true;
    };
    double x = 0, y = 0;
    if (cmd == "quit") {
      break;
    } else if (cmd == "frames") {
      auto n = w.size() == 2 ? number(w[1]) : std::nullopt;
      if (!n || *n < 0) return bad(lineNo, line, "frames needs a count");
      frames(static_cast<int>(*n));
    } else if (cmd == "mouse" || cmd == "press" || cmd == "release" || cmd == "rpress" || cmd == "rrelease") {
      if (!point(x, y)) return bad(lineNo, line, cmd + " needs X Y");
      if (cmd == "mouse") mouse(x, y);
      if (cmd == "press") press(x, y);
      if (cmd == "release") release(x, y);
      if (cmd == "rpress") rpress(x, y);
      if (cmd == "rrelease") rrelease(x, y);
    } else if (cmd == "key" || cmd == "keydown" || cmd == "keyup") {
      int k = w.size() == 2 ? keyFromName(w[1]) : -1;
      if (k < 0) return bad(lineNo, line, "unknown key");
      if (cmd == "key") key(k);
      if (cmd == "keydown") keyDown(k);
      if (cmd == "keyup") keyUp(k);
    } else if (cmd == "answer") {
      // The raw line is used so that the text keeps its spaces. A missing dialog is logged and the
      // script goes on, while a badly formed line ends it with 2.
      if (!answer(restOf(line, "answer"))) runtime_->log("script: no dialog is waiting for an answer");
    } else if (cmd == "cancel") {
      if (w.size() != 1) return bad(lineNo, line, "cancel takes nothing");
      if (!cancel()) runtime_->log("script: no dialog is waiting to be cancelled");
    } else if (cmd == "goto") {
      if (w.size() != 2 || !runtime_->hasRoom(w[1])) return bad(lineNo, line, "no such screen");
      runtime_->gotoRoom(w[1]);
    } else if (cmd == "set") {
      auto n = w.size() == 3 && w[1] == "level" ? number(w[2]) : std::nullopt;
      if (!n) return bad(lineNo, line, "only 'set level N' is known");
      runtime_->level = static_cast<int>(*n);
    } else if (cmd == "screenshot") {
      std::string path = restOf(line, "screenshot");
      if (path.empty()) return bad(lineNo, line, "screenshot needs a file");
      if (!screenshot(path)) runtime_->log("script: could not write " + path);
    } else if (cmd == "host") {
      auto a = w.size() == 3 ? number(w[1]) : std::nullopt, b = w.size() == 3 ? number(w[2]) : std::nullopt;
      // Whole sizes from 0 to 16384 pass, which makes the casts to int below exact. A NaN is
      // refused too, as it does not equal its own floor.
      if (!a || !b || *a < 0 || *b < 0 || *a > 16384 || *b > 16384 || *a != std::floor(*a) ||
          *b != std::floor(*b))
        return bad(lineNo, line, "host needs a width and a height in pixels");
      host(static_cast<int>(*a), static_cast<int>(*b));
    } else if (cmd == "hostcall") {
      if (w.size() < 2 || !runtime_->hasHostCall(w[1])) return bad(lineNo, line, "no such host call");
      runtime_->hostCall(w[1], restOf(line, w[1]));
    } else if (cmd == "sdk-event") {
      if (!sdkEvent(restOf(line, "sdk-event"))) return bad(lineNo, line, "sdk-event needs SDK JSON");
    } else if (cmd == "dump") {
      // std::endl flushes, so a program at the other end of a pipe gets the dump before the next
      // command runs.
      out << dump().dump() << std::endl;
    } else {
      return bad(lineNo, line, "unknown command");
    }
    if (runtime_->quitRequested()) break;
  }
  script_ = nullptr;
  return 0;
}
