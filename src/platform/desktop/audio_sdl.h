#pragma once
#include <filesystem>
#include <map>
#include <set>
#include <vector>

#include "platform/core/audio.h"

class Log;
struct Mix_Chunk;

// Sound through SDL2_mixer. When the device cannot be opened there is one log line and every
// play answers none, so a machine without sound still runs the game. Sounds load on first use
// from <soundFolder>/snd_<n>.wav (the game's folder is assets/sounds).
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

  bool ready() const { return open_; }
  // Whether the sound behind `handle` still plays (false once its channel was taken over).
  bool playing(SoundHandle handle) const;

 private:
  struct Channel {
    int generation = 0;
    int priority = 0;
    long long started = 0;  // play order, to take the oldest of equals
  };
  Mix_Chunk* chunk(int sound);

  std::filesystem::path soundFolder_;
  Log* log_;
  bool open_ = false;
  std::vector<Channel> channels_;
  std::map<int, Mix_Chunk*> chunks_;
  std::set<int> missing_;  // sounds that failed to load: logged once, not retried
  long long plays_ = 0;
};
