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

// Plays nothing and remembers every call, for the headless driver and the tests.
class HeadlessAudio : public Audio {
 public:
  struct Call {
    int sound, priority;
    bool loop;
  };
  std::optional<SoundHandle> play(int sound, int priority, bool loop) override {
    calls.push_back({sound, priority, loop});
    return static_cast<SoundHandle>(calls.size());
  }
  void stopAll() override {}
  std::vector<Call> calls;
};
