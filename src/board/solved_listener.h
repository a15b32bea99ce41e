#pragma once
#include "platform/core/entity.h"

// A kind that wants to hear that the player's path has solved the figure. The board tells
// every such entity of the screen; what follows (a popup, a reload) is the screen's affair.
class SolvedListener : public Entity {
 public:
  virtual void onFigureSolved() = 0;
};
