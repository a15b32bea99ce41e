#pragma once
#include <map>
#include <optional>
#include <string>

#include "platform/core/storage.h"

// The storage every host gives the game: the platform's own storage beneath, and a memory for
// what it cannot take. A record that cannot be written (a read-only or full disk, a file in the
// way, a page whose localStorage is switched off, throws or is full) is kept here and reads
// back as saved for the rest of the run, so play goes on exactly as if it had been written: the
// language chooser stays closed, progress advances, the sound switch holds. It only does not
// last to the next launch. The first failure of each name is logged once, with its reason; a
// later save that the storage beneath takes again replaces what was kept.
class KeepingStorage : public Storage {
 public:
  KeepingStorage(Storage& below, Log* log) : Storage(log), below_(below) {}

  std::optional<std::filesystem::path> folderOnDisk() const override { return below_.folderOnDisk(); }

  Storage& below() { return below_; }
  // Whether this run keeps its own value (or its own deletion) of `name`.
  bool keeps(const std::string& name) const { return held_.count(name) > 0; }

 protected:
  bool hasRecord(const std::string& name) override;
  Record readRecord(const std::string& name) override;
  Written writeRecord(const std::string& name, const std::string& bytes) override;
  bool removeRecord(const std::string& name) override;
  std::optional<std::string> moveRecord(const std::string& name, const std::string& aside) override;
  void damageStays(const std::string& name) override { damageStaysOf(below_, name); }

 private:
  void keep(const std::string& name, std::optional<std::string> bytes, const char* what);

  Storage& below_;
  // Bytes by name as the storage beneath would hold them; no value: deleted in this run.
  std::map<std::string, std::optional<std::string>> held_;
};
