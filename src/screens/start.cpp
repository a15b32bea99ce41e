#include "screens/start.h"

#include "platform/runtime.h"

void Start_GoToNext::onCreate() {
  Runtime& r = runtime();
  if (r.services().power) r.services().power->setSaving(false);
  r.level = 0;
  alarm[0] = 1;
}

void Start_GoToNext::onAlarm(int index) {
  if (index == 0) runtime().gotoRoom("Room_Menu");
}
