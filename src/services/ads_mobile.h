#pragma once
#include <string>

#include "platform/core/entity.h"

// The consent ad SDK's adapter ("Mobile"): starts the SDK, walks the user-consent step, loads
// the ads once it has ended one way or another, keeps them loaded, and grants a hint when a
// rewarded video was fully shown.
class Ads_Mobile : public Entity {
 public:
  std::string_view kind() const override { return "Ads_Mobile"; }
  void dumpFields(nlohmann::ordered_json& out) const override;
  void onCreate() override;
  void onAsync(const AsyncEvent& event) override;

  // Refreshes `status` and `type` from the SDK's codes (other codes leave them as they are).
  void updateConsentStrings();
  // The four loads: banner (6, shown when loaded), interstitial, rewarded video, rewarded
  // interstitial.
  void loadAllAds();
  // The consent type's name to the debug log.
  void showDebugInfo();

  std::string status = "UNKNOWN";
  std::string type = "UNKNOWN";
};
