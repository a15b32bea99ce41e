#include "platform/core/storage_keeping.h"

#include "platform/core/log.h"

bool KeepingStorage::keep(const std::string& name, std::optional<std::string> bytes, const char* what) {
  held_[name] = std::move(bytes);
  if (log_ && reported_.insert(name).second) {
    const std::string& why = below_.lastFault();
    log_->line("storage: cannot " + std::string(what) + " " + name + (why.empty() ? "" : " (" + why + ")") +
               "; this run keeps it in memory, so it will not last to the next launch");
  }
  return true;
}

bool KeepingStorage::exists(const std::string& name) {
  if (auto it = held_.find(name); it != held_.end()) return it->second.has_value();
  return below_.exists(name);
}

bool KeepingStorage::remove(const std::string& name) {
  if (!validName(name)) return below_.remove(name);  // refused, and logged, beneath
  const bool had = exists(name);
  below_.remove(name);
  if (below_.exists(name))
    keep(name, std::nullopt, "delete");
  else
    held_.erase(name);
  return had;
}

std::optional<std::string> KeepingStorage::readText(const std::string& name) {
  if (auto it = held_.find(name); it != held_.end()) return it->second;
  return below_.readText(name);
}

bool KeepingStorage::writeText(const std::string& name, const std::string& text) {
  if (!validName(name)) return below_.writeText(name, text);
  if (below_.writeText(name, text)) {
    held_.erase(name);
    return true;
  }
  return keep(name, text, "save");
}

std::optional<nlohmann::json> KeepingStorage::loadMap(const std::string& name) {
  if (auto it = held_.find(name); it != held_.end())
    return it->second ? decodeProtectedMap(*it->second) : std::nullopt;
  return below_.loadMap(name);
}

bool KeepingStorage::saveMap(const std::string& name, const nlohmann::json& map) {
  if (!validName(name) || !map.is_object()) return below_.saveMap(name, map);
  if (below_.saveMap(name, map)) {
    held_.erase(name);
    return true;
  }
  return keep(name, encodeProtectedMap(map), "save");
}
