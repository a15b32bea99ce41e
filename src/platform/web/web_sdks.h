#pragma once
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "platform/sim/sdk_simulated.h"

// The page's portal bridge (Module.portal in web/zerindel-page.js) behind the portal's
// interface: when the page carries the portal's own SDK script, the calls go to it and its
// answers come back through web_portal_answer(); without one, the simulated portal answers,
// with its advertisement drawn over the game as on the desktop.
class WebPortalSdk : public PortalSdk {
 public:
  explicit WebPortalSdk(PortalSdk& simulated) : simulated_(simulated) {}
  void init() override;
  void gameplayStart() override;
  void gameplayStop() override;
  void commercialBreak(const std::string& tag, std::function<void()> done) override;
  void rewardedBreak(const std::string& tag, std::function<void(bool)> done) override;

  // An answer of the page's portal: the break `id` ended, with whether the reward was earned.
  void answer(int id, bool granted);
  // Completions whose answers came in since the last call, run on the frame loop.
  void runAnswered();
  static bool pageHasPortal();

 private:
  PortalSdk& simulated_;
  int nextId_ = 1;
  std::map<int, std::function<void(bool)>> waiting_;
  std::deque<std::pair<int, bool>> answered_;
};

// The browser's share sheet (the Web Share API) through the page (Module.zp.share): without
// one the page puts the address on the clipboard. The page tells how it went through
// web_share_answer(); the answer reaches the game as a `share_result` event. The call is also
// recorded by the simulation, so the page's dump lists it.
class WebShareSdk : public ShareSdk {
 public:
  explicit WebShareSdk(ShareSdk& recorder) : recorder_(recorder) {}
  void share(const std::string& title, const std::string& mimeType, const std::string& content) override;

  // The page's answer: "shared", "copied", "cancelled" or "failed" (anything else is dropped).
  void answer(const std::string& how);
  void pump(const std::function<void(AsyncEvent)>& post);

 private:
  ShareSdk& recorder_;
  std::deque<std::string> answered_;
};

// The platform's SDKs in a page: the portal and the share sheet through the page, every other
// kind simulated (a browser page has no instant-games, mobile ad, notification, cloud or store
// SDK of its own here).
class WebSdks : public Sdks {
 public:
  WebSdks(SdkSimSettings settings, Storage* storage, Log* log, Clock* clock)
      : sim_(std::move(settings), storage, log, clock, true), portal_(sim_.portal()), share_(sim_.share()) {}

  PortalSdk& portal() override { return portal_; }
  InstantGamesSdk& instantGames() override { return sim_.instantGames(); }
  ConsentAdSdk& consentAds() override { return sim_.consentAds(); }
  PlacementAdSdk& placementAds() override { return sim_.placementAds(); }
  AnalyticsSdk& analytics() override { return sim_.analytics(); }
  NotificationSdk& notifications() override { return sim_.notifications(); }
  CloudSaveSdk& cloud() override { return sim_.cloud(); }
  ShareSdk& share() override { return share_; }
  StoreReviewSdk& review() override { return sim_.review(); }
  TrackingSdk& tracking() override { return sim_.tracking(); }

  void pump(const std::function<void(AsyncEvent)>& post) override {
    portal_.runAnswered();
    share_.pump(post);
    sim_.pump(post);
  }
  std::vector<SdkCall> takeCalls() override { return sim_.takeCalls(); }
  std::size_t droppedCalls() const override { return sim_.droppedCalls(); }
  bool adShowing() const override { return sim_.adShowing(); }
  void drawAd(Graphics& g) override { sim_.drawAd(g); }
  bool pressAd(double windowX, double windowY) override { return sim_.pressAd(windowX, windowY); }

  WebPortalSdk& webPortal() { return portal_; }
  WebShareSdk& webShare() { return share_; }

 private:
  SimulatedSdks sim_;
  WebPortalSdk portal_;
  WebShareSdk share_;
};
