/*
 * Simulates the platform SDKs a game talks to, such as ads, consent, cloud saves and reminders.
 * The SDK objects share one Core, which holds the settings, the recorded calls, a queue of
 * answers, the one ad on screen and the cloud slots. A call that has an answer puts a callback in
 * the queue; each pump() counts one frame, ends the ad if its time has come and delivers the
 * answers that are due. drawAd() shows the ad and leaves behind the scale and edge that pressAd()
 * needs to find the close button.
 */
#include "platform/sim/sdk_simulated.h"

#include <algorithm>
#include <ctime>

#include "platform/core/async_event.h"
#include "platform/core/entity.h"
#include "platform/core/graphics.h"
#include "platform/core/log.h"
#include "platform/core/numbers.h"
#include "platform/core/outside_text.h"
#include "platform/core/recent_list.h"
#include "platform/core/runtime.h"
#include "platform/core/storage.h"

namespace {

using json = nlohmann::json;

const char* const kSdkNames[] = {"portal",    "instant_games", "consent_ads", "placement_ads",
                                 "analytics", "notifications", "cloud",       "share",
                                 "review",    "tracking"};

// Leaves out untouched on failure, so the setting keeps its default while the caller reports the
// item as bad.
bool parseInt(const std::string& s, int min, int max, int& out) {
  auto n = parseWholeNumber(s, min, max);
  if (n) out = static_cast<int>(*n);
  return n.has_value();
}

bool parseFlag(const std::string& s, bool& out) {
  if (s == "0" || s == "1") {
    out = s == "1";
    return true;
  }
  return false;
}

std::string calendarText(std::int64_t unixSeconds) {
  std::time_t t = static_cast<std::time_t>(unixSeconds);
  std::tm local{};
  localtime_r(&t, &local);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &local);
  return buf;
}

// The ad overlay's layout, in units of a 1080 x 1920 portrait box fitted inside the window.
constexpr double kRefWidth = 1080, kRefHeight = 1920;
// Radius of the close button, and how far its centre lies from the top and right edges, which
// leaves 46 units between the circle and each of them.
constexpr double kCloseR = 64, kCloseInset = 110;

// Messages quote at most this many characters of the settings given.
constexpr std::size_t kShownSettingCharacters = 200;

}  // namespace

bool isSimulatedSdkName(const std::string& name) {
  return std::find(std::begin(kSdkNames), std::end(kSdkNames), name) != std::end(kSdkNames);
}

SdkSettingsResult parseSdkSettings(const std::string& text) {
  // Starts from the defaults, so an empty text is no error. Bad items are gathered before giving
  // up, so that one message can name several. A key given twice takes the later value, except that
  // capped placements add up.
  SdkSimSettings s;
  std::vector<std::string> bad;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t comma = text.find(',', at);
    std::string item = text.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
    std::size_t eq = item.find('=');
    std::string key = item.substr(0, eq), value = eq == std::string::npos ? "" : item.substr(eq + 1);
    bool ok = eq != std::string::npos;
    if (ok && key == "slot") {
      // A slot's content is a bundle with commas of its own: it takes the rest of the text.
      value = text.substr(at + eq + 1);
      // With "delay=2,slot=a,b" the item starts at 8 and its content at 13, giving "a,b". The loop
      // ends after this item, so slot has to be the last setting.
      comma = std::string::npos;
      if (value == "none")
        s.slot = SdkSimSettings::Slot::None;
      else if (value == "empty")
        s.slot = SdkSimSettings::Slot::Empty;
      else
        s.slot = SdkSimSettings::Slot::Text, s.slotText = value;
    } else if (ok && key == "reward") {
      ok = value == "granted" || value == "denied" || value == "fail";
      s.reward = value == "granted"  ? SdkSimSettings::Reward::Granted
                 : value == "denied" ? SdkSimSettings::Reward::Denied
                                     : SdkSimSettings::Reward::Fail;
    } else if (ok && key == "consent") {
      ok = value == "required" || value == "not-required" || value == "fail";
      s.consent = value == "required"       ? SdkSimSettings::Consent::Required
                  : value == "not-required" ? SdkSimSettings::Consent::NotRequired
                                            : SdkSimSettings::Consent::Fail;
    } else if (ok && key == "capped") {
      ok = !value.empty();
      s.capped.insert(value);
    } else if (ok && key == "ready") {
      ok = parseFlag(value, s.ready);
    } else if (ok && key == "signed-in") {
      ok = parseFlag(value, s.signedIn);
    } else if (ok && key == "load") {
      ok = value == "ok" || value == "fail";
      s.loadOk = value == "ok";
    } else if (ok && key == "tracking") {
      ok = parseInt(value, 0, 3, s.tracking);
    } else if (ok && key == "delay") {
      ok = parseInt(value, 0, 600, s.delay);
    } else if (ok && key == "ad-frames") {
      ok = parseInt(value, 1, 3600, s.adFrames);
    } else {
      ok = false;
    }
    if (!ok) bad.push_back(item.empty() ? "(empty)" : item);
    if (comma == std::string::npos) break;
    at = comma + 1;
    // A comma at the very end puts at on the size, and the loop would stop without noticing the
    // empty item after it. So "ready=1," is refused just as "ready=1,,delay=2" is.
    if (at == text.size()) bad.push_back("(empty)");
  }
  if (!bad.empty()) {
    // The settings come from outside: one line, and never the whole of a huge one.
    std::string items;
    for (const std::string& b : bad) items += (items.empty() ? "" : " ") + b;
    return {std::nullopt, "zerindel: unknown --sdk settings: " + shownText(items, kShownSettingCharacters)};
  }
  return {s, ""};
}

