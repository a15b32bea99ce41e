#pragma once
#include <filesystem>
#include <optional>
#include <string>

// Where the game's own data (sounds, art, font) was looked for, and where it was found.
struct DataFolder {
  std::optional<std::filesystem::path> found;
  std::string lookedIn;  // for the message when nothing was found
};

// The data folder: the one the environment names (ZERINDEL_DATA, when set and not empty), else
// beside the program's folder (an install's ../share/zerindel, then a build tree's assets/),
// else the folder the build was configured to install into. Never the current folder: a folder
// that happens to be called assets/ where the player stands is not the game's.
DataFolder findAssets(const std::optional<std::filesystem::path>& programFolder, const char* environment);
// The files the game cannot start without; the first missing one, if any.
std::optional<std::filesystem::path> missingAsset(const std::filesystem::path& assets);
