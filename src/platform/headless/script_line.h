#pragma once
#include <cstddef>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class HeadlessDriver;

// The lines of the headless script mode. A line is split into words at any ASCII whitespace;
// its first word (or two, for "set level") names a command of a table, and the words after it
// are checked against the command's argument kinds before anything runs, so a bad line never
// reaches the game.

// Bounds of script numbers: far beyond any real script, small enough that no count wraps and
// no run of frames takes hours.
inline constexpr long long kScriptMaxFrames = 10'000'000;
inline constexpr long long kScriptMaxLevel = 1'000'000;
inline constexpr double kScriptMaxCoordinate = 1e6;
inline constexpr long long kScriptMaxPixels = 16384;
// Messages quote at most this many characters of a line.
inline constexpr std::size_t kScriptShownCharacters = 200;
// A line longer than this is no script of ours: the run stops before holding more of it.
inline constexpr std::size_t kScriptMaxLineBytes = 1u << 20;

enum class ScriptArg {
  Frames,      // a whole number from 0 to kScriptMaxFrames
  Level,       // a whole number from 0 to kScriptMaxLevel
  Coordinate,  // a finite number within ±kScriptMaxCoordinate
  Pixels,      // a whole number from 0 to kScriptMaxPixels (a window side)
  Key,         // a key name (keyFromName); the value is the key
  Word,        // any one word
  Text,        // the rest of the line as typed, less one separating space; may be empty
  Path,        // the rest of the line, trimmed; never empty
};

// One argument, checked: numbers and keys in `number`, words and texts in `text`.
struct ScriptValue {
  double number = 0;
  std::string text;
};
using ScriptArgs = std::vector<ScriptValue>;

// What a command does once its line has been checked: an empty text when all went well, else
// why it failed (the script stops with exit code 2).
using ScriptRun =
    std::function<std::string(HeadlessDriver& driver, const ScriptArgs& args, std::ostream& out)>;

struct ScriptCommand {
  std::string name;  // one word, or two separated by a space ("set level")
  std::vector<ScriptArg> args;
  std::string usage;  // the line's form, for messages: "press X Y"
  ScriptRun run;
};

struct ScriptLine {
  enum class Kind { Skip, Command, Bad };
  Kind kind = Kind::Skip;                  // Skip: blank, or a comment
  const ScriptCommand* command = nullptr;  // Command: the table entry
  ScriptArgs args;
  std::string error;  // Bad: why, in a few words
};

// Blank lines (spaces, tabs and line ends only) and lines whose first word starts with '#' are
// skipped. A line holding other whitespace only (vertical tabs, form feeds) is bad, as is an
// unknown command or arguments that do not fit it. Never throws, whatever the bytes.
ScriptLine parseScriptLine(std::string_view line, const std::vector<ScriptCommand>& commands);

// Reads one line (its end, '\n', left out) of at most `maxBytes` bytes. A longer line is read
// only as far as `maxBytes` + 1 bytes, so a script with no line ends (`/dev/zero`) never
// grows memory.
enum class ScriptRead { Line, End, TooLong };
ScriptRead readScriptLine(std::istream& in, std::string& line, std::size_t maxBytes = kScriptMaxLineBytes);

// "script line N: WHY: LINE", with LINE shown on one line and cut to kScriptShownCharacters.
std::string scriptLineMessage(int lineNumber, std::string_view why, std::string_view line);
