#pragma once
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/camera.h"
#include "platform/core/entity.h"
#include "platform/core/game_state.h"
#include "platform/core/input.h"
#include "platform/core/system.h"

// The services are reached through pointers here; a file that calls one includes its header.
class Audio;    // platform/core/audio.h
class Log;      // platform/core/log.h
class Sdks;     // platform/core/sdk.h
class Storage;  // platform/core/storage.h

// Time from outside the frame loop, for pacing the real loop and for calendar dates.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual double seconds() = 0;            // monotonic
  virtual std::int64_t unixSeconds() = 0;  // calendar time
};

// The host's window (or screen, or page): its pixel size and full screen state.
class HostWindow {
 public:
  virtual ~HostWindow() = default;
  virtual int width() const = 0;
  virtual int height() const = 0;
  virtual void setFullscreen(bool on) { (void)on; }
  virtual bool fullscreen() const { return false; }
  // A request of the host page to change the window's size and place; pixels.
  virtual void setSize(int w, int h) { (void)w, (void)h; }
  virtual void setPosition(int x, int y) { (void)x, (void)y; }
};

class FixedHostWindow : public HostWindow {
 public:
  FixedHostWindow(int w, int h) : w_(w), h_(h) {}
  int width() const override { return w_; }
  int height() const override { return h_; }
  void resize(int w, int h) { w_ = w, h_ = h; }
  void setSize(int w, int h) override { resize(w, h); }
  void setPosition(int x, int y) override { x_ = x, y_ = y; }
  int positionX() const { return x_; }
  int positionY() const { return y_; }

 private:
  int w_, h_;
  int x_ = 0, y_ = 0;
};

// Everything outside the process. The runtime owns none of it.
struct Services {
  Graphics* graphics = nullptr;
  Audio* audio = nullptr;
  Storage* storage = nullptr;
  Log* log = nullptr;
  Clipboard* clipboard = nullptr;
  Dialogs* dialogs = nullptr;
  Browser* browser = nullptr;
  Power* power = nullptr;
  HostWindow* window = nullptr;
  Clock* clock = nullptr;
  Sdks* sdks = nullptr;
  SystemInfo info;
};

// A screen: its name, canvas size and what it creates at its start.
struct RoomDef {
  std::string name;
  int width = 1080, height = 1920;
  std::function<void(Runtime&)> start;
  Color background = colors_basic::white;
};

// Entities of one kind (derived kinds included), alive, in creation order. Entities made while
// iterating are not visited; entities destroyed while iterating are skipped from then on.
template <class T>
class EntityRange {
 public:
  class iterator {
   public:
    iterator(const std::vector<std::unique_ptr<Entity>>* list, std::size_t i, std::size_t end)
        : list_(list), i_(i), end_(end) {
      settle();
    }
    T* operator*() const { return static_cast<T*>((*list_)[i_].get()); }
    iterator& operator++() {
      ++i_;
      settle();
      return *this;
    }
    bool operator!=(const iterator& o) const { return i_ != o.i_; }
    bool operator==(const iterator& o) const { return i_ == o.i_; }

   private:
    void settle() {
      while (i_ < end_) {
        Entity* e = (*list_)[i_].get();
        if (e->alive() && dynamic_cast<T*>(e)) return;
        ++i_;
      }
      i_ = end_;
    }
    const std::vector<std::unique_ptr<Entity>>* list_;
    std::size_t i_, end_;
  };
  EntityRange(const std::vector<std::unique_ptr<Entity>>* list) : list_(list), end_(list->size()) {}
  iterator begin() const { return iterator(list_, 0, end_); }
  iterator end() const { return iterator(list_, end_, end_); }

 private:
  const std::vector<std::unique_ptr<Entity>>* list_;
  std::size_t end_;
};

class Runtime {
 public:
  static constexpr int kFrameRate = 60;

  explicit Runtime(Services services, std::uint64_t seed = 1);
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  // The runtime that runs now: the last one made, and while its entities clean up at its end,
  // the one ending.
  static Runtime& current();

