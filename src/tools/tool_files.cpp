/*
 * Finds or makes the folder that tool output goes into, and checks a file name before it is joined
 * to that folder. Failures come back as an empty optional or false, not as exceptions from the
 * directory calls.
 */
#include "tools/tool_files.h"

#include <system_error>

#include "platform/core/runtime.h"
#include "platform/core/storage.h"

std::optional<std::filesystem::path> toolOutputFolder(const std::string& sub) {
  Runtime& r = rt();
  std::optional<std::filesystem::path> data = r.services().storage->folderOnDisk();
  if (!data) {
    r.log("tools: no data folder to write " + sub + " into (records are kept in memory)");
    return std::nullopt;
  }
  std::filesystem::path folder = *data / sub;
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  // Also catches a path that exists but is not a directory.
  if (ec || !std::filesystem::is_directory(folder, ec)) {
    r.log("tools: cannot make the folder " + folder.string());
    return std::nullopt;
  }
  return folder;
}

bool isPlainPngName(const std::string& name) {
  const std::string ext = ".png";
  // The name needs at least one character before the extension, and the match is case-sensitive:
  // "a.png" passes, ".png" and "a.PNG" do not.
  if (name.size() <= ext.size() || name.compare(name.size() - ext.size(), ext.size(), ext) != 0) return false;
  if (name.find("..") != std::string::npos) return false;
  // Read as unsigned, bytes from 0x80 up, as in UTF-8 names, are not mistaken for control
  // characters.
  for (unsigned char c : name)
    if (c < 0x20 || c == 0x7f || c == '/' || c == '\\' || c == ':') return false;
  return true;
}
