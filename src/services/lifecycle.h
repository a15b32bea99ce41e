#pragma once
#include <functional>

// The moments of play at which the screens reach the platform's SDKs. Each hook asks the build
// configuration afresh and talks only to that configuration's SDK; in any other configuration
// (the desktop builds) a hook that branches does nothing. Every hook returns at once: ad results
// come back later, between frames, through the completions below or the ad adapters' events.

// Once at game start, from the start screen: starts the web portal's SDK ("Poki").
void LifeCycle_GameCreated();
// Each time the game screen loads or reloads a level: the portal's gameplay-started notice.
void LifeCycle_GamePlay_Start();
// When the level-complete popup opens and when the game screen is left: gameplay stopped.
void LifeCycle_GamePlay_End();
// When the level-complete popup opens, in every configuration: the cloud write request.
void LifeCycle_Level_Success();
// When the level-complete popup closes (`level` already holds the next, loaded level): from
// level 4 on, one close in five asks the configuration's SDK for an interstitial.
void LifeCycle_ShowAd();
// The completion of the portal's commercial break and of the instant-games interstitial.
void LifeCycle_ShowAd_Callback();
// On a hint request, on systems other than Windows: the configuration's rewarded advertisement.
void LifeCycle_ShowRewardAd();
// A rewarded advertisement's result: when granted, the hint starts on the current level.
void LifeCycle_ShowRewardAd_Callback(bool granted);
// The menu's share button: the system share sheet ("Mobile" only).
void LifeCycle_Share();

// Whether the store review prompt should open now that the level-complete popup of
// `completedLevel` closed: on the two mobile builds, after level 10, while "Review.dat" is absent.
bool reviewDueAfter(int completedLevel);

class Runtime;

// The hooks the game fills in for the services: a part of each runtime's game state.
struct LifecycleHooks {
  // What a granted reward starts: the board's hint (`Game_PointThePath_Hand`). Empty: nothing.
  std::function<void()> hintStarter;
};

LifecycleHooks& lifecycleHooks(Runtime& runtime);

// Sets what a granted reward starts on `runtime`. The game registers it once at start, so the
// services never reach up into the board's screens.
void setHintStarter(Runtime& runtime, std::function<void()> start);
