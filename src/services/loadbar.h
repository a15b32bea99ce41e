#pragma once
#include <optional>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

// The web portal's loading screen asks the game for its look, one property at a time: the
// property name, two progress values (unused), the canvas size and the loading image's size.
// No value for a property it does not know. The loading image is a strip of four frames; the
// one shown advances every 500 ms of the game's time.
std::optional<nlohmann::json> loadbar_callback(std::string_view property, double progress, double total,
                                               double canvasWidth, double canvasHeight, double imageWidth,
                                               double imageHeight);

// The same answer at a given time since the game started, in milliseconds.
std::optional<nlohmann::json> loadbarValue(std::string_view property, long long millisecondsSinceStart,
                                           double canvasWidth, double imageWidth);
