#pragma once
#include <string>

#include "platform/core/sdk.h"

// The build configurations that carry platform services; any other name (the desktop builds)
// matches none of them. Compared by exact, case-sensitive equality.
inline constexpr char kConfigPoki[] = "Poki";
inline constexpr char kConfigInstantGames[] = "InstantGames";
inline constexpr char kConfigMobile[] = "Mobile";
inline constexpr char kConfigMobileQuorvane[] = "Mobile Quorvane";
// A page on a site of one's own: a desktop-like name, so no advertisement and no portal; its
// hint is free and its share button shares the page's address.
inline constexpr char kConfigWeb[] = "Web";

// The running build's configuration, asked afresh at every call.
const std::string& configurationName();
bool isConfiguration(const char* name);
bool isMobileConfiguration();  // "Mobile" or "Mobile Quorvane"
// Whether the hint is given without a rewarded advertisement: on every desktop system, and in
// the self-hosted web configuration.
bool hintIsFree();

// The platform's SDKs, or null when the runtime has none (then nothing is asked of any SDK).
Sdks* configurationSdks();

// Settings of the build, each a compile-time definition with the game's default.
#ifndef ZERINDEL_SHARE_CONTENT
#define ZERINDEL_SHARE_CONTENT "dsahndkandjk"
#endif
#ifndef ZERINDEL_IG_BANNER_ID
#define ZERINDEL_IG_BANNER_ID "418263057194326_500317294816053"
#endif
#ifndef ZERINDEL_IG_INTERSTITIAL_ID
#define ZERINDEL_IG_INTERSTITIAL_ID "418263057194326_500317294816054"
#endif
#ifndef ZERINDEL_IG_REWARDED_ID
#define ZERINDEL_IG_REWARDED_ID "418263057194326_500317294816055"
#endif
inline constexpr char kShareContent[] = ZERINDEL_SHARE_CONTENT;
inline constexpr char kInstantBannerId[] = ZERINDEL_IG_BANNER_ID;
inline constexpr char kInstantInterstitialId[] = ZERINDEL_IG_INTERSTITIAL_ID;
inline constexpr char kInstantRewardedId[] = ZERINDEL_IG_REWARDED_ID;
