/*
 * Follows particles through a headless room frame by frame: their ageing, colours, removal and
 * survival across a room change. The emitting functions and ps() reach one shared system, which
 * particles_init makes and particles_delete drops. Frames must be run between emitting and reading
 * shown(), since the tests look at the state a frame leaves.
 */
#include <gtest/gtest.h>

#include "platform/desktop/graphics_cairo.h"
#include "platform/headless/headless_driver.h"
#include "presentation/particles.h"

namespace {

constexpr Color kRed{255, 0, 0}, kBlue{0, 0, 255};

// Room_Test makes the particle system as it starts, while Room_Next makes none. The destructor
// body runs before d is destroyed, so the system is deleted while its runtime still exists; after
// a test that ends with its own delete, this is a second call.
struct Screen {
  HeadlessDriver d;
  Screen()
      : d(
            [] {
              HeadlessOptions o;
              o.graphics = makeCairoGraphics;
              o.assets = ZERINDEL_TEST_ASSETS;
              o.draw = false;
              return o;
            }(),
            [](Runtime& r) {
              r.addRoom({"Room_Test", 1080, 1920, [](Runtime&) { particles_init(); }, colors_basic::white});
              r.addRoom({"Room_Next", 1080, 1920, {}, colors_basic::white});
            },
            "Room_Test") {}
  ~Screen() { particles_delete(); }
};

}  // namespace

TEST(Particles, LiveExactlyTheirLifeGrowingAndFading) {
  struct Case {
    void (*shot)(double, double, Color);
    int life;
  };
  const Case cases[] = {{NodeParticleShot, 50}, {NodeParticleShot_mini, 20}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.life);
    Screen s;
    c.shot(100, 200, kRed);
    // The first frame after emission shows age 0, so a life of 50 covers ages 0 to 49 and the
    // frame after that is empty.
    for (int age = 0; age < c.life; ++age) {
      s.d.frames(1);
      ASSERT_EQ(ps()->shown().size(), 1u) << age;
      const ParticleState& p = ps()->shown()[0];
      EXPECT_EQ(p.age, age);
      EXPECT_DOUBLE_EQ(p.size, 1 + 0.05 * age);
      EXPECT_EQ(p.x, 100);
      EXPECT_EQ(p.y, 200);
      // 1 at emission, 0.6 at half its life, linear between and after.
      const double t = static_cast<double>(age) / c.life;
      // For life 50, age 25 gives t = 0.5 and alpha 0.6; age 40 gives t = 0.8 and alpha 0.24.
      EXPECT_NEAR(p.alpha, t <= 0.5 ? 1 - 0.8 * t : 1.2 * (1 - t), 1e-12) << age;
      if (age == c.life / 2) {
        EXPECT_NEAR(p.alpha, 0.6, 1e-12);
      }
    }
    s.d.frames(1);
    EXPECT_TRUE(ps()->shown().empty()) << "gone exactly " << c.life << " frames after its emission";
    EXPECT_EQ(s.d.dump()["entities"][0]["particles"], 0);
  }
}

TEST(Particles, EachKeepsTheColourItWasEmittedIn) {
  Screen s;
  NodeParticleShot(0, 0, kRed);
  NodeParticleShot(10, 0, kBlue);
  NodeParticleShot_mini(20, 0, kBlue);
  s.d.frames(1);
  ASSERT_EQ(ps()->shown().size(), 3u);
  EXPECT_EQ(ps()->shown()[0].color, kRed);
  EXPECT_EQ(ps()->shown()[1].color, kBlue);
  // A life of 20 marks the third entry as the mini kind, so shown() keeps the order of emission.
  EXPECT_EQ(ps()->shown()[2].life, 20);
  auto dump = s.d.dump();
  EXPECT_EQ(dump["entities"][0]["kind"], "ParticleSystem");
  EXPECT_EQ(dump["entities"][0]["depth"], -1);
  EXPECT_EQ(dump["entities"][0]["particles"], 3);
}

TEST(Particles, DeleteClearsEverythingAndTheNextInitStartsEmpty) {
  Screen s;
  NodeParticleShot(0, 0, kRed);
  s.d.frames(1);
  particles_delete();
  EXPECT_EQ(ps(), nullptr);
  EXPECT_EQ(part(), nullptr);
  EXPECT_EQ(part_mini(), nullptr);
  NodeParticleShot(0, 0, kRed);  // no system: nothing happens
  s.d.frames(1);
  EXPECT_EQ(s.d.runtime().count<ParticleSystem>(), 0);
  particles_init();
  ASSERT_NE(ps(), nullptr);
  s.d.frames(1);
  EXPECT_TRUE(ps()->shown().empty());
  EXPECT_EQ(part()->life, 50);
  EXPECT_EQ(part_mini()->life, 20);
  // A second init replaces the system rather than adding one.
  NodeParticleShot(0, 0, kRed);
  particles_init();
  s.d.frames(1);
  EXPECT_EQ(s.d.runtime().count<ParticleSystem>(), 1);
  EXPECT_TRUE(ps()->shown().empty());
}

TEST(Particles, TheSystemOutlivesItsScreenUntilItsOwnerDeletesIt) {
  Screen s;
  NodeParticleShot(0, 0, kRed);
  // Room_Next does not call particles_init, so the one particle found later is the one emitted
  // before the change, still well within its 50 frames.
  s.d.runtime().gotoRoom("Room_Next");
  s.d.frames(2);
  ASSERT_NE(ps(), nullptr);
  EXPECT_EQ(ps()->shown().size(), 1u);
  particles_delete();
  s.d.frames(1);
  EXPECT_EQ(s.d.runtime().count<ParticleSystem>(), 0);
}
