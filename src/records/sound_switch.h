#pragma once
#include <optional>

#include "platform/audio.h"

// The sound switch: sound is on exactly when "sound.txt" does not exist. The file is read at
// every call, so a switch made elsewhere takes effect at once.
bool Sound_Adapter_get();
// true: sound on (the file goes); false: sound off (the file is written with the number 1).
void Sound_Adapter_set(bool on);
// Every sound of the game goes through here; silent (none) while sound is off.
std::optional<SoundHandle> Sound_Adapter_play(int sound, int priority = 1, bool loop = false);
