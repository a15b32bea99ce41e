// The headless script mode with any bytes for a script: every line is checked or refused with
// a one-line message of bounded size, checked arguments keep their bounds, and a script whose
// frames stay within what a level takes (its load, its path and its popup) runs through the real
// game to its end without a crash. The game is each of the five configurations on each system in
// turn: the first line may name them ("# config Mobile Quorvane os ios"), otherwise the first
// byte picks them, so every input stands for one game and a mutation of that byte moves it to
// another.
#include <sstream>
#include <string_view>

#include "app/screen_table.h"
#include "fuzz_check.h"
#include "platform/desktop/graphics_cairo.h"
#include "platform/headless/headless_driver.h"
#include "platform/headless/script_line.h"

namespace {

const char* const kConfigs[] = {"Desktop", "Poki", "InstantGames", "Mobile", "Mobile Quorvane"};
const char* const kSystems[] = {"windows", "linux", "macos", "android", "ios", "web"};
// Enough for a level from its load to its popup's button and the next level's start.
constexpr long long kMaxFrames = 600;

void chooseGame(std::string_view script, HeadlessOptions& o) {
  const unsigned char first = script.empty() ? 0 : static_cast<unsigned char>(script[0]);
  o.config = kConfigs[first % 5];
  o.os = kSystems[(first / 5) % 6];
  constexpr std::string_view kHead = "# config ";
  if (script.substr(0, kHead.size()) != kHead) return;
  std::string_view line = script.substr(kHead.size());
  line = line.substr(0, line.find('\n'));
  const std::size_t os = line.rfind(" os ");
  const std::string_view config = line.substr(0, os);
  for (const char* c : kConfigs)
    if (config == c) o.config = c;
  if (os != std::string_view::npos)
    for (const char* s : kSystems)
      if (line.substr(os + 4) == s) o.os = s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string script(fuzzText(data, size));
  const auto& commands = HeadlessDriver::scriptCommands();
  long long frames = 0;
  std::istringstream lines(script);
  int number = 0;
  for (std::string line; std::getline(lines, line);) {
    ScriptLine parsed = parseScriptLine(line, commands);
    ++number;
    if (parsed.kind == ScriptLine::Kind::Bad) {
      FUZZ_CHECK(!parsed.error.empty(), "a bad line says why");
      std::string message = scriptLineMessage(number, parsed.error, line);
      FUZZ_CHECK(message.find('\n') == std::string::npos, "one line");
      FUZZ_CHECK(message.size() < 2000, "a short message, whatever the line");
    } else if (parsed.kind == ScriptLine::Kind::Command) {
      FUZZ_CHECK(parsed.command && parsed.args.size() == parsed.command->args.size(), line.c_str());
      for (std::size_t i = 0; i < parsed.args.size(); ++i) {
        double v = parsed.args[i].number;
        switch (parsed.command->args[i]) {
          case ScriptArg::Frames:
            FUZZ_CHECK(v >= 0 && v <= kScriptMaxFrames && v == static_cast<long long>(v), line.c_str());
            frames += static_cast<long long>(v);
            break;
          case ScriptArg::Level:
            FUZZ_CHECK(v >= 0 && v <= kScriptMaxLevel && v == static_cast<long long>(v), line.c_str());
            break;
          case ScriptArg::Coordinate:
            FUZZ_CHECK(v >= -kScriptMaxCoordinate && v <= kScriptMaxCoordinate, line.c_str());
            break;
          case ScriptArg::Path:
            FUZZ_CHECK(!parsed.args[i].text.empty(), line.c_str());
            break;
          default:
            break;
        }
      }
    }
  }
  // Long runs of frames are the game's speed, not the parser's safety.
  if (frames > kMaxFrames) return 0;

  HeadlessOptions o;
  o.graphics = makeCairoGraphics;
  o.draw = false;
  o.quietLog = true;
  chooseGame(script, o);
  HeadlessDriver driver(o, registerScreens, kFirstScreen);
  std::istringstream in(script);
  std::ostringstream out, err;
  int code = driver.runScript(in, out, err);
  FUZZ_CHECK(code == 0 || code == 2, "exit 0 or 2");
  FUZZ_CHECK(code == 0 || err.str().find("script line ") == 0, err.str().c_str());
  std::istringstream dumps(out.str());
  for (std::string d; std::getline(dumps, d);)
    FUZZ_CHECK(!nlohmann::json::parse(d, nullptr, false).is_discarded(), "every dump is JSON");
  return 0;
}
