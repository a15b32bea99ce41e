/*
 * Loads and stores the game screen's options as one record map, falling back to the defaults,
 * value by value, for whatever cannot be read.
 */
#include "records/game_options.h"

#include <nlohmann/json.hpp>

#include "platform/core/runtime.h"
#include "platform/core/storage.h"
#include "records/record_files.h"

GameOptions GameOptions_get() {
  GameOptions out;
  Storage* storage = rt().services().storage;
  if (!storage) return out;
  auto map = storage->loadMap(kGameOptionsFile);
  if (!map || !map->is_object()) return out;
  // Anything but the values we write reads as the default: a damaged value never switches an
  // option on.
  auto directions = map->find(kGameOptionsDirectionsKey);
  if (directions != map->end() && directions->is_boolean()) out.directions = directions->get<bool>();
  auto contrast = map->find(kGameOptionsContrastKey);
  // Only the exact text "high" turns this on; other texts read as off.
  if (contrast != map->end() && contrast->is_string())
    out.contrastHigh = contrast->get<std::string>() == "high";
  return out;
}

void GameOptions_set(const GameOptions& options) {
  Storage* storage = rt().services().storage;
  if (!storage) return;
  // Built from scratch, not from the stored map, so a new option must be added here as well as in
  // GameOptions_get or each save drops it.
  nlohmann::json map = nlohmann::json::object();
  map[kGameOptionsDirectionsKey] = options.directions;
  map[kGameOptionsContrastKey] = options.contrastHigh ? "high" : "normal";
  storage->saveMap(kGameOptionsFile, map);
}
