/*
 * Runs the placement ad SDK from creation and turns its events into new requests. Creation starts
 * the SDK and its three ad kinds. Each later event is logged, checked, and matched by its type to
 * at most one action.
 */
#include "services/ads_mobile_quorvane.h"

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
  // In any other configuration the entity removes itself before it touches the SDK.
  if (!isConfiguration(kConfigMobileQuorvane)) {
    destroy();
    return;
  }
  persistent = true;
  PlacementAdSdk* a = ads();
  // Without SDKs the entity stays but starts nothing, and onAsync stops at its own null check.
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

void Ads_Mobile_Quorvane::onAsync(const AsyncEvent& event) {
  if (event.name != kPlacementAdEvents) return;
  runtime().log("Ads_Mobile_Quorvane: " + sdkEventText(event.data));
  auto t = sdkEventType(event, kPlacementAdEvents, "Ads_Mobile_Quorvane");
  PlacementAdSdk* a = ads();
  if (!t || !a) return;
  const std::string& e = *t;
  if (e == "banner_initialized") {
    a->createBanner("DefaultBanner", kBannerPosition, true);
  } else if (e == "interstitial_initialized" || e == "interstitial_load_failed" ||
             e == "interstitial_show_succeeded" || e == "interstitial_show_failed") {
    // A failed load is retried at once, every time: the SDK paces its own fills.
    a->loadInterstitial();
  } else if (e == "rewarded_video_rewarded") {
    // Only this event grants the hint; the video merely being shown does not.
    LifeCycle_ShowRewardAd_Callback(true);
  } else if (e == "rewarded_video_show_failed") {
    // A false result makes the callback return at once, so no hint starts.
    LifeCycle_ShowRewardAd_Callback(false);
  } else if (e == "offerwall_credited") {
    if (Dialogs* d = runtime().services().dialogs) d->message(sdkEventText(event.data));
  }
}
