#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/desktop/sound_mixer.h"

namespace {

SoundClip clipOf(std::vector<std::int16_t> samples) {
  return SoundClip{std::move(samples)};
}

std::vector<std::int16_t> mixed(SoundMixer& m, int frames, int channels = 1) {
  std::vector<std::int16_t> out(static_cast<std::size_t>(frames * channels), 12345);
  m.mix(out.data(), frames);
  return out;
}

}  // namespace

TEST(SoundMixer, SoundsAddUpAndClipAtTheEdgesOfSixteenBits) {
  SoundMixer m(4, 1);
  const SoundClip a = clipOf({1000, -1000, 30000, -30000}), b = clipOf({500, 500, 10000, -10000});
  ASSERT_TRUE(m.play(&a, 1, false));
  ASSERT_TRUE(m.play(&b, 1, false));
  EXPECT_EQ(mixed(m, 4), (std::vector<std::int16_t>{1500, -500, 32767, -32768}));
  // Both have ended: silence, and their voices are free.
  EXPECT_EQ(mixed(m, 3), (std::vector<std::int16_t>{0, 0, 0}));
}

TEST(SoundMixer, ASoundPlaysOnceFromItsStartAcrossBuffersAndALoopWrapsAround) {
  SoundMixer m(2, 2);  // stereo: the clip's samples are interleaved frames
  const SoundClip once = clipOf({1, 2, 3, 4, 5, 6}), loop = clipOf({10, 20, 30, 40});
  const auto a = m.play(&once, 1, false);
  const auto b = m.play(&loop, 1, true);
  ASSERT_TRUE(a && b);
  EXPECT_EQ(mixed(m, 2, 2), (std::vector<std::int16_t>{11, 22, 33, 44}));
  EXPECT_TRUE(m.playing(*a));
  EXPECT_EQ(mixed(m, 3, 2), (std::vector<std::int16_t>{15, 26, 30, 40, 10, 20}));
  EXPECT_FALSE(m.playing(*a));
  EXPECT_TRUE(m.playing(*b));
  m.stopAll();
  EXPECT_FALSE(m.playing(*b));
  EXPECT_EQ(mixed(m, 1, 2), (std::vector<std::int16_t>{0, 0}));
}

TEST(SoundMixer, BusyVoicesGoToEqualOrHigherPriorityTheOldestFirst) {
  SoundMixer m(2, 1);
  const SoundClip c = clipOf(std::vector<std::int16_t>(100, 1));
  const auto low = m.play(&c, 1, false);
  const auto high = m.play(&c, 3, false);
  ASSERT_TRUE(low && high);
  EXPECT_NE(*low, *high);
  EXPECT_FALSE(m.play(&c, 0, false));       // lower than everything playing
  const auto equal = m.play(&c, 1, false);  // takes the lowest one's voice
  ASSERT_TRUE(equal);
  EXPECT_NE(*equal, *low);  // the same voice, a new generation
  EXPECT_FALSE(m.playing(*low));
  EXPECT_TRUE(m.playing(*high));
  const auto again = m.play(&c, 1, false);  // of two equals the oldest goes: now `equal`
  ASSERT_TRUE(again);
  EXPECT_FALSE(m.playing(*equal));
  EXPECT_TRUE(m.playing(*high));
  const auto higher = m.play(&c, 5, false);  // the lowest is `again`, at 1
  ASSERT_TRUE(higher);
  EXPECT_FALSE(m.playing(*again));
  EXPECT_TRUE(m.playing(*high));
  // A replaced sound plays no more of itself: only the two that hold the voices are heard.
  EXPECT_EQ(mixed(m, 2), (std::vector<std::int16_t>{2, 2}));
}

TEST(SoundMixer, NothingToPlayOrAStrangeHandleIsNone) {
  SoundMixer m(1, 1);
  const SoundClip empty;
  EXPECT_FALSE(m.play(nullptr, 1, false));
  EXPECT_FALSE(m.play(&empty, 1, false));
  for (SoundHandle h : {0, -1, 1, 255, SoundMixer::kMaxVoices * 3 + 7}) EXPECT_FALSE(m.playing(h)) << h;
  EXPECT_EQ(mixed(m, 2), (std::vector<std::int16_t>{0, 0}));
}

// A sound in the background plays at its gain, rounded to the nearest step; a gain outside 0..1
// is held to it (and one that is not a number plays at full level).
TEST(SoundMixer, AGainScalesASoundsSamples) {
  const SoundClip c = clipOf({1000, -1000, 32767, -32768, 3});
  const struct {
    double gain;
    std::vector<std::int16_t> heard;
  } cases[] = {
      {1, {1000, -1000, 32767, -32768, 3}},
      {0.5, {500, -500, 16384, -16384, 2}},
      {1.0 / 3, {333, -333, 10920, -10920, 1}},  // a gain step of 1365 / 4096
      {0, {0, 0, 0, 0, 0}},
      {-2, {0, 0, 0, 0, 0}},
      {7, {1000, -1000, 32767, -32768, 3}},
      {std::nan(""), {1000, -1000, 32767, -32768, 3}},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.gain);
    SoundMixer m(1, 1);
    ASSERT_TRUE(m.play(&c, 1, false, k.gain));
    EXPECT_EQ(mixed(m, 5), k.heard);
  }
  // Two sounds at their own gains add up.
  SoundMixer m(2, 1);
  const SoundClip d = clipOf({2000, 2000});
  ASSERT_TRUE(m.play(&d, 1, false, 0.25));
  ASSERT_TRUE(m.play(&d, 1, false, 0.5));
  EXPECT_EQ(mixed(m, 2), (std::vector<std::int16_t>{1500, 1500}));
}
