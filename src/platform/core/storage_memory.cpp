/*
 * Keeps records in a plain map, where writes cannot report failure and a move returns text only
 * when the source name is absent.
 */
#include "platform/core/storage_memory.h"

bool MemoryStorage::hasRecord(const std::string& name) {
  return files.count(name) > 0;
}

Storage::Record MemoryStorage::readRecord(const std::string& name) {
  auto it = files.find(name);
  if (it == files.end()) return {};
  return {Record::State::Present, it->second};
}

Storage::Written MemoryStorage::writeRecord(const std::string& name, const std::string& bytes) {
  files[name] = bytes;
  return Written::Done;
}

bool MemoryStorage::removeRecord(const std::string& name) {
  return files.erase(name) > 0;
}

std::optional<std::string> MemoryStorage::moveRecord(const std::string& name, const std::string& aside) {
  auto it = files.find(name);
  if (it == files.end()) return "gone";
  // The bytes leave the map before the target is assigned, so moving a name onto itself keeps
  // them.
  std::string bytes = std::move(it->second);
  files.erase(it);
  files[aside] = std::move(bytes);
  return std::nullopt;
}
