/*
 * Creates the service entities once per runtime, taking the analytics entity, which is persistent
 * and made first, as the sign that they exist.
 */
#include "services/service_entities.h"

#include "platform/core/runtime.h"
#include "services/ads_mobile.h"
#include "services/ads_mobile_quorvane.h"
#include "services/analytics.h"
#include "services/configuration.h"
#include "services/instant_games.h"
#include "services/local_notifications.h"
#include "services/play_instant_games.h"
#include "services/tracking_permission.h"

void createServicesAtStart(Runtime& r) {
  if (r.first<Analytics_setCurrentScreen>()) return;
  r.create<Analytics_setCurrentScreen>(0, 0, 0);
  r.create<Ads_Mobile>(0, 0, 0);
  r.create<Ads_Mobile_Quorvane>(0, 0, 0);
  r.create<InstantGames>(0, 0, 0);
  r.create<LocalNotifications>(0, 0, 0);
  // PlayInstantGames does not check the configuration in its own onCreate, so the choice is made
  // here.
  if (isConfiguration(kConfigInstantGames) || isMobileConfiguration()) r.create<PlayInstantGames>(0, 0, 0);
  r.create<AppTrackingTransparency>(0, 0, 0);
}
