#pragma once
#include "board/solved_listener.h"
#include "platform/runtime.h"

// The game screen's controller, drawn below the board. Its alarm 1 opens the level-complete
// popup, a moment after the player's path solves the figure.
class Game_Controller : public SolvedListener {
 public:
  static constexpr double kSolvedDelaySeconds = 1.5;

  std::string_view kind() const override { return "Game_Controller"; }
  void onCreate() override { depth = 1; }
  void onFigureSolved() override { alarm[1] = static_cast<int>(kSolvedDelaySeconds * Runtime::kFrameRate); }
};
