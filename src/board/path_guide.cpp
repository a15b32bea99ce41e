/*
 * Passes the path's progress to whichever guides exist at the moment.
 */
#include "board/path_guide.h"

#include "platform/core/runtime.h"

void triggerHintHands() {
  for (PathGuide* g : rt().each<PathGuide>()) g->trigger_move();
}

bool hintRunning() {
  return rt().count<PathGuide>() > 0;
}
