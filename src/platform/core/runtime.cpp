/*
 * Keeps the game's entities and screens and drives them one frame at a time. A frame delivers
 * asynchronous events, counts down alarms, sends input and step handlers, draws, and only then
 * frees destroyed entities and carries out a requested screen change. Because entities are held by
 * pointer and freed that late, handlers may create or destroy others while a loop walks the list.
 * The window's size feeds the camera's port, and the camera in turn places queued clicks and
 * drawing.
 */
#include "platform/core/runtime.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "platform/core/async_event.h"
#include "platform/core/log.h"
#include "platform/core/sdk.h"

namespace {
// Not owned. It is null before the first runtime is made and again after the current one ends; an
// older runtime that still exists does not become current again.
Runtime* gCurrent = nullptr;
}

Runtime::Runtime(Services services, std::uint64_t seed) : services_(services), rng_(seed) {
  gCurrent = this;
}

Runtime::~Runtime() {
  // Clean-up handlers reach the runtime and its game state through rt(), so this runtime is the
  // current one while they run, also when another was made after it; that one is current again
  // afterwards.
  Runtime* after = gCurrent == this ? nullptr : gCurrent;
  gCurrent = this;
  for (auto& e : entities_) cleanUp(e.get());
  // Freed here rather than with the other members, so entity destructors also run while this
  // runtime is the current one.
  entities_.clear();
  gCurrent = after;
}

Runtime& Runtime::current() {
  assert(gCurrent && "no runtime");
  return *gCurrent;
}

void Runtime::log(std::string_view line) {
  if (services_.log) services_.log->line(line);
}

// Runs before the init callback and the create handler, so both can already rely on the runtime,
// position and depth. The vector may reallocate here, but entity pointers stay valid because it
// holds only the owners.
void Runtime::adopt(std::unique_ptr<Entity> e, double x, double y, int depth) {
  e->runtime_ = this;
  e->serial_ = nextSerial_++;
  e->x = x;
  e->y = y;
  e->depth = depth;
  entities_.push_back(std::move(e));
}

std::vector<Entity*> Runtime::all() const {
  std::vector<Entity*> out;
  for (auto& e : entities_)
    if (e->alive()) out.push_back(e.get());
  return out;
}

void Runtime::cleanUp(Entity* e) {
  if (e->cleanedUp_) return;
  // Set before the handler runs, so a clean-up that leads back to the same entity returns at once.
  // The destroyed mark is needed too, since a screen change and the destructor come here with
  // entities nobody destroyed.
  e->cleanedUp_ = true;
  e->destroyed_ = true;
  e->onCleanUp();
}

void Runtime::freeDestroyed() {
  // Clean-up may destroy further entities; run it until nothing new is marked.
  for (std::size_t i = 0; i < entities_.size(); ++i)
    if (!entities_[i]->alive()) cleanUp(entities_[i].get());
  std::erase_if(entities_, [](const std::unique_ptr<Entity>& e) { return !e->alive(); });
}

// --- screens ----------------------------------------------------------------------------------

void Runtime::addRoom(RoomDef room) {
  rooms_.push_back(std::move(room));
}

bool Runtime::hasRoom(const std::string& name) const {
  return std::any_of(rooms_.begin(), rooms_.end(), [&](const RoomDef& r) { return r.name == name; });
}

// The index starts at 0, so before any screen has started this is the first one added. With no
// screens at all it falls back to a nameless white 1080 by 1920 canvas, so callers always get a
// size.
const RoomDef& Runtime::room() const {
  static const RoomDef none{"", 1080, 1920, {}, colors_basic::white};
  return roomIndex_ < rooms_.size() ? rooms_[roomIndex_] : none;
}

const std::string& Runtime::roomName() const {
  return room().name;
}

bool Runtime::startRoom(const std::string& name) {
  for (std::size_t i = 0; i < rooms_.size(); ++i)
    if (rooms_[i].name == name) {
      // Going through the pending slot replaces any earlier request, which would otherwise still
      // fire at the end of the next frame.
      pendingRoom_ = i;
      changeRoom();
      return true;
    }
  log("No screen named " + name);
  return false;
}

// Only notes the target, so the last request within a frame wins. An unknown name leaves an
// earlier request standing.
bool Runtime::gotoRoom(const std::string& name) {
  for (std::size_t i = 0; i < rooms_.size(); ++i)
    if (rooms_[i].name == name) {
      pendingRoom_ = i;
      return true;
    }
  log("No screen named " + name);
  return false;
}

// Counts from the running screen, not from a pending one, in the order the screens were added: two
// calls in one frame still move on by one.
void Runtime::gotoNextRoom() {
  if (roomIndex_ + 1 < rooms_.size())
    pendingRoom_ = roomIndex_ + 1;
  else
    log("There is no screen after " + roomName());
}

void Runtime::restartRoom() {
  pendingRoom_ = roomIndex_;
}

