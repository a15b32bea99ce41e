#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/entity.h"

// Reminder notifications: at creation, six reminders 1, 2, 3, 4, 5 and 10 days ahead, except
// in the two mobile builds, where the entity removes itself and nothing is scheduled. The
// reminders follow the language: when it changes (the first start's pick, or any later one),
// those still ahead are cancelled and scheduled again in the new language, under the same ids
// and for the same moments.
class LocalNotifications : public Entity {
 public:
  std::string_view kind() const override { return "LocalNotifications"; }
  void onCreate() override;
  void onStep() override;

 private:
  struct Scheduled {
    std::string id;
    std::int64_t due;  // calendar seconds
  };
  std::int64_t now();
  void schedule(const Scheduled& s, std::int64_t now);

  std::string language_;  // the language the scheduled reminders are written in
  std::vector<Scheduled> scheduled_;
};

// Seconds from the local date-time at `nowUnix` to the same clock time `days` calendar days
// later: a day that crosses a daylight-saving change is an hour shorter or longer. Where that
// clock time does not exist on the later day, the local clock's own reading of it is used.
long long notificationDelay(std::int64_t nowUnix, int days);
