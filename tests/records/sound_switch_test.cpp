/*
 * Checks the sound switch, whose whole state is one file: present means off, absent means on.
 * Sound_Adapter_set creates or removes it, and Sound_Adapter_play looks for it before passing a
 * sound to the platform's audio.
 */
#include <gtest/gtest.h>

#include "records/record_files.h"
#include "records/sound_switch.h"
#include "records_world.h"

namespace {

TEST(SoundSwitch, OnByDefaultAndPlaysWithTheGivenSettings) {
  RecordsWorld w;
  // callsSince moves this mark forward, so each later call returns only the sounds played in
  // between.
  std::size_t seen = 0;
  EXPECT_TRUE(Sound_Adapter_get());
  auto handle = Sound_Adapter_play(3);
  ASSERT_TRUE(handle);
  auto calls = w.audio.callsSince(seen);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].sound, 3);
  EXPECT_EQ(calls[0].priority, 1);
  EXPECT_FALSE(calls[0].loop);
  EXPECT_EQ(*handle, 1);  // the platform's own handle is handed back

  Sound_Adapter_play(0, 4, true);
  calls = w.audio.callsSince(seen);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].priority, 4);
  EXPECT_TRUE(calls[0].loop);
}

TEST(SoundSwitch, OffWritesOneFileAndSilencesEverySound) {
  RecordsWorld w;
  std::size_t seen = 0;
  Sound_Adapter_set(false);
  // The second call finds the sound already off and must add nothing.
  Sound_Adapter_set(false);
  EXPECT_FALSE(Sound_Adapter_get());
  EXPECT_EQ(w.storage.files.size(), 1u);
  EXPECT_EQ(w.storage.files.at(kSoundFile), "1");
  // An empty result stands for a silenced sound; the audio must not be called at all.
  for (int sound = 0; sound <= 4; ++sound) EXPECT_FALSE(Sound_Adapter_play(sound)) << sound;
  EXPECT_TRUE(w.audio.callsSince(seen).empty());

  Sound_Adapter_set(true);
  EXPECT_TRUE(Sound_Adapter_get());
  EXPECT_FALSE(w.storage.exists(kSoundFile));
  for (int sound = 0; sound <= 4; ++sound) EXPECT_TRUE(Sound_Adapter_play(sound)) << sound;
  EXPECT_EQ(w.audio.callsSince(seen).size(), 5u);

  Sound_Adapter_set(true);  // already on: nothing to do
  EXPECT_TRUE(w.storage.files.empty());
}

TEST(SoundSwitch, ReadsTheFileAtEveryCall) {
  RecordsWorld w;
  w.storage.writeText(kSoundFile, "anything");  // only presence matters
  EXPECT_FALSE(Sound_Adapter_play(2));
  Sound_Adapter_set(false);
  EXPECT_EQ(w.storage.files.at(kSoundFile), "anything");  // already off: left as it is
  // Removed behind the switch's back: a remembered state would still be silent here.
  w.storage.remove(kSoundFile);
  EXPECT_TRUE(Sound_Adapter_play(2));
}

}  // namespace
