#pragma once
#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/system.h"

// Something that reaches the game between frames: a dialog answer, an SDK completion or event,
// the web host's resize request. `name` tells what it is; `data` carries its values.
struct AsyncEvent {
  std::string name;  // "dialog", or the SDK event's own name
  DialogAnswer dialog;
  nlohmann::json data;
};
