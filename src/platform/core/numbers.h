#pragma once
#include <charconv>
#include <optional>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

// The one way this game reads a number from text (script lines, the command line, dialog
// answers, simulation settings, file headers and names): the whole text is the number or there
// is none, it lies within the bounds given, and it reads the same on every machine, whatever the
// locale. Nothing throws and nothing is converted unchecked; a failure is no value.
//
// A whole number: an optional '-' and decimal digits; no '+', no blanks, no point, no exponent.
// Inline, so that a program that links no platform code (the figures command line) has it too.
inline std::optional<long long> parseWholeNumber(std::string_view text, long long min, long long max) {
  long long value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (text.empty() || ec != std::errc() || ptr != end || value < min || value > max) return std::nullopt;
  return value;
}

// A decimal number: an optional '-', digits with at most one point (a digit on at least one
// side), an optional exponent (e or E, an optional sign, digits). No "inf" or "nan", no
// hexadecimal, no grouping, no blanks; finite and within the bounds.
std::optional<double> parseFiniteNumber(std::string_view text, double min, double max);

// What a person types into a number field: the same, with blanks around it and a leading '+'
// allowed; any finite value.
std::optional<double> parseTypedNumber(std::string_view text);

// A JSON value that holds a number within the bounds. Records store whole values as reals, so
// a whole number may be written 12 or 12.0 (but not 12.5).
std::optional<double> jsonFiniteNumber(const nlohmann::json& value, double min, double max);
std::optional<long long> jsonWholeNumber(const nlohmann::json& value, long long min, long long max);
