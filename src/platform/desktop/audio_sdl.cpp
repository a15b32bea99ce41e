#include "platform/desktop/audio_sdl.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <SDL.h>
#include <SDL_mixer.h>

#include "platform/core/log.h"

namespace {
// A handle carries its channel in the low bits and the channel's generation above them, so a
// handle of a sound that was replaced never matches the new one.
constexpr int kChannelSlots = 256;
constexpr int kMaxGeneration = 8'000'000;
}  // namespace

SdlAudio::SdlAudio(std::filesystem::path soundFolder, Log* log, int channels)
    : soundFolder_(std::move(soundFolder)), log_(log) {
  channels = std::clamp(channels, 1, kChannelSlots);
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    if (log_) log_->line(std::string("audio: no sound, SDL audio failed: ") + SDL_GetError());
    return;
  }
  if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
    if (log_) log_->line(std::string("audio: no sound, cannot open the sound device: ") + Mix_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  open_ = true;
  int got = Mix_AllocateChannels(channels);
  channels_.resize(static_cast<std::size_t>(std::max(got, 1)));
}

SdlAudio::~SdlAudio() {
  if (!open_) return;
  Mix_HaltChannel(-1);
  for (auto& [sound, c] : chunks_) Mix_FreeChunk(c);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlAudio::chunk(int sound) {
  if (auto it = chunks_.find(sound); it != chunks_.end()) return it->second;
  if (missing_.count(sound)) return nullptr;
  std::filesystem::path file = soundFolder_ / ("snd_" + std::to_string(sound) + ".wav");
  Mix_Chunk* c = sound >= 0 ? Mix_LoadWAV(file.string().c_str()) : nullptr;
  if (!c) {
    missing_.insert(sound);
    if (log_)
      log_->line("audio: cannot load sound " + std::to_string(sound) + " from " + file.string() + ": " +
                 (sound >= 0 ? Mix_GetError() : "no such sound"));
    return nullptr;
  }
  chunks_[sound] = c;
  return c;
}

std::optional<SoundHandle> SdlAudio::play(int sound, int priority, bool loop) {
  return playWithGain(sound, priority, loop, 1);
}

std::optional<SoundHandle> SdlAudio::playWithGain(int sound, int priority, bool loop, double gain) {
  if (!open_) return std::nullopt;
  Mix_Chunk* c = chunk(sound);
  if (!c) return std::nullopt;

  int target = -1;
  for (int i = 0; i < static_cast<int>(channels_.size()); ++i) {
    if (!Mix_Playing(i)) {
      target = i;
      break;
    }
  }
  if (target < 0) {
    for (int i = 0; i < static_cast<int>(channels_.size()); ++i) {
      const Channel& ch = channels_[static_cast<std::size_t>(i)];
      if (target < 0) {
        target = i;
        continue;
      }
      const Channel& best = channels_[static_cast<std::size_t>(target)];
      if (ch.priority < best.priority || (ch.priority == best.priority && ch.started < best.started))
        target = i;
    }
    if (priority < channels_[static_cast<std::size_t>(target)].priority) return std::nullopt;
    Mix_HaltChannel(target);
  }

  // A channel keeps its volume from one sound to the next: each play sets its own.
  Mix_Volume(target, static_cast<int>(std::lround(std::clamp(gain, 0.0, 1.0) * MIX_MAX_VOLUME)));
  if (Mix_PlayChannel(target, c, loop ? -1 : 0) < 0) {
    if (log_) log_->line("audio: cannot play sound " + std::to_string(sound) + ": " + Mix_GetError());
    return std::nullopt;
  }
  Channel& ch = channels_[static_cast<std::size_t>(target)];
  ch.generation = ch.generation >= kMaxGeneration ? 1 : ch.generation + 1;
  ch.priority = priority;
  ch.started = ++plays_;
  return ch.generation * kChannelSlots + target;
}

void SdlAudio::stopAll() {
  if (open_) Mix_HaltChannel(-1);
}

bool SdlAudio::playing(SoundHandle handle) const {
  if (!open_ || handle <= 0) return false;
  int channel = handle % kChannelSlots;
  if (channel >= static_cast<int>(channels_.size())) return false;
  return channels_[static_cast<std::size_t>(channel)].generation == handle / kChannelSlots &&
         Mix_Playing(channel);
}
