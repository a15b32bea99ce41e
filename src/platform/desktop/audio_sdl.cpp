#include "platform/desktop/audio_sdl.h"

#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#if defined(__unix__) || defined(__APPLE__)
#include <fcntl.h>
#include <unistd.h>
#endif

#include "platform/core/log.h"

namespace {

// Holds the device's lock for one change of the voices; the callback never sees half of it.
class DeviceLock {
 public:
  explicit DeviceLock(SDL_AudioDeviceID d) : d_(d) { SDL_LockAudioDevice(d_); }
  ~DeviceLock() { SDL_UnlockAudioDevice(d_); }
  DeviceLock(const DeviceLock&) = delete;
  DeviceLock& operator=(const DeviceLock&) = delete;

 private:
  SDL_AudioDeviceID d_;
};

// Standard error sent nowhere while it lives. The sound libraries under SDL may write their own
// complaints there while a device is looked for (ALSA lists every configuration entry it cannot
// read on a machine without a sound card); the game says what happened in one log line instead.
class QuietStandardError {
 public:
  QuietStandardError() {
#if defined(__unix__) || defined(__APPLE__)
    std::fflush(stderr);
    saved_ = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
    const int nowhere = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved_ >= 0 && nowhere >= 0 && dup2(nowhere, STDERR_FILENO) < 0) {
      close(saved_);
      saved_ = -1;
    }
    if (nowhere >= 0) close(nowhere);
#endif
  }
  ~QuietStandardError() {
#if defined(__unix__) || defined(__APPLE__)
    if (saved_ < 0) return;
    std::fflush(stderr);
    dup2(saved_, STDERR_FILENO);
    close(saved_);
#endif
  }
  QuietStandardError(const QuietStandardError&) = delete;
  QuietStandardError& operator=(const QuietStandardError&) = delete;

 private:
  int saved_ = -1;
};

}  // namespace

SdlAudio::SdlAudio(std::filesystem::path soundFolder, Log* log, int channels)
    : soundFolder_(std::move(soundFolder)), log_(log) {
  // Audio starts on its own, apart from the window, so a machine without sound still plays.
  std::optional<QuietStandardError> quiet(std::in_place);
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    quiet.reset();
    if (log_) log_->line(std::string("audio: no sound, SDL audio failed: ") + SDL_GetError());
    return;
  }
  SDL_AudioSpec want{}, have{};
  want.freq = 44100;
  want.format = AUDIO_S16SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = &SdlAudio::mixCallback;
  want.userdata = this;
  // Any rate and channel count the device prefers; SDL keeps the samples 16-bit for us.
  const SDL_AudioDeviceID device = SDL_OpenAudioDevice(
      nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
  quiet.reset();
  if (device == 0) {
    if (log_) log_->line(std::string("audio: no sound, cannot open the sound device: ") + SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  frequency_ = have.freq;
  outChannels_ = have.channels;
  mixer_ = std::make_unique<SoundMixer>(channels, outChannels_);
  device_ = device;
  SDL_PauseAudioDevice(device_, 0);
}

SdlAudio::~SdlAudio() {
  if (!device_) return;
  SDL_CloseAudioDevice(device_);  // waits for the callback to finish
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudio::mixCallback(void* self, unsigned char* stream, int bytes) {
  auto* audio = static_cast<SdlAudio*>(self);
  const int frames = bytes / (2 * audio->outChannels_);
  std::memset(stream, 0, static_cast<std::size_t>(bytes));
  audio->mixer_->mix(reinterpret_cast<std::int16_t*>(stream), frames);
}

const SoundClip* SdlAudio::clip(int sound) {
  if (auto it = clips_.find(sound); it != clips_.end()) return it->second.get();
  if (missing_.count(sound)) return nullptr;
  const std::filesystem::path file = soundFolder_ / ("snd_" + std::to_string(sound) + ".wav");
  auto fail = [&](const std::string& why) -> const SoundClip* {
    missing_.insert(sound);
    if (log_)
      log_->line("audio: cannot load sound " + std::to_string(sound) + " from " + file.string() + ": " + why);
    return nullptr;
  };
  if (sound < 0) return fail("no such sound");
  SDL_AudioSpec spec{};
  Uint8* data = nullptr;
  Uint32 length = 0;
  if (!SDL_LoadWAV(file.string().c_str(), &spec, &data, &length)) return fail(SDL_GetError());
  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_S16SYS,
                        static_cast<Uint8>(outChannels_), frequency_) < 0) {
    SDL_FreeWAV(data);
    return fail(SDL_GetError());
  }
  std::vector<Uint8> buffer(static_cast<std::size_t>(length) * static_cast<std::size_t>(cvt.len_mult));
  std::memcpy(buffer.data(), data, length);
  SDL_FreeWAV(data);
  cvt.buf = buffer.data();
  cvt.len = static_cast<int>(length);
  if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) return fail(SDL_GetError());
  const std::size_t bytes = cvt.needed ? static_cast<std::size_t>(cvt.len_cvt) : length;
  auto made = std::make_unique<SoundClip>();
  // Whole frames only.
  const std::size_t frameBytes = 2 * static_cast<std::size_t>(outChannels_);
  made->samples.resize(bytes / frameBytes * outChannels_);
  std::memcpy(made->samples.data(), buffer.data(), made->samples.size() * 2);
  if (made->samples.empty()) return fail("no samples");
  return (clips_[sound] = std::move(made)).get();
}

std::optional<SoundHandle> SdlAudio::play(int sound, int priority, bool loop) {
  return playWithGain(sound, priority, loop, 1);
}

std::optional<SoundHandle> SdlAudio::playWithGain(int sound, int priority, bool loop, double gain) {
  if (!device_) return std::nullopt;
  const SoundClip* c = clip(sound);
  if (!c) return std::nullopt;
  DeviceLock lock(device_);
  return mixer_->play(c, priority, loop, gain);
}

void SdlAudio::stopAll() {
  if (!device_) return;
  DeviceLock lock(device_);
  mixer_->stopAll();
}

bool SdlAudio::playing(SoundHandle handle) const {
  if (!device_) return false;
  DeviceLock lock(device_);
  return mixer_->playing(handle);
}