  // --- services -----------------------------------------------------------------------------
  Services& services() { return services_; }
  Graphics& graphics() { return *services_.graphics; }
  Audio& audio() { return *services_.audio; }
  Storage& storage() { return *services_.storage; }
  Clipboard& clipboard() { return *services_.clipboard; }
  Dialogs& dialogs() { return *services_.dialogs; }
  const SystemInfo& info() const { return services_.info; }
  void log(std::string_view line);

  // --- entities -----------------------------------------------------------------------------
  // Makes an entity of kind T at (x, y) and depth; `init` runs on it before its create handler.
  template <class T, class Init = std::nullptr_t>
  T* create(double x, double y, int depth, Init&& init = nullptr) {
    auto owned = std::make_unique<T>();
    T* e = owned.get();
    adopt(std::move(owned), x, y, depth);
    if constexpr (!std::is_same_v<std::decay_t<Init>, std::nullptr_t>) init(*e);
    e->onCreate();
    return e;
  }
  template <class T>
  EntityRange<T> each() const {
    return EntityRange<T>(&entities_);
  }
  template <class T>
  int count() const {
    int n = 0;
    for ([[maybe_unused]] T* e : each<T>()) ++n;
    return n;
  }
  template <class T>
  T* first() const {
    for (T* e : each<T>()) return e;
    return nullptr;
  }
  template <class T, class Pred>
  T* first(Pred pred) const {
    for (T* e : each<T>())
      if (pred(*e)) return e;
    return nullptr;
  }
  template <class T>
  void destroyAll() {
    for (T* e : each<T>()) e->destroy();
  }
  std::vector<Entity*> all() const;  // alive, in creation order

  // --- screens ------------------------------------------------------------------------------
  void addRoom(RoomDef room);
  bool hasRoom(const std::string& name) const;
  // Starts a screen now (outside a frame: at program start and in tests).
  bool startRoom(const std::string& name);
  // Screen changes take effect at the end of the current frame.
  bool gotoRoom(const std::string& name);
  void gotoNextRoom();
  void restartRoom();
  const RoomDef& room() const;
  const std::string& roomName() const;
  int roomWidth() const { return room().width; }
  int roomHeight() const { return room().height; }
  // Runs at every screen start, before persistent entities hear of it (the view scaler).
  void addRoomStartHook(std::function<void()> hook) { roomStartHooks_.push_back(std::move(hook)); }
  // Runs when the host takes a new shape in the middle of a screen (the view scaler refits).
  void addHostShapeHook(std::function<void()> hook) { hostShapeHooks_.push_back(std::move(hook)); }

  // --- frames -------------------------------------------------------------------------------
  // One whole frame: alarms, input, step, draw, draw end, GUI; then frees and screen changes.
  void frame();
  // Draws the current state again without running a frame (while a dialog holds the game).
  void redraw() { draw(); }
  std::uint64_t frameCount() const { return frameCount_; }
  void postAsync(AsyncEvent event);
  // Drawn over everything after the GUI layer (the desktop's dialog overlays).
  void setOverlay(std::function<void(Graphics&)> overlay) { overlay_ = std::move(overlay); }

  // --- input and camera ---------------------------------------------------------------------
  InputState& input() { return input_; }
  Camera& camera() { return camera_; }
  double mouseX() const { return camera_.toWorldX(input_.windowX); }
  double mouseY() const { return camera_.toWorldY(input_.windowY); }
  bool keyPressed(int key) const { return key >= 0 && key < kKeyCount && input_.pressed[key]; }
  // A press at a world point at the start of the next frame and its release a frame later, as
  // the pointer would make them: how the keyboard presses what its focus stands on. The pointer
  // stays there until it moves.
  void queueClick(double worldX, double worldY);
  // Whether this frame's press or release came from queueClick rather than the pointer.
  bool clickQueued() const { return clickStage_ == 2 || clickStage_ == 4; }
  bool keyHeld(int key) const { return key >= 0 && key < kKeyCount && input_.held[key]; }
  // The entity a left press at world point (x, y) reaches: the one whose press area holds the
  // point and lies nearest by its centre; null when no area holds it.
  Entity* pressedEntity(double x, double y) const;
  int windowWidth() const;
  int windowHeight() const;
  // Fits the view to the canvas and the port to the window, keeping the canvas's shape.
  void fitCameraToWindow();
  // Keeps the view and fits the port to the window, keeping the view's shape: after the window
  // changes size, the same part of the world shows undistorted and whole.
  void fitPortToWindow();
  // Looks at the host's size: when it differs from the one the view was last fitted to (a
  // resized window, F11, a turned phone, the page's resize request), the port follows at once
  // and the host shape hooks run, so the view refits without the screen starting again. Every
  // frame looks first; a host calls it as soon as it knows, so the change shows before that.
  void noticeHostShape();