// --- the shared core: calls, the answer schedule, the ad on screen, the cloud slots ----------

struct SimulatedSdks::Core {
  SdkSimSettings settings;
  // Storage, log and clock belong to the caller and may be null: slots are then not kept, log
  // lines are dropped, and reminders count from 0.
  Storage* storage;
  Log* log;
  Clock* clock;
  // True when the ads are closed by a press in a window; calls are then not recorded. False for
  // scripted runs, where an ad ends by its frame count.
  bool window;

  // Kept for takeCalls() between two takes; older ones are dropped and counted.
  static constexpr std::size_t kRecentCalls = 1000;
  RecentList<SdkCall> calls{kRecentCalls};
  // One answer in waiting: act runs in the first pump whose frame count has reached frame, and is
  // handed the function that posts events.
  struct Due {
    std::uint64_t frame;
    std::function<void(const std::function<void(AsyncEvent)>&)> act;
  };
  std::deque<Due> schedule;
  std::uint64_t frame = 0;

  struct Ad {
    std::string sdk;
    int frames = 0;
    bool closed = false;
    std::function<void(bool fullyShown)> end;
  };
  std::optional<Ad> ad;
  double adScale = 1;  // window pixels per overlay unit, from the last drawing
  double adRightEdge = kRefWidth;

  std::map<std::string, std::string> slots;
  int nextRequest = 0;

  void record(const std::string& sdk, const std::string& call, json args = json::array()) {
    // In a window nobody takes the calls: keeping them would only grow with the session.
    if (window) return;
    calls.push({sdk, call, std::move(args)});
  }
  void line(const std::string& text) {
    if (log) log->line(text);
  }
  void later(std::function<void(const std::function<void(AsyncEvent)>&)> act) {
    // With a delay of 3, a call made between pumps at frame 10 is due at 13, the third pump from
    // then. Delays of 0 and 1 both arrive at the next pump, as pump() raises the count before it
    // looks for due answers.
    schedule.push_back({frame + static_cast<std::uint64_t>(settings.delay), std::move(act)});
  }
  void event(const std::string& sdk, json data) {
    later([sdk, data = std::move(data)](const std::function<void(AsyncEvent)>& post) {
      AsyncEvent e;
      e.name = sdk;
      e.data = data;
      post(std::move(e));
    });
  }
  // Shows an ad; `end` hears whether it was shown to its end. One ad at a time: a second one
  // asked while the first shows fails at once.
  bool showAd(const std::string& sdk, std::function<void(bool)> end) {
    // The caller must then give its own failed answer, since end is not called for a refused ad.
    if (ad) return false;
    ad = Ad{sdk, 0, false, std::move(end)};
    return true;
  }
  void advanceAd() {
    if (!ad) return;
    ++ad->frames;
    // The count was raised just before, so an ad with ad-frames at 1 ends in the first pump after
    // it was shown. In a window the frame count plays no part here, and the ad stays until
    // pressAd() has marked it closed.
    bool over = window ? ad->closed : ad->frames >= settings.adFrames;
    if (!over) return;
    // The callback is moved out and the ad cleared before the call, because the callback may ask
    // for the next ad at once; with ad still set, showAd() would refuse it.
    auto end = std::move(ad->end);
    ad.reset();
    // Granted and Fail both give true, but a rewarded ad does not get here with Fail: the rewarded
    // calls turn it away before showing. Interstitial callbacks ignore the value.
    if (end) end(settings.reward != SdkSimSettings::Reward::Denied);
  }

