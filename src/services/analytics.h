#pragma once
#include <string>

#include "platform/core/entity.h"

// Screen analytics: at every screen start, "level_start" with the started screen's name.
class Analytics_setCurrentScreen : public Entity {
 public:
  std::string_view kind() const override { return "Analytics_setCurrentScreen"; }
  void onCreate() override;
  void onRoomStart() override;
};

// "level_start" with `level_name` set to the text form of `value`.
void Analitycs_level_start(const std::string& value);
void Analitycs_level_start(int value);
// "level_end" with `level_name` as above and `success` "true".
void Analitycs_level_success(const std::string& value);
void Analitycs_level_success(int value);
