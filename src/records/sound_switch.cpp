/*
 * Keeps the sound setting as the presence of one file and gates playback on it, so callers of play
 * need no check of their own.
 */
#include "records/sound_switch.h"

#include "platform/core/runtime.h"
#include "platform/core/storage.h"
#include "records/record_files.h"

bool Sound_Adapter_get() {
  Storage* storage = rt().services().storage;
  // Without storage, sound counts as on.
  return !storage || !storage->exists(kSoundFile);
}

void Sound_Adapter_set(bool on) {
  Storage* storage = rt().services().storage;
  if (!storage) return;
  if (on) {
    if (storage->exists(kSoundFile)) storage->remove(kSoundFile);
  } else if (!storage->exists(kSoundFile)) {
    storage->writeText(kSoundFile, "1");
  }
}

std::optional<SoundHandle> Sound_Adapter_play(int sound, int priority, bool loop, double gain) {
  if (!Sound_Adapter_get()) return std::nullopt;
  Audio* audio = rt().services().audio;
  if (!audio) return std::nullopt;
  // A gain of 1 or more takes the plain call: 1.5 plays like 1.
  return gain < 1 ? audio->playWithGain(sound, priority, loop, gain) : audio->play(sound, priority, loop);
}
