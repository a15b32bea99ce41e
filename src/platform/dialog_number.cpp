/*
 * Turns typed text into a finite double and a double back into text, both through locale-free
 * conversions, so the decimal mark is a point and what formatNumber writes for a finite value
 * parses back unchanged.
 */
#include <charconv>
#include <cmath>

#include "platform/system.h"

std::optional<double> Dialogs::parseNumber(std::string_view text) {
  auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);  // from_chars takes no '+'
  if (text.empty()) return std::nullopt;
  double value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // Text that is only partly a number is refused whole ("12abc" stops before the end), and so are
  // "inf" and "nan", which parse but are not finite.
  if (ec != std::errc{} || ptr != end || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::string Dialogs::formatNumber(double value) {
  char buffer[64];
  auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  if (ec != std::errc{}) return "0";
  return std::string(buffer, ptr);
}
