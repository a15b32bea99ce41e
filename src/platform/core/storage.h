#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

class Log;

// Per-application storage. Names are plain file names inside the data folder; a name with a
// folder part, "..", or anything but letters, digits and "._-" is refused (false / absent).
class Storage {
 public:
  virtual ~Storage() = default;
  virtual bool exists(const std::string& name) = 0;
  virtual bool remove(const std::string& name) = 0;
  virtual std::optional<std::string> readText(const std::string& name) = 0;
  virtual bool writeText(const std::string& name, const std::string& text) = 0;
  // The protected map: a key-value map (a JSON object) with a header and a checksum, written
  // atomically. A file that fails its check reads as absent and is moved aside as NAME.corrupt.
  virtual std::optional<nlohmann::json> loadMap(const std::string& name) = 0;
  virtual bool saveMap(const std::string& name, const nlohmann::json& map) = 0;
  // The folder on disk that holds the records, where there is one (the tools write beside them).
  virtual std::optional<std::filesystem::path> folderOnDisk() const { return std::nullopt; }

  // Why the last write or deletion that failed did so, for the one line that reports it.
  const std::string& lastFault() const { return fault_; }

  static bool validName(const std::string& name);

 protected:
  void setFault(std::string why) { fault_ = std::move(why); }

 private:
  std::string fault_;
};

// The per-application folder: $XDG_DATA_HOME/zerindel, else ~/.local/share/zerindel;
// %APPDATA%\zerindel on Windows. Relative to the working folder when none of these is set.
std::filesystem::path defaultDataFolder();

// Files in a real folder (created when missing). Every write goes through a temporary file of
// a unique name (NAME.tmp-PID-RANDOM, created exclusively, never through a link), fsync and
// rename, so a crash leaves either the old or the new file, never half of one; temporaries
// that a killed run left behind are removed when the storage starts.
//
// Only regular files are ever opened. A name held by anything else (a folder, a FIFO, a link,
// a device) or by a file that cannot be read is blocked: it is left exactly as it is, logged
// once, and never written over. What the game writes under a blocked name is kept in memory
// and read back from there, so play goes on with it for the rest of the run; such a write
// counts as done (true), so callers add no log line of their own to the storage's one.
class FileStorage : public Storage {
 public:
  FileStorage(std::filesystem::path folder, Log* log);
  const std::filesystem::path& folder() const { return folder_; }
  std::optional<std::filesystem::path> folderOnDisk() const override { return folder_; }
  bool exists(const std::string& name) override;
  bool remove(const std::string& name) override;
  std::optional<std::string> readText(const std::string& name) override;
  bool writeText(const std::string& name, const std::string& text) override;
  std::optional<nlohmann::json> loadMap(const std::string& name) override;
  bool saveMap(const std::string& name, const nlohmann::json& map) override;

  // Whether a name of this form is one of our temporary files (for the start-up clean-up and
  // for tests that look for leftovers).
  static bool isTemporaryName(const std::string& name);

 private:
  bool ensureFolder();
  void logLine(const std::string& text);
  void blocked(const std::string& name, const std::string& why);
  bool write(const std::string& name, const std::string& bytes);
  void removeStaleTemporaries();
  std::filesystem::path folder_;
  Log* log_;
  bool folderReported_ = false;
  // Bytes of blocked names, as they would be on disk; no value: removed in this run.
  std::map<std::string, std::optional<std::string>> held_;
  std::set<std::string> reported_;
};

// Everything in memory, for tests that need no files.
class MemoryStorage : public Storage {
 public:
  explicit MemoryStorage(Log* log = nullptr) : log_(log) {}
  bool exists(const std::string& name) override;
  bool remove(const std::string& name) override;
  std::optional<std::string> readText(const std::string& name) override;
  bool writeText(const std::string& name, const std::string& text) override;
  std::optional<nlohmann::json> loadMap(const std::string& name) override;
  bool saveMap(const std::string& name, const nlohmann::json& map) override;
  std::map<std::string, std::string> files;  // raw bytes by name, maps in their protected form

 private:
  Log* log_;
};

// Files larger than this are refused on reading: the game's own files are a few kilobytes.
inline constexpr std::uintmax_t kMaxStoredFileBytes = 16u << 20;

// The protected map's bytes: a header line "ZERINDEL-MAP 1 <crc32 of body, 8 hex> <body length>"
// and a JSON body. The map should be a JSON object; only objects decode.
std::string encodeProtectedMap(const nlohmann::json& map);
// The map, or nothing when the bytes fail any check (never throws, whatever the bytes).
std::optional<nlohmann::json> decodeProtectedMap(const std::string& bytes);
