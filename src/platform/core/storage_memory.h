#pragma once
#include <map>
#include <string>

#include "platform/core/storage.h"

// Everything in memory, for tests that need no files: the same rules as on disk, so tests of
// damaged records need no files either.
class MemoryStorage : public Storage {
 public:
  explicit MemoryStorage(Log* log = nullptr) : Storage(log) {}
  std::map<std::string, std::string> files;  // raw bytes by name, maps in their protected form

 protected:
  bool hasRecord(const std::string& name) override;
  Record readRecord(const std::string& name) override;
  Written writeRecord(const std::string& name, const std::string& bytes) override;
  bool removeRecord(const std::string& name) override;
  std::optional<std::string> moveRecord(const std::string& name, const std::string& aside) override;
};
