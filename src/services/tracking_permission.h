#pragma once
#include "platform/core/entity.h"

// The iOS tracking permission: at creation, on iOS only, the system's request when the
// permission exists and has not been asked yet; then the entity removes itself. The answer is
// not read.
class AppTrackingTransparency : public Entity {
 public:
  std::string_view kind() const override { return "AppTrackingTransparency"; }
  void onCreate() override;
};
