// zerindel: the game. In a window by default; headless and scripted for checks.
#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "app/assets.h"
#include "app/command_line.h"
#include "app/figure_argument.h"
#include "app/screen_table.h"
#include "board/custom_figure.h"
#include "platform/core/outside_text.h"
#include "platform/core/storage_file.h"
#include "platform/desktop/desktop_host.h"
#include "platform/desktop/graphics_cairo.h"
#include "platform/headless/headless_driver.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

// Every value a message echoes comes from outside: one line, cut to a bounded length.
std::string shown(std::string_view value) {
  return shownText(value, kScriptShownCharacters);
}

// A screenshot path that cannot be written is bad input, found before the run rather than
// after it: its folder must exist, and the name must not be a folder or any other non-file.
bool screenshotPathUsable(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::path p(path);
  fs::path folder = p.parent_path().empty() ? fs::path(".") : p.parent_path();
  if (!fs::is_directory(folder, ec)) return false;
  auto status = fs::symlink_status(p, ec);
  return status.type() == fs::file_type::not_found || status.type() == fs::file_type::regular;
}

// The game's data folder: beside the program, or where ZERINDEL_DATA says; none (after one line
// on standard error) when it is missing or lacks an asset.
std::optional<std::filesystem::path> gameData() {
  std::optional<std::filesystem::path> programFolder;
  if (char* base = SDL_GetBasePath()) {
    programFolder = std::filesystem::path(base);
    SDL_free(base);
  }
  const DataFolder data = findAssets(programFolder, std::getenv("ZERINDEL_DATA"));
  if (!data.found) {
    std::cerr << "zerindel: cannot find the game's data; looked in " << shown(data.lookedIn) << "\n";
    return std::nullopt;
  }
  if (auto missing = missingAsset(*data.found)) {
    std::cerr << "zerindel: missing asset " << shown(missing->string()) << "\n";
    return std::nullopt;
  }
  return data.found;
}

HeadlessOptions headlessOptions(const CommandLine& c, const std::filesystem::path& assets) {
  HeadlessOptions o;
  o.graphics = makeCairoGraphics;
  o.assets = assets;
  o.dataDir = c.dataDir;
  o.config = c.config;
  o.os = c.os;
  o.seed = c.seed.value_or(1);
  if (c.windowW > 0) o.windowW = c.windowW, o.windowH = c.windowH;
  o.quietLog = !c.verbose;
  o.sdk = c.sdk;
  return o;
}

DesktopOptions desktopOptions(const CommandLine& c, const std::filesystem::path& assets) {
  DesktopOptions o;
  o.assets = assets;
  o.dataDir = c.dataDir.empty() ? defaultDataFolder() : std::filesystem::path(c.dataDir);
  o.config = c.config;
  o.os = c.os;
  o.seed = c.seed.value_or(0);
  o.windowW = c.windowW;
  o.windowH = c.windowH;
  o.fullscreen = c.fullscreen;
  o.renderer = rendererNamed(c.renderer).value_or(Renderer::Software);
  o.verbose = c.verbose;
  o.frames = c.frames;
  o.screenshot = c.screenshot;
  o.sdk = c.sdk;
  return o;
}

// The game without a window: a script (a file, or "-" for standard input) or a number of
// frames, then the screenshot asked for.
int runHeadless(const CommandLine& c, HeadlessDriver& driver) {
  int code = 0;
  if (!c.script.empty()) {
    if (c.script == "-") {
      code = driver.runScript(std::cin, std::cout, std::cerr);
    } else {
      std::error_code ec;
      std::ifstream in;
      // A folder opens on some systems and then reads as nothing: not a script either.
      if (!std::filesystem::is_directory(c.script, ec)) in.open(c.script, std::ios::binary);
      if (!in.is_open() || !in) {
        std::cerr << "zerindel: cannot read the script " << shown(c.script) << "\n";
        return 2;
      }
      code = driver.runScript(in, std::cout, std::cerr);
    }
  } else {
    driver.frames(c.frames > 0 ? c.frames : 1);
  }
  if (!c.screenshot.empty() && !driver.screenshot(c.screenshot)) {
    std::cerr << "zerindel: cannot write " << shown(c.screenshot) << "\n";
    if (code == 0) code = 2;
  }
  return code;
}

}  // namespace

int main(int argc, char** argv) {
#if defined(__GLIBC__)
  // Frames, panels and sprite renderings are large blocks that come and go. glibc raises its
  // threshold for giving a block a mapping of its own each time such a block is freed, and
  // from then on keeps blocks that size in the heap, where a long session leaves the resident
  // size a little higher at each change of screen or window. A fixed threshold hands every
  // large block back to the system as soon as it is freed.
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
  mallopt(M_TRIM_THRESHOLD, 256 * 1024);
#endif
  std::vector<std::string> args(argv + 1, argv + argc);
  CommandLineResult parsed = parseCommandLine(args);
  if (!parsed.line) {
    std::cerr << parsed.error << "\n";
    return 2;
  }
  const CommandLine& c = *parsed.line;
  if (c.help) {
    std::cout << usageText();
    return 0;
  }
  if (c.version) {
    std::cout << "zerindel " << ZERINDEL_VERSION << " (" << ZERINDEL_CONFIG_NAME << ")\n";
    return 0;
  }

  if (!c.screenshot.empty() && !screenshotPathUsable(c.screenshot)) {
    std::cerr << "zerindel: cannot write the screenshot " << shown(c.screenshot) << "\n";
    return 2;
  }

  // A figure to play is read and checked before anything starts: a bad one is one line and
  // exit code 2, like any other bad option.
  std::optional<figures::FigureRecord> figure;
  if (!c.figure.empty()) {
    figures::CustomFigureRead read = figureArgument(c.figure);
    if (!read.record) {
      std::cerr << figureRefusal(read.fault) << "\n";
      return 2;
    }
    figure = std::move(read.record);
  }

  const std::optional<std::filesystem::path> assets = gameData();
  if (!assets) return 1;

  // A screen to start on instead of the start screen; one the table lacks falls back to it.
  // Both hosts read the name after the screens are registered.
  std::string firstScreen = c.room.empty() ? kFirstScreen : c.room;
  auto setupScreens = [&firstScreen, &figure](Runtime& runtime) {
    registerScreens(runtime);
    if (figure) playCustomFigure(*figure, "Room_Menu");
    if (!runtime.hasRoom(firstScreen)) {
      std::cerr << "zerindel: no screen named " << shown(firstScreen) << "; starting on " << kFirstScreen
                << "\n";
      firstScreen = kFirstScreen;
    }
  };

  if (c.headless) {
    HeadlessDriver driver(headlessOptions(c, *assets), setupScreens, firstScreen);
    return runHeadless(c, driver);
  }
  return runDesktop(desktopOptions(c, *assets), setupScreens, firstScreen);
}
