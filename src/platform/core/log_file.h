#pragma once
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/log.h"

// The debug log of a real run: each line to stderr (unless quiet) and appended to log.txt in
// the given folder (no file when the folder is empty or cannot be written). Only a regular
// file is opened, never through a link: a FIFO, a folder or a link named log.txt is left
// alone and the run goes on without a log file.
//
// log.txt never holds more than kMaxLogBytes: whenever the next line would pass it (at start,
// too) the file is cut back to its newest kKeptLogBytes, so a run of any length keeps a small
// file that ends with its latest lines.
class FileLog : public Log {
 public:
  static constexpr std::uintmax_t kMaxLogBytes = 1u << 20;
  static constexpr std::uintmax_t kKeptLogBytes = 512u << 10;

  explicit FileLog(const std::filesystem::path& folder, bool quiet = false, bool verbose = false);
  ~FileLog() override;
  FileLog(const FileLog&) = delete;
  FileLog& operator=(const FileLog&) = delete;
  void line(std::string_view text) override;
  // A line only a verbose log keeps: chatter that would drown the rest.
  void detail(std::string_view text);
  bool writesFile() const { return file_ != nullptr; }

 private:
  void cutBack();
  bool quiet_, verbose_;
  std::filesystem::path path_;
  std::FILE* file_ = nullptr;
  std::uintmax_t size_ = 0;  // bytes in the file, as far as this run knows
};

// Keeps every line, for tests and runs that leave no files; echoes to stderr when asked.
class MemoryLog : public Log {
 public:
  explicit MemoryLog(bool echo = false) : echo_(echo) {}
  void line(std::string_view text) override;
  // True when some line contains `part`.
  bool contains(std::string_view part) const;
  std::vector<std::string> lines;

 private:
  bool echo_;
};
