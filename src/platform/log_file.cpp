#include "platform/log_file.h"

#include <iostream>
#include <system_error>

namespace {
// A log that has grown past this is started afresh, so a long-lived data folder stays small.
constexpr std::uintmax_t kMaxLogBytes = 1u << 20;
}  // namespace

FileLog::FileLog(const std::filesystem::path& folder, bool quiet, bool verbose)
    : quiet_(quiet), verbose_(verbose) {
  if (folder.empty()) return;
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  path_ = folder / "log.txt";
  auto size = std::filesystem::file_size(path_, ec);
  bool restart = !ec && size > kMaxLogBytes;
  file_.open(path_, std::ios::binary | (restart ? std::ios::trunc : std::ios::app));
  if (!file_.is_open() && !quiet_) std::cerr << "log: cannot write " << path_.string() << "\n";
}

void FileLog::line(std::string_view text) {
  remember(text);
  if (!quiet_) std::cerr << text << "\n";
  if (file_.is_open()) {
    file_ << text << "\n";
    file_.flush();  // the last lines before a crash are the ones that matter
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
