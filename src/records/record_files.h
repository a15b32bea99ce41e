#pragma once
#include <array>
#include <string_view>

// The small files the game keeps in its storage area. Every piece of code that reads or writes
// one of them takes its name from here, so a name is spelled in one place only.

// Protected maps.
inline constexpr char kProgressFile[] = "progress.dat";             // "level": completed levels
inline constexpr char kSessionsCountFile[] = "SessionsCount.dat";   // "count": launches
inline constexpr char kLanguageFile[] = "Translator_ISO_639.dat";   // "selected": language code
inline constexpr char kLanguageAskedFile[] = "Translator_ask.dat";  // empty map; present = asked
inline constexpr char kReviewFile[] = "Review.dat";                 // empty map; present = asked
inline constexpr char kGameOptionsFile[] = "GameOptions.dat";       // the game screen's options

// A plain text file whose presence alone matters: present means sound is off.
inline constexpr char kSoundFile[] = "sound.txt";

// Keys of the maps above.
inline constexpr char kProgressKey[] = "level";
inline constexpr char kSessionsCountKey[] = "count";
inline constexpr char kLanguageKey[] = "selected";
inline constexpr char kGameOptionsDirectionsKey[] = "directions";  // true or false
inline constexpr char kGameOptionsContrastKey[] = "contrast";      // "normal" or "high"

// Every protected map the game knows. A file name from outside (a cloud bundle member) is used
// only when it is one of these.
inline constexpr std::array<std::string_view, 6> kRecordMapFiles = {
    kProgressFile, kSessionsCountFile, kLanguageFile, kLanguageAskedFile, kReviewFile, kGameOptionsFile};

constexpr bool isRecordMapFile(std::string_view name) {
  for (std::string_view known : kRecordMapFiles)
    if (known == name) return true;
  return false;
}
