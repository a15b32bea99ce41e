#include "tools/screenshot.h"

#include "platform/runtime.h"
#include "tools/tool_files.h"

void Screenshot::onCreate() {
  persistent = true;
  visible = false;
}

void Screenshot::onStep() {
  Runtime& r = runtime();
  // The frame in which P went down is finished only after its GUI layer; the graphics keep
  // the last finished frame, which is that one until this frame draws.
  if (press) {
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
  press = r.keyPressed('P');
}

void Screenshot::dumpFields(nlohmann::ordered_json& out) const {
  out["press"] = press;
  out["ind"] = ind;
}
