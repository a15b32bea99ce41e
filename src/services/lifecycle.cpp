#include "services/lifecycle.h"

#include <utility>

namespace {
std::function<void()>& hintStarter() {
  static std::function<void()> start;
  return start;
}
}  // namespace

void LifeCycle_GameCreated() {}
void LifeCycle_GamePlay_Start() {}
void LifeCycle_GamePlay_End() {}
void LifeCycle_Level_Success() {}
void LifeCycle_ShowAd() {}
void LifeCycle_ShowAd_Callback() {}
void LifeCycle_ShowRewardAd() {}
void LifeCycle_Share() {}

void LifeCycle_ShowRewardAd_Callback(bool granted) {
  if (granted && hintStarter()) hintStarter()();
}

bool LifeCycle_ReviewDue(int) {
  return false;
}

void LifeCycle_setHintStarter(std::function<void()> start) {
  hintStarter() = std::move(start);
}
