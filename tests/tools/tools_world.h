/*
 * Builds an isolated application for one test and plays the user: World owns the services, wires
 * them into a Runtime, registers the rooms and starts one. Its input helpers take room
 * coordinates, convert them through the camera and mostly run a frame, so a call returns with its
 * effect already processed. RecordingGraphics keeps the shapes of the latest frame together with
 * colour and target, and tests filter them by kind. Files and real drawing are chosen separately
 * in WorldSetup.
 */
#pragma once
// The authoring screens on a runtime of their own, with a graphics service chosen by the test:
// one that records what is drawn (and where), or the real cairo drawing for files on disk.
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/figures_bridge.h"
#include "platform/core/log_file.h"
#include "platform/core/runtime.h"
#include "platform/core/storage_file.h"
#include "platform/core/storage_memory.h"
#include "platform/desktop/graphics_cairo.h"
#include "platform/headless/clipboard_headless.h"
#include "platform/headless/dialogs_headless.h"
#include "platform/headless/graphics_null.h"
#include "platform/headless/headless_driver.h"
#include "presentation/view_scaler.h"
#include "tools/creator.h"
#include "tools/creator_order.h"
#include "tools/tool_rooms.h"

namespace tools_test {

// One recorded call. The meaning of the fields depends on the kind: an arrow points at (x2, y2),
// while texts and images use just x1 and y1. An image keeps its id as decimal digits in `text`.
struct Drawn {
  enum Kind { Line, Arrow, Circle, Rectangle, Text, Image } kind = Line;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // circle: centre and radius in x2
  double size = 0;                        // line and arrow width, arrow head
  bool outline = false;
  Color color;
  ImageId target = 0;  // 0: the frame
  std::string text;
};

// Draws nothing; remembers every shape and text with its colour and the image it went into.
class RecordingGraphics : public NullGraphics {
 public:
  // Targets form a stack, so drawing into an image while another is the target goes back to the
  // outer one afterwards. The base class is told as well, to keep its own state in step.
  void setTarget(ImageId id) override {
    NullGraphics::setTarget(id);
    targets.push_back(id);
  }
  void resetTarget() override {
    NullGraphics::resetTarget();
    // A reset with nothing set is accepted and leaves the frame as target.
    if (!targets.empty()) targets.pop_back();
  }
  void line(double x1, double y1, double x2, double y2, double w) override {
    add(make(Drawn::Line, x1, y1, x2, y2, w));
  }
  // The head size goes into `size`; the last argument is not recorded.
  void arrow(double x1, double y1, double x2, double y2, double head, double) override {
    add(make(Drawn::Arrow, x1, y1, x2, y2, head));
  }
  // The radius goes into x2: circle(150, 200, 10) is stored as x1 150, y1 200, x2 10.
  void circle(double x, double y, double r, bool outline, double = 1.0) override {
    add(make(Drawn::Circle, x, y, r, 0, 0, outline));
  }
  void rectangle(double x1, double y1, double x2, double y2, bool outline, double = 1.0) override {
    add(make(Drawn::Rectangle, x1, y1, x2, y2, 0, outline));
  }
  // Font and alignment are dropped, so a test can check the wording, colour and anchor point but
  // not the layout.
  void text(double x, double y, std::string_view t, Font, HAlign = HAlign::Left,
            VAlign = VAlign::Top) override {
    add(make(Drawn::Text, x, y, 0, 0, 0, false, std::string(t)));
  }
  void drawImage(ImageId id, double x, double y, double = 1, double = 1, double = 1) override {
    add(make(Drawn::Image, x, y, 0, 0, 0, false, std::to_string(id)));
  }
  // Without a target it takes shapes from everywhere; with 0 just those of the frame. The result
  // is a copy in drawing order and stays valid when the next frame clears the recording.
  std::vector<Drawn> of(Drawn::Kind kind, std::optional<ImageId> target = {}) const {
    std::vector<Drawn> out;
    for (const Drawn& d : drawn)
      if (d.kind == kind && (!target || d.target == *target)) out.push_back(d);
    return out;
  }
  std::vector<Drawn> drawn;
  std::vector<ImageId> targets;

