/*
 * Translates between key codes and their lower-case names through one table, with letters and
 * digits handled by their ASCII codes. A name from keyName() reads back to the same key.
 */
#include "platform/core/input.h"

#include <cctype>

namespace {
struct Named {
  const char* name;
  int key;
};
constexpr Named kNamed[] = {{"space", kKeySpace},   {"left", kKeyLeft},          {"right", kKeyRight},
                            {"up", kKeyUp},         {"down", kKeyDown},          {"shift", kKeyShift},
                            {"escape", kKeyEscape}, {"enter", kKeyEnter},        {"f11", kKeyF11},
                            {"tab", kKeyTab},       {"backspace", kKeyBackspace}};
}  // namespace

int keyFromName(std::string_view name) {
  if (name.size() == 1) {
    // The character functions are undefined for negative values, which a plain char may hold. "a"
    // gives 65 and "7" gives 55.
    unsigned char c = static_cast<unsigned char>(name[0]);
    if (std::isalpha(c)) return std::toupper(c);
    if (std::isdigit(c)) return c;
  }
  std::string lower;
  for (char c : name) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const auto& n : kNamed)
    if (lower == n.name) return n.key;
  return -1;
}

std::string keyName(int key) {
  // Space is below the letters and digits and the rest are above them, so the table and the range
  // test never overlap.
  for (const auto& n : kNamed)
    if (n.key == key) return n.name;
  if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9'))
    return std::string(1, static_cast<char>(std::tolower(key)));
  return "";
}
