/*
 * Runs each ad adapter against simulated SDKs and compares the calls it makes, the lines it logs
 * and the hints it grants. A settings string scripts how the SDK answers, frames let delayed
 * answers arrive, and w.event feeds in answers the simulation would not give. Reading the calls or
 * the log lines also empties them, which is why many tests read them once and drop the result:
 * what follows is then only what the step under test caused.
 */
#include <gtest/gtest.h>

#include "platform/headless/dialogs_headless.h"
#include "services/ads_mobile.h"
#include "services/ads_mobile_quorvane.h"
#include "services/configuration.h"
#include "services/lifecycle.h"
#include "services_world.h"

namespace {

using Calls = std::vector<std::string>;

std::vector<std::string> kinds(Runtime& r) {
  std::vector<std::string> out;
  for (Entity* e : r.all()) out.emplace_back(e->kind());
  return out;
}

TEST(AdAdapters, OnlyTheConfigurationsOwnAdapterStays) {
  // A configuration with no entry here must end up with none of the three adapters.
  const std::map<std::string, std::string> own = {
      {"InstantGames", "InstantGames"}, {"Mobile", "Ads_Mobile"}, {"Mobile Quorvane", "Ads_Mobile_Quorvane"}};
  for (const std::string& config : kAllConfigs) {
    SCOPED_TRACE(config);
    ServicesWorld w(config, "", true);
    w.frames(20);  // past the start screen, on the menu
    auto k = kinds(w.runtime());
    for (const char* adapter : {"InstantGames", "Ads_Mobile", "Ads_Mobile_Quorvane"}) {
      // The count comes first because at() throws for a configuration that has no entry.
      bool expected = own.count(config) && own.at(config) == adapter;
      EXPECT_EQ(contains(k, adapter), expected) << adapter;
    }
    // Another configuration's SDK is never called.
    Calls calls = w.calls();
    for (const char* sdk : {"instant_games.", "consent_ads.", "placement_ads.", "portal."}) {
      std::string mine = config == "InstantGames"      ? "instant_games."
                         : config == "Mobile"          ? "consent_ads."
                         : config == "Mobile Quorvane" ? "placement_ads."
                         : config == "Poki"            ? "portal."
                                                       : "";
      // Since mine is a std::string, this compares the text and not two pointers. The
      // configuration's own SDK is passed over, as its calls are expected.
      if (mine != sdk) {
        EXPECT_EQ(countStartingWith(calls, sdk), 0) << sdk;
      }
    }
  }
}

// One way through the consent flow: the settings that script it, the calls it must make, and the
// status and type the adapter must hold when it is done.
struct ConsentCase {
  const char* settings;
  Calls consentCalls;  // the consent step's calls, in order, before the four loads
  const char* status;
  const char* type;
};

TEST(AdsMobile, ConsentFlowEndsInLoadingTheAdsEveryWay) {
  // These are appended to the calls of each case below: however consent ends, the ads are loaded,
  // in this order.
  const Calls loads = {"consent_ads.loadBanner [6,true]", "consent_ads.loadInterstitial []",
                       "consent_ads.loadRewardedVideo []", "consent_ads.loadRewardedInterstitial []"};
  // The three runs share their first five calls and then part. Without a need for consent the
  // status is read once more and loading starts; with one, a form is loaded and shown, and type
  // and status are read afresh, as the form may have changed them; a failed request falls back to
  // non-personalized ads.
  const std::vector<ConsentCase> cases = {
      {"consent=not-required",
       {"consent_ads.setAppMuted [true]", "consent_ads.initialize []",
        "consent_ads.requestConsentInfoUpdate [1]", "consent_ads.consentStatus []",
        "consent_ads.consentType []", "consent_ads.consentStatus []"},
       "NOT_REQUIRED",
       "NON_PERSONALIZED"},
      {"consent=required",
       {"consent_ads.setAppMuted [true]", "consent_ads.initialize []",
        "consent_ads.requestConsentInfoUpdate [1]", "consent_ads.consentStatus []",
        "consent_ads.consentType []", "consent_ads.consentStatus []", "consent_ads.loadConsentForm []",
        "consent_ads.showConsentForm []", "consent_ads.consentType []", "consent_ads.consentStatus []",
        "consent_ads.consentType []"},
       "OBTAINED",
       "PERSONALIZED"},
      {"consent=fail",
       {"consent_ads.setAppMuted [true]", "consent_ads.initialize []",
        "consent_ads.requestConsentInfoUpdate [1]", "consent_ads.consentStatus []",
        "consent_ads.consentType []", "consent_ads.setFallbackToNonPersonalized [true]"},
       "UNKNOWN",
       "UNKNOWN"},
  };
  for (const ConsentCase& c : cases) {
    SCOPED_TRACE(c.settings);
    ServicesWorld w("Mobile", c.settings, true);
    w.frames(30);
    Calls expected = c.consentCalls;
    expected.insert(expected.end(), loads.begin(), loads.end());
    // The whole list is compared, so an extra call or a changed order fails as well as an absent
    // one.
    EXPECT_EQ(w.callsTo("consent_ads"), expected);
    Ads_Mobile* a = w.runtime().first<Ads_Mobile>();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->status, c.status);
    EXPECT_EQ(a->type, c.type);
  }
}

