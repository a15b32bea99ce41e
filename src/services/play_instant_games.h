#pragma once
#include <optional>

#include "platform/core/entity.h"

inline constexpr char kCloudSlotName[] = "PlayInstant_slot_";

// Cloud saved games: at creation it asks whether the player is signed in, then finds (or makes)
// the slot "PlayInstant_slot_" and restores the record files from it; after every completed
// level it writes them to it.
class PlayInstantGames : public Entity {
 public:
  std::string_view kind() const override { return "PlayInstantGames"; }
  void dumpFields(nlohmann::ordered_json& out) const override;
  void onCreate() override;
  void onAsync(const AsyncEvent& event) override;

  std::optional<long long> request_read, request_write;

 private:
  void onSignInStatus(const nlohmann::json& e);
  void onSavedGames(const nlohmann::json& e);
  void onSlotOpened(const nlohmann::json& e);
};

// The cloud write request: every PlayInstantGames opens the slot for writing. Nothing else
// happens where none exists.
void PlayInstantGames_Update();
