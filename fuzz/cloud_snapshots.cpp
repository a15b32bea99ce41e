// The saved-games list text of the cloud SDK (`snapshots`, a JSON array of slot records), of any
// shape, into the cloud sync of the instant-games build: it never crashes, opens or creates no
// slot but the game's own, asks for at most one reading and creates a slot only when it reads
// none, and whatever the slot then holds (an older bundle) takes no progress back.
#include <string>

#include "app/screen_table.h"
#include "fuzz_check.h"
#include "platform/core/outside_text.h"
#include "platform/core/storage.h"
#include "platform/headless/headless_driver.h"
#include "platform/sim/sdk_simulated.h"
#include "records/record_files.h"
#include "services/play_instant_games.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  HeadlessOptions o;
  o.draw = false;
  o.quietLog = true;
  o.config = "InstantGames";
  o.os = "web";
  o.sdk.delay = 1;
  o.sdk.slot = SdkSimSettings::Slot::Text;
  o.sdk.slotText = R"({"progress.dat":{"level":2},"SessionsCount.dat":{"count":1}})";
  HeadlessDriver d(o, registerScreens, kFirstScreen);
  d.storage().saveMap(kProgressFile, {{kProgressKey, 5}});
  d.frames(20);  // the start's own sign-in, list, reading and commit
  d.sdks().takeCalls();

  nlohmann::json event = {{"type", "saved_games"}, {"success", true}};
  event["snapshots"] = std::string(fuzzText(data, size));
  FUZZ_CHECK(d.sdkEvent("cloud " + jsonText(event)), "a map always goes in");
  d.frames(10);

  int reads = 0, creates = 0;
  for (const SdkCall& c : d.sdks().takeCalls()) {
    if (c.sdk != "cloud") continue;
    FUZZ_CHECK(c.args.is_array() && !c.args.empty() && c.args[0] == kCloudSlotName, c.call.c_str());
    reads += c.call == "openSlot";
    creates += c.call == "createSlot";
  }
  FUZZ_CHECK(creates <= 1 && reads <= 1 + creates, "one reading, or one new slot and its first write");
  PlayInstantGames* sync = d.runtime().first<PlayInstantGames>();
  FUZZ_CHECK(sync, "the cloud sync stays");
  FUZZ_CHECK(!(creates && reads > 1), "a new slot is never read");
  auto progress = d.storage().loadMap(kProgressFile);
  FUZZ_CHECK(progress && progress->value(kProgressKey, 0.0) >= 5, "progress never goes back");
  return 0;
}
