#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

struct AsyncEvent;
class Graphics;

// The platform SDKs the game's services talk to, one interface per kind. Completions run and
// events arrive on the frame loop's thread, between frames; no call waits for an answer.
// Events reach the entities as asynchronous events named after their SDK (the `k*Events`
// names below) whose data is a key-value map with at least a `type`.

inline constexpr char kConsentAdEvents[] = "consent_ads";
inline constexpr char kPlacementAdEvents[] = "placement_ads";
inline constexpr char kCloudEvents[] = "cloud";
inline constexpr char kShareEvents[] = "share";

// A web portal's SDK: gameplay notices, commercial and rewarded breaks.
class PortalSdk {
 public:
  virtual ~PortalSdk() = default;
  virtual void init() = 0;
  virtual void gameplayStart() = 0;
  virtual void gameplayStop() = 0;
  virtual void commercialBreak(const std::string& tag, std::function<void()> done) = 0;
  // `done` hears whether the reward was earned.
  virtual void rewardedBreak(const std::string& tag, std::function<void(bool)> done) = 0;
};

// An instant-games platform's SDK: a start-up chain and ads by placement id.
class InstantGamesSdk {
 public:
  virtual ~InstantGamesSdk() = default;
  virtual void initializeAsync(std::function<void()> done) = 0;
  virtual void startGameAsync(std::function<void()> done) = 0;
  virtual void setLoadingProgress(int percent) = 0;
  virtual nlohmann::json entryPointData() = 0;
  using LoadDone = std::function<void(bool success, const std::string& message)>;
  virtual void loadBanner(const std::string& placementId, LoadDone done) = 0;
  virtual void loadInterstitial(const std::string& placementId, LoadDone done) = 0;
  virtual void loadRewardedVideo(const std::string& placementId, LoadDone done) = 0;
  virtual void showInterstitial(std::function<void()> done) = 0;
  // `done` hears whether the reward was earned.
  virtual void showRewardedVideo(std::function<void(bool)> done) = 0;
};

// An ad SDK that asks for the user's consent first. Codes of consentStatus(): 0 unknown,
// 1 not required, 2 required, 3 obtained; of consentType(): 0 unknown, 1 non-personalised,
// 2 personalised, 3 declined. Its events (`kConsentAdEvents`), by `type`: initialized,
// consent_info_updated, consent_info_update_failed, consent_form_loaded,
// consent_form_load_failed, consent_form_dismissed, consent_form_show_failed; then for each of
// banner, interstitial, rewarded, rewarded_interstitial: _loaded, _load_failed, _showed
// (fully shown), _show_failed, _dismissed, _reward_earned.
class ConsentAdSdk {
 public:
  virtual ~ConsentAdSdk() = default;
  virtual void setAppMuted(bool muted) = 0;
  virtual void initialize() = 0;
  virtual void requestConsentInfoUpdate(int mode) = 0;
  virtual int consentStatus() = 0;
  virtual int consentType() = 0;
  virtual void loadConsentForm() = 0;
  virtual void showConsentForm() = 0;
  virtual void setFallbackToNonPersonalized(bool on) = 0;
  virtual void loadBanner(int size, bool showWhenLoaded) = 0;
  virtual void loadInterstitial() = 0;
  virtual void loadRewardedVideo() = 0;
  virtual void loadRewardedInterstitial() = 0;
  virtual void showInterstitial() = 0;
  virtual void showRewardedVideo() = 0;
};

// An ad SDK addressed by named placements, with capping and an offerwall. Its events
// (`kPlacementAdEvents`), by `type`: banner_initialized, banner_loaded, banner_load_failed, ...;
// interstitial_initialized, interstitial_ready, interstitial_load_failed, interstitial_opened,
// interstitial_show_succeeded, interstitial_show_failed, interstitial_closed;
// rewarded_video_initialized, rewarded_video_opened, rewarded_video_rewarded,
// rewarded_video_show_failed, rewarded_video_closed, ...; offerwall_credited, ...
class PlacementAdSdk {
 public:
  virtual ~PlacementAdSdk() = default;
  virtual void setClientSideCallbacks(bool on) = 0;
  virtual void init() = 0;
  virtual void initBanner() = 0;
  virtual void initInterstitial() = 0;
  virtual void initRewardedVideo() = 0;
  virtual void validateIntegration() = 0;
  virtual void createBanner(const std::string& placement, int position, bool show) = 0;
  virtual void loadInterstitial() = 0;
  virtual bool isPlacementCapped(const std::string& placement) = 0;
  virtual bool isInterstitialReady() = 0;
  virtual void showInterstitial(const std::string& placement) = 0;
  virtual bool isRewardedVideoAvailable() = 0;
  virtual void showRewardedVideo(const std::string& placement) = 0;
};

