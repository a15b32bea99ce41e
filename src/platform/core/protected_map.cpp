#include <array>
#include <cstdint>
#include <limits>
#include <string_view>

#include "platform/core/json_limits.h"
#include "platform/core/numbers.h"
#include "platform/core/outside_text.h"
#include "platform/core/storage.h"

namespace {

constexpr std::string_view kMagic = "ZERINDEL-MAP";
constexpr std::string_view kVersion = "1";
// Deeper nesting than this is no map of ours; refusing it keeps every later walk over the
// value shallow, whatever a crafted file holds.
constexpr int kMaxDepth = 64;

std::array<std::uint32_t, 256> makeCrcTable() {
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t i = 0; i < 256; ++i) {
    std::uint32_t c = i;
    for (int k = 0; k < 8; ++k) c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[i] = c;
  }
  return table;
}

// CRC-32 as zip and PNG use it, so a file can be checked with everyday tools.
std::uint32_t crc32(std::string_view bytes) {
  static const std::array<std::uint32_t, 256> table = makeCrcTable();
  std::uint32_t c = 0xFFFFFFFFu;
  for (unsigned char b : bytes) c = table[(c ^ b) & 0xFFu] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

std::string hex8(std::uint32_t v) {
  static constexpr char digits[] = "0123456789abcdef";
  std::string out(8, '0');
  for (int i = 7; i >= 0; --i, v >>= 4) out[static_cast<std::size_t>(i)] = digits[v & 0xFu];
  return out;
}

// Takes the next space-separated field of the header; false at the end of the header.
bool nextField(std::string_view& rest, std::string_view& field) {
  if (rest.empty()) return false;
  std::size_t space = rest.find(' ');
  field = rest.substr(0, space);
  rest = space == std::string_view::npos ? std::string_view{} : rest.substr(space + 1);
  return !field.empty();
}

}  // namespace

std::string encodeProtectedMap(const nlohmann::json& map) {
  // Strings that are not UTF-8 would make the JSON writer throw; they are stored with
  // replacements.
  std::string body = jsonText(map);
  std::string out;
  out.reserve(body.size() + 40);
  out.append(kMagic).append(" ").append(kVersion).append(" ").append(hex8(crc32(body)));
  out.append(" ").append(std::to_string(body.size())).append("\n").append(body);
  return out;
}

std::optional<nlohmann::json> decodeProtectedMap(const std::string& bytes) {
  std::size_t newline = bytes.find('\n');
  if (newline == std::string::npos || newline > 64) return std::nullopt;
  std::string_view header(bytes.data(), newline);
  std::string_view body(bytes.data() + newline + 1, bytes.size() - newline - 1);

  std::string_view magic, version, checksum, length;
  if (!nextField(header, magic) || magic != kMagic) return std::nullopt;
  if (!nextField(header, version) || version != kVersion) return std::nullopt;
  if (!nextField(header, checksum) || checksum.size() != 8) return std::nullopt;
  if (!nextField(header, length) || !header.empty()) return std::nullopt;

  // Only the exact form we write: "00AB" for "00ab" or "012" for "12" would be damage too.
  auto expectedLength = parseWholeNumber(length, 0, std::numeric_limits<long long>::max());
  if (!expectedLength || length != std::to_string(*expectedLength)) return std::nullopt;
  if (body.size() != static_cast<unsigned long long>(*expectedLength)) return std::nullopt;
  if (checksum != hex8(crc32(body))) return std::nullopt;
  if (!jsonNestingWithin(body, kMaxDepth)) return std::nullopt;

  nlohmann::json map = nlohmann::json::parse(body, nullptr, false);
  if (map.is_discarded() || !map.is_object()) return std::nullopt;
  return map;
}
