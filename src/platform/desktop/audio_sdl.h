#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <set>

#include "platform/core/audio.h"
#include "platform/desktop/sound_mixer.h"

class Log;

// Sound through SDL's own audio: one output device whose mixing callback runs our mixer over
// the game's WAVs. When the device cannot be opened there is one log line and every play
// answers none, so a machine without sound still runs the game. Sounds load on first use from
// <soundFolder>/snd_<n>.wav (the game's folder is assets/sounds), converted to the device's
// format once.
class SdlAudio : public Audio {
 public:
  static constexpr int kDefaultChannels = 16;
  SdlAudio(std::filesystem::path soundFolder, Log* log, int channels = kDefaultChannels);
  ~SdlAudio() override;
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  // A free channel if there is one; else a sound of equal or higher priority takes the channel
  // of the lowest-priority sound (the oldest of those), and a lower one is not played.
  std::optional<SoundHandle> play(int sound, int priority, bool loop) override;
  std::optional<SoundHandle> playWithGain(int sound, int priority, bool loop, double gain) override;
  void stopAll() override;

  bool ready() const { return device_ != 0; }
  // Whether the sound behind `handle` still plays (false once it ended or its channel was taken).
  bool playing(SoundHandle handle) const;

 private:
  static void mixCallback(void* self, unsigned char* stream, int bytes);
  const SoundClip* clip(int sound);

  std::filesystem::path soundFolder_;
  Log* log_;
  unsigned device_ = 0;  // SDL_AudioDeviceID; 0 when there is no sound
  int frequency_ = 0, outChannels_ = 0;
  std::unique_ptr<SoundMixer> mixer_;
  std::map<int, std::unique_ptr<SoundClip>> clips_;  // never moved while the device plays them
  std::set<int> missing_;                            // sounds that failed to load: logged once
};
