#pragma once
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/core/sdk.h"

class Clock;
class Log;
class Storage;

// How the simulated SDKs answer, from a settings text "KEY=VALUE,...":
//   reward=granted|denied|fail   a rewarded ad: earns the reward, is closed early, fails to show
//   consent=not-required|required|fail   the consent ad SDK's consent information
//   capped=PLACEMENT             the placement ad SDK reports it capped (may repeat)
//   ready=0|1                    the placement ad SDK has an ad ready
//   signed-in=0|1                the cloud saved-games player is signed in
//   load=ok|fail                 ad loads succeed or fail
//   tracking=0|1|2|3             the tracking permission's status
//   delay=N                      frames before an answer arrives (0 to 600)
//   ad-frames=N                  frames a shown ad lasts without a window (1 to 3600)
//   slot=none|empty|TEXT         the cloud slot at start instead of the stored one; TEXT takes
//                                the rest of the settings, commas included
struct SdkSimSettings {
  enum class Reward { Granted, Denied, Fail };
  enum class Consent { NotRequired, Required, Fail };
  enum class Slot { Stored, None, Empty, Text };
  Reward reward = Reward::Granted;
  Consent consent = Consent::NotRequired;
  std::set<std::string> capped;
  bool ready = true;
  bool signedIn = true;
  bool loadOk = true;
  int tracking = 0;
  int delay = 2;
  int adFrames = 5;
  Slot slot = Slot::Stored;
  std::string slotText;
};

struct SdkSettingsResult {
  std::optional<SdkSimSettings> settings;
  std::string error;  // one line naming the unknown keys or values
};
SdkSettingsResult parseSdkSettings(const std::string& text);

// The SDK names of events and of the dump's calls.
bool isSimulatedSdkName(const std::string& name);

// The file in the data folder that keeps the simulated cloud slots between launches.
inline constexpr char kSimulatedCloudFile[] = "sdk_cloud.dat";

// Every SDK as a small deterministic actor: each call is recorded with its arguments and
// answered `delay` frames later with the events and completions a real SDK would give. A shown
// advertisement covers the game: in a window it counts down 3 seconds, then offers a close
// button; without one it ends after `adFrames` frames. Calls are kept for takeCalls() only
// without a window, the most recent 1000 between two takes.
class SimulatedSdks : public Sdks {
 public:
  SimulatedSdks(SdkSimSettings settings, Storage* storage, Log* log, Clock* clock, bool window);
  ~SimulatedSdks() override;

  PortalSdk& portal() override;
  InstantGamesSdk& instantGames() override;
  ConsentAdSdk& consentAds() override;
  PlacementAdSdk& placementAds() override;
  AnalyticsSdk& analytics() override;
  NotificationSdk& notifications() override;
  CloudSaveSdk& cloud() override;
  ShareSdk& share() override;
  StoreReviewSdk& review() override;
  TrackingSdk& tracking() override;

  void pump(const std::function<void(AsyncEvent)>& post) override;
  std::vector<SdkCall> takeCalls() override;
  std::size_t droppedCalls() const override;

  bool adShowing() const override;
  void drawAd(Graphics& g) override;
  bool pressAd(double windowX, double windowY) override;

  // Whole seconds left on the ad's countdown (0 once the close button shows); for the window.
  int adSecondsLeft() const;
  // The cloud slots as they stand (name to content).
  const std::map<std::string, std::string>& slots() const;

  struct Core;

 private:
  struct Actors;
  std::unique_ptr<Core> core_;
  std::unique_ptr<Actors> actors_;
};
