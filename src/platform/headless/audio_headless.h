#pragma once
#include <cstddef>
#include <optional>
#include <vector>

#include "platform/core/audio.h"
#include "platform/core/recent_list.h"

// Plays nothing and remembers the most recent calls, for the headless driver and the tests.
// Each reader (the dump, a test) keeps its own place in them.
class HeadlessAudio : public Audio {
 public:
  struct Call {
    int sound, priority;
    bool loop;
    double gain = 1;
  };
  // Calls kept; older ones are dropped, and a reader that comes too late is told how many.
  static constexpr std::size_t kRecentCalls = kRecentSounds;

  std::optional<SoundHandle> play(int sound, int priority, bool loop) override {
    return playWithGain(sound, priority, loop, 1);
  }
  std::optional<SoundHandle> playWithGain(int sound, int priority, bool loop, double gain) override {
    recent_.push({sound, priority, loop, gain});
    return static_cast<SoundHandle>(recent_.pushed());
  }
  void stopAll() override {}
  // The calls since the reader's place `seen` (0 at first), oldest first; see RecentList::since.
  std::vector<Call> callsSince(std::size_t& seen, std::size_t* lost = nullptr) const {
    return recent_.since(seen, lost);
  }
  // Every call of the run.
  std::size_t played() const { return recent_.pushed(); }

 private:
  RecentList<Call> recent_{kRecentCalls};
};
