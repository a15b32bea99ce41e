#pragma once
#include <string>
#include <string_view>
#include <vector>

// The debug log: every line goes to stderr (unless quiet) and to log.txt in the data folder,
// and is kept for the headless driver's dump.
class Log {
 public:
  virtual ~Log() = default;
  virtual void line(std::string_view text) = 0;
  // Lines written since the last call.
  std::vector<std::string> takeRecent() {
    std::vector<std::string> out;
    out.swap(recent_);
    return out;
  }

 protected:
  void remember(std::string_view text) { recent_.emplace_back(text); }

 private:
  std::vector<std::string> recent_;
};
