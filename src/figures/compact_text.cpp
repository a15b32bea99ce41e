/*
 * Shrinks the quoted JSON of a figure to a short text and expands it again. One step drops default
 * members from the parsed record; the others work on plain text, where fractions must have exactly
 * four digits before their points are removed. Decoding reverses only the character substitutions,
 * so coordinates come back as fixed-point digits and dropped members stay absent.
 */
#include "figures/compact_text.h"

#include <array>
#include <utility>

namespace figures {
namespace {

// One pass from left to right that does not scan inserted text again. `from` must not be empty, or
// the position would never advance and the loop would not end.
std::string replaceAll(std::string text, std::string_view from, std::string_view to) {
  std::string out;
  out.reserve(text.size());
  size_t pos = 0;
  while (true) {
    size_t hit = text.find(from, pos);
    if (hit == std::string::npos) break;
    out.append(text, pos, hit - pos);
    out.append(to);
    pos = hit + from.size();
  }
  out.append(text, pos, std::string::npos);
  return out;
}

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

// The nine key fragments with their code characters, in the order the encoder replaces them.
// The decoder goes through them backwards, after the seam and the plain escaped quote.
const std::array<std::pair<std::string_view, char>, 9>& keyCodes() {
  static const std::array<std::pair<std::string_view, char>, 9> codes = {{
      {"\\\"X\\\":", code::kX},
      {"\\\"Y\\\":", code::kY},
      {"\\\"stepsStart\\\":", code::kStepsStart},
      {"\\\"fix\\\":", code::kFix},
      {"\\\"diode\\\":", code::kDiode},
      {"\\\"nodes\\\":", code::kNodes},
      {"\\\"edges\\\":", code::kEdges},
      {"\\\"p1\\\":", code::kP1},
      {"\\\"p2\\\":", code::kP2},
  }};
  return codes;
}

constexpr std::string_view kEscapedQuote = "\\\"";
constexpr std::string_view kSeam = "},{";

// Every fraction to exactly four decimals, cut and not rounded: the fixed point keeps 1/10000
// of the side and no more.
std::string fourDecimals(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 2);
  int counter = 0;  // 0 outside a fraction, 1 after the full stop, +1 per digit seen
  size_t i = 0;
  while (i < text.size()) {
    char c = text[i];
    if (counter == 0) {
      if (c == '.') counter = 1;
      out += c;
      ++i;
    } else if (isDigit(c)) {
      ++counter;
      if (counter <= 5) out += c;
      ++i;
    } else {
      // Pads a short fraction: in "0.5," the counter stands at 2 on reaching the comma, so three
      // zeros make it "0.5000,".
      if (counter < 5) out.append(static_cast<size_t>(5 - counter), '0');
      counter = 0;  // and look at this character again, outside the fraction
    }
  }
  if (counter > 0 && counter < 5) out.append(static_cast<size_t>(5 - counter), '0');
  return out;
}

}  // namespace

nlohmann::json& data_reduction_struct(nlohmann::json& record) {
  // Anything but an object goes back unchanged, since erasing by key throws on other JSON types.
  if (!record.is_object()) return record;
  if (auto edges = record.find("edges"); edges != record.end() && edges->is_array()) {
    for (auto& edge : *edges) {
      if (!edge.is_object()) continue;
      if (auto diode = edge.find("diode"); diode != edge.end() && diode->is_boolean() && !diode->get<bool>())
        edge.erase(diode);
      if (auto steps = edge.find("stepsStart");
          steps != edge.end() && steps->is_number() && steps->get<double>() == 1.0)
        edge.erase(steps);
    }
  }
  record.erase("name");
  record.erase("color");
  return record;
}

std::string data_reduction_text(std::string_view quoted) {
  std::string text(quoted);
  // Whole numbers lose their fraction before the padding; otherwise 1.0 would become 1.0000 and
  // then be encoded as 10000.
  text = replaceAll(std::move(text), ".0,", ",");
  text = replaceAll(std::move(text), ".0 }", "}");
  text = replaceAll(std::move(text), ".0 ]", "]");
  text = fourDecimals(text);
  text = Data_Encode(text);
  // Catches whole numbers the first three replacements missed, such as 12.0 directly before a
  // brace, padded to 12.0000 by now.
  return replaceAll(std::move(text), ".0000", "");
}

std::string Data_Encode(std::string_view input) {
  std::string text(input);
  // With four digits guaranteed, dropping the point scales by 10000: 0.2500 becomes 2500 and
  // 1.5000 becomes 15000.
  text = replaceAll(std::move(text), "0.", "");
  text = replaceAll(std::move(text), "1.", "1");
  // Spaces go before the fragments are matched, so a key with a space before its colon is still
  // found.
  text = replaceAll(std::move(text), " ", "");
  for (const auto& [fragment, character] : keyCodes())
    text = replaceAll(std::move(text), fragment, std::string(1, character));
  // Must follow the key fragments, as each of them begins with an escaped quote that this would
  // consume.
  text = replaceAll(std::move(text), kEscapedQuote, std::string(1, code::kQuote));
  return replaceAll(std::move(text), kSeam, std::string(1, code::kSeam));
}

std::string Data_Decode(std::string_view compact) {
  std::string text(compact);
  text = replaceAll(std::move(text), std::string(1, code::kSeam), kSeam);
  text = replaceAll(std::move(text), std::string(1, code::kQuote), kEscapedQuote);
  const auto& codes = keyCodes();
  for (auto it = codes.rbegin(); it != codes.rend(); ++it)
    text = replaceAll(std::move(text), std::string(1, it->second), it->first);
  // The added pair of quotes is what StringToText strips, along with the backslashes, so a
  // clipboard text keeps its own pair.
  return StringToText("\"" + text + "\"");
}

std::string TextToString(std::string_view text) {
  std::string out = "\"";
  out.reserve(text.size() + text.size() / 4 + 2);
  for (char c : text) {
    if (c == '"') out += '\\';
    out += c;
  }
  out += '"';
  return out;
}

std::string StringToText(std::string_view text) {
  // Also keeps the unsigned subtractions below from wrapping around.
  if (text.size() < 2) return {};
  std::string out;
  out.reserve(text.size() - 2);
  for (char c : text.substr(1, text.size() - 2))
    if (c != '\\') out += c;
  return out;
}

}  // namespace figures
