#include "records/cloud_bundle.h"

#include <optional>
#include <string_view>
#include <utility>

#include "platform/core/json_limits.h"
#include "platform/core/outside_text.h"
#include "platform/core/runtime.h"

namespace {

// Our bundles are a few hundred bytes and two levels deep; anything far beyond that is not one
// of ours, and refusing it early keeps the parse and every later walk small.
constexpr std::size_t kMaxBundleBytes = 64u << 10;
constexpr int kMaxBundleDepth = 8;

void logLine(const std::string& text) {
  rt().log("cloud bundle: " + text);
}

// Names shown in log lines come from outside: keep them short and printable.
std::string shown(std::string_view name) {
  std::string out;
  for (char ch : name.substr(0, 60)) out += (ch >= 0x20 && ch < 0x7f) ? ch : '?';
  if (name.size() > 60) out += "...";
  return "\"" + out + "\"";
}

// Why a member's value is not a record map, or nothing when it is one.
std::optional<std::string> mapFault(const nlohmann::json& value) {
  if (!value.is_object()) return std::string("is not an object");
  for (const auto& [key, item] : value.items())
    if (!item.is_number() && !item.is_string())
      return "holds " + shown(key) + " that is not a number or a text";
  return std::nullopt;
}

}  // namespace

std::string PlayInstantGames_Data_toString(const std::vector<std::string>& names) {
  nlohmann::json bundle = nlohmann::json::object();
  Storage* storage = rt().services().storage;
  for (const std::string& name : names) {
    if (!isRecordMapFile(name)) {
      logLine("left out " + shown(name) + ": not a record file");
      continue;
    }
    if (!storage) continue;
    if (auto map = storage->loadMap(name)) bundle[name] = std::move(*map);
  }
  return jsonText(bundle);
}

void PlayInstantGames_Data_toFiles(const std::string& text) {
  if (text.size() > kMaxBundleBytes) {
    logLine("refused: " + std::to_string(text.size()) + " bytes is too large; nothing written");
    return;
  }
  if (!jsonNestingWithin(text, kMaxBundleDepth)) {
    logLine("refused: nested too deeply; nothing written");
    return;
  }
  nlohmann::json bundle = nlohmann::json::parse(text, nullptr, false);
  if (bundle.is_discarded()) {
    logLine("refused: not valid JSON; nothing written");
    return;
  }
  if (!bundle.is_object()) {
    logLine(std::string("refused: a JSON ") + bundle.type_name() + ", not an object; nothing written");
    return;
  }

  // Check everything before writing anything: half a bundle would mix two saves.
  std::vector<std::pair<std::string, const nlohmann::json*>> accepted;
  for (const auto& [name, value] : bundle.items()) {
    if (!isRecordMapFile(name)) {
      logLine("ignored the member " + shown(name) + ": not a record file");
      continue;
    }
    if (auto fault = mapFault(value)) {
      logLine("refused: the member " + shown(name) + " " + *fault + "; nothing written");
      return;
    }
    accepted.emplace_back(name, &value);
  }

  Storage* storage = rt().services().storage;
  if (!storage) {
    logLine("no storage; nothing written");
    return;
  }
  for (const auto& [name, map] : accepted)
    if (!storage->saveMap(name, *map)) logLine("could not write " + shown(name));
  logLine("wrote " + std::to_string(accepted.size()) + " record file(s)");
}