  void loadSlots() {
    switch (settings.slot) {
      case SdkSimSettings::Slot::None:
        return;
      case SdkSimSettings::Slot::Empty:
        slots["PlayInstant_slot_"] = "";
        return;
      case SdkSimSettings::Slot::Text:
        slots["PlayInstant_slot_"] = settings.slotText;
        return;
      case SdkSimSettings::Slot::Stored:
        break;
    }
    // The Stored case. With no storage, no file or a file of another shape the slots start out
    // empty, and an entry whose content is not a string is left out.
    if (!storage) return;
    auto map = storage->loadMap(kSimulatedCloudFile);
    if (!map || !map->contains("slots") || !(*map)["slots"].is_object()) return;
    for (auto& [name, content] : (*map)["slots"].items())
      if (content.is_string()) slots[name] = content.get<std::string>();
  }
  // The whole map is written each time, whichever setting filled it. A failure is logged, and the
  // slots in memory stay as they are.
  void saveSlots() {
    if (!storage) return;
    json map = {{"slots", json::object()}};
    for (auto& [name, content] : slots) map["slots"][name] = content;
    if (!storage->saveMap(kSimulatedCloudFile, map)) line("cloud (simulated): could not keep the slots");
  }
};

namespace {

using Core = SimulatedSdks::Core;

class SimPortal : public PortalSdk {
 public:
  explicit SimPortal(Core& c) : c_(c) {}
  void init() override { c_.record("portal", "init"); }
  void gameplayStart() override { c_.record("portal", "gameplayStart"); }
  void gameplayStop() override { c_.record("portal", "gameplayStop"); }
  void commercialBreak(const std::string& tag, std::function<void()> done) override {
    c_.record("portal", "commercialBreak", {tag});
    // done is called either way: when the ad ends, or after the delay if another ad is already
    // showing. A game that waits for it can go on in both cases.
    if (!c_.showAd("portal", [done](bool) {
          if (done) done();
        }))
      c_.later([done](auto&) {
        if (done) done();
      });
  }
  void rewardedBreak(const std::string& tag, std::function<void(bool)> done) override {
    c_.record("portal", "rewardedBreak", {tag});
    // With Fail the left side is true and showAd() is not tried, so no ad appears and done(false)
    // comes after the delay. With Denied the ad does show, and done hears false at its end.
    if (c_.settings.reward == SdkSimSettings::Reward::Fail || !c_.showAd("portal", [done](bool earned) {
          if (done) done(earned);
        }))
      c_.later([done](auto&) {
        if (done) done(false);
      });
  }

 private:
  Core& c_;
};

class SimInstantGames : public InstantGamesSdk {
 public:
  explicit SimInstantGames(Core& c) : c_(c) {}
  void initializeAsync(std::function<void()> done) override {
    c_.record("instant_games", "initializeAsync");
    c_.later([done](auto&) {
      if (done) done();
    });
  }
  void startGameAsync(std::function<void()> done) override {
    c_.record("instant_games", "startGameAsync");
    c_.later([done](auto&) {
      if (done) done();
    });
  }
  void setLoadingProgress(int percent) override {
    c_.record("instant_games", "setLoadingProgress", {percent});
  }
  nlohmann::json entryPointData() override {
    c_.record("instant_games", "getEntryPointData");
    return nlohmann::json::object();
  }
  void loadBanner(const std::string& id, LoadDone done) override { load("loadBanner", id, nullptr, done); }
  void loadInterstitial(const std::string& id, LoadDone done) override {
    load("loadInterstitial", id, &interstitial_, done);
  }
  void loadRewardedVideo(const std::string& id, LoadDone done) override {
    load("loadRewardedVideo", id, &rewarded_, done);
  }
  void showInterstitial(std::function<void()> done) override {
    c_.record("instant_games", "showInterstitial");
    // interstitial_ turns true when the load's delayed answer goes out, so a first show asked
    // right after the load, before any pump, brings no ad, just done.
    if (!interstitial_ || !c_.showAd("instant_games", [done](bool) {
          if (done) done();
        }))
      c_.later([done](auto&) {
        if (done) done();
      });
  }
  void showRewardedVideo(std::function<void(bool)> done) override {
    c_.record("instant_games", "showRewardedVideo");
    bool shows = rewarded_ && c_.settings.reward != SdkSimSettings::Reward::Fail &&
                 c_.showAd("instant_games", [done](bool earned) {
                   if (done) done(earned);
                 });
    if (!shows)
      c_.later([done](auto&) {
        if (done) done(false);
      });
  }

