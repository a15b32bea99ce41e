#include "board/hint_hand.h"

#include "platform/runtime.h"

void triggerHintHands() {
  for (Game_PathPointer_Hand* h : rt().each<Game_PathPointer_Hand>()) h->trigger_move();
}
