#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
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

  static bool validName(const std::string& name);
};

// The per-application folder: $XDG_DATA_HOME/zerindel, else ~/.local/share/zerindel;
// %APPDATA%\zerindel on Windows. Relative to the working folder when none of these is set.
std::filesystem::path defaultDataFolder();

// Files in a real folder (created when missing). Every write goes through a temporary file,
// fsync and rename, so a crash leaves either the old or the new file, never half of one.
class FileStorage : public Storage {
 public:
  FileStorage(std::filesystem::path folder, Log* log);
  const std::filesystem::path& folder() const { return folder_; }
  bool exists(const std::string& name) override;
  bool remove(const std::string& name) override;
  std::optional<std::string> readText(const std::string& name) override;
  bool writeText(const std::string& name, const std::string& text) override;
  std::optional<nlohmann::json> loadMap(const std::string& name) override;
  bool saveMap(const std::string& name, const nlohmann::json& map) override;

 private:
  bool ensureFolder();
  void logLine(const std::string& text);
  std::filesystem::path folder_;
  Log* log_;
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
