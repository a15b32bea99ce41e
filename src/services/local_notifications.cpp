/*
 * Schedules reminders at fixed future moments and rewrites the pending ones when the language
 * changes. Each due time is worked out once, at creation; later steps only recompute the delay
 * left until it.
 */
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
  // The day may run past the month's end, as mktime normalises it: January 30 plus 5 becomes
  // February 4.
  local.tm_mday += days;
  local.tm_isdst = -1;  // the later day's own offset
  std::time_t later = std::mktime(&local);
  if (later == static_cast<std::time_t>(-1)) return static_cast<long long>(days) * 86400;
  // One day across a spring change of one hour gives 82800 seconds, not 86400.
  return static_cast<long long>(later) - static_cast<long long>(now);
}

void LocalNotifications::onCreate() {
  if (isMobileConfiguration()) {
    destroy();
    return;
  }
  persistent = true;
  if (!configurationSdks()) return;
  const std::int64_t t = now();
  static const int kDays[] = {1, 2, 3, 4, 5, 10};
  language_ = Translator_ISO_639();
  for (int day : kDays) {
    Scheduled s{"notification_day_" + std::to_string(day), t + notificationDelay(t, day)};
    schedule(s, t);
    scheduled_.push_back(std::move(s));
  }
}

void LocalNotifications::onStep() {
  // The list is also empty when creation found no SDKs, so such an entity idles here.
  if (scheduled_.empty() || Translator_ISO_639() == language_) return;
  Sdks* sdk = configurationSdks();
  if (!sdk) return;
  // Updated only once an SDK is at hand; otherwise the change would count as handled with the old
  // texts still pending.
  language_ = Translator_ISO_639();
  const std::int64_t t = now();
  // A reminder whose moment has passed has been shown; it stays as it was.
  std::erase_if(scheduled_, [t](const Scheduled& s) { return s.due <= t; });
  for (const Scheduled& s : scheduled_) {
    sdk->notifications().cancel(s.id);
    schedule(s, t);
  }
}

std::int64_t LocalNotifications::now() {
  Runtime& r = runtime();
  return r.services().clock ? r.services().clock->unixSeconds() : std::time(nullptr);
}

// The SDK takes a delay, not a moment: a reminder due in 86400 seconds, rescheduled an hour later,
// is passed 82800.
void LocalNotifications::schedule(const Scheduled& s, std::int64_t t) {
  if (Sdks* sdk = configurationSdks())
    sdk->notifications().schedule(s.id, static_cast<long long>(s.due - t), Trans("title"), Trans(s.id), "");
}
