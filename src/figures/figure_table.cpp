/*
 * Turns an id, a name or a figure text into a parsed record, and a level position into a figure
 * id. loadFigureSource sorts its input by first character, LoadDataByFilenameOrIndex by length and
 * then by form; ids go on through Figures_Get to FigureData, which checks the bounds. Text forms
 * of an id or position pass through numberText first. Failure is an empty result, and
 * parsedOrLogged adds a log line when parsing found a fault. The level order is the one thing
 * built at run time and kept, on first use.
 */
#include "figures/figure_table.h"

#include <charconv>
#include <limits>

#include "figures/compact_text.h"
#include "figures/diagnostics.h"
#include "figures/embedded_figures.h"

namespace figures {
namespace {

// The source rule's threshold: a longer text is a figure text, a shorter one an id or a name.
constexpr size_t kLongestName = 50;

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

// The decimal text of a whole number: an optional minus sign and digits, nothing else.
std::optional<int> numberText(std::string_view text) {
  // The sign is taken off only for the digit check, so "-" alone, "+5" and "1 " all give no value;
  // from_chars then reads the text with its sign.
  std::string_view digits = text.starts_with('-') ? text.substr(1) : text;
  if (digits.empty()) return std::nullopt;
  for (char c : digits)
    if (!isDigit(c)) return std::nullopt;
  int value = 0;
  auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  if (result.ec != std::errc() || result.ptr != text.data() + text.size()) {
    // Too large for an int: no table entry and no level position is that far out.
    return text.starts_with('-') ? std::numeric_limits<int>::min() : std::numeric_limits<int>::max();
  }
  return value;
}

// Characters of UTF-8 text, not bytes: a name typed in the creator may hold any letters.
size_t characterCount(std::string_view text) {
  // In UTF-8 each continuation byte has 10 as its top bits, so counting the other bytes counts
  // characters: "é" is two bytes and counts 1.
  size_t count = 0;
  for (char c : text)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
  return count;
}

std::optional<FigureRecord> parsedOrLogged(const std::string& what, FigureParse parse) {
  if (!parse.record) logLine(what + ": " + parse.fault);
  return std::move(parse.record);
}

std::string_view trim(std::string_view text) {
  while (!text.empty() &&
         (text.front() == ' ' || text.front() == '\t' || text.front() == '\n' || text.front() == '\r'))
    text.remove_prefix(1);
  while (!text.empty() &&
         (text.back() == ' ' || text.back() == '\t' || text.back() == '\n' || text.back() == '\r'))
    text.remove_suffix(1);
  return text;
}

}  // namespace

std::string_view FigureData(int id) {
  const auto& table = figures_embedded::kTable;
  if (id < 0 || static_cast<size_t>(id) >= table.size() || id >= kFigureCount) return {};
  return table[static_cast<size_t>(id)];
}

std::string_view FigureData(std::string_view id) {
  auto number = numberText(id);
  return number ? FigureData(*number) : std::string_view{};
}

std::optional<FigureRecord> Figures_Get(int id) {
  std::string_view text = FigureData(id);
  if (text.empty()) return std::nullopt;
  return parsedOrLogged("Figures_Get " + std::to_string(id), figureFromText(Data_Decode(text)));
}

std::optional<FigureRecord> Figures_Get(std::string_view id) {
  auto number = numberText(id);
  return number ? Figures_Get(*number) : std::nullopt;
}

const std::vector<int>& Figures_Order_Array() {
  static const std::vector<int> order = [] {
    auto parsed = parseIdList(figures_embedded::kOrder);
    // The initializer runs once, so a bad order is logged once and stays empty, and each position
    // then gives no value.
    if (!parsed) {
      logLine("level order: the compiled order is not a list of whole numbers");
      return std::vector<int>{};
    }
    return *parsed;
  }();
  return order;
}

std::optional<int> Figures_Order_ByIndex(int position) {
  const auto& order = Figures_Order_Array();
  if (position < 0 || static_cast<size_t>(position) >= order.size()) return std::nullopt;
  return order[static_cast<size_t>(position)];
}

std::optional<int> Figures_Order_ByIndex(std::string_view position) {
  auto number = numberText(position);
  return number ? Figures_Order_ByIndex(*number) : std::nullopt;
}

std::optional<FigureRecord> LoadDataByFilenameOrIndex(int id) {
  return Figures_Get(id);
}

std::optional<FigureRecord> LoadDataByFilenameOrIndex(std::string_view source) {
  // Length is tested before form, so even a text of 60 digits is parsed as a figure text, not read
  // as an id.
  if (characterCount(source) > kLongestName)
    return parsedOrLogged("LoadDataByFilenameOrIndex", figureFromText(StringToText(source)));
  // "-5" ends here as an id outside the table; it never reaches the digit joining below, which
  // would make it 5.
  if (auto number = numberText(source)) return Figures_Get(*number);

  // A name: its digits, joined, are the id (Figure12 is 12, 1a2 is 12).
  bool anyDigit = false;
  long long id = 0;
  for (char c : source) {
    if (!isDigit(c)) continue;
    anyDigit = true;
    // Once id is above kFigureCount further digits are dropped, so a long digit run cannot
    // overflow: 999999 stops at 999, which the range check below still refuses.
    if (id <= kFigureCount) id = id * 10 + (c - '0');
  }
  if (!anyDigit) return std::nullopt;
  return id < kFigureCount ? Figures_Get(static_cast<int>(id)) : std::nullopt;
}

std::optional<FigureRecord> loadFigureSource(std::string_view source) {
  source = trim(source);
  if (source.starts_with('{')) return parsedOrLogged("figure text", figureFromText(Data_Decode(source)));
  if (source.starts_with('"')) return LoadDataByFilenameOrIndex(Data_Decode(source));
  return LoadDataByFilenameOrIndex(source);
}

std::optional<std::vector<int>> parseIdList(std::string_view text) {
  text = trim(text);
  // The size check comes first because front and back need a non-empty text and the substr below
  // takes 2 off the size.
  if (text.size() < 2 || text.front() != '[' || text.back() != ']') return std::nullopt;
  std::string_view inside = trim(text.substr(1, text.size() - 2));
  std::vector<int> out;
  if (inside.empty()) return out;
  while (true) {
    size_t comma = inside.find(',');
    auto number = numberText(trim(inside.substr(0, comma)));
    // numberText gives the two int limits for numbers that do not fit, so they are refused here,
    // even when written out exactly.
    if (!number || *number == std::numeric_limits<int>::min() || *number == std::numeric_limits<int>::max())
      return std::nullopt;
    out.push_back(*number);
    // With no comma left, substr(0, npos) above took the whole rest, so this was the last number.
    // "[1,]" fails instead, on the empty piece after its comma.
    if (comma == std::string_view::npos) return out;
    inside = inside.substr(comma + 1);
  }
}

}  // namespace figures