 private:
  // A loaded placement stays loaded after it shows: this platform's ad instances are reused.
  void load(const char* call, const std::string& id, bool* loaded, LoadDone done) {
    c_.record("instant_games", call, {id});
    // The outcome is fixed at the time of the call. loaded points to a member of this object,
    // which sits on the heap with the other SDKs and is not copied, so the pointer still holds
    // when the answer goes out.
    bool ok = c_.settings.loadOk;
    c_.later([ok, loaded, done](auto&) {
      if (loaded) *loaded = ok;
      if (done) done(ok, ok ? "" : "ADS_NO_FILL: no ad to show for this placement");
    });
  }
  Core& c_;
  bool interstitial_ = false, rewarded_ = false;
};

class SimConsentAds : public ConsentAdSdk {
 public:
  explicit SimConsentAds(Core& c) : c_(c) {}
  void setAppMuted(bool muted) override { c_.record("consent_ads", "setAppMuted", {muted}); }
  void initialize() override {
    c_.record("consent_ads", "initialize");
    ev("initialized");
  }
  void requestConsentInfoUpdate(int mode) override {
    c_.record("consent_ads", "requestConsentInfoUpdate", {mode});
    // status_ changes at once and the event follows after the delay, so consentStatus() can give
    // the new value before consent_info_updated arrives. A failure leaves both status and type as
    // they were.
    switch (c_.settings.consent) {
      case SdkSimSettings::Consent::Fail:
        ev("consent_info_update_failed", {{"message", "consent information is out of reach"}});
        return;
      case SdkSimSettings::Consent::Required:
        status_ = 2;
        break;
      case SdkSimSettings::Consent::NotRequired:
        status_ = 1, type_ = 1;
        break;
    }
    ev("consent_info_updated");
  }
  int consentStatus() override {
    c_.record("consent_ads", "consentStatus");
    return status_;
  }
  int consentType() override {
    c_.record("consent_ads", "consentType");
    return type_;
  }
  void loadConsentForm() override {
    c_.record("consent_ads", "loadConsentForm");
    ev("consent_form_loaded");
  }
  void showConsentForm() override {
    c_.record("consent_ads", "showConsentForm");
    // The form offers nothing to choose: showing it sets the status to 3 and the type to 2 at
    // once, whatever they were, and the dismissal follows as an event.
    status_ = 3, type_ = 2;
    ev("consent_form_dismissed");
  }
  void setFallbackToNonPersonalized(bool on) override {
    c_.record("consent_ads", "setFallbackToNonPersonalized", {on});
  }
  void loadBanner(int size, bool showWhenLoaded) override {
    c_.record("consent_ads", "loadBanner", {size, showWhenLoaded});
    loadEvent("banner", nullptr);
  }
  void loadInterstitial() override {
    c_.record("consent_ads", "loadInterstitial");
    loadEvent("interstitial", &interstitial_);
  }
  void loadRewardedVideo() override {
    c_.record("consent_ads", "loadRewardedVideo");
    loadEvent("rewarded", &rewarded_);
  }
  void loadRewardedInterstitial() override {
    c_.record("consent_ads", "loadRewardedInterstitial");
    loadEvent("rewarded_interstitial", nullptr);
  }
  void showInterstitial() override {
    c_.record("consent_ads", "showInterstitial");
    // post() rather than ev(): when the ad ends, both events are due in that same pump, in this
    // order, without a further delay.
    if (!interstitial_ || !c_.showAd("consent_ads", [this](bool) {
          post("interstitial_showed");
          post("interstitial_dismissed");
        })) {
      ev("interstitial_show_failed");
      return;
    }
    // A load is good for one ad. After a failed show the flag keeps its value, so an interstitial
    // refused because another ad was up can still be shown later.
    interstitial_ = false;
  }
  void showRewardedVideo() override {
    c_.record("consent_ads", "showRewardedVideo");
    if (!rewarded_ || c_.settings.reward == SdkSimSettings::Reward::Fail ||
        !c_.showAd("consent_ads", [this](bool earned) {
          // A denied reward sends just the dismissal, so a game must grant nothing on
          // rewarded_dismissed alone.
          if (earned) {
            post("rewarded_reward_earned");
            post("rewarded_showed");
          }
          post("rewarded_dismissed");
        })) {
      ev("rewarded_show_failed");
      return;
    }
    rewarded_ = false;
  }

