#include <cmath>
#include <cstdio>
#include <string>

#include "platform/core/numbers.h"
#include "platform/core/system.h"

std::optional<double> Dialogs::parseNumber(std::string_view text) {
  return parseTypedNumber(text);
}

std::string Dialogs::formatNumber(double value) {
  if (!std::isfinite(value)) return "0";
  // The fewest significant digits that read back as the same number.
  char buffer[64];
  for (int digits = 1; digits <= 17; ++digits) {
    std::snprintf(buffer, sizeof buffer, "%.*g", digits, value);
    if (parseTypedNumber(buffer) == value) break;
  }
  return buffer;
}