void Runtime::changeRoom() {
  std::size_t next = *pendingRoom_;
  // Cleared before the new screen begins, so a request made by its start function survives and is
  // carried out at the end of the next frame.
  pendingRoom_.reset();
  // Entities made before the first screen are kept, persistent or not.
  if (roomStarted_)
    for (auto& e : entities_)
      if (e->alive() && !e->persistent) cleanUp(e.get());
  freeDestroyed();
  beginRoom(next);
}

void Runtime::beginRoom(std::size_t index) {
  roomIndex_ = index;
  roomStarted_ = true;
  // Recording the size now keeps the next frame from taking it for a change of host shape. The fit
  // below reads the canvas of the current room, so the index must be set first.
  fittedW_ = windowWidth();
  fittedH_ = windowHeight();
  fitCameraToWindow();
  for (auto& hook : roomStartHooks_) hook();
  // Persistent entities that were there before the screen's own ones are made.
  std::vector<Entity*> persistentOnes;
  // Collected before the start function runs, so persistent entities it creates get no room start
  // call. It may also destroy some of these, hence the second check for living ones.
  for (auto& e : entities_)
    if (e->alive() && e->persistent) persistentOnes.push_back(e.get());
  if (rooms_[index].start) rooms_[index].start(*this);
  for (Entity* e : persistentOnes)
    if (e->alive()) e->onRoomStart();
}

// --- camera -----------------------------------------------------------------------------------

int Runtime::windowWidth() const {
  return services_.window ? services_.window->width() : room().width;
}
int Runtime::windowHeight() const {
  return services_.window ? services_.window->height() : room().height;
}

void Runtime::fitCameraToWindow() {
  double cw = room().width, ch = room().height;
  double ww = windowWidth(), wh = windowHeight();
  // A window with no area (minimised) has no shape to fit: the camera stays as it was.
  if (ww <= 0 || wh <= 0) return;
  // The smaller ratio makes the whole canvas fit, centred. A 1080 by 1920 canvas in a 1920 by 1080
  // window gets scale 0.5625 and a port 607.5 wide and 1080 high, starting at x 656.25.
  double scale = std::min(ww / cw, wh / ch);
  camera_.view = {0, 0, cw, ch};
  camera_.port = {(ww - cw * scale) / 2, (wh - ch * scale) / 2, cw * scale, ch * scale};
}

void Runtime::fitPortToWindow() {
  const Rect v = camera_.view;
  double ww = windowWidth(), wh = windowHeight();
  if (ww <= 0 || wh <= 0 || !(v.w > 0) || !(v.h > 0)) return;
  double pw = ww, ph = wh;
  // A view of the window's own shape (up to rounding) fills it exactly.
  const double wider = ww * v.h - wh * v.w;
  if (wider > 1e-9 * ww * v.h)
    pw = wh * v.w / v.h;
  else if (wider < -1e-9 * ww * v.h)
    ph = ww * v.h / v.w;
  camera_.port = {(ww - pw) / 2, (wh - ph) / 2, pw, ph};
}

void Runtime::noticeHostShape() {
  const int w = windowWidth(), h = windowHeight();
  if (w == fittedW_ && h == fittedH_) return;
  // Stored before the hooks run, so a hook that leads back here returns at once. A minimised size
  // is stored as well, which makes the restored window count as a change.
  fittedW_ = w;
  fittedH_ = h;
  fitPortToWindow();
  // A window with no area (minimised) has no shape to fit; the view waits for the next one.
  if (w <= 0 || h <= 0 || !roomStarted_) return;
  for (auto& hook : hostShapeHooks_) hook();
}

// --- host calls -------------------------------------------------------------------------------

void Runtime::addHostCall(std::string name, std::function<void(std::string_view)> call) {
  // Names stay unique: adding one again replaces its function and keeps its place.
  for (auto& [n, c] : hostCalls_)
    if (n == name) {
      c = std::move(call);
      return;
    }
  hostCalls_.emplace_back(std::move(name), std::move(call));
}

bool Runtime::hasHostCall(const std::string& name) const {
  return std::any_of(hostCalls_.begin(), hostCalls_.end(), [&](const auto& h) { return h.first == name; });
}

bool Runtime::hostCall(const std::string& name, std::string_view text) {
  for (auto& [n, c] : hostCalls_)
    if (n == name) {
      c(text);
      return true;
    }
  return false;
}

// --- random -----------------------------------------------------------------------------------

double Runtime::random(double upTo) {
  std::uniform_real_distribution<double> d(0.0, 1.0);
  double v = d(rng_) * upTo;
  // Rounding in the product can reach the upper bound itself, which is outside the range. A zero
  // or negative bound also ends up as 0.
  return v >= upTo ? 0.0 : v;
}

int Runtime::irandom(int upTo) {
  // Returns without drawing a number, so the random sequence does not advance.
  if (upTo <= 0) return 0;
  std::uniform_int_distribution<int> d(0, upTo);
  return d(rng_);
}

// --- the frame --------------------------------------------------------------------------------

void Runtime::queueClick(double worldX, double worldY) {
  clickX_ = worldX;
  clickY_ = worldY;
  clickStage_ = 1;
}

