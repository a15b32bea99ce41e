#pragma once
#include "platform/entity.h"

// The start screen's driver: one frame after it is made, the game moves on to the menu.
class Start_GoToNext : public Entity {
 public:
  std::string_view kind() const override { return "Start_GoToNext"; }
  void onCreate() override;
  void onAlarm(int index) override;
};
