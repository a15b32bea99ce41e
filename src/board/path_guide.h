#pragma once
#include "platform/core/entity.h"

// An entity that shows the player the way ahead along the path (the hint hand). The pointer
// and the start-node chooser tell every guide when the path moves on and ask whether one is
// showing the way; they know this seam, never the hand itself.
class PathGuide : public Entity {
 public:
  // After every completed move of a pointer and when the chooser has made the player's
  // pointer: follow the player one node further, or go when the player left the path.
  virtual void trigger_move() = 0;
};

// Tells every guide that the player's path has moved on.
void triggerHintHands();
// Whether a guide (a hint) is showing the way.
bool hintRunning();
