/*
 * A one-shot entity: all its work happens in onCreate, which ends in destroy() on every path.
 */
#include "services/tracking_permission.h"

#include "platform/core/runtime.h"
#include "services/configuration.h"

void AppTrackingTransparency::onCreate() {
  Sdks* sdk = configurationSdks();
  if (sdk && runtime().info().os == "ios") {
    TrackingSdk& t = sdk->tracking();
    if (t.available() && t.status() == 0) t.request();
  }
  destroy();
}
