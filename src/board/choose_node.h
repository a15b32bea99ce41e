#pragma once
#include <optional>

#include "board/game_node.h"
#include "platform/core/entity.h"

// Waits for the player to hold the button on a node, then starts the path there. For its
// first 15 frames it ignores input, so the press that brought the board up cannot pick.
class Game_ChooseNode : public Entity {
 public:
  static constexpr int kGuardFrames = 15;

  std::string_view kind() const override { return "Game_ChooseNode"; }
  void dumpFields(nlohmann::ordered_json& out) const override;
  void onCreate() override;
  void onLeftPressed() override;
  void onLeftHeld() override;
  void onLeftReleased() override { underPopup_ = false; }
  void onDraw() override {}

  // Starts the path on `node` (the keyboard's choice); false when it may not start there now:
  // in the first frames, or away from the hint's start.
  bool startAt(Game_Node* node);

  // While a hint runs, the only node that may start the path.
  std::optional<int> hint;

 private:
  // The press being held began, or went on, under a popup: it picks nothing, even once the
  // popup has gone (the press that closed it was meant for the popup).
  bool underPopup_ = false;
};
