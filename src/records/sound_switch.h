#pragma once
#include <optional>

#include "platform/core/audio.h"

// The sound switch: sound is on exactly when "sound.txt" does not exist. The file is read at
// every call, so a switch made elsewhere takes effect at once.
bool Sound_Adapter_get();
// true: sound on (the file goes); false: sound off (the file is written with the number 1).
void Sound_Adapter_set(bool on);
// Every sound of the game goes through here; silent (none) while sound is off.
// The game's five sounds (assets/sounds/snd_<n>.wav).
inline constexpr int kSoundStep = 0;           // a start chosen, or a node reached with moves left
inline constexpr int kSoundDeadEnd = 1;        // no legal move left, or a locked level pressed
inline constexpr int kSoundClick = 2;          // buttons, popup buttons, flags, settings rows
inline constexpr int kSoundLevelComplete = 3;  // the level-complete popup opens
inline constexpr int kSoundSolved = 4;         // the figure is solved

// `gain` below 1 plays it in the background (the menu's demonstration).
std::optional<SoundHandle> Sound_Adapter_play(int sound, int priority = 1, bool loop = false,
                                              double gain = 1);