TEST(AdsMobile, ConsentFormFailuresFallBackAndLoad) {
  for (const char* failure : {"consent_form_load_failed", "consent_form_show_failed"}) {
    SCOPED_TRACE(failure);
    ServicesWorld w("Mobile", "consent=required,delay=600");  // the SDK itself stays silent
    // The test creates the adapter itself here; the calls its start makes are dropped on the next
    // line, before the failure event is fed in.
    w.runtime().create<Ads_Mobile>(0, 0, 0);
    w.calls();
    w.event("consent_ads", std::string(R"({"type":")") + failure + "\"}");
    w.frames(1);
    // Both failures must take the same way out: the fallback first, so that it is set before any
    // ad is requested, then the four loads.
    EXPECT_EQ(w.calls(),
              (Calls{"consent_ads.setFallbackToNonPersonalized [true]", "consent_ads.loadBanner [6,true]",
                     "consent_ads.loadInterstitial []", "consent_ads.loadRewardedVideo []",
                     "consent_ads.loadRewardedInterstitial []"}));
  }
}

TEST(AdsMobile, TheHintStartsOnTheFullyShownVideoOnly) {
  ServicesWorld w("Mobile", "", true);
  w.frames(30);  // consent and loads done
  w.calls();
  LifeCycle_ShowRewardAd();
  // The ad is up as soon as the hook returns, before any frame has run.
  EXPECT_TRUE(w.driver->sdks().adShowing());
  w.frames(30);
  EXPECT_FALSE(w.driver->sdks().adShowing());
  EXPECT_EQ(w.hints, 1);
  // Its dismissal asks for the next rewarded video.
  EXPECT_EQ(w.callsTo("consent_ads"),
            (Calls{"consent_ads.showRewardedVideo []", "consent_ads.loadRewardedVideo []"}));

  // The separate reward-earned event grants nothing.
  w.event("consent_ads", R"({"type":"rewarded_reward_earned"})");
  w.frames(1);
  EXPECT_EQ(w.hints, 1);
  EXPECT_EQ(w.calls(), Calls{});
}

TEST(AdsMobile, ARewardedVideoClosedEarlyOrFailingGrantsNothing) {
  for (const char* settings : {"reward=denied", "reward=fail"}) {
    SCOPED_TRACE(settings);
    ServicesWorld w("Mobile", settings, true);
    w.frames(30);
    w.calls();
    LifeCycle_ShowRewardAd();
    w.frames(30);
    EXPECT_EQ(w.hints, 0);
    // Failing or dismissed, the next video is requested.
    EXPECT_TRUE(contains(w.calls(), "consent_ads.loadRewardedVideo []"));
  }
}

TEST(AdsMobile, EventsWithoutATypeAreIgnoredWithOneLine) {
  // The long delay keeps the simulated SDK from answering during the test, so each log line below
  // comes from an event fed in by hand.
  ServicesWorld w("Mobile", "delay=600");
  w.runtime().create<Ads_Mobile>(0, 0, 0);
  w.calls();
  w.logLines();
  // A type that is absent, a number or null must be refused before the adapter compares it with
  // the names it knows.
  for (const char* bad : {R"({"kind":"rewarded_showed"})", R"({"type":7})", R"({"type":null})"}) {
    SCOPED_TRACE(bad);
    w.event("consent_ads", bad);
    w.frames(1);
    // The log is emptied by each reading, so this counts the lines of this one event.
    EXPECT_EQ(w.logLines().size(), 1u);
    EXPECT_EQ(w.calls(), Calls{});
    EXPECT_EQ(w.hints, 0);
  }
}

