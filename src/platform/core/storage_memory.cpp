#include "platform/core/log.h"
#include "platform/core/storage.h"

bool MemoryStorage::exists(const std::string& name) {
  return validName(name) && files.count(name) > 0;
}

bool MemoryStorage::remove(const std::string& name) {
  return validName(name) && files.erase(name) > 0;
}

std::optional<std::string> MemoryStorage::readText(const std::string& name) {
  if (!validName(name)) return std::nullopt;
  auto it = files.find(name);
  if (it == files.end()) return std::nullopt;
  return it->second;
}

bool MemoryStorage::writeText(const std::string& name, const std::string& text) {
  if (!validName(name)) return false;
  files[name] = text;
  return true;
}

std::optional<nlohmann::json> MemoryStorage::loadMap(const std::string& name) {
  if (!validName(name)) return std::nullopt;
  auto it = files.find(name);
  if (it == files.end()) return std::nullopt;
  if (auto map = decodeProtectedMap(it->second)) return map;
  // The same rule as on disk, so tests of damaged records need no files.
  files[name + ".corrupt"] = std::move(it->second);
  files.erase(name);
  if (log_) log_->line("storage: " + name + " failed its check; moved aside to " + name + ".corrupt");
  return std::nullopt;
}

bool MemoryStorage::saveMap(const std::string& name, const nlohmann::json& map) {
  if (!validName(name) || !map.is_object()) return false;
  files[name] = encodeProtectedMap(map);
  return true;
}
