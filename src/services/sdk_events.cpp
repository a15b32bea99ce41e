/*
 * Checks incoming SDK events and reads typed values from them. A handler first gets the type
 * through sdkEventType, then reads the fields it needs; a bad value yields a log line and no
 * result, never an exception or a default.
 */
#include "services/sdk_events.h"

#include <limits>

#include "platform/core/numbers.h"
#include "platform/core/outside_text.h"
#include "platform/core/runtime.h"

namespace {
void reject(const char* who, const std::string& why) {
  rt().log(std::string(who) + ": ignored an SDK event " + why);
}
}  // namespace

std::string sdkEventText(const nlohmann::json& map) {
  return jsonText(map);
}

std::optional<std::string> sdkEventType(const AsyncEvent& event, const char* sdk, const char* who) {
  // An event for another SDK is no error, so it is passed over without a log line.
  if (event.name != sdk) return std::nullopt;
  if (!event.data.is_object()) {
    reject(who, "that is not a key-value map");
    return std::nullopt;
  }
  auto t = event.data.find("type");
  if (t == event.data.end() || !t->is_string()) {
    reject(who, "without a text 'type': " + sdkEventText(event.data));
    return std::nullopt;
  }
  return t->get<std::string>();
}

std::optional<bool> sdkEventBool(const nlohmann::json& map, const char* key, const char* who) {
  // On a value that is not a map, find returns end, so it is rejected like a missing key.
  auto v = map.find(key);
  // Nothing is converted: the text "true" or the number 1 is rejected.
  if (v != map.end() && v->is_boolean()) return v->get<bool>();
  reject(who, std::string("whose '") + key + "' is not true or false: " + sdkEventText(map));
  return std::nullopt;
}

std::optional<long long> sdkEventInteger(const nlohmann::json& map, const char* key, const char* who) {
  auto v = map.find(key);
  // A number stored as floating point, such as 3.0, fails this test. An integer that
  // jsonWholeNumber does not accept falls through to the same rejection.
  if (v != map.end() && v->is_number_integer())
    if (auto n =
            jsonWholeNumber(*v, std::numeric_limits<long long>::min(), std::numeric_limits<long long>::max()))
      return n;
  reject(who, std::string("whose '") + key + "' is not a whole number: " + sdkEventText(map));
  return std::nullopt;
}

std::optional<std::string> sdkEventString(const nlohmann::json& map, const char* key, const char* who) {
  auto v = map.find(key);
  if (v != map.end() && v->is_string()) return v->get<std::string>();
  reject(who, std::string("whose '") + key + "' is not a text: " + sdkEventText(map));
  return std::nullopt;
}
