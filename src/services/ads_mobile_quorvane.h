#pragma once
#include "platform/core/entity.h"

// The placement ad SDK's adapter ("Mobile Quorvane"): starts the SDK and its banner,
// interstitial and rewarded video parts, keeps an interstitial loading, and reports a rewarded
// video's outcome to the hint. Its only state is the pace of retries after failed loads: a
// device without a fill (offline, no ads for its region) would otherwise ask again every frame
// for as long as the game runs, and log each answer.
class Ads_Mobile_Quorvane : public Entity {
 public:
  // The first retry after a failed interstitial load waits this long; each further failure in
  // a row doubles the wait, up to the cap. A loaded interstitial starts the pace again.
  static constexpr int kFirstRetryFrames = 60;
  static constexpr int kMaxRetryFrames = 60 * 60;

  std::string_view kind() const override { return "Ads_Mobile_Quorvane"; }
  void onCreate() override;
  void onAlarm(int index) override;
  void onAsync(const AsyncEvent& event) override;
  void dumpFields(nlohmann::ordered_json& out) const override;

  int retryFrames = 0;    // the wait before the next retry; 0 while loads succeed
  int failuresInRow = 0;  // failed interstitial loads since the last one that loaded
};
