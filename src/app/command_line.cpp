/*
 * Turns the program's arguments into a CommandLine, or into an error text when something is wrong.
 * parseCommandLine walks the arguments once from left to right, checks values as it meets them and
 * stops at the first fault, so a caller gets either a finished result or none. Rules that join two
 * options wait until the walk is over, which lets options come in any order. Whole numbers go
 * through parseWholeNumber with bounds, and values quoted here are shortened before they enter a
 * message.
 */
#include "app/command_line.h"

#include <limits>

#include "platform/core/numbers.h"
#include "platform/core/outside_text.h"
#include "platform/headless/script_line.h"

namespace {

// Leaves out untouched when the text is refused, so callers must look at the result before they
// use the number.
bool parseWhole(const std::string& s, long long& out, long long min) {
  auto n = parseWholeNumber(s, min, std::numeric_limits<long long>::max());
  if (n) out = *n;
  return n.has_value();
}

// Values echoed in messages come from outside: one line, and never the whole of a huge one.
std::string shown(const std::string& value) {
  return shownText(value, kScriptShownCharacters);
}

// Compared exactly, case included. The help text and the --os error path depend on the same names,
// so a new kind belongs here and in usageText.
const char* const kOsKinds[] = {"windows", "linux", "macos", "android", "ios", "web"};

}  // namespace

// The text is written by hand and not built from the parser: an option added to parseCommandLine
// shows up here only if it is added here too.
std::string usageText() {
  return "Usage: zerindel [options]\n"
         "Zerindel, a puzzle game of one-stroke figures: draw one continuous path that uses every\n"
         "edge of the figure as often as it demands.\n"
         "\n"
         "Options:\n"
         "  --help               show this help and exit\n"
         "  --version            show the version and exit\n"
         "  --data-dir DIR       keep records and log.txt in DIR\n"
         "  --config NAME        build configuration (Poki, InstantGames, Mobile, \"Mobile Quorvane\", ...)\n"
         "  --os KIND            windows, linux, macos, android, ios or web\n"
         "  --seed N             seed of the random generator\n"
         "  --window WxH         first window size in pixels\n"
         "  --fullscreen         start in full screen (F11 toggles)\n"
         "  --renderer NAME      software (the default: no OpenGL) or gl (SDL's accelerated renderer)\n"
         "  --headless           run without a window\n"
         "  --script FILE        with --headless: run the commands of FILE ('-': standard input)\n"
         "  --frames N           quit after N frames\n"
         "  --screenshot FILE    write the last frame as a PNG when quitting\n"
         "  --room NAME          start on the screen NAME (Room_Creator, Room_Creator_Order, ...)\n"
         "  --figure TEXT|@FILE  play this figure (compact figure text or its JSON, or a file holding\n"
         "                       it) on the game screen; its popup closes to the menu\n"
         "  --verbose            the log on standard error too, with more detail\n"
         "  --sdk KEY=VALUE,...  how the simulated SDKs answer: reward=granted|denied|fail,\n"
         "                       consent=not-required|required|fail, capped=PLACEMENT, ready=0|1,\n"
         "                       signed-in=0|1, load=ok|fail, tracking=0..3, delay=FRAMES,\n"
         "                       ad-frames=FRAMES, slot=none|empty|TEXT (last: takes the rest)\n"
         "\n"
         "Files:\n"
         "  Records and log.txt live in $XDG_DATA_HOME/zerindel (else ~/.local/share/zerindel),\n"
         "  or in the folder given with --data-dir. The game's own data (sounds, art, font) is\n"
         "  found beside the program (../share/zerindel), or in the folder named by the\n"
         "  environment variable ZERINDEL_DATA.\n"
         "\n"
         "Keys:\n"
         "  F11                  full screen on and off\n"
         "  Escape               close the open popup, else go back a screen\n"
         "  Tab, Shift+Tab       move the focus ring over buttons, tiles, flags and popup rows;\n"
         "                       on the board over the nodes the path can take next\n"
         "  Arrows               move the focus to the nearest one that way\n"
         "  Enter, Space         press what the focus stands on; on the board start or move there\n"
         "  Backspace, Z         undo (game screen); R restart; H hint; O game options\n"
         "  P                    save the screen as screenshots/Screenshoot_N.png in the data folder\n"
         "  In the figure creator: Space solve, S export, L load, C colour, M move, D delete,\n"
         "  Shift+D delete dialog, H and V align, Z circle, A grid, E and Shift+E scale, R start\n"
         "  over, P contact sheets, T test play (Escape comes back); in the level order editor:\n"
         "  Space print the order, Left and Right scroll.\n"
         "\n"
         "Exit status:\n"
         "  0  the game ended normally\n"
         "  1  the game could not start (no window, no data folder, a missing asset)\n"
         "  2  a bad option or value, a bad script line, or a file that cannot be read or written\n";
}

