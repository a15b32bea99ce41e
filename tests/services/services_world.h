#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/screen_table.h"
#include "platform/desktop/graphics_cairo.h"
#include "platform/headless/headless_driver.h"
#include "platform/sim/sdk_simulated.h"
#include "services/lifecycle.h"

// The five configurations: the four that carry services and a desktop one.
inline const std::vector<std::string> kAllConfigs = {"Poki",    "InstantGames", "Mobile", "Mobile Quorvane",
                                                     "Desktop", "Web"};

// A headless game with simulated SDKs. With `game` false it stands on one empty screen, so only
// what a test does reaches the SDKs; with `game` true it starts as the game does, service
// entities included. Granted hints are counted.
struct ServicesWorld {
  std::unique_ptr<HeadlessDriver> driver;
  int hints = 0;

  explicit ServicesWorld(const std::string& config, const std::string& sdk = "", bool game = false,
                         const std::string& os = "android", const std::filesystem::path& dataDir = {}) {
    HeadlessOptions o;
    o.graphics = makeCairoGraphics;
    o.draw = false;
    o.config = config;
    o.os = os;
    o.dataDir = dataDir;
    SdkSettingsResult parsed = parseSdkSettings(sdk);
    EXPECT_TRUE(parsed.settings) << parsed.error;
    if (parsed.settings) o.sdk = *parsed.settings;
    auto emptyScreen = [](Runtime& r) { r.addRoom({"Room_Test", 1080, 1920, nullptr}); };
    if (game)
      driver = std::make_unique<HeadlessDriver>(o, registerScreens, kFirstScreen);
    else
      driver = std::make_unique<HeadlessDriver>(o, emptyScreen, "Room_Test");
    setHintStarter(runtime(), [this] { ++hints; });
  }

  Runtime& runtime() { return driver->runtime(); }
  void frames(int n) { driver->frames(n); }

  // The SDK calls since the last look, each as "sdk.call [args]".
  std::vector<std::string> calls() {
    std::vector<std::string> out;
    for (const SdkCall& c : driver->sdks().takeCalls())
      out.push_back(c.sdk + "." + c.call + " " + c.args.dump());
    return out;
  }
  // The calls since the last look that were made to one SDK.
  std::vector<std::string> callsTo(const std::string& sdk) {
    std::vector<std::string> out;
    for (const std::string& c : calls())
      if (c.rfind(sdk + ".", 0) == 0) out.push_back(c);
    return out;
  }
  std::vector<std::string> logLines() { return driver->log().takeRecent(); }
  void event(const std::string& sdk, const std::string& json) {
    ASSERT_TRUE(driver->sdkEvent(sdk + " " + json)) << json;
  }
};

inline bool contains(const std::vector<std::string>& list, const std::string& item) {
  for (const std::string& s : list)
    if (s == item) return true;
  return false;
}

inline int countStartingWith(const std::vector<std::string>& list, const std::string& prefix) {
  int n = 0;
  for (const std::string& s : list) n += s.rfind(prefix, 0) == 0;
  return n;
}
