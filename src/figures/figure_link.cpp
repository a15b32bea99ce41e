/*
 * Builds and reads web links that carry a figure in the part after the #. figureLink
 * percent-encodes the text; readLinkFragment splits a fragment into its items and decodes the
 * values it knows, which undoes that coding. A bad value leaves a fault line and does not stop the
 * reading of the items after it.
 */
#include "figures/figure_link.h"

namespace figures {
namespace {

bool keptAsItIs(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
         c == '.' || c == '!' || c == '~' || c == '*' || c == '\'' || c == '(' || c == ')';
}

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::string percentEncoded(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size() * 2);
  for (char c : text) {
    // A char above 127 may be negative, and shifted as it is would index outside kHex. A { (0x7B)
    // becomes %7B.
    const auto byte = static_cast<unsigned char>(c);
    if (keptAsItIs(byte)) {
      out += c;
    } else {
      out += '%';
      out += kHex[byte >> 4];
      out += kHex[byte & 0xF];
    }
  }
  return out;
}

std::optional<std::string> percentDecoded(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out += text[i];
      continue;
    }
    // A % among the last two characters has too few left after it for two digits.
    if (i + 2 >= text.size()) return std::nullopt;
    const int high = hexValue(text[i + 1]), low = hexValue(text[i + 2]);
    if (high < 0 || low < 0) return std::nullopt;
    out += static_cast<char>(high * 16 + low);
    i += 2;
  }
  return out;
}

std::string figureLink(std::string_view pageAddress, std::string_view figureText) {
  // An address that already has a fragment loses it; without one, find gives npos and substr keeps
  // the whole.
  std::string address(pageAddress.substr(0, pageAddress.find('#')));
  return address + "#figure=" + percentEncoded(figureText);
}

LinkFragment readLinkFragment(std::string_view fragment) {
  LinkFragment out;
  if (fragment.starts_with('#')) fragment.remove_prefix(1);
  while (!fragment.empty()) {
    const std::size_t end = fragment.find('&');
    const std::string_view item = fragment.substr(0, end);
    fragment = end == std::string_view::npos ? std::string_view{} : fragment.substr(end + 1);
    const std::size_t equals = item.find('=');
    if (equals == std::string_view::npos) continue;
    const std::string_view name = item.substr(0, equals);
    // Other names are passed over without a fault.
    std::optional<std::string>* slot = name == "figure" ? &out.figure : name == "room" ? &out.room : nullptr;
    if (!slot) continue;
    auto value = percentDecoded(item.substr(equals + 1));
    // A later item of the same name replaces an earlier one, and a bad one clears it. The fault
    // stays even when a good value follows.
    if (!value) {
      out.fault =
          "the link's " + std::string(name) + " has a % that is not followed by two hexadecimal digits";
      *slot = std::nullopt;
      continue;
    }
    *slot = std::move(*value);
  }
  return out;
}

}  // namespace figures
