#pragma once
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "platform/core/storage.h"

// The per-application folder: $XDG_DATA_HOME/zerindel, else ~/.local/share/zerindel;
// %APPDATA%\zerindel on Windows. Relative to the working folder when none of these is set.
std::filesystem::path defaultDataFolder();

// Files in a real folder (created when missing). Every write goes through a temporary file of
// a unique name (NAME.tmp-PID-RANDOM, created exclusively, never through a link), fsync and
// rename, so a crash leaves either the old or the new file, never half of one; temporaries
// that a killed run left behind are removed when the storage starts.
//
// Only regular files are ever opened. A name held by anything else (a folder, a FIFO, a link,
// a device), by a file that cannot be read, or by a damaged file that cannot be moved aside is
// blocked: it is left exactly as it is, logged once, and never written over. What the game
// writes under a blocked name is kept in memory and read back from there, so play goes on with
// it for the rest of the run; such a write counts as done (true), so callers add no log line of
// their own to the storage's one.
class FileStorage : public Storage {
 public:
  FileStorage(std::filesystem::path folder, Log* log);
  std::optional<std::filesystem::path> folderOnDisk() const override { return folder_; }

  // Whether a name of this form is one of our temporary files (for the start-up clean-up and
  // for tests that look for leftovers).
  static bool isTemporaryName(const std::string& name);

 protected:
  bool hasRecord(const std::string& name) override;
  Record readRecord(const std::string& name) override;
  Written writeRecord(const std::string& name, const std::string& bytes) override;
  bool removeRecord(const std::string& name) override;
  std::optional<std::string> moveRecord(const std::string& name, const std::string& aside) override;
  void damageStays(const std::string& name) override;

 private:
  bool ensureFolder();
  void blocked(const std::string& name, const std::string& why);
  void removeStaleTemporaries();
  std::filesystem::path folder_;
  bool folderReported_ = false;
  // Bytes of blocked names, as they would be on disk; no value: removed in this run.
  std::map<std::string, std::optional<std::string>> held_;
};