void Runtime::dispatchInput() {
  const InputState& in = input_;
  auto every = [&](auto handler) {
    for (Entity* e : each<Entity>()) handler(e);
  };
  if (in.leftPressed) {
    every([](Entity* e) { e->onLeftPressed(); });
    // Chosen after the general press handlers, so an entity they destroyed cannot take the press.
    if (Entity* hit = pressedEntity(mouseX(), mouseY())) hit->onPressedOnImage();
  }
  if (in.leftHeld) every([](Entity* e) { e->onLeftHeld(); });
  if (in.leftReleased) every([](Entity* e) { e->onLeftReleased(); });
  if (in.rightPressed) every([](Entity* e) { e->onRightPressed(); });
  if (in.rightHeld) every([](Entity* e) { e->onRightHeld(); });
  if (in.rightReleased) every([](Entity* e) { e->onRightReleased(); });
}

Entity* Runtime::pressedEntity(double x, double y) const {
  // Touch targets may be larger than what they draw, so two of them can overlap: the one whose
  // centre is nearer takes the press, and only one control ever acts on it.
  Entity* best = nullptr;
  double bestDistance = 0;
  for (Entity* e : each<Entity>()) {
    auto area = e->pressArea();
    // The right and bottom edges are excluded, so areas that merely touch never share a point.
    if (!area || !(x >= area->x && x < area->x + area->w && y >= area->y && y < area->y + area->h)) continue;
    const double d = std::hypot(x - (area->x + area->w / 2), y - (area->y + area->h / 2));
    // On equal distance the entity created first keeps the press. With areas spanning x 0 to 100
    // and 80 to 180 at the same height, a press at 85 on their middle line is 35 and 45 from the
    // centres and goes to the first.
    if (!best || d < bestDistance) {
      best = e;
      bestDistance = d;
    }
  }
  return best;
}

void Runtime::draw() {
  Graphics* g = services_.graphics;
  if (!g) return;
  g->beginFrame(camera_, windowWidth(), windowHeight());
  std::vector<Entity*> order = all();
  // Higher depth first, so lower depths end up in front; ties keep creation order.
  std::stable_sort(order.begin(), order.end(), [](Entity* a, Entity* b) { return a->depth > b->depth; });
  g->setSpace(DrawSpace::World);
  g->clear(room().background);
  for (Entity* e : order)
    if (e->alive() && e->visible) {
      e->onDraw();
      // Zoom and text shadow are reset after each entity, so one that changes them does not affect
      // the next.
      g->setWorldZoom(1, 0, 0);
      g->setTextShadow(false);
    }
  for (Entity* e : order)
    if (e->alive() && e->visible) e->onDrawEnd();
  g->setGuiPort(camera_.port);
  g->setSpace(DrawSpace::Gui);
  for (Entity* e : order)
    if (e->alive() && e->visible) e->onDrawGui();
  g->setGuiPort(std::nullopt);
  if (overlay_) overlay_(*g);
  g->setSpace(DrawSpace::World);
  g->endFrame();
}

void Runtime::postAsync(AsyncEvent event) {
  asyncQueue_.push_back(std::move(event));
}

void Runtime::frame() {
  noticeHostShape();
  // Asynchronous events (SDK answers, dialog answers) arrive between frames.
  if (services_.sdks) services_.sdks->pump([this](AsyncEvent e) { asyncQueue_.push_back(std::move(e)); });
  if (services_.dialogs)
    for (DialogAnswer& a : services_.dialogs->takeAnswers())
      asyncQueue_.push_back(AsyncEvent{"dialog", a, {}});
  // Runs until the queue is empty, so an event posted by a handler is delivered in this same
  // frame.
  while (!asyncQueue_.empty()) {
    AsyncEvent ev = std::move(asyncQueue_.front());
    asyncQueue_.pop_front();
    for (Entity* e : each<Entity>()) e->onAsync(ev);
  }

  for (Entity* e : each<Entity>()) {
    for (int i = 0; i < kAlarmCount && e->alive(); ++i) {
      // An alarm set to 3 fires on the third pass; zero or less is idle. It is set to -1 before
      // the handler so the handler can arm it again. Arming a higher-numbered alarm of the same
      // entity there counts down in this very pass, so a value of 1 fires at once.
      if (e->alarm[i] > 0 && --e->alarm[i] == 0) {
        e->alarm[i] = -1;
        e->onAlarm(i);
      }
    }
  }
  if (clickStage_ == 1 || clickStage_ == 3) {
    // The click is kept in world coordinates and converted only now, so it lands on the same world
    // point even if the camera moved since it was queued or pressed.
    input_.windowX = camera_.toWindowX(clickX_);
    input_.windowY = camera_.toWindowY(clickY_);
    input_.setLeft(clickStage_ == 1);
    ++clickStage_;
  }
  dispatchInput();
  for (Entity* e : each<Entity>()) e->onStep();
  draw();

  input_.newFrame();
  if (clickStage_ == 2) clickStage_ = 3;
  if (clickStage_ == 4) clickStage_ = 0;
  ++frameCount_;
  freeDestroyed();
  // Last of all, so the old screen's final frame is completed and drawn before its entities are
  // cleaned up.
  if (pendingRoom_) changeRoom();
}
