#pragma once
#include "platform/entity.h"

// The hint hand that walks the stored solution ahead of the player. The board only tells it
// when a move completes or a start is picked; what it does then is its own affair.
class Game_PathPointer_Hand : public Entity {
 public:
  std::string_view kind() const override { return "Game_PathPointer_Hand"; }
  virtual void trigger_move() {}
};

// Tells every hint hand that the player's path has moved on.
void triggerHintHands();
