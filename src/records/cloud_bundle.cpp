#include "records/cloud_bundle.h"

#include <algorithm>
#include <map>
#include <optional>
#include <string_view>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/core/json_limits.h"
#include "platform/core/outside_text.h"
#include "platform/core/runtime.h"
#include "platform/core/storage.h"
#include "records/record_count.h"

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

// The count a record holds, 0 when the record is absent; damage reads as 0 with a log line.
int countIn(const std::optional<nlohmann::json>& map, std::string_view key, const std::string& name) {
  return map ? readRecordCount(*map, key, name) : 0;
}

// One record as the local file and the bundle's member come together; nothing when neither
// has it. Counts only ever grow: a slot written before the last local save must not take a
// completed level or a launch back. Any other record is the player's choice on this device
// (the language, a marker), kept when it can be read here and is more than a default this run
// wrote.
std::optional<nlohmann::json> mergeRecord(const std::string& name, const std::optional<nlohmann::json>& local,
                                          const std::optional<nlohmann::json>& slot, bool localIsDefault) {
  if (!local && !slot) return std::nullopt;
  const char* key = name == kProgressFile        ? kProgressKey
                    : name == kSessionsCountFile ? kSessionsCountKey
                                                 : nullptr;
  if (!key) return local && !(localIsDefault && slot) ? local : slot;
  nlohmann::json out = local ? *local : *slot;
  out[key] = std::max(countIn(local, key, name), countIn(slot, key, name));
  return out;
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

std::optional<std::string> PlayInstantGames_Data_toFiles(const std::string& text,
                                                         const std::vector<std::string>& defaultsHere) {
  if (text.size() > kMaxBundleBytes) {
    logLine("refused: " + std::to_string(text.size()) + " bytes is too large; nothing written");
    return std::nullopt;
  }
  if (!jsonNestingWithin(text, kMaxBundleDepth)) {
    logLine("refused: nested too deeply; nothing written");
    return std::nullopt;
  }
  nlohmann::json bundle = nlohmann::json::parse(text, nullptr, false);
  if (bundle.is_discarded()) {
    logLine("refused: not valid JSON; nothing written");
    return std::nullopt;
  }
  if (!bundle.is_object()) {
    logLine(std::string("refused: a JSON ") + bundle.type_name() + ", not an object; nothing written");
    return std::nullopt;
  }

  // Check everything before writing anything: half a bundle would mix two saves.
  std::map<std::string, const nlohmann::json*> accepted;
  for (const auto& [name, value] : bundle.items()) {
    if (!isRecordMapFile(name)) {
      logLine("ignored the member " + shown(name) + ": not a record file");
      continue;
    }
    if (auto fault = mapFault(value)) {
      logLine("refused: the member " + shown(name) + " " + *fault + "; nothing written");
      return std::nullopt;
    }
    accepted.emplace(name, &value);
  }

  Storage* storage = rt().services().storage;
  if (!storage) {
    logLine("no storage; nothing written");
    return std::nullopt;
  }
  // Every file of the slot and of the bundle, each local one read first.
  std::vector<std::string> names(kCloudBundleFiles.begin(), kCloudBundleFiles.end());
  for (const auto& [name, value] : accepted)
    if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
  nlohmann::json merged = nlohmann::json::object();
  int written = 0, kept = 0;
  for (const std::string& name : names) {
    std::optional<nlohmann::json> local = storage->loadMap(name);
    auto member = accepted.find(name);
    std::optional<nlohmann::json> slot;
    if (member != accepted.end()) slot = *member->second;
    const bool onlyDefault = std::find(defaultsHere.begin(), defaultsHere.end(), name) != defaultsHere.end();
    std::optional<nlohmann::json> result = mergeRecord(name, local, slot, onlyDefault);
    if (!result) continue;
    if (std::find(kCloudBundleFiles.begin(), kCloudBundleFiles.end(), name) != kCloudBundleFiles.end())
      merged[name] = *result;
    if (local && *local == *result) {
      kept += slot.has_value();
      continue;
    }
    if (storage->saveMap(name, *result))
      ++written;
    else
      logLine("could not write " + shown(name));
  }
  logLine("wrote " + std::to_string(written) + " record file(s), kept " + std::to_string(kept) +
          " local one(s) as they were");
  return jsonText(merged);
}
