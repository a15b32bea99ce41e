// A cloud bundle from the saved-games service, whatever it holds: unpacking never crashes,
// writes only record maps the game knows (maps of numbers and texts), deletes nothing, leaves
// every other file as it was, never takes progress or the launch count back, and what it
// writes packs again into a bundle that unpacks to the same files.
#include <map>
#include <memory>

#include "fuzz_check.h"
#include "platform/core/log_file.h"
#include "platform/core/runtime.h"
#include "platform/core/storage_memory.h"
#include "records/cloud_bundle.h"
#include "records/record_files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  MemoryLog log;
  MemoryStorage storage(&log);
  storage.saveMap(kProgressFile, {{kProgressKey, 12}});
  storage.saveMap(kSessionsCountFile, {{kSessionsCountKey, 3}});
  storage.saveMap(kReviewFile, nlohmann::json::object());
  storage.writeText(kSoundFile, "1");
  storage.writeText("other.dat", "not a record of the bundle");
  const std::map<std::string, std::string> before = storage.files;
  Services s;
  s.storage = &storage;
  s.log = &log;
  Runtime runtime(s);

  PlayInstantGames_Data_toFiles(std::string(fuzzText(data, size)));

  bool changed = false;
  for (const auto& [name, bytes] : storage.files) {
    auto old = before.find(name);
    if (old != before.end() && old->second == bytes) continue;
    changed = true;
    FUZZ_CHECK(isRecordMapFile(name), name.c_str());
    auto map = decodeProtectedMap(bytes);
    FUZZ_CHECK(map && map->is_object(), name.c_str());
    for (const auto& [key, item] : map->items())
      FUZZ_CHECK(item.is_number() || item.is_string(), key.c_str());
  }
  for (const auto& [name, bytes] : before) FUZZ_CHECK(storage.files.count(name), "nothing is deleted");
  auto progress = storage.loadMap(kProgressFile);
  FUZZ_CHECK(progress && progress->value(kProgressKey, 0.0) >= 12, "progress never goes back");
  auto launches = storage.loadMap(kSessionsCountFile);
  FUZZ_CHECK(launches && launches->value(kSessionsCountKey, 0.0) >= 3, "the launch count never goes back");
  FUZZ_CHECK(storage.files.at("other.dat") == before.at("other.dat"), "another file untouched");
  FUZZ_CHECK(storage.files.at(kSoundFile) == before.at(kSoundFile), "the sound switch untouched");

  std::string packed = PlayInstantGames_Data_toString(kCloudBundleFiles);
  nlohmann::json bundle = nlohmann::json::parse(packed, nullptr, false);
  FUZZ_CHECK(bundle.is_object(), packed.c_str());
  for (const auto& [name, item] : bundle.items()) FUZZ_CHECK(isRecordMapFile(name), name.c_str());
  if (changed) {
    const std::map<std::string, std::string> unpacked = storage.files;
    PlayInstantGames_Data_toFiles(packed);
    FUZZ_CHECK(storage.files == unpacked, "a packed bundle unpacks to the same files");
  }
  return 0;
}
