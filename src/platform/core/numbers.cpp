/*
 * Turns text and JSON values into numbers, giving no value when the form or the bounds fail. Text
 * is matched against a strict grammar before a stream converts it, and typed text is first trimmed
 * and then sent down the same path. JSON values are split by their stored type, so that each
 * comparison and conversion stays within range.
 */
#include "platform/core/numbers.h"

#include <cmath>
#include <limits>
#include <locale>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

namespace {

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool plainDecimal(std::string_view t) {
  std::size_t i = 0, digits = 0;
  if (i < t.size() && t[i] == '-') ++i;
  while (i < t.size() && isDigit(t[i])) ++i, ++digits;
  if (i < t.size() && t[i] == '.') {
    ++i;
    while (i < t.size() && isDigit(t[i])) ++i, ++digits;
  }
  // Digits on both sides of the point are counted together, so "5." and ".5" pass while "-" and
  // "." do not.
  if (digits == 0) return false;
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
    ++i;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    std::size_t exponent = 0;
    while (i < t.size() && isDigit(t[i])) ++i, ++exponent;
    if (exponent == 0) return false;
  }
  // Anything left over, as in "12px", refuses the whole text.
  return i == t.size();
}

}  // namespace

std::optional<double> parseFiniteNumber(std::string_view text, double min, double max) {
  // Checked here, then read in the classic locale (not every standard library has a
  // floating-point from_chars, and strtod follows the process's locale).
  if (text.size() > 400 || !plainDecimal(text)) return std::nullopt;
  std::istringstream in{std::string(text)};
  in.imbue(std::locale::classic());
  double value = 0;
  in >> value;
  // The grammar puts no bound on the exponent, so "1e999" gets this far and is refused here.
  if (in.fail() || !std::isfinite(value) || value < min || value > max) return std::nullopt;
  return value;
}

std::optional<double> parseTypedNumber(std::string_view text) {
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
    // Without this, "+-5" would lose its plus and be read as -5.
    if (!text.empty() && text.front() == '-') return std::nullopt;  // one sign at most
  }
  constexpr double kLargest = std::numeric_limits<double>::max();
  return parseFiniteNumber(text, -kLargest, kLargest);
}

std::optional<double> jsonFiniteNumber(const nlohmann::json& value, double min, double max) {
  if (!value.is_number()) return std::nullopt;
  const double d = value.get<double>();
  if (!std::isfinite(d) || d < min || d > max) return std::nullopt;
  return d;
}

std::optional<long long> jsonWholeNumber(const nlohmann::json& value, long long min, long long max) {
  // This test comes first because is_number_integer() is also true for unsigned values, and one
  // above long long's range would not survive that branch.
  if (value.is_number_unsigned()) {
    const auto n = value.get<unsigned long long>();
    // A negative min is met by any unsigned value, and casting it would turn it into a huge bound;
    // a negative max can be met by none.
    if (min > 0 && n < static_cast<unsigned long long>(min)) return std::nullopt;
    if (max < 0 || n > static_cast<unsigned long long>(max)) return std::nullopt;
    return static_cast<long long>(n);
  }
  if (value.is_number_integer()) {
    const auto n = value.get<long long>();
    if (n < min || n > max) return std::nullopt;
    return n;
  }
  if (value.is_number_float()) {
    const double d = value.get<double>();
    // Within [-2^63, 2^63) before the conversion, which is undefined outside long long's range.
    constexpr double kTwoTo63 = 9223372036854775808.0;
    // The upper test is >= because long long's maximum, 2^63 - 1, has no exact double. 12.0 passes
    // and 12.5 fails the floor test.
    if (!std::isfinite(d) || d != std::floor(d) || d < -kTwoTo63 || d >= kTwoTo63) return std::nullopt;
    const auto n = static_cast<long long>(d);
    if (n < min || n > max) return std::nullopt;
    return n;
  }
  return std::nullopt;
}
