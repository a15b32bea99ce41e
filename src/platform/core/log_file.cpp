#include "platform/core/log_file.h"

#include <algorithm>
#include <cerrno>
#include <iostream>
#include <system_error>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "platform/core/outside_text.h"

namespace {

// log.txt opened for appending (and reading back its tail when it is cut) when it is a regular
// file or absent; nullptr otherwise, with the reason in `why`. A FIFO would hold the game at
// open, a link could point anywhere.
std::FILE* openLog(const std::filesystem::path& path, std::string& why) {
#ifdef _WIN32
  std::error_code ec;
  auto type = std::filesystem::symlink_status(path, ec).type();
  if (type != std::filesystem::file_type::not_found && type != std::filesystem::file_type::regular) {
    why = "not a regular file";
    return nullptr;
  }
  std::FILE* f = ::_wfopen(path.c_str(), L"ab");
  if (!f) why = std::error_code(errno, std::generic_category()).message();
  return f;
#else
  struct stat st {};
  if (::lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    why = "not a regular file";
    return nullptr;
  }
  int fd = ::open(path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
  if (fd < 0) {
    why = std::error_code(errno, std::generic_category()).message();
    return nullptr;
  }
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    why = "not a regular file";
    return nullptr;
  }
  std::FILE* f = ::fdopen(fd, "a");
  if (!f) ::close(fd);
  return f;
#endif
}

// The file's size as it stands on disk (another copy of the game may write to it as well).
std::uintmax_t sizeOnDisk(std::FILE* f) {
#ifdef _WIN32
  struct _stat64 st {};
  return ::_fstat64(::_fileno(f), &st) == 0 ? static_cast<std::uintmax_t>(st.st_size) : 0;
#else
  struct stat st {};
  return ::fstat(::fileno(f), &st) == 0 ? static_cast<std::uintmax_t>(st.st_size) : 0;
#endif
}

}  // namespace

FileLog::FileLog(const std::filesystem::path& folder, bool quiet, bool verbose)
    : quiet_(quiet), verbose_(verbose) {
  if (folder.empty()) return;
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  path_ = folder / "log.txt";
  std::string why;
  file_ = openLog(path_, why);
  if (!file_ && !quiet_)
    std::cerr << "log: cannot write " << shownText(path_.string(), 200) << " (" << why << ")\n";
  if (file_) {
    size_ = sizeOnDisk(file_);
    if (size_ > kMaxLogBytes) cutBack();
  }
}

FileLog::~FileLog() {
  if (file_) std::fclose(file_);
}

void FileLog::cutBack() {
  // The newest lines are the ones worth reading: the file keeps its last kKeptLogBytes, from
  // the first whole line on, under a line that says so.
  std::fflush(file_);
  const std::uintmax_t size = sizeOnDisk(file_);
  std::string tail;
#ifdef _WIN32
  std::fclose(file_);
  file_ = ::_wfopen(path_.c_str(), L"wb");  // no reading back here: start afresh
  size_ = 0;
  (void)size;
  if (!file_) return;
#else
  const int fd = ::fileno(file_);
  const std::uintmax_t keep = std::min<std::uintmax_t>(size, kKeptLogBytes);
  tail.resize(static_cast<std::size_t>(keep));
  std::size_t got = 0;
  while (got < tail.size()) {
    ssize_t n = ::pread(fd, tail.data() + got, tail.size() - got, static_cast<off_t>(size - keep + got));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  tail.resize(got);
  if (std::size_t end = tail.find('\n'); end != std::string::npos && keep < size)
    tail.erase(0, end + 1);
  else if (keep < size)
    tail.clear();
  if (::ftruncate(fd, 0) != 0) {
    // A log that cannot shrink stops growing: it is closed, and the run goes on without it.
    std::fclose(file_);
    file_ = nullptr;
    return;
  }
  tail.insert(0,
              "(older lines cut: log.txt keeps its last " + std::to_string(kKeptLogBytes >> 10) + " KiB)\n");
  std::fwrite(tail.data(), 1, tail.size(), file_);
  std::fflush(file_);
  size_ = sizeOnDisk(file_);
#endif
}

void FileLog::line(std::string_view text) {
  remember(text);
  const std::string valid = validUtf8(text);
  if (!quiet_) std::cerr << valid << "\n";
  if (file_) {
    // Never past kMaxLogBytes on disk, however long the run: a line too long for the whole
    // allowance is cut to it.
    const std::size_t room = static_cast<std::size_t>(kMaxLogBytes - kKeptLogBytes) - 128;
    std::string_view written = valid;
    if (written.size() > room) {
      std::size_t cut = room;
      while (cut > 0 && (static_cast<unsigned char>(valid[cut]) & 0xC0u) == 0x80u) --cut;  // whole letters
      written = written.substr(0, cut);
    }
    if (size_ + written.size() + 1 > kMaxLogBytes) cutBack();
    if (!file_) return;
    std::fwrite(written.data(), 1, written.size(), file_);
    std::fputc('\n', file_);
    std::fflush(file_);  // the last lines before a crash are the ones that matter
    size_ += written.size() + 1;
  }
}

void FileLog::detail(std::string_view text) {
  if (verbose_) line(text);
}

void MemoryLog::line(std::string_view text) {
  remember(text);
  lines.emplace_back(text);
  if (echo_) std::cerr << text << "\n";
}

bool MemoryLog::contains(std::string_view part) const {
  for (const auto& l : lines)
    if (l.find(part) != std::string::npos) return true;
  return false;
}
