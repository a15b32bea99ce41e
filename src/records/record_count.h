#pragma once
#include <string_view>

#include <nlohmann/json_fwd.hpp>

// Counts kept in record maps (completed levels, launches). A count that is missing, not a
// number, negative, fractional or absurdly large is damage: it reads as 0, with a log line, so
// a bad file (or a bad cloud bundle) never blocks play.
inline constexpr int kMaxRecordCount = 1'000'000'000;

int readRecordCount(const nlohmann::json& map, std::string_view key, std::string_view file);