 private:
  // Leaves colour and target at their defaults, for add to fill in.
  static Drawn make(Drawn::Kind kind, double x1, double y1, double x2, double y2, double size,
                    bool outline = false, std::string text = {}) {
    Drawn d;
    d.kind = kind;
    d.x1 = x1, d.y1 = y1, d.x2 = x2, d.y2 = y2;
    d.size = size;
    d.outline = outline;
    d.text = std::move(text);
    return d;
  }
  void add(Drawn d) {
    // Colour and target are read at the moment of the call, so a later change of either does not
    // alter shapes already recorded.
    d.color = color();
    d.target = targets.empty() ? 0 : targets.back();
    drawn.push_back(std::move(d));
  }
};

struct WorldSetup {
  bool cairo = false;  // real drawing (and real files) instead of the recording service
  bool files = false;  // a data folder on disk instead of storage in memory
  std::string os = "linux";
  std::string room = "Room_Creator";
  std::uint64_t seed = 1;
};

// Stands in for the game screen, which a slot label of the order editor goes to.
class World {
 public:
  explicit World(WorldSetup setup = {}) : setup_(setup), window_(1080, 1920) {
    if (setup_.files) {
      // The process id and test name keep parallel runs apart. A World with files can therefore
      // only be built inside a running test, and two in the same test would share one folder.
      folder_ = std::filesystem::temp_directory_path() /
                ("zerindel_tools_" + std::to_string(::getpid()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
      // Clears what an aborted run with the same name may have left, so file checks start from
      // nothing.
      std::filesystem::remove_all(folder_);
      storage_ = std::make_unique<FileStorage>(folder_, &log_);
    } else {
      storage_ = std::make_unique<MemoryStorage>(&log_);
    }
    if (setup_.cairo)
      graphics_ = std::make_unique<CairoGraphics>(ZERINDEL_TEST_ASSETS, &log_);
    else
      graphics_ = std::make_unique<RecordingGraphics>();
    // The callback captures `this`, so a World must stay where it was built. An empty queue
    // answers like a cancelled dialog.
    dialogs_.nextScriptedAnswer = [this]() -> std::optional<std::string> {
      if (numberAnswers.empty()) return std::nullopt;
      auto a = numberAnswers.front();
      numberAnswers.pop_front();
      return a;
    };
    // Services holds plain pointers; the World keeps ownership and must outlast the runtime.
    Services s;
    s.graphics = graphics_.get();
    s.storage = storage_.get();
    s.log = &log_;
    s.clipboard = &clipboard_;
    s.dialogs = &dialogs_;
    s.browser = &browser_;
    s.window = &window_;
    s.info = makeSystemInfo(setup_.os, "Desktop");
    runtime_ = std::make_unique<Runtime>(s, setup_.seed);
    installFiguresDiagnostics(*runtime_);
    installViewScaler(*runtime_);
    // Rooms are registered before startRoom looks one up by name. Room_Start and Room_Game are
    // empty white rooms, enough to check where a screen leads.
    runtime_->addRoom({"Room_Start", 1080, 1920, [](Runtime&) {}, colors_basic::white});
    registerToolRooms(*runtime_);
    runtime_->addRoom({"Room_Game", 1080, 1920, [](Runtime&) {}, colors_basic::white});
    runtime_->startRoom(setup_.room);
    // Puts the pointer at the middle of the 1080 by 1920 room. It needs the camera, so it comes
    // after the start of the room.
    mouse(540, 960);
  }
  ~World() {
    // Ended by hand, since members are destroyed only after this body and the folder must not be
    // removed while the runtime can still write to it.
    runtime_.reset();
    if (!folder_.empty()) std::filesystem::remove_all(folder_);
  }

  Runtime& r() { return *runtime_; }
  // Only for a World without cairo: with it the cast gives null and there is nothing to refer to.
  RecordingGraphics& rec() { return *dynamic_cast<RecordingGraphics*>(graphics_.get()); }
  Graphics& graphics() { return *graphics_; }
  MemoryLog& log() { return log_; }
  ScriptedDialogs& dialogs() { return dialogs_; }
  HeadlessClipboard& clipboard() { return clipboard_; }
  HeadlessBrowser& browser() { return browser_; }
  const std::filesystem::path& folder() const { return folder_; }

  void frames(int n = 1) {
    for (int i = 0; i < n; ++i) {
      // Emptied before each frame, so after frames(3) the recording holds the third frame alone.
      // Shapes drawn outside a frame stay until the next one.
      if (setup_.cairo == false) rec().drawn.clear();
      runtime_->frame();
      // Keys from key() go up after the first frame of a run, so they count as held for one frame
      // however many follow.
      for (int k : keysToRelease_) runtime_->input().releaseKey(k);
      keysToRelease_.clear();
    }
  }
  // Sets the position without running a frame. The conversion uses the camera as it is now, so
  // after scrolling the same room point is still hit.
  void mouse(double x, double y) {
    runtime_->input().windowX = runtime_->camera().toWindowX(x);
    runtime_->input().windowY = runtime_->camera().toWindowY(y);
  }
  void press(double x, double y) {
    mouse(x, y);
    runtime_->input().setLeft(true);
    frames();
  }
  void release(double x, double y) {
    mouse(x, y);
    runtime_->input().setLeft(false);
    frames();
  }
  void rpress(double x, double y) {
    mouse(x, y);
    runtime_->input().setRight(true);
    frames();
  }
  void rrelease(double x, double y) {
    mouse(x, y);
    runtime_->input().setRight(false);
    frames();
  }
  void click(double x, double y) {
    press(x, y);
    release(x, y);
  }
  // Moves and lets go in the same frame, so no frame sees the button held at the end point. A test
  // that needs one calls press, mouse, frames and release.
  void drag(double x1, double y1, double x2, double y2) {
    press(x1, y1);
    release(x2, y2);
  }
  void rdrag(double x1, double y1, double x2, double y2) {
    rpress(x1, y1);
    rrelease(x2, y2);
  }
  // Down for one frame, then up.
  void key(int k, bool shift = false) {
    // Shift goes down before the key, so both are held in the frame that handles it.
    if (shift) runtime_->input().pressKey(kKeyShift);
    runtime_->input().pressKey(k);
    keysToRelease_.push_back(k);
    if (shift) keysToRelease_.push_back(kKeyShift);
    frames();
  }
  // Stays down over any number of frames until keyUp, as scrolling needs.
  void keyDown(int k) { runtime_->input().pressKey(k); }
  void keyUp(int k) { runtime_->input().releaseKey(k); }
  // Confirms the oldest text dialog; the answer arrives with the next frame.
  void answer(const std::string& text) {
    // A failed assertion ends this helper alone; the calling test goes on.
    ASSERT_TRUE(dialogs_.answerOldest(text)) << "no dialog waits for " << text;
    frames();
  }
  void cancel() {
    ASSERT_TRUE(dialogs_.cancelOldest());
    frames();
  }
  // Taking the messages empties the store, so a second call returns just what came in between.
  std::vector<std::string> messages() { return dialogs_.takeMessages(); }

  // Looked up anew on each call, so the result fits the current room. A stored pointer would not
  // survive a change of room.
  Creator_Controller* creator() { return runtime_->first<Creator_Controller>(); }
  Creator_Order_Controller* order() { return runtime_->first<Creator_Order_Controller>(); }
  Creator_Node* node(int ind) {
    return runtime_->first<Creator_Node>([&](const Creator_Node& n) { return n.ind == ind; });
  }
  std::vector<int> nodeNumbers() {
    std::vector<int> out;
    for (Creator_Node* n : runtime_->each<Creator_Node>()) out.push_back(n->ind);
    return out;
  }
  // Editor edges as (p1, p2, diode), in creation order.
  std::vector<std::tuple<int, int, bool>> edges() {
    std::vector<std::tuple<int, int, bool>> out;
    for (Creator_Edge* e : runtime_->each<Creator_Edge>()) out.emplace_back(e->p1, e->p2, e->diode);
    return out;
  }

  std::deque<std::optional<std::string>> numberAnswers;  // for number dialogs; none cancels

 private:
  WorldSetup setup_;
  MemoryLog log_;
  FixedHostWindow window_;
  HeadlessClipboard clipboard_;
  HeadlessBrowser browser_;
  ScriptedDialogs dialogs_;
  std::filesystem::path folder_;
  // The runtime is declared after the services it points to, so it is also destroyed before them.
  std::unique_ptr<Storage> storage_;
  std::unique_ptr<Graphics> graphics_;
  std::unique_ptr<Runtime> runtime_;
  // Filled by key() and emptied by frames() once the frame has seen the keys.
  std::vector<int> keysToRelease_;
};

}  // namespace tools_test
