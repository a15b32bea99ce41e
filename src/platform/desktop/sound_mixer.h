#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/core/audio.h"

// Decoded sound: 16-bit samples in the output's format (channels interleaved).
struct SoundClip {
  std::vector<std::int16_t> samples;
};

// The game's few sounds mixed into one output: a fixed number of voices, each playing one clip
// from its start, summed and clipped to 16 bits. No locking of its own: the owner keeps the
// calls apart from the mixing (the sound device's callback runs on its own thread).
class SoundMixer {
 public:
  static constexpr int kMaxVoices = 256;
  SoundMixer(int voices, int channels);

  // A free voice if there is one; else a sound of equal or higher priority takes the voice of
  // the lowest-priority sound (the oldest of those), and a lower one is not played. The clip
  // must outlive its playing. `gain` (0 to 1, clamped) scales the sound's samples.
  std::optional<SoundHandle> play(const SoundClip* clip, int priority, bool loop, double gain = 1);
  void stopAll();
  // Whether the sound behind `handle` still plays (false once it ended or its voice was taken).
  bool playing(SoundHandle handle) const;
  int voices() const { return static_cast<int>(voices_.size()); }

  // Writes `frames` frames of the mix (frames x channels samples), advancing every voice.
  void mix(std::int16_t* out, int frames);

 private:
  static constexpr int kUnitGain = 1 << 12;
  struct Voice {
    const SoundClip* clip = nullptr;  // null: free
    std::size_t at = 0;
    bool loop = false;
    int priority = 0;
    int gain = kUnitGain;   // in 1/kUnitGain steps
    long long started = 0;  // play order, to take the oldest of equals
    int generation = 0;
  };
  std::vector<Voice> voices_;
  std::vector<std::int32_t> sum_;
  int channels_;
  long long plays_ = 0;
};
