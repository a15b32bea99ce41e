/*
 * Settles the player's consent and then keeps ads loaded, driven by the SDK's events. onCreate
 * only starts the SDK; each later step waits for an event in onAsync: initialized, consent info
 * updated, form loaded, form dismissed, ads loaded. A failure along the consent path falls back to
 * non-personalized ads instead of stopping. Without an SDK the calls do nothing.
 */
#include "services/ads_mobile.h"

#include "platform/core/runtime.h"
#include "services/configuration.h"
#include "services/lifecycle.h"
#include "services/sdk_events.h"

namespace {
ConsentAdSdk* ads() {
  Sdks* sdk = configurationSdks();
  return sdk ? &sdk->consentAds() : nullptr;
}
}  // namespace

void Ads_Mobile::dumpFields(nlohmann::ordered_json& out) const {
  out["status"] = status;
  out["type"] = type;
}

void Ads_Mobile::onCreate() {
  if (!isConfiguration(kConfigMobile)) {
    destroy();
    return;
  }
  // The entity has to outlive room changes, since the events it waits for can arrive on a later
  // screen.
  persistent = true;
  status = "UNKNOWN";
  type = "UNKNOWN";
  if (ConsentAdSdk* a = ads()) {
    a->setAppMuted(true);
    a->initialize();
  }
}

void Ads_Mobile::updateConsentStrings() {
  ConsentAdSdk* a = ads();
  if (!a) return;
  static const char* const kStatus[] = {"UNKNOWN", "NOT_REQUIRED", "REQUIRED", "OBTAINED"};
  static const char* const kType[] = {"UNKNOWN", "NON_PERSONALIZED", "PERSONALIZED", "DECLINED"};
  int s = a->consentStatus();
  // A code outside 0 to 3 keeps the previous string and is not used as an index.
  if (s >= 0 && s <= 3) status = kStatus[s];
  int t = a->consentType();
  if (t >= 0 && t <= 3) type = kType[t];
}

void Ads_Mobile::loadAllAds() {
  ConsentAdSdk* a = ads();
  if (!a) return;
  a->loadBanner(6, true);
  a->loadInterstitial();
  a->loadRewardedVideo();
  a->loadRewardedInterstitial();
}

void Ads_Mobile::showDebugInfo() {
  ConsentAdSdk* a = ads();
  if (!a) return;
  switch (a->consentType()) {
    case 2:
      runtime().log("PERSONALIZED");
      break;
    case 1:
      runtime().log("NON_PERSONALIZED");
      break;
    case 0:
      runtime().log("UNKNOWN");
      break;
    default:
      break;
  }
}

void Ads_Mobile::onAsync(const AsyncEvent& event) {
  auto t = sdkEventType(event, kConsentAdEvents, "Ads_Mobile");
  ConsentAdSdk* a = ads();
  if (!t || !a) return;
  const std::string& e = *t;
  auto fallBack = [&] {
    // Set before the loads, so that the ads are requested under the fallback.
    a->setFallbackToNonPersonalized(true);
    loadAllAds();
  };
  if (e == "initialized") {
    a->requestConsentInfoUpdate(1);
  } else if (e == "consent_info_updated") {
    updateConsentStrings();
    // 2 is REQUIRED in kStatus, so ads wait for the form to be dismissed or to fail. With any
    // other status they load at once.
    if (a->consentStatus() == 2)
      a->loadConsentForm();
    else
      loadAllAds();
  } else if (e == "consent_info_update_failed") {
    updateConsentStrings();
    fallBack();
  } else if (e == "consent_form_loaded") {
    a->showConsentForm();
  } else if (e == "consent_form_load_failed" || e == "consent_form_show_failed") {
    fallBack();
  } else if (e == "consent_form_dismissed") {
    showDebugInfo();
    updateConsentStrings();
    loadAllAds();
  } else if (e == "interstitial_show_failed" || e == "interstitial_dismissed") {
    // A dismissed ad is used up, so the next one is requested now. The two rewarded kinds below do
    // the same, each reloading only itself.
    a->loadInterstitial();
  } else if (e == "rewarded_showed") {
    LifeCycle_ShowRewardAd_Callback(true);
  } else if (e == "rewarded_show_failed" || e == "rewarded_dismissed") {
    a->loadRewardedVideo();
  } else if (e == "rewarded_interstitial_show_failed" || e == "rewarded_interstitial_dismissed") {
    a->loadRewardedInterstitial();
  }
  // Loads, load failures, the interstitial's fully-shown and the reward-earned events of the
  // rewarded kinds ask nothing: a hint is granted on the fully-shown video alone.
}
