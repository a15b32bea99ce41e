#include "screens/start.h"

#include "board/custom_figure.h"
#include "platform/core/runtime.h"
#include "presentation/palette.h"

void Start_GoToNext::onCreate() {
  Runtime& r = runtime();
  if (r.services().power) r.services().power->setSaving(false);
  Figures_Color();
  r.game().level = 0;
  alarm[0] = 1;
}

void Start_GoToNext::onAlarm(int index) {
  if (index != 0) return;
  // A figure given by its text (command line, link) is played at once, instead of the menu.
  if (customFigure())
    runtime().gotoRoom("Room_Game");
  else
    runtime().gotoNextRoom();
}
