#include "app/assets.h"

#include <cstdlib>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A data folder holds the sounds; an empty or unrelated folder of that name does not count.
bool holdsData(const fs::path& folder) {
  std::error_code ec;
  return fs::is_directory(folder / "sounds", ec);
}

}  // namespace

DataFolder findAssets(const std::optional<fs::path>& programFolder, const char* environment) {
  DataFolder result;
  if (environment && *environment) {
    // Named on purpose: that folder or nothing.
    result.lookedIn = std::string(environment) + " (ZERINDEL_DATA)";
    if (holdsData(environment)) result.found = fs::path(environment);
    return result;
  }
  std::vector<fs::path> candidates;
  if (programFolder && programFolder->is_absolute()) {
    candidates.push_back(*programFolder / ".." / "share" / "zerindel");
    candidates.push_back(*programFolder / "assets");
  }
  candidates.push_back(fs::path(ZERINDEL_INSTALL_ASSETS));
  for (const fs::path& c : candidates) {
    if (!result.lookedIn.empty()) result.lookedIn += ", ";
    result.lookedIn += c.lexically_normal().string();
    if (holdsData(c)) {
      result.found = c.lexically_normal();
      return result;
    }
  }
  return result;
}

std::optional<fs::path> missingAsset(const fs::path& assets) {
  // The font is not among them: where the folder has no copy, the system's DejaVu Sans serves.
  const char* const required[] = {"sounds/snd_0.wav", "sounds/snd_1.wav", "sounds/snd_2.wav",
                                  "sounds/snd_3.wav", "sounds/snd_4.wav"};
  std::error_code ec;
  for (const char* r : required)
    if (!fs::is_regular_file(assets / r, ec)) return assets / r;
  return std::nullopt;
}
