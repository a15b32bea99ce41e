/*
 * Calls the game's lifecycle hooks directly and checks which SDK calls they make in each
 * configuration. It also checks how the level and chance pace the interstitials, how a reward
 * becomes a hint, and how a completed level reaches the cloud slot. LifeCycle_ShowAd asks for an
 * ad only on some calls, so tests that need one repeat it until the call log has something in it.
 * Reading that log empties it.
 */
#include <gtest/gtest.h>

#include "services/configuration.h"
#include "services/lifecycle.h"
#include "services/play_instant_games.h"
#include "services_world.h"
#include "text/translator.h"

namespace {

using Calls = std::vector<std::string>;

struct HookCase {
  const char* hook;
  // A plain function pointer without arguments, so a hook that needs some state first is wrapped,
  // as in showAdAtLevelFour.
  void (*run)();
  std::map<std::string, Calls> expected;  // by configuration; absent means no call
};

// Level 4 is the first at which an interstitial can be asked for; on levels 0 to 3 the hook does
// nothing.
void showAdAtLevelFour() {
  rt().game().level = 4;
  LifeCycle_ShowAd();
}

const std::vector<HookCase>& hookCases() {
  // Built once, on the first call. LifeCycle_ShowAd is not in the table because it asks only on
  // some calls; it has tests of its own below.
  static const std::vector<HookCase> cases = {
      {"LifeCycle_GameCreated", LifeCycle_GameCreated, {{"Poki", {"portal.init []"}}}},
      {"LifeCycle_GamePlay_Start", LifeCycle_GamePlay_Start, {{"Poki", {"portal.gameplayStart []"}}}},
      {"LifeCycle_GamePlay_End", LifeCycle_GamePlay_End, {{"Poki", {"portal.gameplayStop []"}}}},
      {"LifeCycle_ShowRewardAd",
       LifeCycle_ShowRewardAd,
       {{"Poki", {"portal.rewardedBreak [\"RewardedBreak\"]"}},
        {"InstantGames", {"instant_games.showRewardedVideo []"}},
        {"Mobile", {"consent_ads.showRewardedVideo []"}},
        {"Mobile Quorvane",
         {"placement_ads.isPlacementCapped [\"DefaultRewardedVideo\"]",
          "placement_ads.isRewardedVideoAvailable []",
          "placement_ads.showRewardedVideo [\"DefaultRewardedVideo\"]"}}}},
      {"LifeCycle_Share", LifeCycle_Share, {{"Mobile", {"share.share"}}, {"Web", {"share.address"}}}},
      {"LifeCycle_ShowAd_Callback", LifeCycle_ShowAd_Callback, {}},
      {"LifeCycle_Level_Success", LifeCycle_Level_Success, {}},
  };
  return cases;
}

TEST(LifecycleHooks, EachHookCallsOnlyItsConfigurationsSdk) {
  for (const HookCase& c : hookCases()) {
    for (const std::string& config : kAllConfigs) {
      SCOPED_TRACE(std::string(c.hook) + " in " + config);
      // A new world for each pair of hook and configuration, so no state passes from one hook to
      // the next.
      ServicesWorld w(config);
      w.calls();
      c.run();
      auto it = c.expected.find(config);
      Calls expected = it == c.expected.end() ? Calls{} : it->second;
      // The share sheet's title is the current language's text of `title`; the self-hosted page
      // shares its own address, which the game leaves to the page.
      for (std::string& e : expected) {
        // The two share entries in the table are only markers. Their arguments are filled in here
        // because the table is built once, while Trans gives the text of the language in use now.
        if (e == "share.share")
          e += " " + nlohmann::json::array({Trans("title"), "text/plain", "dsahndkandjk"}).dump();
        if (e == "share.address")
          e = "share.share " + nlohmann::json::array({Trans("title"), "text/uri-list", ""}).dump();
      }
      EXPECT_EQ(w.calls(), expected);
    }
  }
}

TEST(LifecycleHooks, ShowAdAsksEachConfigurationsInterstitial) {
  const std::map<std::string, Calls> expected = {
      {"Poki", {"portal.commercialBreak [\"CommercialBreak\"]"}},
      {"InstantGames", {"instant_games.showInterstitial []"}},
      {"Mobile", {"consent_ads.showInterstitial []"}},
      {"Mobile Quorvane",
       {"placement_ads.isPlacementCapped [\"DefaultInterstitial\"]", "placement_ads.isInterstitialReady []"}},
      {"Desktop", {}},
      {"Web", {}},
  };
  for (const std::string& config : kAllConfigs) {
    SCOPED_TRACE(config);
    ServicesWorld w(config);
    w.runtime().game().level = 4;
    Calls seen;
    // With about one call in five asking, 200 silent calls in a row have a chance of 0.8 to the
    // power of 200, about 4 in 10^20. For Desktop and Web the loop runs to its end and seen stays
    // empty.
    for (int i = 0; i < 200 && seen.empty(); ++i) {
      LifeCycle_ShowAd();
      seen = w.calls();
    }
    // at() throws for a configuration the map lacks, so a new one needs its entry here even when
    // it expects no calls.
    EXPECT_EQ(seen, expected.at(config));
  }
}

TEST(LifecycleHooks, QuorvaneShowsAReadyInterstitialOnce) {
  ServicesWorld w("Mobile Quorvane");
  // Loaded directly through the SDK, so that the readiness question is answered with yes; the
  // frames that follow let the load finish.
  w.driver->sdks().placementAds().loadInterstitial();
  w.frames(3);
  w.calls();
  w.runtime().game().level = 9;
  Calls seen;
  for (int i = 0; i < 200 && seen.empty(); ++i) {
    LifeCycle_ShowAd();
    seen = w.calls();
  }
  // The loop stops at the first call that asked, so these three calls come from a single run of
  // the hook.
  EXPECT_EQ(seen, (Calls{"placement_ads.isPlacementCapped [\"DefaultInterstitial\"]",
                         "placement_ads.isInterstitialReady []",
                         "placement_ads.showInterstitial [\"DefaultInterstitial\"]"}));
}

TEST(LifecycleHooks, CappedPlacementIsNotEvenAskedForReadiness) {
  struct Case {
    const char* placement;
    void (*run)();
  };
  for (Case c : {Case{"DefaultInterstitial", showAdAtLevelFour},
                 Case{"DefaultRewardedVideo", LifeCycle_ShowRewardAd}}) {
    SCOPED_TRACE(c.placement);
    ServicesWorld w("Mobile Quorvane", std::string("capped=") + c.placement);
    w.runtime().game().level = 4;
    Calls seen;
    // The rewarded video asks on the first pass; the interstitial may need several.
    for (int i = 0; i < 200 && seen.empty(); ++i) {
      c.run();
      seen = w.calls();
    }
    // The list ends with the cap question: a readiness or show call after it would break the
    // equality.
    EXPECT_EQ(seen, (Calls{std::string("placement_ads.isPlacementCapped [\"") + c.placement + "\"]"}));
  }
}

TEST(LifecycleHooks, QuorvaneWithNothingReadyShowsNothing) {
  ServicesWorld w("Mobile Quorvane", "ready=0");
  LifeCycle_ShowRewardAd();
  // The same two questions as for a ready video, but no show call follows them.
  EXPECT_EQ(w.calls(), (Calls{"placement_ads.isPlacementCapped [\"DefaultRewardedVideo\"]",
                              "placement_ads.isRewardedVideoAvailable []"}));
}

TEST(InterstitialPacing, NeverAfterTheFirstThreeLevels) {
  ServicesWorld w("Mobile");
  for (int level : {0, 1, 2, 3}) {
    w.runtime().game().level = level;
    // At one in five, 2000 calls would bring about 400 requests if the level did not hold them
    // back.
    for (int i = 0; i < 2000; ++i) LifeCycle_ShowAd();
    EXPECT_EQ(w.calls(), Calls{}) << "level " << level;
  }
}

TEST(InterstitialPacing, AboutOneCloseInFiveFromLevelFour) {
  ServicesWorld w("Mobile");
  // A fixed seed gives the same draws on each run, so the bounds below cannot fail by bad luck.
  w.runtime().setSeed(20261223);
  const int draws = 5000;
  int asked = 0;
  for (int i = 0; i < draws; ++i) {
    // Levels 4 to 103, fifty times each: the pace must not depend on how far the player is.
    w.runtime().game().level = 4 + i % 100;
    LifeCycle_ShowAd();
    // A request is a single call in this configuration, so the size of the freshly emptied log is
    // 0 or 1.
    asked += static_cast<int>(w.calls().size());
  }
  // One in five of 5000 is 1000; five standard deviations (about 28 each) either side.
  EXPECT_GT(asked, 860);
  EXPECT_LT(asked, 1140);
}

TEST(RewardCallback, GrantedStartsTheHintDeniedChangesNothing) {
  ServicesWorld w("Desktop");
  LifeCycle_ShowRewardAd_Callback(false);
  EXPECT_EQ(w.hints, 0);
  LifeCycle_ShowRewardAd_Callback(true);
  EXPECT_EQ(w.hints, 1);
  EXPECT_EQ(w.calls(), Calls{});
}

TEST(RewardCallback, PortalAndInstantGamesCompletionsFollowTheReward) {
  struct Case {
    const char* config;
    const char* sdk;
    int hints;
  };
  for (Case c :
       {Case{"Poki", "reward=granted", 1}, Case{"Poki", "reward=denied", 0}, Case{"Poki", "reward=fail", 0},
        Case{"InstantGames", "reward=granted", 1}, Case{"InstantGames", "reward=denied", 0},
        Case{"InstantGames", "reward=fail", 0}, Case{"InstantGames", "load=fail", 0}}) {
    SCOPED_TRACE(std::string(c.config) + " " + c.sdk);
    ServicesWorld w(c.config, c.sdk);
    // The instant-games placement loads once, as its adapter does at start-up.
    if (std::string(c.config) == "InstantGames")
      w.driver->sdks().instantGames().loadRewardedVideo(kInstantRewardedId, nullptr);
    // Lets the load above be answered before the video is asked for; under load=fail there is then
    // no video to show, and no hint.
    w.frames(5);
    LifeCycle_ShowRewardAd();
    w.frames(30);
    EXPECT_EQ(w.hints, c.hints);
  }
}

TEST(LevelSuccess, AsksEveryCloudSyncToOpenTheSlotForWriting) {
  for (const std::string& config : kAllConfigs) {
    SCOPED_TRACE(config);
    ServicesWorld w(config);
    LifeCycle_Level_Success();
    EXPECT_TRUE(contains(w.logLines(), "PlayInstantGames_Update"));
    EXPECT_EQ(w.calls(), Calls{});  // no cloud-sync entity: nothing asked
    // The slot is opened through this entity, so the same hook now has something to act on.
    PlayInstantGames* sync = w.runtime().create<PlayInstantGames>(0, 0, 0);
    w.calls();
    LifeCycle_Level_Success();
    EXPECT_EQ(w.calls(), Calls{"cloud.openSlot [\"PlayInstant_slot_\"]"});
    // Holds the id of the opening until the slot's answer arrives with the same number; the bundle
    // is written only then.
    EXPECT_TRUE(sync->request_write.has_value());
  }
}

}  // namespace
