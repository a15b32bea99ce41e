/*
 * Drives a Runtime without a real screen, frame by frame, and checks which entity hooks it calls
 * and in what order. A World builds the runtime on null graphics and a fixed window and empties
 * the shared event list; the probes then append their name and the hook to that list, which the
 * tests compare. Tests that look at a single frame clear the list after set-up, so that creation
 * does not show. Others read entity fields, the camera or the game state directly.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/async_event.h"
#include "platform/core/runtime.h"
#include "platform/headless/graphics_null.h"

namespace {

// Shared by the tests and emptied when a World is made, so a second World in a test wipes what the
// first one recorded. Destructors write to it too, so it has to outlive them.
std::vector<std::string> events;

class Probe : public Entity {
 public:
  std::string name = "probe";
  // Stays -1 until onCreate runs, then holds what preset was at that moment.
  int presetSeenAtCreate = -1;
  int preset = 0;
  std::string_view kind() const override { return "Probe"; }
  void onCreate() override {
    presetSeenAtCreate = preset;
    events.push_back(name + ":create");
  }
  void onStep() override { events.push_back(name + ":step"); }
  void onDraw() override { events.push_back(name + ":draw"); }
  void onDrawEnd() override { events.push_back(name + ":drawend"); }
  void onDrawGui() override { events.push_back(name + ":gui"); }
  void onAlarm(int i) override { events.push_back(name + ":alarm" + std::to_string(i)); }
  void onLeftPressed() override { events.push_back(name + ":pressed"); }
  void onCleanUp() override { events.push_back(name + ":cleanup"); }
};

// Changes only its kind, so queries for Probe must find it through the base class.
class Special : public Probe {
 public:
  std::string_view kind() const override { return "Special"; }
};

class Other : public Entity {
 public:
  std::string_view kind() const override { return "Other"; }
};

// The runtime is declared last and so destroyed first, while the graphics and window it was given
// pointers to still exist.
struct World {
  NullGraphics graphics;
  FixedHostWindow window{1080, 1920};
  std::unique_ptr<Runtime> rt;
  World() {
    events.clear();
    Services s;
    s.graphics = &graphics;
    s.window = &window;
    rt = std::make_unique<Runtime>(s, 7);
  }
};

// The name is set in the callback, which runs before onCreate, so the create event already carries
// it. Set afterwards, that event would read "probe:create".
Probe* probe(Runtime& r, const std::string& name, int depth = 0) {
  return r.create<Probe>(0, 0, depth, [&](Probe& p) { p.name = name; });
}

}  // namespace

TEST(Runtime, FrameRunsEventsInOrder) {
  World w;
  Probe* p = probe(*w.rt, "a");
  // An alarm of 1 is due in the very next frame, which puts all six hooks into one frame.
  p->alarm[3] = 1;
  w.rt->input().setLeft(true);
  events.clear();
  w.rt->frame();
  EXPECT_EQ(events,
            (std::vector<std::string>{"a:alarm3", "a:pressed", "a:step", "a:draw", "a:drawend", "a:gui"}));
}

TEST(Runtime, AlarmsCountDownOncePerFrameAndFireOnce) {
  World w;
  Probe* p = probe(*w.rt, "a");
  p->alarm[0] = 3;
  std::vector<int> firedAt;
  for (int f = 1; f <= 6; ++f) {
    events.clear();
    w.rt->frame();
    for (auto& e : events)
      if (e == "a:alarm0") firedAt.push_back(f);
  }
  // Set to 3, the alarm goes off in the third frame and then rests at -1, so frames 4 to 6 stay
  // silent.
  EXPECT_EQ(firedAt, std::vector<int>{3});
  EXPECT_EQ(p->alarm[0], -1);
}

TEST(Runtime, PresetFieldsAreSeenByCreate) {
  World w;
  Probe* p = w.rt->create<Probe>(10, 20, 5, [](Probe& q) { q.preset = 42; });
  EXPECT_EQ(p->presetSeenAtCreate, 42);
  EXPECT_EQ(p->x, 10);
  EXPECT_EQ(p->y, 20);
  EXPECT_EQ(p->depth, 5);
}

TEST(Runtime, KindQueriesIncludeDerivedKindsInCreationOrder) {
  World w;
  Probe* a = probe(*w.rt, "a");
  // Created between the probes to show that a query for Probe passes over it.
  w.rt->create<Other>(0, 0, 0);
  Special* b = w.rt->create<Special>(0, 0, 0);
  Probe* c = probe(*w.rt, "c");
  std::vector<Probe*> seen;
  for (Probe* p : w.rt->each<Probe>()) seen.push_back(p);
  EXPECT_EQ(seen, (std::vector<Probe*>{a, b, c}));
  EXPECT_EQ(w.rt->count<Special>(), 1);
  EXPECT_EQ(w.rt->count<Entity>(), 4);
  EXPECT_EQ(w.rt->first<Probe>([](Probe& p) { return p.name == "c"; }), c);
  EXPECT_EQ(w.rt->first<Special>(), b);
}

// A destroyed entity drops out of loops and counts at once, but its clean-up waits for the frame.
TEST(Runtime, DestroyWhileIteratingSkipsAtOnceAndCleansUpOnce) {
  World w;
  Probe* a = probe(*w.rt, "a");
  Probe* b = probe(*w.rt, "b");
  Probe* c = probe(*w.rt, "c");
  std::vector<std::string> visited;
  for (Probe* p : w.rt->each<Probe>()) {
    visited.push_back(p->name);
    if (p == a) {
      b->destroy();
      b->destroy();
      // Not visited by the running loop, yet counted afterwards: a, c and this one make 3.
      probe(*w.rt, "made-while-iterating");
    }
  }
  EXPECT_EQ(visited, (std::vector<std::string>{"a", "c"}));
  EXPECT_EQ(w.rt->count<Probe>(), 3);
  // Cleared after both destroy() calls, so the one clean-up counted below has to come from the
  // frame.
  events.clear();
  w.rt->frame();
  int cleanups = 0;
  for (auto& e : events) {
    EXPECT_NE(e, "b:step");
    if (e == "b:cleanup") ++cleanups;
  }
  EXPECT_EQ(cleanups, 1);
  (void)c;
}

TEST(Runtime, DrawGoesByDepthHigherFirstTiesInCreationOrder) {
  World w;
  // Made first but drawn last, so creation order alone cannot give the expected result.
  probe(*w.rt, "front", -10);
  probe(*w.rt, "back", 5);
  probe(*w.rt, "mid1", 0);
  probe(*w.rt, "mid2", 0);
  events.clear();
  w.rt->frame();
  std::vector<std::string> draws;
  for (auto& e : events)
    if (e.ends_with(":draw")) draws.push_back(e);
  EXPECT_EQ(draws, (std::vector<std::string>{"back:draw", "mid1:draw", "mid2:draw", "front:draw"}));
}

TEST(Runtime, ScreenChangeCleansUpAtFrameEndAndKeepsPersistentOnes) {
  World w;
  int starts = 0;
  w.rt->addRoom({"One", 1080, 1920, [&](Runtime& r) { probe(r, "one"); }, {}});
  w.rt->addRoom({"Two",
                 800,
                 1600,
                 [&](Runtime& r) {
                   ++starts;
                   probe(r, "two");
                 },
                 {}});
  w.rt->startRoom("One");
  // Made after the room started and marked persistent below. It keeps its place ahead of "two",
  // which the next room creates.
  Probe* keeper = probe(*w.rt, "keeper");
  keeper->persistent = true;
  w.rt->game().level = 12;
  w.rt->gotoNextRoom();
  EXPECT_EQ(w.rt->roomName(), "One");  // not before the frame ends
  events.clear();
  w.rt->frame();
  EXPECT_EQ(w.rt->roomName(), "Two");
  EXPECT_EQ(w.rt->roomWidth(), 800);
  EXPECT_NE(std::find(events.begin(), events.end(), "one:cleanup"), events.end());
  EXPECT_EQ(std::find(events.begin(), events.end(), "keeper:cleanup"), events.end());
  std::vector<std::string> names;
  for (Probe* p : w.rt->each<Probe>()) names.push_back(p->name);
  EXPECT_EQ(names, (std::vector<std::string>{"keeper", "two"}));
  EXPECT_EQ(w.rt->game().level, 12);
  // A restart also takes effect in the next frame. It runs the room's start function a second time
  // and replaces the old "two", so the count stays at 2.
  w.rt->restartRoom();
  w.rt->frame();
  EXPECT_EQ(starts, 2);
  EXPECT_EQ(w.rt->count<Probe>(), 2);
  EXPECT_FALSE(w.rt->gotoRoom("Nowhere"));
}

namespace {

// A part of the game state that says when it ends.
struct EndingPart {
  std::string name = "unnamed";
  ~EndingPart() { events.push_back(name + ":ended"); }
};
struct OtherPart {
  int value = 5;
  ~OtherPart() { events.push_back("other:ended"); }
};

// An entity whose clean-up still reads the game state, as the view scaler's does.
class StateReader : public Entity {
 public:
  std::string_view kind() const override { return "StateReader"; }
  void onCleanUp() override {
    // A part is made at first use, so the name tells the test's own part from a fresh one, which
    // would read "unnamed".
    events.push_back("reader:cleanup, part " + runtime().game().part<EndingPart>().name);
  }
};

}  // namespace

TEST(GameState, APartIsMadeOnceAtFirstUseAndIsEachRuntimesOwn) {
  World a;
  // This reference is kept while another type's part is made, so the parts must stay at their
  // addresses.
  EndingPart& first = a.rt->game().part<EndingPart>();
  first.name = "a's";
  EXPECT_EQ(&a.rt->game().part<EndingPart>(), &first) << "the same part every time";
  EXPECT_EQ(a.rt->game().part<OtherPart>().value, 5) << "another type is another part, made fresh";
  a.rt->game().part<OtherPart>().value = 6;
  EXPECT_EQ(a.rt->game().part<EndingPart>().name, "a's") << "making a part moves no other";
  {
    World b;
    EXPECT_EQ(b.rt->game().part<OtherPart>().value, 5) << "a second runtime has parts of its own";
    EXPECT_EQ(b.rt->game().level, 0);
  }
  EXPECT_EQ(a.rt->game().part<OtherPart>().value, 6);
}

// The inner block ends the World before the check. The entity cleans up while both parts still
// live; then the part made second ends before the first.
TEST(GameState, PartsEndWithTheirRuntimeAfterItsEntitiesInReverseOrder) {
  {
    World w;
    EndingPart& part = w.rt->game().part<EndingPart>();
    part.name = "first";
    w.rt->game().part<OtherPart>();
    w.rt->create<StateReader>(0, 0, 0);
    events.clear();
  }
  EXPECT_EQ(events, (std::vector<std::string>{"reader:cleanup, part first", "other:ended", "first:ended"}));
}

TEST(Runtime, MouseMapsThroughAMovedAndScaledCamera) {
  World w;
  Camera& c = w.rt->camera();
  // The port is twice the size of the view, so two window pixels make one world unit. Across, (560
  // - 20) / 2 + 100 = 370; down, 480 / 2 + 200 = 440.
  c.view = {100, 200, 540, 960};
  c.port = {20, 0, 1080, 1920};
  w.rt->input().windowX = 20 + 540;  // the middle of the port
  w.rt->input().windowY = 1920 / 4.0;
  EXPECT_DOUBLE_EQ(w.rt->mouseX(), 100 + 270);
  EXPECT_DOUBLE_EQ(w.rt->mouseY(), 200 + 240);
  EXPECT_DOUBLE_EQ(c.toWindowX(w.rt->mouseX()), 560);
}

// The height is the tighter side: 1920 units into 1000 pixels makes the port 562.5 wide, with
// 718.75 left free on either side. No frame runs before the check, so the fit must hold as soon as
// the room has started.
TEST(Runtime, CameraFitKeepsTheCanvasShapeInAWideWindow) {
  World w;
  w.window.resize(2000, 1000);
  w.rt->addRoom({"R", 1080, 1920, {}, {}});
  w.rt->startRoom("R");
  const Camera& c = w.rt->camera();
  EXPECT_DOUBLE_EQ(c.port.h, 1000);
  EXPECT_DOUBLE_EQ(c.port.w, 1080 * 1000 / 1920.0);
  EXPECT_DOUBLE_EQ(c.port.x, (2000 - c.port.w) / 2);
}

TEST(Runtime, RandomIsRepeatableFromTheSeedAndInRange) {
  // Both runtimes are built with the same 7, so their sequences must match.
  World a, b;
  std::vector<int> ra, rb;
  for (int i = 0; i < 200; ++i) {
    ra.push_back(a.rt->irandom(6));
    rb.push_back(b.rt->irandom(6));
  }
  for (int i = 0; i < 200; ++i) {
    double v = a.rt->random(5);
    EXPECT_GE(v, 0);
    // random(5) leaves out its upper end, while irandom(6) may return 6 itself.
    EXPECT_LT(v, 5);
  }
  EXPECT_EQ(ra, rb);
  for (int v : ra) {
    EXPECT_GE(v, 0);
    EXPECT_LE(v, 6);
  }
}

namespace {
class Button : public Entity {
 public:
  int hits = 0, asyncs = 0, roomStarts = 0;
  std::string_view kind() const override { return "Button"; }
  // The image box is worked out from the sprite, so one is set before any press is tested.
  void onCreate() override { sprite = runtime().graphics().sprite("Spr_Node"); }
  void onPressedOnImage() override { ++hits; }
  void onAsync(const AsyncEvent& e) override {
    if (e.name == "reward") ++asyncs;
  }
  void onRoomStart() override { ++roomStarts; }
};
}  // namespace

TEST(Runtime, PressOnImageOnlyInsideTheScaledBox) {
  World w;
  Button* b = w.rt->create<Button>(500, 500, 0);
  b->imageXscale = -2;  // mirrored and doubled: the box still surrounds the origin
  auto box = b->imageBox();
  ASSERT_TRUE(box);
  // At a scale of 2 the box is two sprite widths wide, so it reaches one full width to either side
  // of x = 500. The rows press one unit inside and one outside that edge.
  double half = w.graphics.spriteWidth(b->sprite);  // the doubled width's half
  struct Case {
    double x, y;
    int hits;
  } cases[] = {{500, 500, 1}, {500 + half - 1, 500, 1}, {500 + half + 1, 500, 0}, {500, 100, 0}};
  for (const auto& c : cases) {
    b->hits = 0;
    // The world point goes through the camera to window pixels, because input is given in those.
    w.rt->input().windowX = w.rt->camera().toWindowX(c.x);
    w.rt->input().windowY = w.rt->camera().toWindowY(c.y);
    w.rt->input().setLeft(true);
    w.rt->frame();
    w.rt->frame();  // held, not pressed again
    // Released for a whole frame so that the next row starts with the button up and its press is a
    // new one.
    w.rt->input().setLeft(false);
    w.rt->frame();
    EXPECT_EQ(b->hits, c.hits) << c.x << "," << c.y;
  }
}

TEST(Runtime, AsyncEventsArriveBetweenFramesAndPersistentOnesHearScreenStarts) {
  World w;
  w.rt->addRoom({"A", 1080, 1920, {}, {}});
  w.rt->startRoom("A");
  Button* b = w.rt->create<Button>(0, 0, 0);
  b->persistent = true;
  // Posting only queues the event; the button hears it in the next frame.
  w.rt->postAsync({"reward", {}, {}});
  EXPECT_EQ(b->asyncs, 0);
  w.rt->frame();
  EXPECT_EQ(b->asyncs, 1);
  w.rt->restartRoom();
  w.rt->frame();
  // The button was made after room A had started, so only the restart counts.
  EXPECT_EQ(b->roomStarts, 1);
  EXPECT_TRUE(b->alive());
}

namespace {

// Notes which runtime rt() gives while it cleans up.
class CurrentReader : public Entity {
 public:
  // Points at a variable of the test, which must be set before clean-up and outlive the entity.
  Runtime** seen = nullptr;
  std::string_view kind() const override { return "CurrentReader"; }
  void onCleanUp() override { *seen = &rt(); }
};

}  // namespace

TEST(GameState, ARuntimeEndingAfterANewerOneIsTheCurrentOneWhileItsEntitiesCleanUp) {
  Runtime* seen = nullptr;
  auto older = std::make_unique<World>();
  older->rt->create<CurrentReader>(0, 0, 0, [&](CurrentReader& c) { c.seen = &seen; });
  // Kept only to compare addresses, since the runtime itself is gone by then.
  Runtime* olderRuntime = older->rt.get();
  World newer;
  EXPECT_EQ(&rt(), newer.rt.get());
  // Ending the older runtime makes it current while its entities clean up, then hands that place
  // back to the newer one.
  older.reset();
  EXPECT_EQ(seen, olderRuntime) << "its clean-up reached its own state";
  EXPECT_EQ(&rt(), newer.rt.get()) << "the newer one is current again";
}
