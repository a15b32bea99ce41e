#pragma once
#include <cstdint>

#include "platform/core/entity.h"

// Reminder notifications: at creation, six reminders 1, 2, 3, 4, 5 and 10 days ahead, except
// in the two mobile builds, where the entity removes itself and nothing is scheduled.
class LocalNotifications : public Entity {
 public:
  std::string_view kind() const override { return "LocalNotifications"; }
  void onCreate() override;
};

// Seconds from the local date-time at `nowUnix` to the same clock time `days` calendar days
// later: a day that crosses a daylight-saving change is an hour shorter or longer. Where that
// clock time does not exist on the later day, the local clock's own reading of it is used.
long long notificationDelay(std::int64_t nowUnix, int days);
