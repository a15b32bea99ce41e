#pragma once
#include <optional>

#include "platform/core/entity.h"

// Waits for the player to hold the button on a node, then starts the path there. For its
// first 15 frames it ignores input, so the press that brought the board up cannot pick.
class Game_ChooseNode : public Entity {
 public:
  static constexpr int kGuardFrames = 15;

  std::string_view kind() const override { return "Game_ChooseNode"; }
  void dumpFields(nlohmann::ordered_json& out) const override;
  void onCreate() override;
  void onLeftHeld() override;
  void onDraw() override {}

  // While a hint runs, the only node that may start the path.
  std::optional<int> hint;
};
