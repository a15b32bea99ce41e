#pragma once
#include "platform/entity.h"

// The game screen's controller, drawn below the board. Its alarm 1 opens the level-complete
// popup; the solving pointer sets it. The rest of the screen is built on this kind later.
class Game_Controller : public Entity {
 public:
  std::string_view kind() const override { return "Game_Controller"; }
  void onCreate() override { depth = 1; }
};