 private:
  void ev(const std::string& type, json more = json::object()) {
    more["type"] = type;
    c_.event("consent_ads", std::move(more));
  }
  // An ad's end is already a delayed answer: its events go out with the next delivery.
  void post(const std::string& type) {
    // Due at the current frame. advanceAd() runs before pump() takes the queue, so an event added
    // when an ad ends goes out in that very pump.
    c_.schedule.push_back({c_.frame, [type](const std::function<void(AsyncEvent)>& p) {
                             AsyncEvent e;
                             e.name = "consent_ads";
                             e.data = {{"type", type}};
                             p(std::move(e));
                           }});
  }
  void loadEvent(const std::string& kind, bool* loaded) {
    bool ok = c_.settings.loadOk;
    c_.later([kind, loaded, ok](const std::function<void(AsyncEvent)>& p) {
      // The flag changes just before the event is posted, so a game that shows the ad in answer to
      // the loaded event finds it ready.
      if (loaded) *loaded = ok;
      AsyncEvent e;
      e.name = "consent_ads";
      e.data = {{"type", kind + (ok ? "_loaded" : "_load_failed")}};
      p(std::move(e));
    });
  }
  Core& c_;
  int status_ = 0, type_ = 0;
  bool interstitial_ = false, rewarded_ = false;
};

class SimPlacementAds : public PlacementAdSdk {
 public:
  explicit SimPlacementAds(Core& c) : c_(c) {}
  void setClientSideCallbacks(bool on) override {
    c_.record("placement_ads", "setClientSideCallbacks", {on});
  }
  void init() override { c_.record("placement_ads", "init"); }
  void initBanner() override {
    c_.record("placement_ads", "initBanner");
    ev("banner_initialized");
  }
  void initInterstitial() override {
    c_.record("placement_ads", "initInterstitial");
    ev("interstitial_initialized");
  }
  void initRewardedVideo() override {
    c_.record("placement_ads", "initRewardedVideo");
    ev("rewarded_video_initialized");
  }
  void validateIntegration() override {
    c_.record("placement_ads", "validateIntegration");
    c_.line("placement ads (simulated): integration is complete");
  }
  void createBanner(const std::string& placement, int position, bool show) override {
    c_.record("placement_ads", "createBanner", {placement, position, show});
    ev(c_.settings.loadOk ? "banner_loaded" : "banner_load_failed");
  }
  void loadInterstitial() override {
    c_.record("placement_ads", "loadInterstitial");
    bool ok = c_.settings.loadOk;
    c_.later([this, ok](const std::function<void(AsyncEvent)>& p) {
      // A failed load also clears an interstitial loaded earlier; until the answer goes out, the
      // old value still holds.
      interstitial_ = ok;
      AsyncEvent e;
      e.name = "placement_ads";
      e.data = {{"type", ok ? "interstitial_ready" : "interstitial_load_failed"}};
      p(std::move(e));
    });
  }
  bool isPlacementCapped(const std::string& placement) override {
    c_.record("placement_ads", "isPlacementCapped", {placement});
    // Caps are reported here and nowhere enforced: the show methods do not look at them, so the
    // game has to ask first.
    return c_.settings.capped.count(placement) > 0;
  }
  bool isInterstitialReady() override {
    c_.record("placement_ads", "isInterstitialReady");
    // With ready=0 a loaded interstitial is reported as not ready, but showInterstitial() does not
    // look at that setting.
    return c_.settings.ready && interstitial_;
  }
  void showInterstitial(const std::string& placement) override {
    c_.record("placement_ads", "showInterstitial", {placement});
    if (!interstitial_ || !c_.showAd("placement_ads", [this](bool) {
          post("interstitial_show_succeeded");
          post("interstitial_closed");
        })) {
      ev("interstitial_show_failed");
      return;
    }
    interstitial_ = false;
    ev("interstitial_opened");
  }
  bool isRewardedVideoAvailable() override {
    c_.record("placement_ads", "isRewardedVideoAvailable");
    // Rewarded videos have no load call here, so this follows the settings alone. It stays true
    // while another ad is up, when showRewardedVideo() would fail.
    return c_.settings.ready && c_.settings.loadOk;
  }
  void showRewardedVideo(const std::string& placement) override {
    c_.record("placement_ads", "showRewardedVideo", {placement});
    if (c_.settings.reward == SdkSimSettings::Reward::Fail ||
        !c_.showAd("placement_ads", [this](bool earned) {
          if (earned) post("rewarded_video_rewarded", {{"placement", {{"name", "DefaultRewardedVideo"}}}});
          post("rewarded_video_closed");
        })) {
      ev("rewarded_video_show_failed", {{"error", {{"code", 509}, {"message", "no ads to show"}}}});
      return;
    }
    ev("rewarded_video_opened");
  }

