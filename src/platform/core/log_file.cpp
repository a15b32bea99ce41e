#include "platform/core/log_file.h"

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

// A log that has grown past this is started afresh, so a long-lived data folder stays small.
constexpr std::uintmax_t kMaxLogBytes = 1u << 20;

// log.txt opened for appending when it is a regular file or absent; nullptr otherwise, with
// the reason in `why`. A FIFO would hold the game at open, a link could point anywhere.
std::FILE* openLog(const std::filesystem::path& path, std::string& why) {
#ifdef _WIN32
  std::error_code ec;
  auto type = std::filesystem::symlink_status(path, ec).type();
  if (type != std::filesystem::file_type::not_found && type != std::filesystem::file_type::regular) {
    why = "not a regular file";
    return nullptr;
  }
  auto size = std::filesystem::file_size(path, ec);
  std::FILE* f = ::_wfopen(path.c_str(), !ec && size > kMaxLogBytes ? L"wb" : L"ab");
  if (!f) why = std::error_code(errno, std::generic_category()).message();
  return f;
#else
  struct stat st {};
  if (::lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    why = "not a regular file";
    return nullptr;
  }
  int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
  if (fd < 0) {
    why = std::error_code(errno, std::generic_category()).message();
    return nullptr;
  }
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    why = "not a regular file";
    return nullptr;
  }
  if (static_cast<std::uintmax_t>(st.st_size) > kMaxLogBytes && ::ftruncate(fd, 0) != 0) {
    ::close(fd);
    why = std::error_code(errno, std::generic_category()).message();
    return nullptr;
  }
  std::FILE* f = ::fdopen(fd, "a");
  if (!f) ::close(fd);
  return f;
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
    std::cerr << "log: cannot write " << validUtf8(path_.string()) << " (" << why << ")\n";
}

FileLog::~FileLog() {
  if (file_) std::fclose(file_);
}

void FileLog::line(std::string_view text) {
  remember(text);
  const std::string valid = validUtf8(text);
  if (!quiet_) std::cerr << valid << "\n";
  if (file_) {
    std::fwrite(valid.data(), 1, valid.size(), file_);
    std::fputc('\n', file_);
    std::fflush(file_);  // the last lines before a crash are the ones that matter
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
