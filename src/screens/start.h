#pragma once
#include "platform/core/entity.h"

// The start screen's driver: power saving off, a random palette, `level` 0, and one frame
// later the menu (or the game screen, when a custom figure waits to be played).
class Start_GoToNext : public Entity {
 public:
  std::string_view kind() const override { return "Start_GoToNext"; }
  void onCreate() override;
  void onAlarm(int index) override;
};
