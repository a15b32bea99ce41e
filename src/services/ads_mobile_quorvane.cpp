#include "services/ads_mobile_quorvane.h"

#include <algorithm>
#include <string>

#include "platform/core/runtime.h"
#include "services/configuration.h"
#include "services/lifecycle.h"
#include "services/sdk_events.h"

namespace {
PlacementAdSdk* ads() {
  Sdks* sdk = configurationSdks();
  return sdk ? &sdk->placementAds() : nullptr;
}
constexpr int kBannerPosition = 3;
}  // namespace

void Ads_Mobile_Quorvane::onCreate() {
  if (!isConfiguration(kConfigMobileQuorvane)) {
    destroy();
    return;
  }
  persistent = true;
  PlacementAdSdk* a = ads();
  if (!a) return;
  a->setClientSideCallbacks(true);
  a->init();
  a->initBanner();
  a->initInterstitial();
  a->initRewardedVideo();
  runtime().log("Ads_Mobile_Quorvane: integration check begins");
  a->validateIntegration();
  runtime().log("Ads_Mobile_Quorvane: integration check ends");
}

void Ads_Mobile_Quorvane::dumpFields(nlohmann::ordered_json& out) const {
  out["retryFrames"] = retryFrames;
  out["failuresInRow"] = failuresInRow;
}

void Ads_Mobile_Quorvane::onAlarm(int index) {
  if (index != 0) return;
  if (PlacementAdSdk* a = ads()) a->loadInterstitial();
}

void Ads_Mobile_Quorvane::onAsync(const AsyncEvent& event) {
  if (event.name != kPlacementAdEvents) return;
  auto t = sdkEventType(event, kPlacementAdEvents, "Ads_Mobile_Quorvane");
  const bool failedLoad = t && *t == "interstitial_load_failed";
  // A load that keeps failing is said once, when it starts failing, and again only when
  // something else happens: not once per try.
  if (!failedLoad || failuresInRow == 0) runtime().log("Ads_Mobile_Quorvane: " + sdkEventText(event.data));
  PlacementAdSdk* a = ads();
  if (!t || !a) return;
  const std::string& e = *t;
  if (e == "banner_initialized") {
    a->createBanner("DefaultBanner", kBannerPosition, true);
  } else if (failedLoad) {
    // Retried after a wait that grows with each failure in a row; one retry waits at a time.
    ++failuresInRow;
    retryFrames = retryFrames == 0 ? kFirstRetryFrames : std::min(retryFrames * 2, kMaxRetryFrames);
    if (alarm[0] < 0) alarm[0] = retryFrames;
  } else if (e == "interstitial_ready") {
    if (failuresInRow > 0)
      runtime().log("Ads_Mobile_Quorvane: an interstitial loaded after " + std::to_string(failuresInRow) +
                    " failed load(s)");
    failuresInRow = 0;
    retryFrames = 0;
  } else if (e == "interstitial_initialized" || e == "interstitial_show_succeeded" ||
             e == "interstitial_show_failed") {
    // The next interstitial is asked for at once, unless a retry is already waiting.
    if (alarm[0] < 0) a->loadInterstitial();
  } else if (e == "rewarded_video_rewarded") {
    LifeCycle_ShowRewardAd_Callback(true);
  } else if (e == "rewarded_video_show_failed") {
    LifeCycle_ShowRewardAd_Callback(false);
  } else if (e == "offerwall_credited") {
    if (Dialogs* d = runtime().services().dialogs) d->message(sdkEventText(event.data));
  }
}
