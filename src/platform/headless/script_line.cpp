/*
 * Turns one line of a script into a checked command or a reason why it is bad, without running
 * anything. The line is cut into words that remember where they end, the longest matching name in
 * the command table is picked, and the words after it are checked against its argument kinds in
 * order. A text or path argument goes back to the raw line instead, from the end of the last word
 * used. Reading lines from a stream under a size limit and wording the error message are separate
 * steps around this.
 */
#include "platform/headless/script_line.h"

#include <algorithm>
#include <cmath>
#include <istream>
#include <ostream>
#include <sstream>
#include <string>

#include "platform/core/input.h"
#include "platform/core/numbers.h"
#include "platform/core/outside_text.h"

namespace {

// Bytes are compared directly, so the locale plays no part and a negative char needs no cast, as
// std::isspace would ask for.
bool isSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool isBlankSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// A word of the line and where it ends, so that a text argument can take the rest as typed.
struct Word {
  // A view into the line given to splitWords(), so that line must outlive the words.
  std::string_view text;
  std::size_t end = 0;
};

// The end of a word is one past its last character: "press 10 20" gives press ending at 5, 10 at 8
// and 20 at 11.
std::vector<Word> splitWords(std::string_view line) {
  std::vector<Word> out;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && isSpace(line[i])) ++i;
    if (i == line.size()) break;
    std::size_t start = i;
    while (i < line.size() && !isSpace(line[i])) ++i;
    out.push_back({line.substr(start, i - start), i});
  }
  return out;
}

std::size_t nameWordCount(std::string_view name) {
  std::size_t n = 1;
  for (char c : name) n += c == ' ';
  return n;
}

bool nameMatches(std::string_view name, const std::vector<Word>& words) {
  std::size_t w = 0, at = 0;
  while (at <= name.size()) {
    std::size_t space = name.find(' ', at);
    std::string_view part =
        name.substr(at, space == std::string_view::npos ? std::string_view::npos : space - at);
    if (w >= words.size() || words[w].text != part) return false;
    ++w;
    if (space == std::string_view::npos) break;
    at = space + 1;
  }
  return true;
}

std::string describe(ScriptArg arg) {
  switch (arg) {
    case ScriptArg::Frames:
      return "a whole number from 0 to " + std::to_string(kScriptMaxFrames);
    case ScriptArg::Level:
      return "a whole number from 0 to " + std::to_string(kScriptMaxLevel);
    case ScriptArg::Coordinate:
      return "a number from -1000000 to 1000000";
    case ScriptArg::Pixels:
      return "a whole number of pixels from 0 to " + std::to_string(kScriptMaxPixels);
    case ScriptArg::Key:
      return "a key name";
    case ScriptArg::Word:
      return "a word";
    case ScriptArg::Text:
      return "a text";
    case ScriptArg::Path:
      return "a file name";
  }
  return "a value";
}

std::optional<ScriptValue> checkWord(ScriptArg arg, std::string_view word) {
  ScriptValue v;
  switch (arg) {
    case ScriptArg::Frames:
    case ScriptArg::Level:
    case ScriptArg::Pixels: {
      const long long max = arg == ScriptArg::Frames  ? kScriptMaxFrames
                            : arg == ScriptArg::Level ? kScriptMaxLevel
                                                      : kScriptMaxPixels;
      auto n = parseWholeNumber(word, 0, max);
      if (!n) return std::nullopt;
      v.number = static_cast<double>(*n);
      return v;
    }
    case ScriptArg::Coordinate: {
      auto x = parseFiniteNumber(word, -kScriptMaxCoordinate, kScriptMaxCoordinate);
      if (!x) return std::nullopt;
      v.number = *x;
      return v;
    }
    case ScriptArg::Key: {
      int k = keyFromName(word);
      if (k < 0) return std::nullopt;
      v.number = k;
      return v;
    }
    case ScriptArg::Word:
      v.text = std::string(word);
      return v;
    case ScriptArg::Text:
    case ScriptArg::Path:
      break;
  }
  return std::nullopt;
}

}  // namespace

