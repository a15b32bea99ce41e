#pragma once
#include "platform/core/entity.h"

// The screenshot key: P saves the screen as the player saw it, GUI layer included, as
// Screenshoot_<ind>.png in the data folder's screenshots/. It stands on every screen of the
// desktop builds (persistent); numbering starts at 0 with each run.
class Screenshot : public Entity {
 public:
  std::string_view kind() const override { return "Screenshot"; }
  void dumpFields(nlohmann::ordered_json& out) const override;
  void onCreate() override;
  void onStep() override;

  bool press = false;  // P went down this frame
  int ind = 0;
};
