#include "services/local_notifications.h"

#include <ctime>
#include <string>

#include "platform/core/runtime.h"
#include "services/configuration.h"
#include "text/translator.h"

long long notificationDelay(std::int64_t nowUnix, int days) {
  std::time_t now = static_cast<std::time_t>(nowUnix);
  std::tm local{};
  if (!localtime_r(&now, &local)) return static_cast<long long>(days) * 86400;
  local.tm_mday += days;
  local.tm_isdst = -1;  // the later day's own offset
  std::time_t later = std::mktime(&local);
  if (later == static_cast<std::time_t>(-1)) return static_cast<long long>(days) * 86400;
  return static_cast<long long>(later) - static_cast<long long>(now);
}

void LocalNotifications::onCreate() {
  if (isMobileConfiguration()) {
    destroy();
    return;
  }
  persistent = true;
  Sdks* sdk = configurationSdks();
  if (!sdk) return;
  Runtime& r = runtime();
  std::int64_t now = r.services().clock ? r.services().clock->unixSeconds() : std::time(nullptr);
  static const int kDays[] = {1, 2, 3, 4, 5, 10};
  std::string title = Trans("title");
  for (int day : kDays) {
    std::string id = "notification_day_" + std::to_string(day);
    sdk->notifications().schedule(id, notificationDelay(now, day), title, Trans(id), "");
  }
}