class AnalyticsSdk {
 public:
  virtual ~AnalyticsSdk() = default;
  // `params` is the event's parameters as JSON text.
  virtual void logEvent(const std::string& name, const std::string& params) = 0;
};

// Local reminders by id: a reminder scheduled under an id that is still pending replaces it only
// if the system says so, so whoever changes one cancels it first.
class NotificationSdk {
 public:
  virtual ~NotificationSdk() = default;
  virtual void schedule(const std::string& id, long long delaySeconds, const std::string& title,
                        const std::string& body, const std::string& data) = 0;
  // Withdraws the pending reminder of that id; none pending is no fault.
  virtual void cancel(const std::string& id) = 0;
};

// Saved games in the cloud. Its events (`kCloudEvents`), by `type`: sign_in_status (`success`,
// `isAuthenticated`), saved_games (`success`, `snapshots`: JSON text of an array of records
// with `uniqueName`), slot_opened (`success`, `ind`: the request id answered, `data`: the slot's
// content), commit_finished (`success`).
class CloudSaveSdk {
 public:
  virtual ~CloudSaveSdk() = default;
  virtual void checkSignedIn() = 0;
  virtual void signIn() = 0;
  virtual void listSavedGames(bool forceReload) = 0;
  // Returns the request id that the slot_opened event will carry.
  virtual int openSlot(const std::string& name) = 0;
  virtual void createSlot(const std::string& name, const std::string& description, const std::string& data,
                          const std::string& image) = 0;
  virtual void commitAndClose(const std::string& name, const std::string& description,
                              const std::string& data, const std::string& image) = 0;
  virtual void discardAndClose(const std::string& name) = 0;
};

// The system's share sheet. A page shares with the browser's own sheet, else it puts the
// address on the clipboard; it tells how with an event (`kShareEvents`) of type `share_result`
// whose `how` is "shared", "copied", "cancelled" or "failed".
class ShareSdk {
 public:
  virtual ~ShareSdk() = default;
  virtual void share(const std::string& title, const std::string& mimeType, const std::string& content) = 0;
};

class StoreReviewSdk {
 public:
  virtual ~StoreReviewSdk() = default;
  virtual void requestReview() = 0;
};

// The iOS tracking permission. Status codes: 0 not yet asked, 1 restricted, 2 denied,
// 3 authorised.
class TrackingSdk {
 public:
  virtual ~TrackingSdk() = default;
  virtual bool available() = 0;
  virtual int status() = 0;
  virtual void request() = 0;
};

// One call the game made to an SDK, as the dump lists it.
struct SdkCall {
  std::string sdk, call;
  nlohmann::json args = nlohmann::json::array();
};

// All SDKs of one platform, with the runtime's side of their delivery.
class Sdks {
 public:
  virtual ~Sdks() = default;
  virtual PortalSdk& portal() = 0;
  virtual InstantGamesSdk& instantGames() = 0;
  virtual ConsentAdSdk& consentAds() = 0;
  virtual PlacementAdSdk& placementAds() = 0;
  virtual AnalyticsSdk& analytics() = 0;
  virtual NotificationSdk& notifications() = 0;
  virtual CloudSaveSdk& cloud() = 0;
  virtual ShareSdk& share() = 0;
  virtual StoreReviewSdk& review() = 0;
  virtual TrackingSdk& tracking() = 0;

  // Between frames: completions that are due run, events that are due are handed to `post`.
  virtual void pump(const std::function<void(AsyncEvent)>& post) = 0;
  // Calls made since the last take (empty for SDKs that keep none), and how many of them were
  // not kept.
  virtual std::vector<SdkCall> takeCalls() { return {}; }
  virtual std::size_t droppedCalls() const { return 0; }

  // An advertisement that covers the game (the simulation's stand-in for an ad's own screen).
  virtual bool adShowing() const { return false; }
  virtual void drawAd(Graphics& g) { (void)g; }
  // A press at a window pixel while an ad shows; true when the ad took it.
  virtual bool pressAd(double windowX, double windowY) {
    (void)windowX, (void)windowY;
    return false;
  }
};
