#include "app/assets.h"

#include <system_error>

namespace fs = std::filesystem;

std::optional<fs::path> findAssets(const fs::path& executable) {
  std::error_code ec;
  fs::path exe = fs::canonical(executable, ec);
  if (ec) exe = executable;
  const fs::path candidates[] = {exe.parent_path() / "assets",
                                 exe.parent_path() / ".." / "share" / "zerindel" / "assets",
                                 fs::path(ZERINDEL_INSTALL_ASSETS)};
  for (const fs::path& c : candidates)
    if (fs::is_directory(c, ec)) return c;
  return std::nullopt;
}

std::optional<fs::path> missingAsset(const fs::path& assets) {
  const char* const required[] = {"fonts/DejaVuSans.ttf", "sounds/snd_0.wav", "sounds/snd_1.wav",
                                  "sounds/snd_2.wav",     "sounds/snd_3.wav", "sounds/snd_4.wav"};
  std::error_code ec;
  for (const char* r : required)
    if (!fs::is_regular_file(assets / r, ec)) return assets / r;
  return std::nullopt;
}