TEST(AdsMobileQuorvane, StartsItsPartsAndKeepsAnInterstitialLoading) {
  ServicesWorld w("Mobile Quorvane", "load=fail,delay=1", true);
  // Four frames are enough for the first load to be asked for and refused, but far fewer than the
  // second that passes before a retry, so the count of loads below stays at one.
  w.frames(4);
  Calls c = w.callsTo("placement_ads");
  // Also keeps the slice of six calls below within the list.
  ASSERT_GE(c.size(), 7u);
  EXPECT_EQ(Calls(c.begin(), c.begin() + 6),
            (Calls{"placement_ads.setClientSideCallbacks [true]", "placement_ads.init []",
                   "placement_ads.initBanner []", "placement_ads.initInterstitial []",
                   "placement_ads.initRewardedVideo []", "placement_ads.validateIntegration []"}));
  EXPECT_TRUE(contains(c, "placement_ads.createBanner [\"DefaultBanner\",3,true]"));
  EXPECT_EQ(countStartingWith(c, "placement_ads.loadInterstitial"), 1) << "the first load, at once";
}

// A device with no fill must not ask every frame for as long as the game runs: failed loads are
// retried after 1 s, then 2 s, 4 s and so on up to a minute, and said in the log once.
TEST(AdsMobileQuorvane, FailedLoadsAreRetriedAtAGrowingPaceAndLoggedOnce) {
  ServicesWorld w("Mobile Quorvane", "load=fail,delay=0", true);
  w.frames(3);  // the first load has failed
  w.calls();
  w.logLines();
  std::vector<std::uint64_t> tries;
  // Six minutes, 21600 frames. With the wait doubling from one second, the retries fall at about
  // frames 60, 180, 420, 900, 1860, 3780 and 7380, then every 3600 frames up to 18180: ten tries.
  for (int f = 0; f < 60 * 60 * 6; ++f) {
    w.frames(1);
    // Reading the calls on each frame empties them, so a load is counted only on the frame that
    // asked for it.
    if (countStartingWith(w.callsTo("placement_ads"), "placement_ads.loadInterstitial") > 0)
      tries.push_back(w.runtime().frameCount());
  }
  // Nine tries give eight waits, enough for the slice of seven below.
  ASSERT_GE(tries.size(), 9u);
  std::vector<std::uint64_t> waits;
  for (std::size_t i = 1; i < tries.size(); ++i) waits.push_back(tries[i] - tries[i - 1]);
  // The one-second wait ends at the first entry of tries, so the waits between entries begin at
  // two seconds, 120 frames. Doubling 1920 would give 3840, which the cap brings down to 3600.
  const std::vector<std::uint64_t> growing = {120, 240, 480, 960, 1920, 3600, 3600};
  EXPECT_EQ(std::vector<std::uint64_t>(waits.begin(), waits.begin() + 7), growing);
  for (std::uint64_t wait : waits) EXPECT_LE(wait, 3600u) << "capped at a minute";
  int failures = 0;
  for (const std::string& line : w.logLines())
    failures += line.find("interstitial_load_failed") != std::string::npos;
  EXPECT_EQ(failures, 0) << "the first failure was logged before this look; the rest say nothing";
}

TEST(AdsMobileQuorvane, ALoadedInterstitialStartsThePaceAgain) {
  ServicesWorld w("Mobile Quorvane", "load=fail,delay=0", true);
  w.frames(3);  // the first load has failed: a retry waits a second
  Entity* adapter = w.runtime().first<Ads_Mobile_Quorvane>();
  ASSERT_NE(adapter, nullptr);
  // Eight seconds take in the retries at about frames 60, 180 and 420. With the first failure that
  // makes four in a row; the check below asks for at least three.
  w.frames(60 * 8);
  auto* a = static_cast<Ads_Mobile_Quorvane*>(adapter);
  EXPECT_GE(a->failuresInRow, 3);
  w.logLines();
  // Fed in by hand, because under load=fail the simulated SDK reports only failures.
  w.event("placement_ads", R"({"type":"interstitial_ready"})");
  w.frames(1);
  EXPECT_EQ(a->failuresInRow, 0);
  // Zero means that no retry is waiting: with an interstitial loaded there is nothing to ask for.
  EXPECT_EQ(a->retryFrames, 0);
  auto lines = w.logLines();
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
    return l.find("an interstitial loaded after") != std::string::npos;
  }));
  // The next failure is news again: logged, and retried after a second.
  w.event("placement_ads", R"({"type":"interstitial_load_failed"})");
  w.frames(1);
  lines = w.logLines();
  EXPECT_EQ(std::count_if(
                lines.begin(), lines.end(),
                [](const std::string& l) { return l.find("interstitial_load_failed") != std::string::npos; }),
            1);
  // The wait is the first and shortest again, not double the one reached before the load.
  EXPECT_EQ(a->retryFrames, Ads_Mobile_Quorvane::kFirstRetryFrames);
}

