/*
 * Answers the loading screen's questions about its look, one property name at a time. The callback
 * turns the frame count into milliseconds and passes it on, so loadbarValue depends on its
 * arguments alone.
 */
#include "services/loadbar.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/core/runtime.h"

std::optional<nlohmann::json> loadbarValue(std::string_view property, long long ms, double canvasWidth,
                                           double imageWidth) {
  if (property == "image_rect") {
    // At 1700 ms this is 3, and at 2000 ms it wraps to 0. With an image 400 wide, frame 3 starts
    // at x = 300.
    long long frame = (ms / 500) % 4;
    long long frameWidth = static_cast<long long>(imageWidth) / 4;
    return nlohmann::json::array({frame * frameWidth, 0, 0, 0});
  }
  if (property == "background_color" || property == "bar_background_color") return "#79FEE7";
  if (property == "bar_foreground_color") return "#009CFF";
  if (property == "bar_border_color") return "#002B50";
  // Six tenths of the canvas, rounded: 800 gives 480.
  if (property == "bar_width") return static_cast<long long>(std::llround(canvasWidth * 0.6));
  if (property == "bar_height") return 20;
  if (property == "bar_border_width") return 2;
  if (property == "bar_offset") return 0;
  return std::nullopt;
}

std::optional<nlohmann::json> loadbar_callback(std::string_view property, double, double, double canvasWidth,
                                               double, double imageWidth, double) {
  // The game's time counts frames from its start.
  const long long ms = static_cast<long long>(rt().frameCount()) * 1000 / Runtime::kFrameRate;
  return loadbarValue(property, ms, canvasWidth, imageWidth);
}
