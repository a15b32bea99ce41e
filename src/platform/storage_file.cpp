/*
 * Keeps named files in one folder on disk, reporting trouble through return values and an optional
 * log. The methods that take a name check it before they build a path from it. Both ways of
 * reading share one loader that sorts failures into kinds, and each caller picks its own response
 * to each kind. Both ways of saving make sure the folder is there, then hand complete bytes to one
 * routine that swaps a finished temporary into place.
 */
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>

#include "platform/log.h"
#include "platform/storage.h"

#ifdef _WIN32
#include <cstdio>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

bool Storage::validName(const std::string& name) {
  // The ".." test matches anywhere, so "a..b" is refused as well as "..". At 200 characters a name
  // still grows only to 208 with ".corrupt" added, under the 255 limit common on file systems.
  if (name.empty() || name.size() > 200 || name == "." || name.find("..") != std::string::npos) return false;
  for (char ch : name) {
    // Explicit ranges do not depend on the locale, and they shut out slashes, backslashes and
    // drive colons, so a name cannot lead out of the folder.
    bool ok = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '.' ||
              ch == '_' || ch == '-';
    if (!ok) return false;
  }
  return true;
}

fs::path defaultDataFolder() {
#ifdef _WIN32
  // A variable that is set but empty counts as unset; otherwise the path would come out relative
  // to the working folder.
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

std::string systemError(int err) {
  return std::error_code(err, std::generic_category()).message();
}

// Writes all of `bytes` to `path` through a temporary beside it: write, flush, fsync, rename,
// then fsync the folder so the rename itself survives a power cut. Returns an error text.
std::optional<std::string> writeAtomically(const fs::path& path, const std::string& bytes) {
  fs::path temp = path;
  // Appends rather than replacing the extension: "a.dat" becomes "a.dat.tmp". Staying in the same
  // folder keeps both names on one file system, which rename needs.
  temp += ".tmp";
#ifdef _WIN32
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) return "cannot create " + temp.filename().string();
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.flush();
    // The flush above brings out errors still hidden in the buffer. The stream is closed before
    // the removal because Windows will not normally delete an open file.
    if (!out) {
      out.close();
      std::error_code ignored;
      fs::remove(temp, ignored);
      return "cannot write " + temp.filename().string();
    }
  }
  std::error_code ec;
  fs::rename(temp, path, ec);
  if (ec) {
    std::error_code ignored;
    fs::remove(temp, ignored);
    return "cannot replace " + path.filename().string() + ": " + ec.message();
  }
  return std::nullopt;
#else
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return "cannot create " + temp.filename().string() + ": " + systemError(errno);
  auto fail = [&](const std::string& what) {
    // Copied first, since close and unlink may overwrite errno.
    int err = errno;
    ::close(fd);
    ::unlink(temp.c_str());
    return std::optional<std::string>(what + ": " + systemError(err));
  };
  const char* data = bytes.data();
  std::size_t left = bytes.size();
  // write may accept only part: of 10000 bytes, taking 4096 leaves 5904 for the next round. Empty
  // content skips the loop and gives an empty file.
  while (left > 0) {
    ssize_t n = ::write(fd, data, left);
    // A signal arrived before anything was written, so the same bytes are tried again.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return fail("cannot write " + temp.filename().string());
    data += n;
    left -= static_cast<std::size_t>(n);
  }
  // Must come before the rename; otherwise the new name could reach the disk ahead of its data,
  // and a power cut could leave an empty file.
  if (::fsync(fd) != 0) return fail("cannot flush " + temp.filename().string());
  // Does not go through fail, which would close the descriptor a second time.
  if (::close(fd) != 0) {
    int err = errno;
    ::unlink(temp.c_str());
    return "cannot close " + temp.filename().string() + ": " + systemError(err);
  }
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    int err = errno;
    ::unlink(temp.c_str());
    return "cannot replace " + path.filename().string() + ": " + systemError(err);
  }
  // The new file is already in place here, so a failure to open the folder does not turn the
  // result into an error.
  int dir = ::open(path.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);  // best effort: some file systems refuse fsync on folders
    ::close(dir);
  }
  return std::nullopt;
#endif
}

enum class ReadResult { Ok, Absent, TooLarge, Failed };

ReadResult readAll(const fs::path& path, std::string& out) {
  std::error_code ec;
  // A folder under this name, or an error while looking it up, also counts as Absent.
  if (!fs::is_regular_file(path, ec)) return ReadResult::Absent;
  auto size = fs::file_size(path, ec);
  if (ec) return ReadResult::Failed;
  // Checked before reading, so an oversized file is not pulled into memory. Exactly 16777216 bytes
  // still passes.
  if (size > kMaxStoredFileBytes) return ReadResult::TooLarge;
  std::ifstream in(path, std::ios::binary);
  if (!in) return ReadResult::Failed;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (in.bad()) return ReadResult::Failed;
  return ReadResult::Ok;
}

}  // namespace

