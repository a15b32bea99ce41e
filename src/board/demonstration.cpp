/*
 * Draws the hand at a self-walking pointer; solving sets alarm 1 to 60, and when it fires the
 * reload hook runs, if set, before the pointer destroys itself.
 */
#include "board/demonstration.h"

#include "board/board_hooks.h"

void Menu_Pointer::onSolved() {
  alarm[1] = kReload;
}

void Menu_Pointer::onCreate() {
  Pointer::onCreate();
  hand_ = runtime().graphics().sprite("Spr_Hand");
}

void Menu_Pointer::onAlarm(int index) {
  Pointer::onAlarm(index);
  if (index != 1) return;
  if (const auto& reload = boardHooks(runtime()).demonstrationReload) reload();
  destroy();
}

void Menu_Pointer::onDrawEnd() {
  if (!boardPopupOpen(runtime())) drawHand(runtime().graphics(), hand_, x, y);
}
