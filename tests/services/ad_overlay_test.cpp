/*
 * Checks how a simulated ad covers the game, ends and reports its outcome, first on a bare
 * SimulatedSdks pumped by hand and then in whole worlds stepped by frames. In a window the ad
 * stays until its close button is pressed after a countdown; without one it ends by itself after a
 * set number of frames. A granted reward shows up as one hint.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/core/async_event.h"
#include "platform/core/entity.h"
#include "platform/core/runtime.h"
#include "services/lifecycle.h"
#include "services_world.h"

namespace {

void noPost(AsyncEvent) {}

TEST(AdOverlay, InAWindowTheCloseButtonComesAfterThreeSeconds) {
  SdkSimSettings s;
  SimulatedSdks sdks(s, nullptr, nullptr, nullptr, true);
  int ended = 0;
  bool earned = false;
  sdks.portal().rewardedBreak("RewardedBreak", [&](bool e) {
    ++ended;
    earned = e;
  });
  ASSERT_TRUE(sdks.adShowing());
  // At 60 frames a second this is 179 pumps: one frame is left, and it still counts as a whole
  // second.
  for (int i = 0; i < 3 * Runtime::kFrameRate - 1; ++i) sdks.pump(noPost);
  EXPECT_EQ(sdks.adSecondsLeft(), 1);
  // Before the countdown ends, a press on the close button's place is swallowed.
  EXPECT_TRUE(sdks.pressAd(970, 110));
  sdks.pump(noPost);
  EXPECT_TRUE(sdks.adShowing());
  EXPECT_EQ(sdks.adSecondsLeft(), 0);
  // A press elsewhere does not close it; the close button does.
  for (int i = 0; i < 600; ++i) sdks.pump(noPost);
  EXPECT_TRUE(sdks.pressAd(540, 960));
  sdks.pump(noPost);
  EXPECT_TRUE(sdks.adShowing());
  EXPECT_EQ(ended, 0);
  EXPECT_TRUE(sdks.pressAd(970, 110));
  sdks.pump(noPost);
  EXPECT_FALSE(sdks.adShowing());
  EXPECT_EQ(ended, 1);
  EXPECT_TRUE(earned);
  // With no ad up, pressAd turns down the very point it took before.
  EXPECT_FALSE(sdks.pressAd(970, 110));
}

TEST(AdOverlay, WithoutAWindowAnAdEndsAfterItsFrames) {
  ServicesWorld w("Poki", "ad-frames=12");
  LifeCycle_ShowRewardAd();
  w.frames(11);
  EXPECT_TRUE(w.driver->sdks().adShowing());
  EXPECT_EQ(w.hints, 0);
  // Thirteen frames in all, past the twelve the ad lasts, so the reward has arrived.
  w.frames(2);
  EXPECT_FALSE(w.driver->sdks().adShowing());
  EXPECT_EQ(w.hints, 1);
}

TEST(AdOverlay, OneAdAtATime) {
  ServicesWorld w("Poki", "ad-frames=30");
  LifeCycle_ShowRewardAd();
  LifeCycle_ShowRewardAd();  // the second fails at once: no reward from it
  w.frames(40);
  EXPECT_EQ(w.hints, 1);
}

TEST(AdOverlay, ShowsAdvertisementAndTheCountdownOverTheGame) {
  HeadlessOptions o;
  o.graphics = makeCairoGraphics;
  o.assets = ZERINDEL_TEST_ASSETS;
  o.config = "Poki";
  o.sdk.adFrames = 100;
  HeadlessDriver d(o, registerScreens, kFirstScreen);
  d.frames(3);
  d.runtime().services().sdks->portal().commercialBreak("CommercialBreak", nullptr);
  d.frames(2);
  EXPECT_TRUE(d.sdks().adShowing());
  EXPECT_EQ(d.sdks().adSecondsLeft(), 3);
  // The picture is written only when ZERINDEL_SHOTS names a directory; no check reads it.
  if (const char* out = std::getenv("ZERINDEL_SHOTS")) d.screenshot(std::string(out) + "/ad_overlay.png");
}

}  // namespace