 private:
  void ev(const std::string& type, json more = json::object()) {
    more["type"] = type;
    c_.event("placement_ads", std::move(more));
  }
  void post(const std::string& type, json more = json::object()) {
    more["type"] = type;
    c_.schedule.push_back({c_.frame, [more](const std::function<void(AsyncEvent)>& p) {
                             AsyncEvent e;
                             e.name = "placement_ads";
                             e.data = more;
                             p(std::move(e));
                           }});
  }
  Core& c_;
  bool interstitial_ = false;
};

class SimAnalytics : public AnalyticsSdk {
 public:
  explicit SimAnalytics(Core& c) : c_(c) {}
  void logEvent(const std::string& name, const std::string& params) override {
    // Two strings become an array: nlohmann reads a brace list as an object only when each element
    // is itself a pair that starts with a string.
    c_.record("analytics", "logEvent", {name, params});
  }

 private:
  Core& c_;
};

class SimNotifications : public NotificationSdk {
 public:
  explicit SimNotifications(Core& c) : c_(c) {}
  void schedule(const std::string& id, long long delaySeconds, const std::string& title,
                const std::string& body, const std::string& data) override {
    c_.record("notifications", "schedule", {id, delaySeconds, title, body, data});
    // Without a clock the time counts from 0, so the logged date lies near the start of 1970 for a
    // short delay. The reminder is recorded and logged; nothing here delivers it when it falls
    // due.
    std::int64_t now = c_.clock ? c_.clock->unixSeconds() : 0;
    c_.line("reminder " + id + " due " + calendarText(now + delaySeconds) + " (in " +
            std::to_string(delaySeconds) + " s): " + title + " / " + body);
  }
  void cancel(const std::string& id) override {
    c_.record("notifications", "cancel", json::array({id}));
    c_.line("reminder " + id + " cancelled");
  }

 private:
  Core& c_;
};

class SimCloud : public CloudSaveSdk {
 public:
  explicit SimCloud(Core& c) : c_(c) {}
  void checkSignedIn() override {
    c_.record("cloud", "checkSignedIn");
    // Goes by the signed-in setting alone; signIn() is recorded and does not change the answer.
    ev({{"type", "sign_in_status"}, {"success", true}, {"isAuthenticated", c_.settings.signedIn}});
  }
  void signIn() override { c_.record("cloud", "signIn"); }
  void listSavedGames(bool forceReload) override {
    c_.record("cloud", "listSavedGames", {forceReload});
    // Whether it succeeds is fixed at the call, but the names are read at delivery, so a slot made
    // in between is listed too.
    bool ok = c_.settings.signedIn;
    c_.later([this, ok](const std::function<void(AsyncEvent)>& p) {
      json list = json::array();
      for (auto& [name, content] : c_.slots) list.push_back({{"uniqueName", name}});
      AsyncEvent e;
      e.name = "cloud";
      e.data = {{"type", "saved_games"}, {"success", ok}, {"snapshots", jsonText(list)}};
      p(std::move(e));
    });
  }
  int openSlot(const std::string& name) override {
    // The first id is 1. It is returned at once and comes back in the event as ind, so the game
    // can match the answer to its request.
    int id = ++c_.nextRequest;
    c_.record("cloud", "openSlot", {name});
    bool ok = c_.settings.signedIn;
    c_.later([this, name, id, ok](const std::function<void(AsyncEvent)>& p) {
      // Opening a slot that is not there makes it, empty, as the platform's open does.
      if (ok && !c_.slots.count(name)) c_.slots[name] = "", c_.saveSlots();
      AsyncEvent e;
      e.name = "cloud";
      // slots[name] would add a missing slot, so it is read only on success. The content is the
      // one at delivery, not at the call.
      e.data = {{"type", "slot_opened"}, {"success", ok}, {"ind", id}, {"data", ok ? c_.slots[name] : ""}};
      p(std::move(e));
    });
    return id;
  }
  void createSlot(const std::string& name, const std::string& description, const std::string& data,
                  const std::string& image) override {
    c_.record("cloud", "createSlot", {name, description, data, image});
    // No event answers this call, signed in or not; when signed out it has no effect beyond the
    // record.
    if (!c_.settings.signedIn) return;
    c_.slots[name] = data;
    c_.saveSlots();
  }
  void commitAndClose(const std::string& name, const std::string& description, const std::string& data,
                      const std::string& image) override {
    c_.record("cloud", "commitAndClose", {name, description, data, image});
    bool ok = c_.settings.signedIn;
    if (ok) {
      // Stored at once, while commit_finished follows after the delay, so an openSlot() asked
      // before that event already brings the new content. Description and image are recorded but
      // not kept in the slot.
      c_.slots[name] = data;
      c_.saveSlots();
    }
    ev({{"type", "commit_finished"}, {"success", ok}});
  }
  void discardAndClose(const std::string& name) override { c_.record("cloud", "discardAndClose", {name}); }

