#pragma once
#include <nlohmann/json.hpp>

#include "platform/core/entity.h"

// The instant-games SDK's adapter ("InstantGames"): at creation it runs the platform's
// start-up chain and loads the three ad placements once.
class InstantGames : public Entity {
 public:
  std::string_view kind() const override { return "InstantGames"; }
  void dumpFields(nlohmann::ordered_json& out) const override { out["EntryPointData"] = EntryPointData; }
  void onCreate() override;

  nlohmann::json EntryPointData = nlohmann::json::object();
};
