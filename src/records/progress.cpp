#include "records/progress.h"

#include <nlohmann/json.hpp>

#include "platform/core/runtime.h"
#include "platform/core/storage.h"
#include "records/record_count.h"
#include "records/record_files.h"

void Progress_DONE() {
  Storage* storage = rt().services().storage;
  if (!storage) return;
  // A damaged file has been moved aside by the storage and reads as absent: start again at 0.
  auto loaded = storage->loadMap(kProgressFile);
  nlohmann::json map = loaded ? std::move(*loaded) : nlohmann::json::object();
  int done = loaded ? readRecordCount(map, kProgressKey, kProgressFile) : 0;
  if (rt().game().level - 1 == done && done < kMaxRecordCount) ++done;
  // Saved even when unchanged, which also repairs a count that read as damaged.
  map[kProgressKey] = done;
  storage->saveMap(kProgressFile, map);
}

int Progress_get() {
  Storage* storage = rt().services().storage;
  if (!storage) return 0;
  auto map = storage->loadMap(kProgressFile);
  if (!map) return 0;
  return readRecordCount(*map, kProgressKey, kProgressFile);
}