ScriptLine parseScriptLine(std::string_view line, const std::vector<ScriptCommand>& commands) {
  ScriptLine out;
  std::vector<Word> words = splitWords(line);
  if (words.empty()) {
    for (char c : line)
      if (!isBlankSpace(c)) {
        out.kind = ScriptLine::Kind::Bad;
        out.error = "a line of nothing but whitespace that is not blank";
        return out;
      }
    return out;
  }
  if (words[0].text[0] == '#') return out;

  const ScriptCommand* best = nullptr;
  std::size_t bestWords = 0;
  for (const ScriptCommand& c : commands) {
    std::size_t n = nameWordCount(c.name);
    // With both "set" and "set level" in the table, the line "set level 3" picks the two-word
    // name. Of two equal names the earlier entry stays, as the count must be greater to replace
    // it.
    if (n > bestWords && nameMatches(c.name, words)) best = &c, bestWords = n;
  }
  // Bad until the last check has passed, so that the early returns below report an error without
  // setting the kind themselves.
  out.kind = ScriptLine::Kind::Bad;
  if (!best) {
    out.error = "unknown command";
    return out;
  }
  // Points into the caller's table, which must stay put while the result is in use.
  out.command = best;
  auto wrong = [&](std::string why) {
    out.error = "expected \"" + best->usage + "\"" + (why.empty() ? "" : ": " + why);
    return out;
  };

  std::size_t w = bestWords;
  // For a command "answer" that takes a text, the line "answer  hi" gives 6 here. What follows is
  // two spaces and hi, and one space is dropped, so the text is " hi".
  std::size_t restStart = words[bestWords - 1].end;
  for (ScriptArg arg : best->args) {
    if (arg == ScriptArg::Text || arg == ScriptArg::Path) {
      // The rest of the line, as typed: one separating space or tab dropped, line ends too.
      std::string_view rest = line.substr(std::min(restStart, line.size()));
      if (!rest.empty() && (rest[0] == ' ' || rest[0] == '\t')) rest.remove_prefix(1);
      if (arg == ScriptArg::Path) {
        while (!rest.empty() && isSpace(rest.front())) rest.remove_prefix(1);
        while (!rest.empty() && isSpace(rest.back())) rest.remove_suffix(1);
        if (rest.empty()) return wrong("a file name is missing");
      } else {
        while (!rest.empty() && (rest.back() == '\r' || rest.back() == '\n')) rest.remove_suffix(1);
      }
      out.args.push_back({0, std::string(rest)});
      // The text has used up the remaining words, so the check for too many values must see none
      // left. An argument kind listed after this one would not be looked at.
      w = words.size();
      break;
    }
    if (w >= words.size()) return wrong("too few values");
    auto v = checkWord(arg, words[w].text);
    if (!v) return wrong(shownText(words[w].text, 40) + " is not " + describe(arg));
    out.args.push_back(std::move(*v));
    restStart = words[w].end;
    ++w;
  }
  if (w < words.size()) return wrong("too many values");
  out.kind = ScriptLine::Kind::Command;
  return out;
}

ScriptRead readScriptLine(std::istream& in, std::string& line, std::size_t maxBytes) {
  line.clear();
  if (!in.good()) return ScriptRead::End;
  // What the script's reader waits for may depend on what was written (a person at the other
  // end of a pipe): written output goes out first, as getline's sentry would do.
  if (std::ostream* tied = in.tie()) tied->flush();
  std::streambuf* buffer = in.rdbuf();
  bool any = false;
  for (;;) {
    const int c = buffer ? buffer->sbumpc() : std::char_traits<char>::eof();
    if (c == std::char_traits<char>::eof()) {
      // The end bit is set but not the fail bit. A last line without a line end still counts as a
      // Line, and the next call returns End through the good() test.
      in.setstate(std::ios::eofbit);
      return any ? ScriptRead::Line : ScriptRead::End;
    }
    any = true;
    if (c == '\n') return ScriptRead::Line;
    // The line end is tested before the size. With a limit of 3, "abc" and its line end is a Line,
    // while "abcd" is TooLong once the d has been read; what follows stays in the stream.
    if (line.size() == maxBytes) return ScriptRead::TooLong;
    line.push_back(static_cast<char>(c));
  }
}

std::string scriptLineMessage(int lineNumber, std::string_view why, std::string_view line) {
  return "script line " + std::to_string(lineNumber) + ": " + std::string(why) + ": " +
         shownText(line, kScriptShownCharacters);
}
