#pragma once
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/async_event.h"

// SDK events come from outside the game: each handler takes only well-formed ones.

// The event's `type` when `event` is addressed to `sdk` and is a map with a text `type`; for a
// malformed event addressed to `sdk`, one log line naming `who`, and none.
std::optional<std::string> sdkEventType(const AsyncEvent& event, const char* sdk, const char* who);

// The event as JSON text for the debug log (bytes that are not UTF-8 shown replaced).
std::string sdkEventText(const nlohmann::json& map);

// A value of the event map, when present with the right type; for a missing or mistyped key,
// one log line naming `who` and the key, and none.
std::optional<bool> sdkEventBool(const nlohmann::json& map, const char* key, const char* who);
std::optional<long long> sdkEventInteger(const nlohmann::json& map, const char* key, const char* who);
std::optional<std::string> sdkEventString(const nlohmann::json& map, const char* key, const char* who);
