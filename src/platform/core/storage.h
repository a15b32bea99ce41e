#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

class Log;

// Per-application storage: named records, each a plain text or a protected map. What a name
// may be, what a damaged record becomes, how a map is written and what is logged is decided
// here, once; a backend (files, memory, the page's localStorage, a layer over another storage)
// only reads, writes, finds, deletes and moves the bytes of a named record.
//
// Names are plain file names inside the data folder; a name with a folder part, "..", or
// anything but letters, digits and "._-" is refused (false / absent) with a log line.
class Storage {
 public:
  virtual ~Storage() = default;
  bool exists(const std::string& name);
  bool remove(const std::string& name);
  std::optional<std::string> readText(const std::string& name);
  bool writeText(const std::string& name, const std::string& text);
  // The protected map: a key-value map (a JSON object) with a header and a checksum, written
  // atomically. A record that fails its check reads as absent and is moved aside as
  // NAME.corrupt; one the backend cannot move aside is left as it is.
  std::optional<nlohmann::json> loadMap(const std::string& name);
  bool saveMap(const std::string& name, const nlohmann::json& map);
  // The folder on disk that holds the records, where there is one (the tools write beside them).
  virtual std::optional<std::filesystem::path> folderOnDisk() const { return std::nullopt; }

  // Why the last write or deletion that failed did so, for the one line that reports it.
  const std::string& lastFault() const { return fault_; }

  static bool validName(const std::string& name);

 protected:
  explicit Storage(Log* log) : log_(log) {}

  // What a backend finds under a name.
  struct Record {
    enum class State {
      Absent,
      Present,     // `bytes` holds the record
      TooLarge,    // more than kMaxStoredFileBytes: no record of ours is that large
      Unreadable,  // there, but not as bytes (a page value with characters no byte stands for)
    };
    State state = State::Absent;
    std::string bytes;
  };
  enum class Written {
    Done,
    Failed,    // with the reason in lastFault()
    InTheWay,  // an unreadable value holds the name; nothing was written
  };

  // The backend's side. Names that reach these are valid ones.
  virtual bool hasRecord(const std::string& name) = 0;
  virtual Record readRecord(const std::string& name) = 0;
  // The whole record or nothing: a half-written record is never left behind.
  virtual Written writeRecord(const std::string& name, const std::string& bytes) = 0;
  // True when there was a record to delete and it is gone (reasons of failure in lastFault()).
  virtual bool removeRecord(const std::string& name) = 0;
  // Moves a record as it stands to `aside`, replacing what is there; the reason when it cannot.
  virtual std::optional<std::string> moveRecord(const std::string& name, const std::string& aside) = 0;
  // Told, after its line, of damage that could not be moved aside and so stays under its name.
  virtual void damageStays(const std::string& name) {}

  // A layer over another storage reaches the backend beneath through these.
  static bool hasRecordOf(Storage& s, const std::string& name) { return s.hasRecord(name); }
  static Record readRecordOf(Storage& s, const std::string& name) { return s.readRecord(name); }
  static Written writeRecordOf(Storage& s, const std::string& name, const std::string& bytes) {
    return s.writeRecord(name, bytes);
  }
  static bool removeRecordOf(Storage& s, const std::string& name) { return s.removeRecord(name); }
  static std::optional<std::string> moveRecordOf(Storage& s, const std::string& name,
                                                 const std::string& aside) {
    return s.moveRecord(name, aside);
  }
  static void damageStaysOf(Storage& s, const std::string& name) { s.damageStays(name); }

  void setFault(std::string why) { fault_ = std::move(why); }
  // One line of the storage's log ("storage: ..."), and one that comes once per name in a run.
  void logLine(const std::string& text);
  void logOnce(const std::string& name, const std::string& text);
  bool reported(const std::string& name) const { return reported_.count(name) > 0; }

 private:
  bool write(const std::string& name, const std::string& bytes);
  // Damage is kept for a look later under NAME.corrupt; the game goes on as if it were not there.
  void setAsideDamaged(const std::string& name);
  bool setAsideUnreadable(const std::string& name);

  Log* log_;
  std::string fault_;
  std::set<std::string> reported_;
};

// Files larger than this are refused on reading: the game's own files are a few kilobytes.
inline constexpr std::uintmax_t kMaxStoredFileBytes = 16u << 20;

// The protected map's bytes: a header line "ZERINDEL-MAP 1 <crc32 of body, 8 hex> <body length>"
// and a JSON body. The map should be a JSON object; only objects decode.
std::string encodeProtectedMap(const nlohmann::json& map);
// The map, or nothing when the bytes fail any check (never throws, whatever the bytes).
std::optional<nlohmann::json> decodeProtectedMap(const std::string& bytes);
