// SDK event maps of any shape, into every adapter of every configuration: the input's first
// byte picks the configuration and the system, then each line is one event, its first byte
// picking the SDK that sends it and the rest its map as JSON text. Whatever arrives, the game
// survives it, each adapter stays one, progress never goes back (a cloud slot older than the
// local files included), and nothing but the game's own record files is written.
#include <functional>
#include <set>
#include <string>
#include <utility>

#include "app/screen_table.h"
#include "fuzz_check.h"
#include "platform/core/storage.h"
#include "platform/core/storage_keeping.h"
#include "platform/core/storage_memory.h"
#include "platform/headless/headless_driver.h"
#include "platform/sim/sdk_simulated.h"
#include "records/progress.h"
#include "records/record_files.h"
#include "services/ads_mobile.h"
#include "services/ads_mobile_quorvane.h"
#include "services/instant_games.h"
#include "services/lifecycle.h"
#include "services/play_instant_games.h"

namespace {

const char* const kConfigs[] = {"Poki", "InstantGames", "Mobile", "Mobile Quorvane", "Desktop"};
const char* const kSystems[] = {"windows", "linux", "macos", "android", "ios", "web"};
const char* const kSdks[] = {"consent_ads", "placement_ads", "cloud", "portal", "instant_games",
                             "analytics",   "notifications", "share", "review", "tracking"};

bool allowedFile(const std::string& name) {
  if (name == kSimulatedCloudFile || name == kSoundFile) return true;
  std::string base = name;
  if (base.size() > 8 && base.compare(base.size() - 8, 8, ".corrupt") == 0) base.resize(base.size() - 8);
  return isRecordMapFile(base);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string input(fuzzText(data, size));
  const unsigned char pick = static_cast<unsigned char>(input[0]);
  HeadlessOptions o;
  o.draw = false;
  o.quietLog = true;
  o.config = kConfigs[pick % 5];
  o.os = kSystems[(pick / 5) % 6];
  o.sdk.delay = 1;
  int hints = 0;
  {
    HeadlessDriver d(o, registerScreens, kFirstScreen);
    // Every hint a reward starts is counted on its way to the game's own.
    std::function<void()>& start = lifecycleHooks(d.runtime()).hintStarter;
    start = [&hints, game = std::move(start)] {
      ++hints;
      if (game) game();
    };
    d.storage().saveMap(kProgressFile, {{kProgressKey, 5}});
    d.frames(3);
    int events = 0;
    std::size_t at = 1;
    while (at < input.size() && events < 200) {
      std::size_t end = input.find('\n', at);
      if (end == std::string::npos) end = input.size();
      const std::string line = input.substr(at, end - at);
      at = end + 1;
      if (line.empty()) continue;
      const char* sdk = kSdks[static_cast<unsigned char>(line[0]) % 10];
      d.sdkEvent(std::string(sdk) + " " + line.substr(1));
      ++events;
      d.frames(1 + static_cast<unsigned char>(line[0]) / 64);
    }
    d.frames(10);  // the answers the events asked for
    Runtime& r = d.runtime();
    FUZZ_CHECK(r.count<Ads_Mobile>() <= 1 && r.count<Ads_Mobile_Quorvane>() <= 1, "one adapter each");
    FUZZ_CHECK(r.count<InstantGames>() <= 1 && r.count<PlayInstantGames>() <= 1, "one adapter each");
    FUZZ_CHECK(hints <= events + 1, "a hint only for an event");
    auto progress = d.storage().loadMap(kProgressFile);
    FUZZ_CHECK(progress && progress->value(kProgressKey, 0.0) >= 5, "progress never goes back");
    Storage* files = &d.storage();
    if (auto* keeping = dynamic_cast<KeepingStorage*>(files)) files = &keeping->below();
    auto* memory = dynamic_cast<MemoryStorage*>(files);
    FUZZ_CHECK(memory, "the records are in memory");
    for (const auto& [name, bytes] : memory->files) FUZZ_CHECK(allowedFile(name), name.c_str());
  }
  return 0;
}
