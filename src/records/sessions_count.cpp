/*
 * Reads the launch record, writes it back one higher and ends its entity, all within onCreate.
 */
#include "records/sessions_count.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "platform/core/runtime.h"
#include "platform/core/storage.h"
#include "records/record_count.h"
#include "records/record_files.h"

void SessionsCount::onCreate() {
  if (Storage* storage = runtime().services().storage) {
    auto loaded = storage->loadMap(kSessionsCountFile);
    nlohmann::json map = loaded ? std::move(*loaded) : nlohmann::json::object();
    // Moving the map out leaves `loaded` engaged, so this still tells an absent record, which
    // starts at 0 unlogged.
    int count = loaded ? readRecordCount(map, kSessionsCountKey, kSessionsCountFile) : 0;
    map[kSessionsCountKey] = std::min(count + 1, kMaxRecordCount);
    storage->saveMap(kSessionsCountFile, map);
  }
  destroy();
}
