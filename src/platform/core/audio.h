#pragma once
#include <optional>
#include <vector>

// Sound playback by number. The game's sounds are assets/sounds/snd_<n>.wav.
using SoundHandle = int;

class Audio {
 public:
  virtual ~Audio() = default;
  // Plays sound `sound`; a higher priority may take a busy channel. None when it cannot play.
  virtual std::optional<SoundHandle> play(int sound, int priority, bool loop) = 0;
  virtual void stopAll() = 0;
};
