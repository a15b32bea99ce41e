#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <system_error>

#include "platform/core/numbers.h"
#include "platform/core/storage_file.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <process.h>
#include <sys/stat.h>
#else
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

fs::path defaultDataFolder() {
#ifdef _WIN32
  if (const char* appData = std::getenv("APPDATA"); appData && *appData)
    return fs::path(appData) / "zerindel";
#else
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return fs::path(xdg) / "zerindel";
  if (const char* home = std::getenv("HOME"); home && *home)
    return fs::path(home) / ".local" / "share" / "zerindel";
#endif
  return fs::path("zerindel");
}

namespace {

constexpr std::string_view kTempMark = ".tmp";

std::string systemError(int err) {
  return std::error_code(err, std::generic_category()).message();
}

long processId() {
#ifdef _WIN32
  return static_cast<long>(_getpid());
#else
  return static_cast<long>(::getpid());
#endif
}

// NAME.tmp-PID-RANDOM: unique to this process and this write, so nothing planted beforehand
// can stand in for it, and a leftover tells which run made it.
std::string temporaryName(const std::string& name) {
  static std::mt19937_64 rng{std::random_device{}() ^ static_cast<std::uint64_t>(processId())};
  static constexpr char digits[] = "0123456789abcdef";
  std::string suffix;
  for (std::uint64_t v = rng(), i = 0; i < 12; ++i, v >>= 4) suffix += digits[v & 0xFu];
  return name + std::string(kTempMark) + "-" + std::to_string(processId()) + "-" + suffix;
}

// The pid inside a temporary name, or -1 for the plain NAME.tmp of older runs.
long temporaryOwner(const std::string& name) {
  std::size_t mark = name.rfind(std::string(kTempMark) + "-");
  if (mark == std::string::npos) return -1;
  std::size_t dash = name.find('-', mark + kTempMark.size() + 1);
  std::string pid = name.substr(mark + kTempMark.size() + 1, dash - (mark + kTempMark.size() + 1));
  return parseWholeNumber(pid, 1, std::numeric_limits<long>::max()).value_or(-1);
}

enum class Kind { Absent, Regular, Blocked };

// What stands at a path, looked at without following a link and without opening anything
// that is not a regular file (a FIFO would hold the game at open). A regular file counts only
// when it can be opened for reading.
Kind probe(const std::filesystem::path& path, std::string& why) {
#ifdef _WIN32
  std::error_code ec;
  auto st = std::filesystem::symlink_status(path, ec);
  if (st.type() == std::filesystem::file_type::not_found) return Kind::Absent;
  if (ec) {
    why = ec.message();
    return Kind::Blocked;
  }
  if (st.type() != std::filesystem::file_type::regular) {
    why = "not a regular file";
    return Kind::Blocked;
  }
  int fd = ::_wopen(path.c_str(), _O_RDONLY | _O_BINARY);
  if (fd < 0) {
    why = systemError(errno);
    return Kind::Blocked;
  }
  ::_close(fd);
  return Kind::Regular;
#else
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) {
    if (errno == ENOENT || errno == ENOTDIR) return Kind::Absent;
    why = systemError(errno);
    return Kind::Blocked;
  }
  if (!S_ISREG(st.st_mode)) {
    why = S_ISDIR(st.st_mode) ? "a folder" : S_ISLNK(st.st_mode) ? "a link" : "not a regular file";
    return Kind::Blocked;
  }
  int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return Kind::Absent;
    why = systemError(errno);
    return Kind::Blocked;
  }
  ::close(fd);
  return Kind::Regular;
#endif
}

// Writes all of `bytes` to `path` through a new temporary beside it: exclusive create (never
// through a link), write, flush, fsync, rename, then fsync the folder so the rename itself
// survives a power cut. Returns an error text.
std::optional<std::string> writeAtomically(const std::filesystem::path& path, const std::string& bytes) {
  const std::string name = path.filename().string();
  std::filesystem::path temp;
  int fd = -1;
  int err = 0;
  for (int attempt = 0; attempt < 8 && fd < 0; ++attempt) {
    temp = path.parent_path() / temporaryName(name);
#ifdef _WIN32
    fd = ::_wopen(temp.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT,
                  _S_IREAD | _S_IWRITE);
#else
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
#endif
    err = errno;
    if (fd < 0 && err != EEXIST) break;
  }
  if (fd < 0) return "cannot create a temporary file for " + name + ": " + systemError(err);
  auto fail = [&](const std::string& what) {
    int e = errno;
#ifdef _WIN32
    ::_close(fd);
    ::_wunlink(temp.c_str());
#else
    ::close(fd);
    ::unlink(temp.c_str());
#endif
    return std::optional<std::string>(what + ": " + systemError(e));
  };
  const char* data = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
#ifdef _WIN32
    int n = ::_write(fd, data, static_cast<unsigned>(std::min<std::size_t>(left, 1u << 30)));
#else
    ssize_t n = ::write(fd, data, left);
    if (n < 0 && errno == EINTR) continue;
#endif
    if (n <= 0) return fail("cannot write the temporary file for " + name);
    data += n;
    left -= static_cast<std::size_t>(n);
  }
