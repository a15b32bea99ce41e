#pragma once
#include <optional>
#include <vector>

#include "platform/core/audio.h"

// Plays nothing and remembers every call, for the headless driver and the tests.
class HeadlessAudio : public Audio {
 public:
  struct Call {
    int sound, priority;
    bool loop;
    double gain = 1;
  };
  std::optional<SoundHandle> play(int sound, int priority, bool loop) override {
    return playWithGain(sound, priority, loop, 1);
  }
  std::optional<SoundHandle> playWithGain(int sound, int priority, bool loop, double gain) override {
    calls.push_back({sound, priority, loop, gain});
    return static_cast<SoundHandle>(calls.size());
  }
  void stopAll() override {}
  std::vector<Call> calls;
};
