/*
 * Scans once, counting open brackets outside strings and stopping at the first past the limit:
 * with limit 2, "[[[" fails at its third. Escaped quotes don't end a string.
 */
#include "platform/core/json_limits.h"

bool jsonNestingWithin(std::string_view text, int limit) {
  int depth = 0;
  bool inString = false, escaped = false;
  for (char ch : text) {
    if (inString) {
      if (escaped)
        escaped = false;
      else if (ch == '\\')
        escaped = true;
      else if (ch == '"')
        inString = false;
    } else if (ch == '"') {
      inString = true;
    } else if (ch == '[' || ch == '{') {
      if (++depth > limit) return false;
    } else if (ch == ']' || ch == '}') {
      --depth;
    }
  }
  return true;
}
