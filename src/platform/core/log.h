#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/outside_text.h"
#include "platform/core/recent_list.h"

// The debug log: every line goes to stderr (unless quiet) and to log.txt in the data folder,
// and the most recent ones are kept for the dump (of the headless driver and the web page).
// Lines often quote outside text (file names, answers); what is kept is made valid UTF-8, so
// the dump's JSON always writes.
class Log {
 public:
  // Lines kept between two takes, and the bytes they may hold in all (a line can quote a whole
  // figure or bundle); older ones are dropped and counted.
  static constexpr std::size_t kRecentLines = 4000;
  static constexpr std::size_t kRecentBytes = 1u << 20;

  virtual ~Log() = default;
  virtual void line(std::string_view text) = 0;
  // The lines written since the last call (the most recent kRecentLines of them).
  std::vector<std::string> takeRecent() { return recent_.take(); }
  // Lines written since the last take that were not kept.
  std::size_t droppedRecent() const { return recent_.dropped(); }
  // How many lines to keep for a taker; a host with no dump (the desktop) keeps none.
  void keepRecent(std::size_t lines) { recent_.setCapacity(lines); }

 protected:
  void remember(std::string_view text) {
    if (recent_.capacity() > 0) recent_.push(validUtf8(text));
  }

 private:
  static std::size_t bytesOf(const std::string& line) { return line.size(); }
  RecentList<std::string> recent_{kRecentLines, kRecentBytes, &bytesOf};
};
