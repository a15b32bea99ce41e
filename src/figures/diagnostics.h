#pragma once
#include <string_view>

namespace figures {

// Where the figures library sends what it has to say: debug log lines (the solver's results,
// rejected records) and the asynchronous message box (the solver's verdict). The game routes
// these to its debug log and message box, the command-line tool to its output.
class Diagnostics {
 public:
  virtual ~Diagnostics() = default;
  virtual void logLine(std::string_view line) = 0;
  virtual void message(std::string_view text) = 0;
};

// The sink in use. Until one is set, lines and messages go to stderr.
Diagnostics& diagnostics();

// Installs a sink; nullptr restores the stderr default. The sink must outlive its use.
void setDiagnostics(Diagnostics* sink);

// Shorthands for diagnostics().logLine and diagnostics().message.
void logLine(std::string_view line);
void showMessage(std::string_view text);

}  // namespace figures
