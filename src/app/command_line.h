#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/sim/sdk_simulated.h"

// What the command line asks for.
struct CommandLine {
  bool help = false, version = false;
  std::string dataDir, config, os, script, screenshot, room;
  std::string figure;                 // --figure TEXT or @FILE: a figure to play instead of the menu
  std::string renderer = "software";  // how the window shows frames: software or gl
  std::optional<std::uint64_t> seed;
  int windowW = 0, windowH = 0;
  bool fullscreen = false, headless = false, verbose = false;
  int frames = 0;
  SdkSimSettings sdk;  // --sdk KEY=VALUE,...: how the simulated SDKs answer
};

struct CommandLineResult {
  std::optional<CommandLine> line;
  std::string error;  // one line naming the bad option or value
};

CommandLineResult parseCommandLine(const std::vector<std::string>& args);
std::string usageText();