  // --- host calls ---------------------------------------------------------------------------
  // Requests the host page makes of the game by name, with a text argument (the web build
  // exports them; the script mode's `hostcall` line calls them). They run between frames.
  void addHostCall(std::string name, std::function<void(std::string_view)> call);
  bool hasHostCall(const std::string& name) const;
  // false when no call has that name.
  bool hostCall(const std::string& name, std::string_view text);

  // --- state reports ------------------------------------------------------------------------
  // Parts of the game's state that the headless dump adds under their key (the language).
  void addReport(std::string key, std::function<nlohmann::ordered_json()> report) {
    reports_.emplace_back(std::move(key), std::move(report));
  }
  const std::vector<std::pair<std::string, std::function<nlohmann::ordered_json()>>>& reports() const {
    return reports_;
  }
  // Reports the dump adds after everything else it writes, so the keys before them keep their
  // order (the game options).
  void addTrailingReport(std::string key, std::function<nlohmann::ordered_json()> report) {
    trailingReports_.emplace_back(std::move(key), std::move(report));
  }
  const std::vector<std::pair<std::string, std::function<nlohmann::ordered_json()>>>& trailingReports()
      const {
    return trailingReports_;
  }

  // --- random -------------------------------------------------------------------------------
  void setSeed(std::uint64_t seed) { rng_.seed(seed); }
  double random(double upTo);  // uniform in [0, upTo)
  int irandom(int upTo);       // uniform whole number in [0, upTo]
  std::mt19937_64& rng() { return rng_; }

  // --- state that outlives screens ----------------------------------------------------------
  // The level and the game's own parts (the palette, the language, ...); they end with this
  // runtime, after its entities.
  GameState& game() { return game_; }

 private:
  void adopt(std::unique_ptr<Entity> e, double x, double y, int depth);
  void cleanUp(Entity* e);
  void freeDestroyed();
  void changeRoom();
  void beginRoom(std::size_t index);
  void dispatchInput();
  void draw();

  Services services_;
  GameState game_;
  std::mt19937_64 rng_;
  std::vector<std::unique_ptr<Entity>> entities_;
  std::uint64_t nextSerial_ = 1;
  std::vector<RoomDef> rooms_;
  std::size_t roomIndex_ = 0;
  bool roomStarted_ = false;
  std::optional<std::size_t> pendingRoom_;
  std::vector<std::function<void()>> roomStartHooks_;
  std::vector<std::function<void()>> hostShapeHooks_;
  int fittedW_ = -1, fittedH_ = -1;  // the host's size when the view was last fitted
  std::vector<std::pair<std::string, std::function<void(std::string_view)>>> hostCalls_;
  std::vector<std::pair<std::string, std::function<nlohmann::ordered_json()>>> reports_;
  std::vector<std::pair<std::string, std::function<nlohmann::ordered_json()>>> trailingReports_;
  // A queued click: 1 presses at the next frame's start, 2 while that frame runs, 3 releases at
  // the start of the one after, 4 while that one runs; 0 none.
  int clickStage_ = 0;
  double clickX_ = 0, clickY_ = 0;
  std::list<AsyncEvent> asyncQueue_;  // a list: it may be declared while AsyncEvent is incomplete
  std::function<void(Graphics&)> overlay_;
  InputState input_;
  Camera camera_;
  std::uint64_t frameCount_ = 0;
};

// The running runtime, for free functions of the game.
inline Runtime& rt() {
  return Runtime::current();
}
