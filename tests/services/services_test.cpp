/*
 * Covers the services around the game other than ads: the settings text of the simulation,
 * analytics, reminders, tracking permission, the review prompt, cloud sync and the portal's
 * loading bar. Most tests build a ServicesWorld, run frames so that answers can arrive, then read
 * the calls, log lines and stored files; reading calls or lines empties them. Cloud tests either
 * let the simulated slot answer or hold it back with delay=600 and feed in events by hand. TZ and
 * the language belong to the whole process, so tests that change them set them back for the next.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>

#include "platform/core/storage.h"
#include "records/cloud_bundle.h"
#include "records/record_files.h"
#include "screens/popup.h"
#include "screens/settings_popups.h"
#include "services/analytics.h"
#include "services/lifecycle.h"
#include "services/loadbar.h"
#include "services/local_notifications.h"
#include "services/play_instant_games.h"
#include "services/review.h"
#include "services/tracking_permission.h"
#include "services_world.h"
#include "text/translator.h"

namespace {

using Calls = std::vector<std::string>;
using json = nlohmann::json;

// --- settings of the simulation ---------------------------------------------------------------

TEST(SdkSettings, KnownKeysAndValuesParse) {
  // A repeated capped adds to a set. The slot comes last because its value may hold commas: all
  // that follows slot= is taken as one text.
  auto r = parseSdkSettings(
      "reward=denied,consent=required,capped=DefaultInterstitial,capped=X,ready=0,"
      "signed-in=0,load=fail,tracking=3,delay=0,ad-frames=9,slot={\"a\":1,\"b\":2}");
  // Stops here when parsing failed, as the optional is read on the next line; the parser's own
  // message is shown.
  ASSERT_TRUE(r.settings) << r.error;
  const SdkSimSettings& s = *r.settings;
  EXPECT_EQ(s.reward, SdkSimSettings::Reward::Denied);
  EXPECT_EQ(s.consent, SdkSimSettings::Consent::Required);
  EXPECT_EQ(s.capped, (std::set<std::string>{"DefaultInterstitial", "X"}));
  EXPECT_FALSE(s.ready);
  EXPECT_FALSE(s.signedIn);
  EXPECT_FALSE(s.loadOk);
  EXPECT_EQ(s.tracking, 3);
  EXPECT_EQ(s.delay, 0);
  EXPECT_EQ(s.adFrames, 9);
  EXPECT_EQ(s.slot, SdkSimSettings::Slot::Text);
  EXPECT_EQ(s.slotText, "{\"a\":1,\"b\":2}");
}

TEST(SdkSettings, DefaultsGrantReadySignedInWithoutConsent) {
  auto r = parseSdkSettings("");
  ASSERT_TRUE(r.settings);
  EXPECT_EQ(r.settings->reward, SdkSimSettings::Reward::Granted);
  EXPECT_EQ(r.settings->consent, SdkSimSettings::Consent::NotRequired);
  EXPECT_TRUE(r.settings->ready);
  EXPECT_TRUE(r.settings->signedIn);
  EXPECT_TRUE(r.settings->loadOk);
  EXPECT_EQ(r.settings->slot, SdkSimSettings::Slot::Stored);
}

TEST(SdkSettings, UnknownKeysAndValuesAreAllNamed) {
  struct Case {
    const char* text;
    const char* named;
  };
  // Several cases sit at the edge of a range: tracking=3 and delay=0 parse above, while tracking=4
  // and delay=-1 do not, and ad-frames must be at least 1. The case with two bad items expects
  // both in the message, so parsing goes on after the first.
  for (Case c :
       {Case{"reward=maybe", "reward=maybe"}, Case{"colour=red", "colour=red"}, Case{"ready", "ready"},
        Case{"ready=2", "ready=2"}, Case{"delay=-1", "delay=-1"}, Case{"load=ok,,ready=1", "(empty)"},
        Case{"tracking=4,consent=yes", "tracking=4 consent=yes"}, Case{"ad-frames=0", "ad-frames=0"}}) {
    SCOPED_TRACE(c.text);
    auto r = parseSdkSettings(c.text);
    EXPECT_FALSE(r.settings);
    EXPECT_NE(r.error.find(c.named), std::string::npos) << r.error;
    // The message must fit on one line.
    EXPECT_EQ(r.error.find('\n'), std::string::npos);
  }
}

// --- screen analytics -------------------------------------------------------------------------

TEST(ScreenAnalytics, EveryScreenStartReportsTheScreensName) {
  ServicesWorld w("Desktop", "", true);
  w.frames(5);
  // The event's data is itself JSON text inside a JSON array, so its quotes are escaped twice
  // here.
  Calls expected = {"analytics.logEvent [\"level_start\",\"{\\\"level_name\\\":\\\"Room_Start\\\"}\"]",
                    "analytics.logEvent [\"level_start\",\"{\\\"level_name\\\":\\\"Room_Menu\\\"}\"]"};
  EXPECT_EQ(w.callsTo("analytics"), expected);
  w.runtime().addRoom({"Room_Game", 1080, 1920, nullptr});
  // The two reports above have already been read, so the next reading holds only what this change
  // of room adds.
  w.runtime().gotoRoom("Room_Game");
  w.frames(1);
  EXPECT_EQ(w.callsTo("analytics"),
            Calls{"analytics.logEvent [\"level_start\",\"{\\\"level_name\\\":\\\"Room_Game\\\"}\"]"});
}

TEST(ScreenAnalytics, LevelEventsTakeTheValuesTextForm) {
  ServicesWorld w("Desktop");
  Analitycs_level_start(7);
  Analitycs_level_success(7);
  // The level goes in as a number and comes out as the text 7; the success flag likewise becomes
  // the text true.
  EXPECT_EQ(w.calls(),
            (Calls{"analytics.logEvent [\"level_start\",\"{\\\"level_name\\\":\\\"7\\\"}\"]",
                   "analytics.logEvent "
                   "[\"level_end\",\"{\\\"level_name\\\":\\\"7\\\",\\\"success\\\":\\\"true\\\"}\"]"}));
}

// --- reminders --------------------------------------------------------------------------------

TEST(Reminders, NoneOnMobileSixWithTheirDelaysElsewhere) {
  // The headless clock reads 2026-01-01 00:00 UTC; under UTC a day is 86400 seconds.
  const char* oldTz = std::getenv("TZ");
  // Copied at once, because setenv may invalidate the pointer that getenv returned.
  std::string saved = oldTz ? oldTz : "";
  setenv("TZ", "UTC", 1);
  // Makes the C library's local time functions take up the new TZ.
  tzset();
  for (const std::string& config : kAllConfigs) {
    SCOPED_TRACE(config);
    ServicesWorld w(config, "", true);
    w.frames(3);
    Calls calls = w.callsTo("notifications");
    bool mobile = config == "Mobile" || config == "Mobile Quorvane";
    // The mobile builds do not even have the entity, so nothing there could schedule later on.
    EXPECT_EQ(w.runtime().first<LocalNotifications>() != nullptr, !mobile);
    if (mobile) {
      EXPECT_EQ(calls, Calls{});
      continue;
    }
    Calls expected;
    for (int day : {1, 2, 3, 4, 5, 10}) {
      std::string id = "notification_day_" + std::to_string(day);
      // The delay is in seconds from now, so day 3 gives 259200 and day 10 gives 864000.
      expected.push_back("notifications.schedule " +
                         json::array({id, day * 86400LL, Trans("title"), Trans(id), ""}).dump());
    }
    EXPECT_EQ(calls, expected);
    EXPECT_FALSE(Trans("notification_day_10").empty());
  }
  // An unset TZ is not the same as an empty one, so it is removed again and not set to nothing.
  // The checks above are EXPECTs, which do not leave the test, so a failed one still gets here.
  if (oldTz)
    setenv("TZ", saved.c_str(), 1);
  else
    unsetenv("TZ");
  tzset();
}

// Sets TZ for one test and puts the old one back.
class ZoneForTest {
 public:
  explicit ZoneForTest(const char* zone) {
    const char* old = std::getenv("TZ");
    // Remembers whether TZ was set at all, so that the destructor can tell setting it back from
    // removing it.
    had_ = old != nullptr;
    if (had_) old_ = old;
    setenv("TZ", zone, 1);
    tzset();
  }
  // Being a destructor, this also runs when a failed ASSERT leaves the test early.
  ~ZoneForTest() {
    if (had_)
      setenv("TZ", old_.c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }

 private:
  bool had_ = false;
  std::string old_;
};

// The reminders as one language writes them, each `seconds` sooner than at the start.
Calls remindersIn(const std::vector<int>& days, long long sooner) {
  Calls out;
  for (int day : days) {
    // The moment stays fixed, so the delay shrinks by the time passed: day 2 after five hours is
    // 172800 - 18000 = 154800 seconds. Trans reads the language in use now, so call this only
    // after the change of language.
    const std::string id = "notification_day_" + std::to_string(day);
    out.push_back("notifications.schedule " +
                  json::array({id, day * 86400LL - sooner, Trans("title"), Trans(id), ""}).dump());
  }
  return out;
}

Calls cancelAndScheduleAgain(const std::vector<int>& days, long long sooner) {
  Calls out;
  const Calls again = remindersIn(days, sooner);
  // Each reminder is cancelled and scheduled again before the next one is touched, so the two
  // kinds of call alternate.
  for (std::size_t i = 0; i < days.size(); ++i) {
    out.push_back("notifications.cancel " +
                  json::array({"notification_day_" + std::to_string(days[i])}).dump());
    out.push_back(again[i]);
  }
  return out;
}

// The first start's pick, made five hours into the session: the six reminders are cancelled
// and scheduled again in German, under the same ids and due at the same moments.
TEST(Reminders, AChangeOfLanguageSchedulesThemAgainInTheNewLanguage) {
  ZoneForTest utc("UTC");
  ServicesWorld w("Poki", "", true);  // the first start: the chooser opens by itself
  w.frames(3);
  EXPECT_EQ(w.callsTo("notifications"), remindersIn({1, 2, 3, 4, 5, 10}, 0));
  EXPECT_EQ(Trans("notification_day_1"), "More Zerindel puzzles are waiting for you");
  // Moves only the clock, without running 18000 seconds of frames. The first reminder is then due
  // in 86400 - 18000 = 68400 seconds.
  static_cast<FrameClock*>(w.runtime().services().clock)->t += 5 * 3600;
  Translator_flag* de =
      w.runtime().first<Translator_flag>([](const Translator_flag& f) { return f.ISO_639 == "de"; });
  ASSERT_NE(de, nullptr) << "the chooser is open";
  // Waits out the popup's input guard, so that the press on the flag counts.
  w.frames(Popup::kInputGuard);
  w.driver->press(de->x, de->y);
  // Press and release each get a frame of their own, so the game sees a tap and not two events at
  // once.
  w.frames(1);
  w.driver->release(de->x, de->y);
  w.frames(1);
  ASSERT_EQ(Translator_ISO_639(), "de");
  const Calls calls = w.callsTo("notifications");
  EXPECT_EQ(calls, cancelAndScheduleAgain({1, 2, 3, 4, 5, 10}, 5 * 3600));
  ASSERT_FALSE(calls.empty());
  // calls[0] cancels the first reminder and calls[1] schedules it again. Looking for the quoted
  // text here makes sure that the schedule itself carries the new language.
  EXPECT_NE(calls[1].find(json(Trans("notification_day_1")).dump()), std::string::npos) << calls[1];
  EXPECT_EQ(Trans("notification_day_1"), "Weitere Zerindel-Rätsel warten auf dich");
  // Picking the same language again, or closing the chooser, changes nothing.
  w.driver->press(de->x, de->y);
  w.frames(1);
  w.driver->release(de->x, de->y);
  w.frames(3);
  EXPECT_EQ(w.callsTo("notifications"), Calls{});
  // The language outlives this world, and later tests expect English.
  Translator_load("en");
}

// A day and a half later the first reminder has been shown: it is left alone, the others follow
// the language. In the mobile builds, which schedule none, a change of language asks for none.
TEST(Reminders, AReminderAlreadyShownStaysAsItWasAndMobileBuildsAskForNone) {
  ZoneForTest utc("UTC");
  for (const std::string& config : kAllConfigs) {
    SCOPED_TRACE(config);
    ServicesWorld w(config, "", true);
    w.frames(3);
    w.calls();
    // At 36 hours the first reminder, due at 24, lies in the past, while the second still has 12
    // hours to go.
    static_cast<FrameClock*>(w.runtime().services().clock)->t += 36 * 3600;
    Translator_setidiom("fr");
    w.frames(2);
    const bool mobile = config == "Mobile" || config == "Mobile Quorvane";
    EXPECT_EQ(w.callsTo("notifications"),
              mobile ? Calls{} : cancelAndScheduleAgain({2, 3, 4, 5, 10}, 36 * 3600));
    // Back to English, so that in the next configuration French is a change again.
    Translator_setidiom("en");
  }
}

TEST(Reminders, ADayThatCrossesADaylightSavingChangeKeepsTheClockTime) {
  const char* oldTz = std::getenv("TZ");
  std::string saved = oldTz ? oldTz : "";
  setenv("TZ", "Europe/Berlin", 1);
  tzset();
  // A local start time in Berlin, the number of days ahead, and the seconds that must pass until
  // the clock there shows the same hour.
  struct Case {
    int year, month, day, hour;
    int days;
    long long seconds;
  };
  // Berlin moves to summer time on 29 March 2026 and back on 25 October 2026.
  for (Case c : {Case{2026, 3, 28, 12, 1, 23 * 3600LL}, Case{2026, 3, 25, 9, 5, 5 * 86400LL - 3600},
                 Case{2026, 10, 24, 20, 1, 25 * 3600LL}, Case{2026, 10, 20, 8, 10, 10 * 86400LL + 3600},
                 Case{2026, 6, 1, 12, 3, 3 * 86400LL}}) {
    SCOPED_TRACE(std::to_string(c.month) + "/" + std::to_string(c.day) + " +" + std::to_string(c.days));
    std::tm t{};
    // std::tm counts years from 1900 and months from 0, hence the two subtractions.
    t.tm_year = c.year - 1900;
    t.tm_mon = c.month - 1;
    t.tm_mday = c.day;
    t.tm_hour = c.hour;
    // A negative value lets mktime work out from the zone whether summer time holds at that
    // moment.
    t.tm_isdst = -1;
    std::time_t now = std::mktime(&t);
    // From noon on 28 March to noon on 29 March only 23 hours pass, 82800 seconds; a plain 86400
    // would show the reminder an hour late.
    EXPECT_EQ(notificationDelay(now, c.days), c.seconds);
  }
  if (oldTz)
    setenv("TZ", saved.c_str(), 1);
  else
    unsetenv("TZ");
  tzset();
}

// --- tracking permission ----------------------------------------------------------------------

TEST(TrackingPermission, AskedOnlyOnIosAndOnlyWhenNotYetAsked) {
  struct Case {
    const char* os;
    const char* settings;
    Calls calls;
  };
  // On iOS a status of 0 leads to the request, while 3 ends the matter after the status is read.
  // On the other systems not even the availability is asked.
  for (Case c :
       {Case{"ios", "tracking=0", {"tracking.available []", "tracking.status []", "tracking.request []"}},
        Case{"ios", "tracking=3", {"tracking.available []", "tracking.status []"}},
        Case{"android", "tracking=0", {}}, Case{"windows", "tracking=0", {}},
        Case{"web", "tracking=0", {}}}) {
    SCOPED_TRACE(std::string(c.os) + " " + c.settings);
    ServicesWorld w("Mobile", c.settings, false, c.os);
    // No frame runs before the checks, so the entity asks its questions and removes itself while
    // it is being created.
    w.runtime().create<AppTrackingTransparency>(0, 0, 0);
    EXPECT_EQ(w.calls(), c.calls);
    EXPECT_EQ(w.runtime().first<AppTrackingTransparency>(), nullptr);
  }
}

// --- review prompt ----------------------------------------------------------------------------

TEST(ReviewPrompt, DueAfterLevelTenOnMobileUntilTheMarkerExists) {
  for (const std::string& config : kAllConfigs) {
    SCOPED_TRACE(config);
    ServicesWorld w(config);
    bool mobile = config == "Mobile" || config == "Mobile Quorvane";
    // Due at exactly level 10: the levels on either side give no prompt in any configuration.
    EXPECT_EQ(reviewDueAfter(10), mobile);
    EXPECT_FALSE(reviewDueAfter(9));
    EXPECT_FALSE(reviewDueAfter(11));
    // Opening the prompt does not look at the configuration; only reviewDueAfter does, so the
    // request and the marker are expected everywhere.
    openReviewPrompt();
    EXPECT_TRUE(reviewDone());
    // The marker is an empty map: that the file exists is what counts, not what it holds.
    EXPECT_EQ(w.driver->storage().loadMap(kReviewFile), std::optional<json>(json::object()));
    EXPECT_EQ(w.calls(), Calls{"review.requestReview []"});
    EXPECT_FALSE(reviewDueAfter(10));
  }
}

// --- cloud sync -------------------------------------------------------------------------------

struct CloudWorld : ServicesWorld {
  // Two worlds given the same directory share their stored files, as two launches on one device
  // do.
  explicit CloudWorld(const std::string& sdk, const std::filesystem::path& dir = {})
      : ServicesWorld("InstantGames", sdk, true, "web", dir) {}
  // The entity exists as soon as the world is built; several tests set its request ids before the
  // first frame.
  PlayInstantGames* sync() { return runtime().first<PlayInstantGames>(); }
};

TEST(CloudSync, AFirstRunWithoutASlotCreatesItAndGivesItTheLocalFiles) {
  CloudWorld w("slot=none");
  // Each step waits for the answer to the one before, so the chain needs several frames to reach
  // the commit.
  w.frames(20);
  Calls cloud = w.callsTo("cloud");
  // Check, list, create, open and commit. The exact count also keeps the slice and cloud[4] in
  // range.
  ASSERT_EQ(cloud.size(), 5u);
  EXPECT_EQ(Calls(cloud.begin(), cloud.begin() + 4),
            (Calls{"cloud.checkSignedIn []", "cloud.listSavedGames [true]",
                   "cloud.createSlot [\"PlayInstant_slot_\",\"\",\"\",\"\"]",
                   "cloud.openSlot [\"PlayInstant_slot_\"]"}));
  // A level completed in an earlier run without a slot would otherwise wait for the next one.
  EXPECT_EQ(cloud[4],
            "cloud.commitAndClose " +
                json::array({"PlayInstant_slot_", "", PlayInstantGames_Data_toString(kCloudBundleFiles), ""})
                    .dump());
  // The answered opening clears the id, so a later slot answer is not taken for this read.
  EXPECT_FALSE(w.sync()->request_read.has_value());
  EXPECT_EQ(w.driver->sdks().slots().at("PlayInstant_slot_"),
            PlayInstantGames_Data_toString(kCloudBundleFiles));
}

TEST(CloudSync, AnEmptySlotRestoresNothingAndTakesTheLocalFiles) {
  CloudWorld w("slot=empty");
  w.frames(20);
  Calls cloud = w.callsTo("cloud");
  // One call fewer than in a run without a slot: the listing finds it, so createSlot is left out.
  ASSERT_EQ(cloud.size(), 4u);
  EXPECT_EQ(Calls(cloud.begin(), cloud.begin() + 3),
            (Calls{"cloud.checkSignedIn []", "cloud.listSavedGames [true]",
                   "cloud.openSlot [\"PlayInstant_slot_\"]"}));
  EXPECT_EQ(cloud[3].rfind("cloud.commitAndClose [\"PlayInstant_slot_\"", 0), 0u) << cloud[3];
  EXPECT_TRUE(contains(w.logLines(), "Open Data: "));
  // Nothing came from the slot, so no progress file may appear: the restore must not write empty
  // files.
  EXPECT_FALSE(w.driver->storage().exists(kProgressFile));
}

// The restore of each start: the slot and the local files merge, nothing goes back, and the
// merge is committed to the slot, so a commit that the last run left pending is made now.
TEST(CloudSync, TheStartMergesTheSlotAndCommitsTheMerge) {
  const std::string slot =
      R"({"progress.dat":{"level":2},"SessionsCount.dat":{"count":9},"Translator_ISO_639.dat":{"selected":"de"}})";
  CloudWorld w("slot=" + slot);
  Storage& s = w.driver->storage();
  s.saveMap(kProgressFile, {{"level", 3}});  // saved, but the run ended before its commit
  Translator_setidiom("fr");                 // picked in settings
  w.frames(20);
  // Progress and the session count keep the higher value from whichever side has it: the local 3
  // over the slot's 2, and the slot's 9 sessions over the local count. The language picked here
  // wins over the slot's.
  EXPECT_EQ(s.loadMap(kProgressFile), std::optional<json>(json({{"level", 3}})));
  EXPECT_EQ(s.loadMap(kLanguageFile), std::optional<json>(json({{"selected", "fr"}})));
  EXPECT_EQ(s.loadMap(kSessionsCountFile), std::optional<json>(json({{"count", 9}})));
  // The slot must hold the same merge as the local files; otherwise the next start would merge
  // with old values again.
  json inSlot = json::parse(w.driver->sdks().slots().at("PlayInstant_slot_"));
  EXPECT_EQ(inSlot["progress.dat"], json({{"level", 3}}));
  EXPECT_EQ(inSlot["Translator_ISO_639.dat"], json({{"selected", "fr"}}));
  EXPECT_EQ(inSlot["SessionsCount.dat"], json({{"count", 9}}));
  Calls cloud = w.callsTo("cloud");
  EXPECT_EQ(countStartingWith(cloud, "cloud.discardAndClose"), 0);
  // An opened slot is closed once, either by a commit or by a discard; here the commit does it.
  EXPECT_EQ(countStartingWith(cloud, "cloud.commitAndClose"), 1);
}

// A new device has only the English its first start wrote: the language chosen on another
// device comes from the slot (shown from the next start on).
TEST(CloudSync, AFirstStartTakesTheSlotsLanguage) {
  CloudWorld w(R"(slot={"Translator_ISO_639.dat":{"selected":"de"}})");
  w.frames(20);
  // Unlike the test before, nothing was picked on this device, and that is what lets the slot's
  // language win.
  EXPECT_EQ(w.driver->storage().loadMap(kLanguageFile), std::optional<json>(json({{"selected", "de"}})));
}

TEST(CloudSync, ASlotThatIsNoBundleIsLeftAsItIs) {
  // The text is valid JSON but an array, where a bundle maps file names to their contents.
  CloudWorld w("slot=[1,2]");
  w.driver->storage().saveMap(kProgressFile, {{"level", 3}});
  w.frames(20);
  Calls cloud = w.callsTo("cloud");
  // The slot is still closed, but without a write, so the unreadable content stays and the local
  // files do not replace it.
  EXPECT_EQ(countStartingWith(cloud, "cloud.discardAndClose"), 1);
  EXPECT_EQ(countStartingWith(cloud, "cloud.commitAndClose"), 0);
  EXPECT_EQ(w.driver->sdks().slots().at("PlayInstant_slot_"), "[1,2]");
  EXPECT_EQ(w.driver->storage().loadMap(kProgressFile), std::optional<json>(json({{"level", 3}})));
}

TEST(CloudSync, NotSignedInStartsTheSignInAndReadsNothing) {
  CloudWorld w("signed-in=0");
  w.frames(20);
  // The chain ends with the sign-in: no listing and no opening follow it.
  EXPECT_EQ(w.callsTo("cloud"), (Calls{"cloud.checkSignedIn []", "cloud.signIn []"}));
}

TEST(CloudSync, ALevelCompletionCommitsTheFourFilesAsABundle) {
  CloudWorld w("slot=empty");
  w.frames(20);
  Storage& s = w.driver->storage();
  s.saveMap(kProgressFile, {{"level", 12}});
  // This file is written by hand so that the bundle has all four files to carry.
  s.saveMap(kLanguageAskedFile, json::object());
  // Drops the calls of the start, so that cloud[0] and cloud[1] below belong to the completed
  // level.
  w.calls();
  LifeCycle_Level_Success();
  w.frames(5);
  Calls cloud = w.callsTo("cloud");
  ASSERT_EQ(cloud.size(), 2u);
  EXPECT_EQ(cloud[0], "cloud.openSlot [\"PlayInstant_slot_\"]");
  std::string bundle = w.driver->sdks().slots().at("PlayInstant_slot_");
  EXPECT_EQ(bundle, PlayInstantGames_Data_toString(kCloudBundleFiles));
  // Parsed separately as well, since the comparison above uses the same function that builds the
  // bundle and would not notice a file it leaves out.
  json b = json::parse(bundle);
  EXPECT_EQ(b["progress.dat"], json({{"level", 12}}));
  EXPECT_TRUE(b.contains("SessionsCount.dat"));
  EXPECT_TRUE(b.contains("Translator_ISO_639.dat"));
  EXPECT_TRUE(b.contains("Translator_ask.dat"));
  EXPECT_EQ(cloud[1], "cloud.commitAndClose " + json::array({"PlayInstant_slot_", "", bundle, ""}).dump());
}

TEST(CloudSync, ASecondLaunchRestoresWhatTheFirstCommitted) {
  std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "zerindel_cloud_relaunch";
  // An earlier run that stopped halfway may have left files here.
  std::filesystem::remove_all(dir);
  {
    // The inner block ends the first world before the second starts, as one launch ends before the
    // next.
    CloudWorld first("", dir);
    first.frames(20);
    first.driver->storage().saveMap(kProgressFile, {{"level", 23}});
    LifeCycle_Level_Success();
    first.frames(10);
  }
  // Only the local copies are deleted, so the level 23 found below can have come from nowhere but
  // the slot.
  for (const std::string& f : kCloudBundleFiles) std::filesystem::remove(dir / f);
  {
    CloudWorld second("", dir);
    second.frames(20);
    EXPECT_EQ(second.driver->storage().loadMap(kProgressFile), std::optional<json>(json({{"level", 23}})));
  }
  std::filesystem::remove_all(dir);
}

// An event that must be refused, with a name that tells the cases apart in a failure message.
struct BadEvent {
  const char* name;
  const char* json;
};

TEST(CloudSync, MalformedEventsAreIgnoredWithOneLineAndNothingWritten) {
  // The cases follow the chain of answers from sign-in to the opened slot. Several are near
  // misses: 1 in place of true, an array in place of its text, a bundle whose file entry is the
  // number 7 in place of a map.
  const std::vector<BadEvent> cases = {
      {"no type", R"({"success":true})"},
      {"success not a flag", R"({"type":"sign_in_status","success":"yes","isAuthenticated":true})"},
      {"isAuthenticated not a flag", R"({"type":"sign_in_status","success":true,"isAuthenticated":1})"},
      {"snapshots not text", R"({"type":"saved_games","success":true,"snapshots":[{"uniqueName":"x"}]})"},
      {"snapshots not an array", R"({"type":"saved_games","success":true,"snapshots":"{\"a\":1}"})"},
      {"snapshots not JSON", R"({"type":"saved_games","success":true,"snapshots":"[{"})"},
      {"ind not a number", R"({"type":"slot_opened","success":true,"ind":"1","data":""})"},
      {"data not a bundle", R"({"type":"slot_opened","success":true,"ind":1,"data":"[1,2]"})"},
      {"data a bundle of bad maps",
       R"({"type":"slot_opened","success":true,"ind":1,"data":"{\"progress.dat\":7}"})"},
  };
  for (const BadEvent& c : cases) {
    SCOPED_TRACE(c.name);
    CloudWorld w("delay=600,slot=none");
    w.driver->storage().saveMap(kProgressFile, {{"level", 5}});
    // Makes the slot_opened cases with ind 1 the answer to a waiting read; without this their data
    // would not be looked at.
    w.sync()->request_read = 1;
    // Runs the start's own calls, so that the next two lines can drop them together with their log
    // lines.
    w.frames(1);
    w.calls();
    w.logLines();
    w.event("cloud", c.json);
    w.frames(1);
    auto lines = w.logLines();
    // The event itself is logged first, as every cloud event is; then one line says why not.
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0].rfind("PlayInstantGames: {", 0), 0u) << lines[0];
    int why = 0;
    // Starts after the event's own line. Lines that mention the request ids or begin with Open
    // Data are ordinary notes on the way, so they are not counted as a reason.
    for (std::size_t i = 1; i < lines.size(); ++i)
      why += lines[i].find("request ids") == std::string::npos && lines[i].rfind("Open Data", 0) != 0;
    EXPECT_EQ(why, 1) << ::testing::PrintToString(lines);
    EXPECT_EQ(w.driver->storage().loadMap(kProgressFile), std::optional<json>(json({{"level", 5}})));
    // A refused answer must not carry the chain on to opening the slot.
    for (const std::string& call : w.calls()) EXPECT_NE(call.rfind("cloud.openSlot", 0), 0u) << call;
  }
}

TEST(CloudSync, AFailedAnswerEndsItsHandlingSilently) {
  for (const char* e :
       {R"({"type":"sign_in_status","success":false})", R"({"type":"saved_games","success":false})",
        R"({"type":"slot_opened","success":false,"ind":1})",
        R"({"type":"commit_finished","success":false})"}) {
    SCOPED_TRACE(e);
    CloudWorld w("delay=600");
    // Lets the failed slot_opened event match a waiting read, so that it is its success flag that
    // ends the handling and not an unknown id.
    w.sync()->request_read = 1;
    w.frames(1);
    w.calls();
    w.logLines();
    w.event("cloud", e);
    w.frames(1);
    EXPECT_EQ(w.logLines().size(), 1u);  // the event itself
    EXPECT_EQ(w.calls(), Calls{});
  }
}

TEST(CloudSync, OneSlotAnswerCanServeTheReadAndTheWrite) {
  CloudWorld w("delay=600");
  PlayInstantGames* p = w.sync();
  // Both requests wait for the same id, so the one event below answers the two of them.
  p->request_read = 4;
  p->request_write = 4;
  w.frames(1);
  w.calls();
  std::string bundle = R"({"progress.dat":{"level":30}})";
  // Built as JSON and dumped, so that the quotes inside the bundle are escaped correctly.
  w.event("cloud", json({{"type", "slot_opened"}, {"success", true}, {"ind", 4}, {"data", bundle}}).dump());
  w.frames(1);
  EXPECT_EQ(w.driver->storage().loadMap(kProgressFile), std::optional<json>(json({{"level", 30}})));
  // One commit closes the opening, and the merge it carries holds the local files too.
  Calls c = w.calls();
  ASSERT_EQ(c.size(), 1u);
  // The merge is written to the local files first, so bundling them now gives exactly the text
  // that was committed.
  EXPECT_EQ(c[0],
            "cloud.commitAndClose " +
                json::array({"PlayInstant_slot_", "", PlayInstantGames_Data_toString(kCloudBundleFiles), ""})
                    .dump());
}

// --- the web portal's loading screen ----------------------------------------------------------

TEST(Loadbar, AnswersEachPropertyOfTheLoadingScreen) {
  struct Case {
    const char* property;
    json value;
  };
  for (Case c :
       {Case{"background_color", "#79FEE7"}, Case{"bar_background_color", "#79FEE7"},
        Case{"bar_foreground_color", "#009CFF"}, Case{"bar_border_color", "#002B50"}, Case{"bar_width", 300},
        Case{"bar_height", 20}, Case{"bar_border_width", 2}, Case{"bar_offset", 0}}) {
    SCOPED_TRACE(c.property);
    EXPECT_EQ(loadbarValue(c.property, 0, 500, 400), std::optional<json>(c.value));
  }
  // The bar takes six tenths of the width: 500 gives 300, and 333 gives 199.8.
  EXPECT_EQ(loadbarValue("bar_width", 0, 333, 400), std::optional<json>(200));  // 199.8 rounds up
  // A property it does not know gives no value at all, not a zero that could be taken for an
  // answer.
  EXPECT_EQ(loadbarValue("bar_size", 0, 500, 400), std::nullopt);
  EXPECT_EQ(loadbarValue("", 0, 500, 400), std::nullopt);
}

TEST(Loadbar, TheImageFrameAdvancesEvery500Milliseconds) {
  struct Case {
    long long ms;
    long long left;
  };
  // The frame is the whole number of half seconds, counted round in fours, and each frame is 100
  // wide: 1250 ms gives 2 and so 200, 2000 ms gives 4 and so 0 again, 3600 ms gives 7, which is 3,
  // and so 300.
  for (Case c : {Case{0, 0}, Case{499, 0}, Case{500, 100}, Case{1250, 200}, Case{1999, 300}, Case{2000, 0},
                 Case{3600, 300}}) {
    SCOPED_TRACE(c.ms);
    EXPECT_EQ(loadbarValue("image_rect", c.ms, 500, 400),
              std::optional<json>(json::array({c.left, 0, 0, 0})));
  }
}

TEST(Loadbar, TheGamesOwnTimeCountsFrames) {
  ServicesWorld w("Poki");
  w.frames(75);  // 1250 ms at 60 frames a second
  // The callback is not told the time; it takes it from the frames the game has run. 1250 ms is
  // the third frame of the image, hence 200.
  EXPECT_EQ(loadbar_callback("image_rect", 0, 1, 500, 900, 400, 100),
            std::optional<json>(json::array({200, 0, 0, 0})));
  EXPECT_EQ(loadbar_callback("bar_width", 0, 1, 500, 900, 400, 100), std::optional<json>(300));
  EXPECT_EQ(loadbar_callback("nothing", 0, 1, 500, 900, 400, 100), std::nullopt);
}

}  // namespace
