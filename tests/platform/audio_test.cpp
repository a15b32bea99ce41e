/*
 * Drives the SDL sound player through SDL's dummy driver, so no real sound device is needed, and
 * checks which sounds play, who gets a channel when all are busy, and what happens when no driver
 * opens. Each test sets SDL_AUDIODRIVER before it builds the player, because SDL reads the
 * variable when audio is opened. Complaints go to a MemoryLog that the tests read back.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/core/log_file.h"
#include "platform/desktop/audio_sdl.h"

namespace {
const std::string kSounds = std::string(ZERINDEL_TEST_ASSETS) + "/sounds";

// A line counts once, however often the part occurs in it.
int linesWith(const MemoryLog& log, const std::string& part) {
  int n = 0;
  for (const auto& l : log.lines) n += l.find(part) != std::string::npos;
  return n;
}
}  // namespace

TEST(SdlAudio, PlaysTheGameSoundsAndNamesMissingOnes) {
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  MemoryLog log;
  SdlAudio audio(kSounds, &log);
  if (!audio.ready()) GTEST_SKIP() << "the dummy sound driver cannot open here";
  for (int sound = 0; sound < 5; ++sound) EXPECT_TRUE(audio.play(sound, 1, false).has_value()) << sound;

  EXPECT_FALSE(audio.play(99, 1, false).has_value());
  EXPECT_FALSE(audio.play(99, 1, false).has_value());
  EXPECT_EQ(linesWith(log, "snd_99.wav"), 1);  // named once, not on every try
  EXPECT_FALSE(audio.play(-1, 1, false).has_value());
  audio.stopAll();
}

TEST(SdlAudio, BusyChannelsGoToEqualOrHigherPriority) {
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  MemoryLog log;
  // Two channels: low and high fill them, so each later play has to take a channel over or fail.
  SdlAudio audio(kSounds, &log, 2);
  if (!audio.ready()) GTEST_SKIP() << "the dummy sound driver cannot open here";
  // Looping sounds stay busy however slowly the test runs.
  auto low = audio.play(2, 1, true);
  auto high = audio.play(2, 3, true);
  ASSERT_TRUE(low && high);
  EXPECT_NE(*low, *high);
  EXPECT_TRUE(audio.playing(*low));
  EXPECT_TRUE(audio.playing(*high));

  EXPECT_FALSE(audio.play(2, 0, true).has_value());  // lower than everything playing
  auto equal = audio.play(2, 1, true);               // takes the lowest one's channel
  ASSERT_TRUE(equal);
  EXPECT_FALSE(audio.playing(*low));
  EXPECT_TRUE(audio.playing(*high));
  EXPECT_TRUE(audio.playing(*equal));
  EXPECT_NE(*equal, *low);  // same channel, new generation

  // Priority 2 beats the 1 of equal but not the 3 of high, so equal loses its channel.
  auto higher = audio.play(2, 2, true);
  ASSERT_TRUE(higher);
  EXPECT_FALSE(audio.playing(*equal));
  EXPECT_TRUE(audio.playing(*high));

  audio.stopAll();
  EXPECT_FALSE(audio.playing(*high));
  EXPECT_FALSE(audio.playing(*higher));
  EXPECT_TRUE(audio.play(0, 0, false).has_value());  // free channels again
  audio.stopAll();
}

TEST(SdlAudio, NoDeviceMeansSilenceAndOneLogLine) {
  ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  MemoryLog log;
  {
    SdlAudio audio(kSounds, &log);
    EXPECT_FALSE(audio.ready());
    EXPECT_FALSE(audio.play(0, 1, false).has_value());
    EXPECT_FALSE(audio.play(1, 5, true).has_value());
    audio.stopAll();
  }
  // Counted after the player is destroyed, so a line written while shutting down would show up
  // too.
  EXPECT_EQ(log.lines.size(), 1u);
  EXPECT_EQ(linesWith(log, "audio:"), 1);
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
}
