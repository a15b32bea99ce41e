/*
 * Starts the instant-games SDK in its own configuration and removes itself in any other. Start-up
 * is a chain: initialising leads to starting the game, whose completion reports full loading and
 * stores the entry point data.
 */
#include "services/instant_games.h"

#include "platform/core/runtime.h"
#include "services/configuration.h"

namespace {

InstantGamesSdk::LoadDone logLoad(const char* adKind) {
  // The lambda keeps the bare pointer, not a copy, so adKind must outlive the load; the string
  // literals passed below do.
  return [adKind](bool success, const std::string& message) {
    rt().log(std::string("InstantGames: ") + adKind + " loaded: " + (success ? "true" : "false"));
    if (!success) rt().log("exception: " + message);
  };
}

}  // namespace

void InstantGames::onCreate() {
  if (!isConfiguration(kConfigInstantGames)) {
    destroy();
    return;
  }
  persistent = true;
  EntryPointData = nlohmann::json::object();
  Sdks* sdk = configurationSdks();
  if (!sdk) return;
  InstantGamesSdk& ig = sdk->instantGames();
  // The completions may run after this entity is gone (the game quits): they find it afresh.
  ig.initializeAsync([] {
    Sdks* s = configurationSdks();
    if (!s) return;
    s->instantGames().startGameAsync([] {
      Sdks* s2 = configurationSdks();
      if (!s2) return;
      s2->instantGames().setLoadingProgress(100);
      nlohmann::json data = s2->instantGames().entryPointData();
      // If the entity is gone by now, the data is dropped.
      if (InstantGames* self = rt().first<InstantGames>()) self->EntryPointData = std::move(data);
    });
  });
  ig.loadBanner(kInstantBannerId, logLoad("banner"));
  ig.loadInterstitial(kInstantInterstitialId, logLoad("interstitial"));
  ig.loadRewardedVideo(kInstantRewardedId, logLoad("rewarded video"));
}
