#pragma once
#include "platform/core/entity.h"

// The placement ad SDK's adapter ("Mobile Quorvane"): starts the SDK and its banner,
// interstitial and rewarded video parts, keeps an interstitial loading, and reports a rewarded
// video's outcome to the hint. It keeps no state.
class Ads_Mobile_Quorvane : public Entity {
 public:
  std::string_view kind() const override { return "Ads_Mobile_Quorvane"; }
  void onCreate() override;
  void onAsync(const AsyncEvent& event) override;
};
