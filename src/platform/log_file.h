#pragma once
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/log.h"

// The debug log of a real run: each line to stderr (unless quiet) and appended to log.txt in
// the given folder (no file when the folder is empty or cannot be written).
class FileLog : public Log {
 public:
  explicit FileLog(const std::filesystem::path& folder, bool quiet = false, bool verbose = false);
  void line(std::string_view text) override;
  // A line only a verbose log keeps: chatter that would drown the rest.
  void detail(std::string_view text);
  bool writesFile() const { return file_.is_open(); }
  const std::filesystem::path& filePath() const { return path_; }

 private:
  bool quiet_, verbose_;
  std::filesystem::path path_;
  std::ofstream file_;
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
