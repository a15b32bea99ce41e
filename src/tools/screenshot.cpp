#include "tools/screenshot.h"

#include <nlohmann/json.hpp>

#include "platform/core/runtime.h"
#include "tools/tool_files.h"

void Screenshot::onCreate() {
  persistent = true;
  visible = false;
}

void Screenshot::onStep() {
  Runtime& r = runtime();
  press = r.keyPressed('P');
  if (!press) return;
  // The screen as the player saw it when P went down: the last finished frame, GUI layer
  // included. Whatever P does on this frame (the creator prints and says so in a message box)
  // shows only from this frame's drawing on, so it does not cover the picture.
  const std::string file = "Screenshoot_" + std::to_string(ind) + ".png";
  if (auto folder = toolOutputFolder(kScreenshotsFolder)) {
    const std::string path = (*folder / file).string();
    if (r.graphics().saveScreenPng(path))
      r.log("Screenshot: wrote " + path);
    else
      r.log("Screenshot: could not write " + path);
  }
  ind += 1;
}

void Screenshot::dumpFields(nlohmann::ordered_json& out) const {
  out["press"] = press;
  out["ind"] = ind;
}
