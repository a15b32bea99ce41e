#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/outside_text.h"

// The debug log: every line goes to stderr (unless quiet) and to log.txt in the data folder,
// and is kept for the headless driver's dump. Lines often quote outside text (file names,
// answers); what is kept is made valid UTF-8, so the dump's JSON always writes.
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
  void remember(std::string_view text) { recent_.push_back(validUtf8(text)); }

 private:
  std::vector<std::string> recent_;
};
