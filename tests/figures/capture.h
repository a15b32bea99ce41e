/*
 * Collects the figures library's log lines and messages in two lists for as long as an object
 * lives, since the constructor installs it and the destructor sets the diagnostics to null.
 */
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "figures/diagnostics.h"

// Collects what the figures library logs and shows while it is alive.
class CapturedDiagnostics final : public figures::Diagnostics {
 public:
  CapturedDiagnostics() { figures::setDiagnostics(this); }
  ~CapturedDiagnostics() override { figures::setDiagnostics(nullptr); }
  // A copy's destructor would end the capture for the original too.
  CapturedDiagnostics(const CapturedDiagnostics&) = delete;
  CapturedDiagnostics& operator=(const CapturedDiagnostics&) = delete;

  void logLine(std::string_view line) override { lines.emplace_back(line); }
  void message(std::string_view text) override { messages.emplace_back(text); }
  void clear() {
    lines.clear();
    messages.clear();
  }

  std::vector<std::string> lines;
  std::vector<std::string> messages;
};
