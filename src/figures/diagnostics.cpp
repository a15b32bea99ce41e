/*
 * Sends log lines and messages to one process-wide sink, looked up through a pointer at the moment
 * of each call, so a newly installed sink takes over from the next line on.
 */
#include "figures/diagnostics.h"

#include <cstdio>

namespace figures {
namespace {

class StderrDiagnostics final : public Diagnostics {
 public:
  void logLine(std::string_view line) override {
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fputc('\n', stderr);
  }
  void message(std::string_view text) override {
    std::fputs("message: ", stderr);
    logLine(text);
  }
};

StderrDiagnostics& stderrSink() {
  static StderrDiagnostics sink;
  return sink;
}

// Not owned; null stands for the stderr sink.
Diagnostics* current = nullptr;

}  // namespace

Diagnostics& diagnostics() {
  return current ? *current : stderrSink();
}

void setDiagnostics(Diagnostics* sink) {
  current = sink;
}

void logLine(std::string_view line) {
  diagnostics().logLine(line);
}

void showMessage(std::string_view text) {
  diagnostics().message(text);
}

}  // namespace figures
