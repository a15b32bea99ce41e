// The headless script mode with any bytes for a script: every line is checked or refused with
// a one-line message of bounded size, checked arguments keep their bounds, and a script whose
// frames stay few runs through the real game to its end without a crash.
#include <sstream>

#include "app/screen_table.h"
#include "fuzz_check.h"
#include "platform/desktop/graphics_cairo.h"
#include "platform/headless/headless_driver.h"
#include "platform/headless/script_line.h"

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
  if (frames > 120) return 0;

  HeadlessOptions o;

  o.graphics = makeCairoGraphics;
  o.draw = false;
  o.quietLog = true;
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