 private:
  void ev(json data) { c_.event("cloud", std::move(data)); }
  Core& c_;
};

class SimShare : public ShareSdk {
 public:
  explicit SimShare(Core& c) : c_(c) {}
  void share(const std::string& title, const std::string& mimeType, const std::string& content) override {
    c_.record("share", "share", {title, mimeType, content});
  }

 private:
  Core& c_;
};

class SimReview : public StoreReviewSdk {
 public:
  explicit SimReview(Core& c) : c_(c) {}
  void requestReview() override { c_.record("review", "requestReview"); }

 private:
  Core& c_;
};

class SimTracking : public TrackingSdk {
 public:
  explicit SimTracking(Core& c) : c_(c) {}
  bool available() override {
    c_.record("tracking", "available");
    return true;
  }
  int status() override {
    c_.record("tracking", "status");
    return c_.settings.tracking;
  }
  void request() override { c_.record("tracking", "request"); }

 private:
  Core& c_;
};

// Keeps the SDK objects together in one allocation, built on the same Core. They hold it by
// reference, so Core must exist before them and for as long as calls are made.
struct Actors {
  explicit Actors(Core& c)
      : portal(c),
        instant(c),
        consent(c),
        placement(c),
        analytics(c),
        notifications(c),
        cloud(c),
        share(c),
        review(c),
        tracking(c) {}
  SimPortal portal;
  SimInstantGames instant;
  SimConsentAds consent;
  SimPlacementAds placement;
  SimAnalytics analytics;
  SimNotifications notifications;
  SimCloud cloud;
  SimShare share;
  SimReview review;
  SimTracking tracking;
};

}  // namespace

struct SimulatedSdks::Actors : ::Actors {
  using ::Actors::Actors;
};

SimulatedSdks::SimulatedSdks(SdkSimSettings settings, Storage* storage, Log* log, Clock* clock, bool window)
    : core_(std::make_unique<Core>()) {
  core_->settings = std::move(settings);
  core_->storage = storage;
  core_->log = log;
  core_->clock = clock;
  core_->window = window;
  // Needs the settings and the storage set above, and comes before the SDK objects so that their
  // first call finds the slots filled.
  core_->loadSlots();
  actors_ = std::make_unique<Actors>(*core_);
}

// Defined here, where Core and Actors are complete types, since unique_ptr needs that to delete
// them.
SimulatedSdks::~SimulatedSdks() = default;

PortalSdk& SimulatedSdks::portal() {
  return (*actors_).portal;
}
InstantGamesSdk& SimulatedSdks::instantGames() {
  return (*actors_).instant;
}
ConsentAdSdk& SimulatedSdks::consentAds() {
  return (*actors_).consent;
}
PlacementAdSdk& SimulatedSdks::placementAds() {
  return (*actors_).placement;
}
AnalyticsSdk& SimulatedSdks::analytics() {
  return (*actors_).analytics;
}
NotificationSdk& SimulatedSdks::notifications() {
  return (*actors_).notifications;
}
CloudSaveSdk& SimulatedSdks::cloud() {
  return (*actors_).cloud;
}
ShareSdk& SimulatedSdks::share() {
  return (*actors_).share;
}
StoreReviewSdk& SimulatedSdks::review() {
  return (*actors_).review;
}
TrackingSdk& SimulatedSdks::tracking() {
  return (*actors_).tracking;
}

void SimulatedSdks::pump(const std::function<void(AsyncEvent)>& post) {
  Core& c = *core_;
  ++c.frame;
  c.advanceAd();
  // The answers due now go out in order. Answers made while answering wait for a later pump,
  // even with no delay, so an SDK that answers a failure with a retry never holds the frame.
  std::deque<Core::Due> current;
  // Swapping empties the queue, so answers can add to it while current is walked without
  // disturbing the loop.
  current.swap(c.schedule);
  std::deque<Core::Due> waiting;
  for (Core::Due& d : current) {
    if (d.frame <= c.frame)
      d.act(post);
    else
      waiting.push_back(std::move(d));
  }
  // What was already waiting goes in front of what this round added, so answers that fall due in
  // the same pump go out in the order they were queued.
  for (Core::Due& d : c.schedule) waiting.push_back(std::move(d));
  c.schedule = std::move(waiting);
}

std::vector<SdkCall> SimulatedSdks::takeCalls() {
  return core_->calls.take();
}

std::size_t SimulatedSdks::droppedCalls() const {
  return core_->calls.dropped();
}

bool SimulatedSdks::adShowing() const {
  return core_->ad.has_value();
}

