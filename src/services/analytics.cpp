#include "services/analytics.h"

#include <nlohmann/json.hpp>

#include "board/custom_figure.h"
#include "platform/core/outside_text.h"
#include "platform/core/runtime.h"
#include "services/configuration.h"

namespace {
void send(const char* name, const nlohmann::json& params) {
  if (Sdks* sdk = configurationSdks()) sdk->analytics().logEvent(name, jsonText(params));
}
}  // namespace

void Analytics_setCurrentScreen::onCreate() {
  persistent = true;
  // Made while the first screen starts, so that start is reported too.
  onRoomStart();
}

void Analytics_setCurrentScreen::onRoomStart() {
  // A custom figure is no level of the game: its play is not reported.
  if (runtime().roomName() == "Room_Game" && customFigure()) return;
  send("level_start", {{"level_name", runtime().roomName()}});
}

void Analitycs_level_start(const std::string& value) {
  send("level_start", {{"level_name", value}});
}
void Analitycs_level_start(int value) {
  Analitycs_level_start(std::to_string(value));
}

void Analitycs_level_success(const std::string& value) {
  send("level_end", {{"level_name", value}, {"success", "true"}});
}
void Analitycs_level_success(int value) {
  Analitycs_level_success(std::to_string(value));
}