TEST(AdsMobileQuorvane, RewardedVideoOutcomesReachTheHint) {
  struct Case {
    const char* settings;
    int hints;
  };
  for (Case c : {Case{"reward=granted", 1}, Case{"reward=denied", 0}, Case{"reward=fail", 0}}) {
    SCOPED_TRACE(c.settings);
    ServicesWorld w("Mobile Quorvane", c.settings, true);
    // Gives the adapter time to finish its start-up calls before a video is asked for.
    w.frames(10);
    LifeCycle_ShowRewardAd();
    w.frames(30);
    EXPECT_EQ(w.hints, c.hints);
  }
}

TEST(AdsMobileQuorvane, AnOfferwallCreditShowsTheRawEvent) {
  ServicesWorld w("Mobile Quorvane", "", true);
  w.frames(10);
  // Drops earlier messages, so that only the one the credit causes is compared.
  w.driver->dialogs().takeMessages();
  // The keys stand in alphabetical order because nlohmann::json sorts them: the text stays the
  // same even when the event is parsed and dumped again.
  const std::string credit =
      R"({"credits":25,"totalCredits":75,"totalCreditsFlag":false,"type":"offerwall_credited"})";
  w.event("placement_ads", credit);
  w.frames(1);
  EXPECT_EQ(w.driver->dialogs().takeMessages(), std::vector<std::string>{credit});
}

TEST(AdsMobileQuorvane, EveryEventIsLoggedWhole) {
  ServicesWorld w("Mobile Quorvane", "", true);
  w.frames(10);
  w.logLines();
  w.calls();
  w.event("placement_ads", R"({"type":"rewarded_video_availability_changed","available":true})");
  w.frames(1);
  // The event went in with its type first and is logged with available first, since the line is
  // the parsed event dumped with sorted keys.
  EXPECT_EQ(w.logLines(),
            (std::vector<std::string>{
                R"(Ads_Mobile_Quorvane: {"available":true,"type":"rewarded_video_availability_changed"})"}));
  EXPECT_EQ(w.callsTo("placement_ads"), Calls{});
}

TEST(InstantGamesAdapter, RunsTheStartUpChainAndLoadsThreePlacements) {
  ServicesWorld w("InstantGames", "", true);
  w.frames(20);
  // The order matters as much as the calls: the three placements are requested between
  // initializing and starting the game, and the entry point is read last.
  EXPECT_EQ(w.callsTo("instant_games"),
            (Calls{"instant_games.initializeAsync []",
                   "instant_games.loadBanner [\"" + std::string(kInstantBannerId) + "\"]",
                   "instant_games.loadInterstitial [\"" + std::string(kInstantInterstitialId) + "\"]",
                   "instant_games.loadRewardedVideo [\"" + std::string(kInstantRewardedId) + "\"]",
                   "instant_games.startGameAsync []", "instant_games.setLoadingProgress [100]",
                   "instant_games.getEntryPointData []"}));
}

TEST(InstantGamesAdapter, AFailedLoadLeavesTwoLinesTheSecondTheException) {
  ServicesWorld w("InstantGames", "load=fail", true);
  w.frames(20);
  auto lines = w.logLines();
  // An iterator is kept, and not just a yes or no, because the line right after this one is
  // checked too.
  auto banner = std::find(lines.begin(), lines.end(), "InstantGames: banner loaded: false");
  ASSERT_NE(banner, lines.end());
  // Makes sure there is a next line before it is read.
  ASSERT_NE(banner + 1, lines.end());
  // rfind with position 0 can match only at the very start, so a result of 0 means that the line
  // begins with this text.
  EXPECT_EQ((banner + 1)->rfind("exception: ", 0), 0u) << *(banner + 1);

  ServicesWorld ok("InstantGames", "load=ok", true);
  ok.frames(20);
  auto okLines = ok.logLines();
  EXPECT_TRUE(contains(okLines, "InstantGames: banner loaded: true"));
  EXPECT_EQ(countStartingWith(okLines, "exception: "), 0);
}

TEST(InstantGamesPlacements, IdsShareOneAppNumber) {
  for (const char* id : {kInstantBannerId, kInstantInterstitialId, kInstantRewardedId}) {
    std::string s = id;
    // Fifteen characters, an underscore and fifteen more make 31. Stopping here on another length
    // keeps the index and substr below in range.
    ASSERT_EQ(s.size(), 31u) << s;
    EXPECT_EQ(s[15], '_');
    EXPECT_EQ(s.find_first_not_of("0123456789_"), std::string::npos);
    // The part before the underscore must be the same in all three ids; the banner's serves as the
    // measure.
    EXPECT_EQ(s.substr(0, 15), std::string(kInstantBannerId).substr(0, 15));
  }
}

}  // namespace