int SimulatedSdks::adSecondsLeft() const {
  if (!core_->ad) return 0;
  // Three seconds of frames, and the division below rounds up. At a rate of 60, one frame shown
  // leaves 179, and (179 + 59) / 60 gives 3; with one frame left the result is still 1. At 0 the
  // ad may be closed.
  int left = 3 * Runtime::kFrameRate - core_->ad->frames;
  return left > 0 ? (left + Runtime::kFrameRate - 1) / Runtime::kFrameRate : 0;
}

const std::map<std::string, std::string>& SimulatedSdks::slots() const {
  return core_->slots;
}

void SimulatedSdks::drawAd(Graphics& g) {
  Core& c = *core_;
  if (!c.ad) return;
  int winW = g.windowWidth(), winH = g.windowHeight();
  // A window with no area gives no usable scale. Returning here leaves the values from the last
  // drawing in place for pressAd().
  if (winW <= 0 || winH <= 0) return;
  // The overlay shares the graphics state with other drawing, so space, GUI size, colour and alpha
  // are put back at the end.
  DrawSpace oldSpace = g.space();
  double oldW = g.guiWidth(), oldH = g.guiHeight();
  Color oldColor = g.color();
  double oldAlpha = g.alpha();

  // The smaller ratio fits the box both ways. A 1920 x 1080 window gives min(1.78, 0.5625), so the
  // scale is 0.5625 and the area about 3413 by 1920 units. W does not fall below 1080, nor H below
  // 1920, apart from rounding.
  double scale = std::min(winW / kRefWidth, winH / kRefHeight);
  c.adScale = scale;
  double W = winW / scale, H = winH / scale;
  c.adRightEdge = W;
  g.setSpace(DrawSpace::Gui);
  g.setGuiSize(W, H);
  g.setAlpha(1);
  g.setColor(Color{24, 28, 40});
  g.rectangle(0, 0, W, H, false);
  // A plain card in the middle, as a placeholder creative would look.
  double cw = std::min(W - 120, 840.0), ch = 520;
  double cx = (W - cw) / 2, cy = H / 2 - ch / 2;
  // A rounded card, the game's own panel art where it has it.
  if (SpriteId panel = g.sprite("Spr_9slice"))
    g.drawSprite(panel, 0, W / 2, H / 2, cw / g.spriteWidth(panel), ch / g.spriteHeight(panel), 0,
                 Color{60, 68, 92});
  else
    g.setColor(Color{60, 68, 92}), g.rectangle(cx, cy, cx + cw, cy + ch, false);
  g.setColor(colors_basic::white);
  g.text(W / 2, cy + 150, "Advertisement", Font::Font_50, HAlign::Center, VAlign::Middle);
  int left = adSecondsLeft();
  g.setColor(Color{200, 206, 222});
  // At 0 a window asks for the close press and draws the button, while a run without a window
  // shows neither, as its ad ends by itself.
  if (left > 0)
    g.text(W / 2, cy + 330, std::to_string(left), Font::Font_50, HAlign::Center, VAlign::Middle);
  else if (c.window)
    g.text(W / 2, cy + 330, "Close the advertisement to go on", Font::Font_30, HAlign::Center,
           VAlign::Middle);
  if (left == 0 && c.window) {
    double bx = W - kCloseInset, by = kCloseInset;
    g.setColor(colors_basic::white);
    g.circle(bx, by, kCloseR, false);
    g.setColor(Color{24, 28, 40});
    g.line(bx - 26, by - 26, bx + 26, by + 26, 10);
    g.line(bx - 26, by + 26, bx + 26, by - 26, 10);
  }
  g.setSpace(oldSpace);
  g.setGuiSize(oldW, oldH);
  g.setColor(oldColor);
  g.setAlpha(oldAlpha);
}

bool SimulatedSdks::pressAd(double windowX, double windowY) {
  Core& c = *core_;
  // The result tells whether an ad is up, not whether the button was hit: a press anywhere, even
  // during the countdown, gives true.
  if (!c.ad) return false;
  if (adSecondsLeft() == 0 && c.adScale > 0) {
    // The close button sits at a fixed inset from the top right corner the last drawing used.
    double x = windowX / c.adScale, y = windowY / c.adScale;
    double bx = c.adRightEdge - kCloseInset, by = kCloseInset;
    // The hit area is one and a half times that of the circle: a reach of about 78 units against
    // the drawn 64. In a 540 x 960 window the scale is 0.5, so the centre at 970, 110 units is
    // pixel 485, 55. The press just marks the ad; the next pump ends it.
    if ((x - bx) * (x - bx) + (y - by) * (y - by) <= kCloseR * kCloseR * 1.5) c.ad->closed = true;
  }
  return true;
}
