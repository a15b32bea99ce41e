/*
 * Makes text of unknown encoding fit to store, show or write as JSON. The text functions first
 * pass their input through validUtf8(), so the later steps can walk whole sequences without
 * meeting a length of 0. JSON output has its own replacement of bad bytes in the writer.
 */
#include "platform/core/outside_text.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include <nlohmann/json.hpp>

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// The length of the well-formed UTF-8 sequence at `at`, or 0 when the byte there starts none.
std::size_t sequenceLength(std::string_view s, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  const unsigned char b0 = byte(at);
  if (b0 < 0x80) return 1;
  std::size_t n = 0;
  std::uint32_t cp = 0;
  // Lead bytes 0xC0 and 0xC1 could only start overlong forms, and those above 0xF4 only values
  // past U+10FFFF.
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    n = 2, cp = b0 & 0x1Fu;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    n = 3, cp = b0 & 0x0Fu;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    n = 4, cp = b0 & 0x07u;
  } else {
    return 0;
  }
  if (at + n > s.size()) return 0;
  for (std::size_t i = 1; i < n; ++i) {
    const unsigned char b = byte(at + i);
    if ((b & 0xC0u) != 0x80u) return 0;
    // Each following byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
    cp = (cp << 6) | (b & 0x3Fu);
  }
  // Refuses overlong forms and surrogates, which have the right byte pattern but are not valid
  // UTF-8.
  if (n == 3 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) return 0;
  if (n == 4 && (cp < 0x10000 || cp > 0x10FFFF)) return 0;
  return n;
}

template <class Json>
std::string dumpSafely(const Json& value) {
  try {
    // Compact output on one line, with non-ASCII characters left as UTF-8.
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  } catch (...) {
    // With replacement the writer has nothing left to throw for but memory.
    return "null";
  }
}

}  // namespace

std::string validUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    std::size_t n = sequenceLength(text, i);
    if (n == 0) {
      out.append(kReplacement);
      // Only one byte is skipped, so a good character right after a broken lead byte is kept.
      ++i;
    } else {
      out.append(text.substr(i, n));
      i += n;
    }
  }
  return out;
}

std::string cutToCharacters(std::string_view text, std::size_t limit) {
  std::string valid = validUtf8(text);
  std::size_t at = 0, count = 0;
  while (at < valid.size() && count < limit) {
    at += sequenceLength(valid, at);
    ++count;
  }
  // The mark comes on top of the limit: "abcdef" cut to 3 gives "abc...", while "abc" returns
  // unmarked.
  if (at >= valid.size()) return valid;
  valid.resize(at);
  return valid + "...";
}

// Unlike cutToCharacters(), the mark counts towards the limit. With limit 8, "abcdefgh" is
// returned whole and "abcdefghij" becomes "abcde...".
std::string shownText(std::string_view text, std::size_t limit) {
  const std::string valid = validUtf8(text);
  // Each character as it is shown, with what it counts: an escape is as long as it looks.
  auto piece = [&](std::size_t at, std::string& out) {
    const unsigned char b = static_cast<unsigned char>(valid[at]);
    // A line feed becomes \x0a and counts as 4.
    if (b < 0x20 || b == 0x7F) {
      char esc[8];
      std::snprintf(esc, sizeof esc, "\\x%02x", b);
      out = esc;
      return std::size_t{1};
    }
    const std::size_t n = sequenceLength(valid, at);
    // C1 controls and the Unicode line and paragraph separators end lines for some readers.
    std::uint32_t cp = 0;
    if (n == 2) cp = ((b & 0x1Fu) << 6) | (static_cast<unsigned char>(valid[at + 1]) & 0x3Fu);
    if (n == 3)
      cp = ((b & 0x0Fu) << 12) | ((static_cast<unsigned char>(valid[at + 1]) & 0x3Fu) << 6) |
           (static_cast<unsigned char>(valid[at + 2]) & 0x3Fu);
    if ((cp >= 0x80 && cp <= 0x9F) || cp == 0x2028 || cp == 0x2029) {
      char esc[10];
      std::snprintf(esc, sizeof esc, "\\u%04x", static_cast<unsigned>(cp));
      out = esc;
    } else {
      out.assign(valid, at, n);
    }
    return n;
  };
  auto shownLength = [](const std::string& p) {
    // The size test tells an escape from a lone backslash in the text, which counts as 1, as does
    // a multi-byte character.
    return p[0] == '\\' && p.size() > 1 && (p[1] == 'x' || p[1] == 'u') ? p.size() : std::size_t{1};
  };
  constexpr std::string_view kCut = "...";
  std::string out, p;
  std::size_t shown = 0;
  std::size_t fitsBeforeCut = std::string::npos;  // bytes of `out` that leave room for the mark
  for (std::size_t i = 0; i < valid.size();) {
    i += piece(i, p);
    const std::size_t len = shownLength(p);
    // Recorded once, at the first piece that would leave no room for the mark; adding goes on,
    // since the whole text may still fit.
    if (shown + len + kCut.size() > limit && fitsBeforeCut == std::string::npos) fitsBeforeCut = out.size();
    if (shown + len > limit) {
      out.resize(fitsBeforeCut);
      // A limit below 3 shortens the mark too: limit 2 gives "..".
      return out + std::string(kCut.substr(0, std::min(kCut.size(), limit)));
    }
    out += p;
    shown += len;
  }
  return out;
}

std::string jsonText(const nlohmann::json& value) {
  return dumpSafely(value);
}

std::string jsonText(const nlohmann::ordered_json& value) {
  return dumpSafely(value);
}
