/*
 * Turns one entry of a loaded JSON map into a bounded int, logging the reason whenever it falls
 * back to 0.
 */
#include "records/record_count.h"

#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/numbers.h"
#include "platform/core/runtime.h"

int readRecordCount(const nlohmann::json& map, std::string_view key, std::string_view file) {
  auto damaged = [&](std::string_view why) {
    rt().log(std::string(file) + ": \"" + std::string(key) + "\" " + std::string(why) + "; read as 0");
    return 0;
  };
  if (!map.is_object()) return damaged("has no map");
  auto it = map.find(key);
  if (it == map.end()) return damaged("is missing");
  if (!it->is_number()) return damaged("is not a number");
  auto value = jsonWholeNumber(*it, 0, kMaxRecordCount);
  if (!value) return damaged("is not a whole count");
  // The upper bound, 1'000'000'000, fits an int, so the cast loses nothing.
  return static_cast<int>(*value);
}
