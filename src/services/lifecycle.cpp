/*
 * Routes moments of play to the SDK of the running configuration. The hooks look up the SDKs
 * afresh and return when there are none. Rewarded results come together in one callback, which
 * starts the hint through a function the game registered beforehand. That function lives in the
 * runtime's game state, not in a global.
 */
#include "services/lifecycle.h"

#include <utility>

#include "platform/core/runtime.h"
#include "services/configuration.h"
#include "services/play_instant_games.h"
#include "services/review.h"
#include "text/translator.h"

namespace {

std::function<void()>& hintStarter(Runtime& runtime) {
  return lifecycleHooks(runtime).hintStarter;
}

// Interstitials are considered only after the first levels, and then one time in five.
constexpr int kAdLevelThreshold = 3;
// The upper bound of the random draw; a draw below 1 lets the ad through.
constexpr double kAdChance = 5;

}  // namespace

void LifeCycle_GameCreated() {
  Sdks* sdk = configurationSdks();
  if (sdk && isConfiguration(kConfigPoki)) sdk->portal().init();
}

void LifeCycle_GamePlay_Start() {
  Sdks* sdk = configurationSdks();
  if (sdk && isConfiguration(kConfigPoki)) sdk->portal().gameplayStart();
}

void LifeCycle_GamePlay_End() {
  Sdks* sdk = configurationSdks();
  if (sdk && isConfiguration(kConfigPoki)) sdk->portal().gameplayStop();
}

void LifeCycle_Level_Success() {
  PlayInstantGames_Update();
}

void LifeCycle_ShowAd() {
  Runtime& r = rt();
  // With a threshold of 3, level 3 stops here and level 4 goes on to the draw.
  if (r.game().level <= kAdLevelThreshold) return;
  if (r.random(kAdChance) >= 1) return;
  Sdks* sdk = configurationSdks();
  if (!sdk) return;
  if (isConfiguration(kConfigPoki)) {
    sdk->portal().commercialBreak("CommercialBreak", LifeCycle_ShowAd_Callback);
  } else if (isConfiguration(kConfigInstantGames)) {
    sdk->instantGames().showInterstitial(LifeCycle_ShowAd_Callback);
  } else if (isConfiguration(kConfigMobile)) {
    // No completion is passed here, unlike in the two branches above.
    sdk->consentAds().showInterstitial();
  } else if (isConfiguration(kConfigMobileQuorvane)) {
    PlacementAdSdk& ads = sdk->placementAds();
    // A capped placement is skipped, and so is one with no ad ready; nothing is queued for later.
    if (ads.isPlacementCapped("DefaultInterstitial")) return;
    if (ads.isInterstitialReady()) ads.showInterstitial("DefaultInterstitial");
  }
}

// Play does not wait on an interstitial, so its end needs no work.
void LifeCycle_ShowAd_Callback() {}

void LifeCycle_ShowRewardAd() {
  Sdks* sdk = configurationSdks();
  if (!sdk) return;
  if (isConfiguration(kConfigPoki)) {
    sdk->portal().rewardedBreak("RewardedBreak", LifeCycle_ShowRewardAd_Callback);
  } else if (isConfiguration(kConfigInstantGames)) {
    sdk->instantGames().showRewardedVideo(LifeCycle_ShowRewardAd_Callback);
  } else if (isConfiguration(kConfigMobile)) {
    sdk->consentAds().showRewardedVideo();
  } else if (isConfiguration(kConfigMobileQuorvane)) {
    PlacementAdSdk& ads = sdk->placementAds();
    // When capped or unavailable, no video is shown and the callback is not called from here, so
    // no hint starts.
    if (ads.isPlacementCapped("DefaultRewardedVideo")) return;
    if (ads.isRewardedVideoAvailable()) ads.showRewardedVideo("DefaultRewardedVideo");
  }
}

void LifeCycle_ShowRewardAd_Callback(bool granted) {
  if (!granted) return;
  // An empty function means no starter was registered, and calling it would throw.
  if (const std::function<void()>& start = hintStarter(rt())) start();
}

void LifeCycle_Share() {
  Sdks* sdk = configurationSdks();
  if (!sdk) return;
  if (isConfiguration(kConfigMobile)) {
    sdk->share().share(Trans("title"), "text/plain", kShareContent);
  } else if (isConfiguration(kConfigWeb)) {
    // The page shares its own address (no content of ours: the address is where it is served).
    sdk->share().share(Trans("title"), "text/uri-list", "");
  }
}

// The marker file is looked up last, only for level 10 on a mobile build.
bool reviewDueAfter(int completedLevel) {
  return isMobileConfiguration() && completedLevel == 10 && !reviewDone();
}

LifecycleHooks& lifecycleHooks(Runtime& runtime) {
  return runtime.game().part<LifecycleHooks>();
}

// A second call replaces the earlier starter, since hintStarter returns a reference to the stored
// function.
void setHintStarter(Runtime& runtime, std::function<void()> start) {
  hintStarter(runtime) = std::move(start);
}
