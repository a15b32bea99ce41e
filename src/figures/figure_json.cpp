/*
 * Reads JSON whose numbers may carry leading zeros and writes JSON in one fixed textual shape.
 * Reading first copies the text with those zeros dropped and then hands the copy to the standard
 * parser, so the judging of syntax stays with that parser. Writing walks the value recursively,
 * sorts the members of each object by rank and formats numbers itself. No state is kept between
 * calls.
 */
#include "figures/figure_json.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace figures {
namespace {

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

// Copies one number token, dropping the leading zeros of its whole part (keeping one digit),
// so that the standard parser takes it. The fraction and the exponent stay as they are.
size_t copyNumber(std::string_view text, size_t i, std::string& out) {
  if (text[i] == '-') out += text[i++];
  size_t start = i;
  while (i < text.size() && isDigit(text[i])) ++i;
  // For -0500 the sign is already out and first moves past one zero, leaving 500; for 0000 it
  // stops at the last zero. A lone minus has no digits to copy and is left for the parser to
  // refuse.
  size_t first = start;
  while (first + 1 < i && text[first] == '0') ++first;
  out.append(text.substr(first, i - first));
  if (i < text.size() && text[i] == '.') {
    out += text[i++];
    while (i < text.size() && isDigit(text[i])) out += text[i++];
  }
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    out += text[i++];
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) out += text[i++];
    while (i < text.size() && isDigit(text[i])) out += text[i++];
  }
  return i;
}

std::string withoutLeadingZeros(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    char c = text[i];
    // Digits inside a string are text, so everything up to the closing quote is copied untouched.
    if (c == '"') {
      out += c;
      ++i;
      while (i < text.size()) {
        char s = text[i++];
        out += s;
        // The character after a backslash goes along with it, so an escaped quote does not end the
        // string.
        if (s == '\\' && i < text.size()) {
          out += text[i++];
        } else if (s == '"') {
          break;
        }
      }
    } else if (c == '-' || isDigit(c)) {
      // Starting on a minus or a digit, copyNumber moves on by at least one character, which this
      // loop needs to end.
      i = copyNumber(text, i, out);
    } else {
      out += c;
      ++i;
    }
  }
  return out;
}

// Where a key stands among its siblings: the figure's own members first, in the order a
// person reads them, then node numbers by value, then anything else by name.
struct KeyRank {
  // 0 for known members, 1 for node numbers, 2 for other names.
  int group;
  // The place in kKnown for group 0, the key's value for group 1, and 0 for group 2.
  long long number;
  std::string_view name;
  friend bool operator<(const KeyRank& a, const KeyRank& b) {
    if (a.group != b.group) return a.group < b.group;
    if (a.number != b.number) return a.number < b.number;
    return a.name < b.name;
  }
};

KeyRank rankOf(std::string_view key) {
  static constexpr std::string_view kKnown[] = {"nodes", "edges", "fix",        "X",    "Y",
                                                "p1",    "p2",    "stepsStart", "diode"};
  for (size_t i = 0; i < std::size(kKnown); ++i)
    if (key == kKnown[i]) return {0, static_cast<long long>(i), {}};
  // Eighteen digits fit in a long long, so from_chars cannot overflow; longer runs of digits are
  // sorted by name in the last group.
  bool numeric = !key.empty() && key.size() <= 18 && std::all_of(key.begin(), key.end(), isDigit);
  if (numeric) {
    long long value = 0;
    std::from_chars(key.data(), key.data() + key.size(), value);
    // The key goes along to break ties: 7 and 07 have the same value and still need a fixed order.
    return {1, value, key};
  }
  return {2, 0, key};
}

void write(const nlohmann::json& value, std::string& out) {
  switch (value.type()) {
    case nlohmann::json::value_t::null:
    case nlohmann::json::value_t::discarded:
    case nlohmann::json::value_t::binary:
      out += "null";
      return;
    case nlohmann::json::value_t::boolean:
      out += value.get<bool>() ? "true" : "false";
      return;
    case nlohmann::json::value_t::number_integer:
      out += std::to_string(value.get<std::int64_t>()) + ".0";
      return;
    case nlohmann::json::value_t::number_unsigned:
      out += std::to_string(value.get<std::uint64_t>()) + ".0";
      return;
    case nlohmann::json::value_t::number_float:
      out += writeFigureNumber(value.get<double>());
      return;
    case nlohmann::json::value_t::string:
      // The library's dump does the quoting and escaping. With replace, invalid UTF-8 comes out as
      // the replacement character, where the default would throw.
      out += nlohmann::json(value.get<std::string>())
                 .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
      return;
    case nlohmann::json::value_t::array: {
      // The inner spaces are written even around nothing, so an empty list has two spaces between
      // its brackets.
      out += "[ ";
      bool first = true;
      for (const auto& element : value) {
        if (!first) out += ", ";
        first = false;
        write(element, out);
      }
      out += " ]";
      return;
    }
    case nlohmann::json::value_t::object: {
      // Pointers to the object's own keys, good while value stays unchanged; sorting moves them
      // without copying strings.
      std::vector<const std::string*> keys;
      for (const auto& item : value.items()) keys.push_back(&item.key());
      std::sort(keys.begin(), keys.end(),
                [](const std::string* a, const std::string* b) { return rankOf(*a) < rankOf(*b); });
      out += "{ ";
      bool first = true;
      for (const std::string* key : keys) {
        if (!first) out += ", ";
        first = false;
        out += nlohmann::json(*key).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        out += ": ";
        write(value.at(*key), out);
      }
      out += " }";
      return;
    }
  }
}

}  // namespace

std::optional<nlohmann::json> readFigureJson(std::string_view text) {
  // The last argument turns exceptions off, so bad syntax gives a discarded value instead of a
  // throw.
  nlohmann::json parsed = nlohmann::json::parse(withoutLeadingZeros(text), nullptr, false);
  if (parsed.is_discarded()) return std::nullopt;
  return parsed;
}

std::string writeFigureNumber(double value) {
  if (!std::isfinite(value)) return "null";
  if (std::floor(value) == value) {
    // The largest double has 309 digits, so 400 characters hold any whole value with its sign.
    char buffer[400];
    int length = std::snprintf(buffer, sizeof buffer, "%.0f", value);
    return std::string(buffer, static_cast<size_t>(length)) + ".0";
  }
  // Fixed notation, the fewest decimals that read back as the same double: never an exponent.
  // A value that is not whole is below 2^53, so its whole part fits in 16 digits.
  std::vector<char> buffer(1200);
  int length = 0;
  // 0.052 is tried as 0.1, then 0.05, then 0.052, which reads back the same and ends the loop. The
  // smallest double needs 1074 decimals, so 1100 tries reach a match, and the buffer has room for
  // the longest of them.
  for (int decimals = 1; decimals <= 1100; ++decimals) {
    length = std::snprintf(buffer.data(), buffer.size(), "%.*f", decimals, value);
    if (std::strtod(buffer.data(), nullptr) == value) break;
  }
  return std::string(buffer.data(), static_cast<size_t>(length));
}

std::string writeFigureJson(const nlohmann::json& value) {
  std::string out;
  write(value, out);
  return out;
}

}  // namespace figures
