/*
 * Assigns clips to voices and sums the voices into 16-bit output. play fills in a voice that mix
 * then advances until its clip ends, stopAll runs or a newer sound takes it. The handle from play
 * stays checkable through playing, because each reuse of a voice changes its generation.
 */
#include "platform/desktop/sound_mixer.h"

#include <algorithm>
#include <cmath>

namespace {
// A handle carries its voice in the low bits and the voice's generation above them, so a
// handle of a sound that was replaced never matches the new one.
constexpr int kMaxGeneration = 8'000'000;
}  // namespace

SoundMixer::SoundMixer(int voices, int channels)
    : voices_(static_cast<std::size_t>(std::clamp(voices, 1, kMaxVoices))),
      channels_(std::max(channels, 1)) {}

std::optional<SoundHandle> SoundMixer::play(const SoundClip* clip, int priority, bool loop, double gain) {
  // An empty clip is refused because mix would take 0 samples from it at each turn and, were it
  // looping, never leave its loop.
  if (!clip || clip->samples.empty()) return std::nullopt;
  int target = -1;
  for (int i = 0; i < voices() && target < 0; ++i)
    if (!voices_[i].clip) target = i;
  if (target < 0) {
    target = 0;
    for (int i = 1; i < voices(); ++i) {
      const Voice &v = voices_[i], &best = voices_[target];
      if (v.priority < best.priority || (v.priority == best.priority && v.started < best.started)) target = i;
    }
    if (priority < voices_[target].priority) return std::nullopt;
  }
  Voice& v = voices_[target];
  v.clip = clip;
  v.at = 0;
  v.loop = loop;
  v.priority = priority;
  v.gain =
      static_cast<int>(std::lround((std::isfinite(gain) ? std::clamp(gain, 0.0, 1.0) : 1.0) * kUnitGain));
  v.started = ++plays_;
  // Runs from 1 and wraps to 1, so handles are positive and the largest, 8,000,000 * 256 + 255 =
  // 2,048,000,255, still fits an int.
  v.generation = v.generation >= kMaxGeneration ? 1 : v.generation + 1;
  return v.generation * kMaxVoices + target;
}

void SoundMixer::stopAll() {
  for (Voice& v : voices_) v.clip = nullptr;
}

bool SoundMixer::playing(SoundHandle handle) const {
  if (handle <= 0) return false;
  const int voice = handle % kMaxVoices;
  if (voice >= voices()) return false;
  const Voice& v = voices_[voice];
  return v.clip && v.generation == handle / kMaxVoices;
}

void SoundMixer::mix(std::int16_t* out, int frames) {
  if (frames <= 0) return;
  const std::size_t n = static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels_);
  // Sums are 32 bits wide: 256 voices at full scale reach about 8.4 million, so clipping can wait
  // for the end.
  sum_.assign(n, 0);
  for (Voice& v : voices_) {
    std::size_t i = 0;
    while (v.clip && i < n) {
      const std::vector<std::int16_t>& s = v.clip->samples;
      const std::size_t take = std::min(n - i, s.size() - v.at);
      if (v.gain == kUnitGain) {
        for (std::size_t k = 0; k < take; ++k) sum_[i + k] += s[v.at + k];
      } else {
        // A sample times the gain, rounded to the nearest (an arithmetic shift floors).
        for (std::size_t k = 0; k < take; ++k) sum_[i + k] += (s[v.at + k] * v.gain + kUnitGain / 2) >> 12;
      }
      i += take;
      v.at += take;
      if (v.at >= s.size()) {
        // A looping clip restarts within the same buffer, so one shorter than the buffer repeats
        // without a gap.
        v.at = 0;
        if (!v.loop) v.clip = nullptr;
      }
    }
  }
  for (std::size_t i = 0; i < n; ++i) out[i] = static_cast<std::int16_t>(std::clamp(sum_[i], -32768, 32767));
}
