#pragma once
#include <cstddef>
#include <optional>
#include <vector>

// Sound playback by number. The game's sounds are assets/sounds/snd_<n>.wav.
using SoundHandle = int;

class Audio {
 public:
  // The most recent calls a host that dumps its state keeps between two dumps.
  static constexpr std::size_t kRecentSounds = 4000;

  virtual ~Audio() = default;
  // Plays sound `sound`; a higher priority may take a busy channel. None when it cannot play.
  virtual std::optional<SoundHandle> play(int sound, int priority, bool loop) = 0;
  // The same at a gain below 1 (0 to 1: a sound in the background); a service that cannot set
  // one plays it at full level.
  virtual std::optional<SoundHandle> playWithGain(int sound, int priority, bool loop, double gain) {
    (void)gain;
    return play(sound, priority, loop);
  }
  virtual void stopAll() = 0;
};