#ifdef _WIN32
  if (::_commit(fd) != 0) return fail("cannot flush the temporary file for " + name);
  if (::_close(fd) != 0) {
    ::_wunlink(temp.c_str());
    return "cannot close the temporary file for " + name;
  }
  std::error_code ec;
  std::filesystem::rename(temp, path, ec);
  if (ec) {
    ::_wunlink(temp.c_str());
    return "cannot replace " + name + ": " + ec.message();
  }
#else
  if (::fsync(fd) != 0) return fail("cannot flush the temporary file for " + name);
  if (::close(fd) != 0) {
    int e = errno;
    ::unlink(temp.c_str());
    return "cannot close the temporary file for " + name + ": " + systemError(e);
  }
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    int e = errno;
    ::unlink(temp.c_str());
    return "cannot replace " + name + ": " + systemError(e);
  }
  int dir = ::open(path.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);  // best effort: some file systems refuse fsync on folders
    ::close(dir);
  }
#endif
  return std::nullopt;
}

enum class ReadResult { Ok, Absent, TooLarge, Blocked };

// Reads a regular file whole. Anything else, or a file that cannot be read, is Blocked with
// the reason in `why`; nothing that is not a regular file is ever opened.
ReadResult readAll(const std::filesystem::path& path, std::string& out, std::string& why) {
  Kind kind = probe(path, why);
  if (kind == Kind::Absent) return ReadResult::Absent;
  if (kind == Kind::Blocked) return ReadResult::Blocked;
#ifdef _WIN32
  int fd = ::_wopen(path.c_str(), _O_RDONLY | _O_BINARY);
  if (fd < 0) {
    why = systemError(errno);
    return errno == ENOENT ? ReadResult::Absent : ReadResult::Blocked;
  }
  struct _stat64 st {};
  if (::_fstat64(fd, &st) != 0 || (st.st_mode & _S_IFREG) == 0) {
    ::_close(fd);
    why = "not a regular file";
    return ReadResult::Blocked;
  }
#else
  int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    why = systemError(errno);
    return errno == ENOENT ? ReadResult::Absent : ReadResult::Blocked;
  }
  // Checked again on what was opened: the name may have changed hands since the look.
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    why = "not a regular file";
    return ReadResult::Blocked;
  }
#endif
  if (static_cast<std::uintmax_t>(st.st_size) > kMaxStoredFileBytes) {
#ifdef _WIN32
    ::_close(fd);
#else
    ::close(fd);
#endif
    return ReadResult::TooLarge;
  }
  out.clear();
  char buffer[16384];
  while (true) {
#ifdef _WIN32
    int n = ::_read(fd, buffer, sizeof buffer);
#else
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
#endif
    if (n < 0) {
      why = systemError(errno);
#ifdef _WIN32
      ::_close(fd);
#else
      ::close(fd);
#endif
      return ReadResult::Blocked;
    }
    if (n == 0) break;
    out.append(buffer, static_cast<std::size_t>(n));
    if (out.size() > kMaxStoredFileBytes) break;  // grew while being read
  }
#ifdef _WIN32
  ::_close(fd);
#else
  ::close(fd);
#endif
  return out.size() > kMaxStoredFileBytes ? ReadResult::TooLarge : ReadResult::Ok;
}

}  // namespace

bool FileStorage::isTemporaryName(const std::string& name) {
  std::size_t mark = name.rfind(kTempMark);
  if (mark == std::string::npos || mark == 0 || !validName(name.substr(0, mark))) return false;
  std::string tail = name.substr(mark + kTempMark.size());
  if (tail.empty()) return true;  // the fixed name of older runs
  // -PID-RANDOM
  std::size_t dash = tail.find('-', 1);
  if (tail[0] != '-' || dash == std::string::npos || dash == 1 || dash + 1 == tail.size()) return false;
  for (std::size_t i = 1; i < tail.size(); ++i)
    if (i != dash && !std::isxdigit(static_cast<unsigned char>(tail[i]))) return false;
  for (std::size_t i = 1; i < dash; ++i)
    if (!std::isdigit(static_cast<unsigned char>(tail[i]))) return false;
  return true;
}

FileStorage::FileStorage(std::filesystem::path folder, Log* log) : Storage(log), folder_(std::move(folder)) {
  if (ensureFolder()) removeStaleTemporaries();
}

