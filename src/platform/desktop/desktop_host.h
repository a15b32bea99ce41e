#pragma once
#include <filesystem>
#include <functional>
#include <string>

#include "platform/core/runtime.h"
#include "platform/desktop/window_presenter.h"
#include "platform/sim/sdk_simulated.h"

struct DesktopOptions {
  std::filesystem::path assets;
  std::filesystem::path dataDir;
  std::string config;            // empty: the build's own
  std::string os;                // empty: the build's own
  std::uint64_t seed = 0;        // 0: from the clock
  int windowW = 0, windowH = 0;  // 0: fit the display in portrait
  bool fullscreen = false;
  bool verbose = false;
  int frames = 0;          // above 0: quit after this many frames
  std::string screenshot;  // with frames: the last frame as a PNG
  Renderer renderer = Renderer::Software;
  SdkSimSettings sdk;  // how the simulated SDKs answer
};

// The game in a real window: SDL for the window, input and sound; cairo draws each frame.
// Returns the process's exit code.
int runDesktop(const DesktopOptions& options, const std::function<void(Runtime&)>& setupRooms,
               const std::string& firstRoom);
