#pragma once
#include <filesystem>
#include <optional>
#include <string>

// Where the authoring tools leave their PNG files: a folder of the data folder, "sheets" for
// contact sheets and figure images, "screenshots" for the screenshot key. Files are written
// only when the game keeps its records in a real folder; with storage in memory (tests and
// scripted runs without --data-dir) there is nowhere to put them.
inline constexpr const char* kSheetsFolder = "sheets";
inline constexpr const char* kScreenshotsFolder = "screenshots";

// The folder, created when missing; none (with a log line) when there is no data folder or it
// cannot be made.
std::optional<std::filesystem::path> toolOutputFolder(const std::string& sub);

// A plain file name ending in ".png": no folder part, no "..", no control characters.
bool isPlainPngName(const std::string& name);