void FileStorage::blocked(const std::string& name, const std::string& why) {
  logOnce(name,
          name + " cannot be used (" + why + "); left as it is, and this run keeps its value in memory");
}

void FileStorage::removeStaleTemporaries() {
  // A run killed between creating its temporary and renaming it leaves the temporary behind.
  // Ours are recognised by name; one whose process still runs (another copy of the game on the
  // same folder) is left alone.
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (!isTemporaryName(name)) continue;
    std::string why;
    if (probe(it->path(), why) != Kind::Regular) continue;
    long owner = temporaryOwner(name);
#ifndef _WIN32
    if (owner > 0 && owner != processId() && !(::kill(static_cast<pid_t>(owner), 0) != 0 && errno == ESRCH))
      continue;
#else
    if (owner > 0 && owner != processId()) continue;
#endif
    std::error_code removeError;
    if (std::filesystem::remove(it->path(), removeError))
      logLine("removed the leftover temporary file " + name);
  }
}

bool FileStorage::ensureFolder() {
  std::error_code ec;
  if (std::filesystem::is_directory(folder_, ec)) return true;
  std::filesystem::create_directories(folder_, ec);
  if (ec || !std::filesystem::is_directory(folder_, ec)) {
    if (!folderReported_) logLine("cannot create the data folder " + folder_.string() + ": " + ec.message());
    folderReported_ = true;
    setFault("no data folder: " + (ec ? ec.message() : std::string("not a folder")));
    return false;
  }
  return true;
}

bool FileStorage::hasRecord(const std::string& name) {
  if (auto it = held_.find(name); it != held_.end()) return it->second.has_value();
  std::error_code ec;
  // A regular file is there even when it cannot be read: its presence is what counts.
  return std::filesystem::symlink_status(folder_ / name, ec).type() == std::filesystem::file_type::regular;
}

bool FileStorage::removeRecord(const std::string& name) {
  if (auto it = held_.find(name); it != held_.end()) {
    bool had = it->second.has_value();
    it->second.reset();
    return had;
  }
  std::filesystem::path path = folder_ / name;
  std::string why;
  Kind kind = probe(path, why);
  if (kind == Kind::Absent) return false;
  if (kind == Kind::Blocked || reported(name)) {
    // Left where it is; for the rest of this run the name reads as removed.
    blocked(name, why.empty() ? "found unusable earlier in this run" : why);
    held_[name].reset();
    std::error_code ec;
    return std::filesystem::symlink_status(path, ec).type() == std::filesystem::file_type::regular;
  }
  std::error_code ec;
  bool removed = std::filesystem::remove(path, ec);
  // Reported by whoever holds the storage (KeepingStorage), once per name.
  if (ec) setFault("cannot delete " + name + ": " + ec.message());
  return removed && !ec;
}

Storage::Record FileStorage::readRecord(const std::string& name) {
  if (auto it = held_.find(name); it != held_.end())
    return it->second ? Record{Record::State::Present, *it->second} : Record{};
  Record record;
  std::string why;
  switch (readAll(folder_ / name, record.bytes, why)) {
    case ReadResult::Ok:
      record.state = Record::State::Present;
      break;
    case ReadResult::Absent:
      break;
    case ReadResult::TooLarge:
      record.state = Record::State::TooLarge;
      record.bytes.clear();
      break;
    case ReadResult::Blocked:
      blocked(name, why);
      record.bytes.clear();
      break;
  }
  return record;
}

Storage::Written FileStorage::writeRecord(const std::string& name, const std::string& bytes) {
  std::filesystem::path path = folder_ / name;
  std::string why;
  Kind kind = probe(path, why);
  // Once found unusable in this run, a name stays so while anything is there: a file mended
  // meanwhile is read afresh by the next run rather than written over by this one.
  if (kind == Kind::Blocked || (kind == Kind::Regular && reported(name))) {
    blocked(name, why.empty() ? "found unusable earlier in this run" : why);
    held_[name] = bytes;
    return Written::Done;  // saved for this run; the one line above says why not on disk
  }
  held_.erase(name);
  if (!ensureFolder()) return Written::Failed;
  if (auto error = writeAtomically(path, bytes)) {
    // Reported by whoever holds the storage (KeepingStorage), once per name, not per save.
    setFault(*error);
    return Written::Failed;
  }
  return Written::Done;
}

std::optional<std::string> FileStorage::moveRecord(const std::string& name, const std::string& aside) {
  // A value this run holds for a blocked name stays with it: the thing on disk is not ours.
  if (held_.count(name)) return std::string("found unusable earlier in this run");
  std::error_code ec;
  std::filesystem::rename(folder_ / name, folder_ / aside, ec);
  if (!ec) return std::nullopt;
  return ec.message();
}

void FileStorage::damageStays(const std::string& name) {
  blocked(name, "damaged and cannot be moved aside");
}
