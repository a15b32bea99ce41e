#include "app/figures_bridge.h"

#include <iostream>

#include "figures/diagnostics.h"
#include "platform/core/runtime.h"

namespace {

class RuntimeDiagnostics : public figures::Diagnostics {
 public:
  void logLine(std::string_view line) override {
    if (Runtime::exists())
      rt().log(line);
    else
      std::cerr << line << "\n";
  }
  void message(std::string_view text) override {
    if (Runtime::exists() && rt().services().dialogs)
      rt().dialogs().message(std::string(text));
    else
      std::cerr << text << "\n";
  }
};

}  // namespace

void installFiguresDiagnostics() {
  static RuntimeDiagnostics bridge;
  figures::setDiagnostics(&bridge);
}
