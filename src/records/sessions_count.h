#pragma once
#include <string_view>

#include "platform/core/entity.h"

// The launch counter: adds one to "count" in its record when created, then removes itself.
class SessionsCount : public Entity {
 public:
  std::string_view kind() const override { return "SessionsCount"; }
  void onCreate() override;
};
