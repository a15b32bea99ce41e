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
  };
  std::optional<SoundHandle> play(int sound, int priority, bool loop) override {
    calls.push_back({sound, priority, loop});
    return static_cast<SoundHandle>(calls.size());
  }
  void stopAll() override {}
  std::vector<Call> calls;
};
