/*
 * Gives the figures library a sink that forwards its lines and messages to a Runtime, which keeps
 * the sink in its game state.
 */
#include "app/figures_bridge.h"

#include <iostream>

#include "figures/diagnostics.h"
#include "platform/core/runtime.h"

namespace {

class RuntimeDiagnostics final : public figures::Diagnostics {
 public:
  RuntimeDiagnostics() = default;
  RuntimeDiagnostics(const RuntimeDiagnostics&) = delete;
  RuntimeDiagnostics& operator=(const RuntimeDiagnostics&) = delete;
  ~RuntimeDiagnostics() override {
    // Another bridge may have been installed since; that one must stay in place.
    if (&figures::diagnostics() == this) figures::setDiagnostics(nullptr);
  }

  void logLine(std::string_view line) override { runtime->log(line); }
  void message(std::string_view text) override {
    if (runtime->services().dialogs)
      runtime->dialogs().message(std::string(text));
    else
      std::cerr << text << "\n";
  }

  Runtime* runtime = nullptr;
};

}  // namespace

void installFiguresDiagnostics(Runtime& runtime) {
  RuntimeDiagnostics& bridge = runtime.game().part<RuntimeDiagnostics>();
  // Set before the library learns of the bridge, since logLine and message use the pointer
  // unchecked.
  bridge.runtime = &runtime;
  figures::setDiagnostics(&bridge);
}
