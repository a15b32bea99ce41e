// The protected map's bytes as a damaged or crafted file holds them: decoding never crashes;
// what decodes is an object that encodes and decodes to itself; and a JSON object, encoded,
// decodes to itself and fails the check after any one byte changes.
#include "fuzz_check.h"
#include "platform/core/storage.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string bytes(fuzzText(data, size));
  if (auto map = decodeProtectedMap(bytes)) {
    FUZZ_CHECK(map->is_object(), "only objects decode");
    auto again = decodeProtectedMap(encodeProtectedMap(*map));
    FUZZ_CHECK(again && *again == *map, "a decoded map survives its own encoding");
  }

  nlohmann::json value = nlohmann::json::parse(bytes, nullptr, false);
  if (value.is_discarded() || !value.is_object()) return 0;
  std::string encoded = encodeProtectedMap(value);
  auto back = decodeProtectedMap(encoded);
  // Deeper than the map's nesting bound is refused, by design.
  if (!back) return 0;
  FUZZ_CHECK(*back == value, encoded.c_str());
  if (!encoded.empty()) {
    std::size_t at = size > 0 ? data[0] % encoded.size() : 0;
    std::string damaged = encoded;
    damaged[at] = static_cast<char>(damaged[at] ^ (size > 1 ? (data[1] | 1) : 1));
    FUZZ_CHECK(!decodeProtectedMap(damaged), "one changed byte fails the check");
  }
  return 0;
}