CommandLineResult parseCommandLine(const std::vector<std::string>& args) {
  CommandLine c;
  for (std::size_t i = 0; i < args.size(); ++i) {
    // A reference to this element, so it still names the option after value() has moved i on to
    // the next argument.
    const std::string& a = args[i];
    // Takes the next argument whatever it looks like: in "--seed --help" the second word is the
    // seed's value, not a request for help. Moving i here also keeps the loop from reading the
    // value again as an option.
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) return false;
      out = args[++i];
      return true;
    };
    // Fresh and empty for each option, so a message about a missing value quotes nothing rather
    // than the value of an earlier option.
    std::string v;
    if (a == "--help" || a == "-h") {
      // The walk goes on after this: "--help --nonsense" still ends in an error, and the caller
      // sees help only when all the arguments parse.
      c.help = true;
    } else if (a == "--version") {
      c.version = true;
    } else if (a == "--fullscreen") {
      c.fullscreen = true;
    } else if (a == "--headless") {
      c.headless = true;
    } else if (a == "--verbose") {
      c.verbose = true;
    } else if (a == "--data-dir" || a == "--config" || a == "--script" || a == "--screenshot" ||
               a == "--room" || a == "--figure") {
      // An empty value is refused because an empty string in CommandLine means that the option was
      // not given.
      if (!value(v) || v.empty()) return {std::nullopt, "zerindel: " + shown(a) + " needs a value"};
      if (a == "--data-dir") c.dataDir = v;
      if (a == "--config") c.config = v;
      if (a == "--script") c.script = v;
      if (a == "--screenshot") c.screenshot = v;
      if (a == "--room") c.room = v;
      if (a == "--figure") c.figure = v;
    } else if (a == "--os") {
      if (!value(v)) return {std::nullopt, "zerindel: --os needs a value"};
      bool known = false;
      for (const char* k : kOsKinds) known = known || v == k;
      if (!known) return {std::nullopt, "zerindel: bad value for --os: " + shown(v)};
      c.os = v;
    } else if (a == "--renderer") {
      if (!value(v)) return {std::nullopt, "zerindel: --renderer needs a value"};
      if (v != "software" && v != "gl")
        return {std::nullopt, "zerindel: bad value for --renderer: " + shown(v)};
      c.renderer = v;
    } else if (a == "--sdk") {
      if (!value(v)) return {std::nullopt, "zerindel: --sdk needs KEY=VALUE,..."};
      // The value is parsed by itself and replaces the settings as a whole, so of two --sdk
      // options the later one wins and nothing is merged.
      SdkSettingsResult r = parseSdkSettings(v);
      if (!r.settings) return {std::nullopt, r.error};
      c.sdk = *r.settings;
    } else if (a == "--seed") {
      long long n = 0;
      if (!value(v) || !parseWhole(v, n, 0))
        return {std::nullopt, "zerindel: bad value for --seed: " + shown(v)};
      // The field is optional so that an explicit seed of 0 differs from no seed, where each host
      // picks its own default.
      c.seed = static_cast<std::uint64_t>(n);
    } else if (a == "--frames") {
      // The same bound as the script's frames line: beyond it a count could only wrap or hang.
      std::optional<long long> n;
      // A missing value and a bad one both leave n empty and share the message below.
      if (value(v)) n = parseWholeNumber(v, 1, kScriptMaxFrames);
      if (!n)
        return {std::nullopt, "zerindel: bad value for --frames (a whole number from 1 to " +
                                  std::to_string(kScriptMaxFrames) + "): " + shown(v)};
      // At least 1 here, which leaves 0 free to mean that no frame count was given.
      c.frames = static_cast<int>(*n);
    } else if (a == "--window") {
      if (!value(v)) return {std::nullopt, "zerindel: --window needs WxH"};
      // Splits at the first x: "800x600" gives 3, so the width is read from "800" and the height
      // from "600".
      auto x = v.find('x');
      long long w = 0, h = 0;
      // The test for a missing x comes first, as the substr calls need a real position. The lower
      // bound of 100 keeps 0 free for "no size given", and the upper one makes both numbers fit an
      // int.
      if (x == std::string::npos || !parseWhole(v.substr(0, x), w, 100) ||
          !parseWhole(v.substr(x + 1), h, 100) || w > 16384 || h > 16384)
        return {std::nullopt, "zerindel: bad value for --window: " + shown(v)};
      c.windowW = static_cast<int>(w);
      c.windowH = static_cast<int>(h);
    } else {
      return {std::nullopt, "zerindel: unknown option: " + shown(a)};
    }
  }
  // Checked after the loop, so --script may stand before --headless.
  if (!c.script.empty() && !c.headless) return {std::nullopt, "zerindel: --script needs --headless"};
  if (!c.figure.empty() && !c.room.empty())
    return {std::nullopt, "zerindel: --figure plays on the game screen; it does not go with --room"};
  return {c, ""};
}