FileStorage::FileStorage(fs::path folder, Log* log) : folder_(std::move(folder)), log_(log) {
  // The result is ignored: a failure is logged, and each write tries again.
  ensureFolder();
}

void FileStorage::logLine(const std::string& text) {
  if (log_) log_->line("storage: " + text);
}

bool FileStorage::ensureFolder() {
  std::error_code ec;
  // Called before every write too, so a folder deleted while the program runs is created again.
  if (fs::is_directory(folder_, ec)) return true;
  fs::create_directories(folder_, ec);
  if (ec || !fs::is_directory(folder_, ec)) {
    logLine("cannot create the data folder " + folder_.string() + ": " + ec.message());
    return false;
  }
  return true;
}

bool FileStorage::exists(const std::string& name) {
  // Answers false without logging, unlike the other methods given a bad name.
  if (!validName(name)) return false;
  std::error_code ec;
  return fs::is_regular_file(folder_ / name, ec);
}

bool FileStorage::remove(const std::string& name) {
  if (!validName(name)) {
    logLine("refused to delete the file name \"" + name + "\"");
    return false;
  }
  std::error_code ec;
  fs::path path = folder_ / name;
  // A missing file gives false without a log line, and a folder is never deleted.
  if (!fs::is_regular_file(path, ec)) return false;
  bool removed = fs::remove(path, ec);
  if (ec) logLine("cannot delete " + name + ": " + ec.message());
  return removed && !ec;
}

std::optional<std::string> FileStorage::readText(const std::string& name) {
  if (!validName(name)) {
    logLine("refused to read the file name \"" + name + "\"");
    return std::nullopt;
  }
  std::string text;
  switch (readAll(folder_ / name, text)) {
    case ReadResult::Ok:
      return text;
    // Absence is an ordinary answer, so it is not logged; the two cases below are.
    case ReadResult::Absent:
      return std::nullopt;
    case ReadResult::TooLarge:
      logLine(name + " is too large to read; ignored");
      return std::nullopt;
    case ReadResult::Failed:
      logLine("cannot read " + name);
      return std::nullopt;
  }
  return std::nullopt;
}

bool FileStorage::writeText(const std::string& name, const std::string& text) {
  if (!validName(name)) {
    logLine("refused to write the file name \"" + name + "\"");
    return false;
  }
  if (!ensureFolder()) return false;
  if (auto error = writeAtomically(folder_ / name, text)) {
    logLine(*error);
    return false;
  }
  return true;
}

std::optional<nlohmann::json> FileStorage::loadMap(const std::string& name) {
  if (!validName(name)) {
    logLine("refused to load the file name \"" + name + "\"");
    return std::nullopt;
  }
  // Loading can change the disk: a file that fails its check is renamed, so the next load of that
  // name finds nothing.
  fs::path path = folder_ / name;
  std::string bytes;
  switch (readAll(path, bytes)) {
    case ReadResult::Absent:
      return std::nullopt;
    // The content was never judged, so the file stays where it is and a later load may succeed.
    case ReadResult::Failed:
      logLine("cannot read " + name);
      return std::nullopt;
    case ReadResult::TooLarge:
      bytes.clear();
      break;  // no map of ours is that large: corrupt
    case ReadResult::Ok:
      if (auto map = decodeProtectedMap(bytes)) return map;
      break;
  }
  // Keep the damaged bytes for a look later; the game goes on as if the file were not there.
  fs::path aside = path;
  aside += ".corrupt";
  std::error_code ec;
  // Replaces an earlier ".corrupt" file of the same name, so only the latest damaged copy is kept.
  fs::rename(path, aside, ec);
  if (ec) {
    logLine(name + " failed its check and could not be moved aside: " + ec.message());
  } else {
    logLine(name + " failed its check; moved aside to " + name + ".corrupt");
  }
  return std::nullopt;
}

bool FileStorage::saveMap(const std::string& name, const nlohmann::json& map) {
  if (!validName(name)) {
    logLine("refused to save the file name \"" + name + "\"");
    return false;
  }
  // An array or null would be written but not decode, and the next load would set the file aside
  // as damaged.
  if (!map.is_object()) {
    logLine("refused to save " + name + ": not a key-value map");
    return false;
  }
  if (!ensureFolder()) return false;
  if (auto error = writeAtomically(folder_ / name, encodeProtectedMap(map))) {
    logLine(*error);
    return false;
  }
  return true;
}
