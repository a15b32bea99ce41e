/*
 * Builds the dump in one pass: each key is assigned when its turn comes, and the ordered JSON type
 * keeps that sequence in the output. It is not a pure read, since taking the log lines, messages
 * and SDK calls empties those lists. Where the log or the SDK set is null, its keys are still
 * written, with empty lists and zero counts.
 */
#include "platform/core/state_dump.h"

#include <nlohmann/json.hpp>

#include "platform/core/graphics_recorder.h"
#include "platform/core/log.h"
#include "platform/core/runtime.h"
#include "platform/core/sdk.h"
#include "platform/core/system.h"

namespace {

// Any font other than Font_50 comes out as "Font_30", so a new font needs its own case here.
const char* fontName(Font font) {
  return font == Font::Font_50 ? "Font_50" : "Font_30";
}

}  // namespace

nlohmann::ordered_json stateDump(Runtime& runtime, const GraphicsRecorder& drawn, const DumpSounds& sounds) {
  Services& services = runtime.services();
  nlohmann::ordered_json out;
  out["frame"] = runtime.frameCount();
  out["room"] = runtime.roomName();
  out["level"] = runtime.game().level;
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (Entity* e : runtime.all()) {
    nlohmann::ordered_json j;
    j["kind"] = std::string(e->kind());
    j["x"] = e->x;
    j["y"] = e->y;
    j["depth"] = e->depth;
    // Runs after the shared keys, so an entity's own fields follow them in the output.
    e->dumpFields(j);
    // The key is written only when true; a reader must take its absence as no focus.
    if (e->keyFocus) {
      j["focus"] = true;
      if (!e->keyFocusPart.empty()) j["focus_part"] = e->keyFocusPart;
    }
    list.push_back(std::move(j));
  }
  out["entities"] = std::move(list);
  // The lists hold the most recent entries since the last dump; what they had to drop is
  // counted under "dropped", read before they are taken.
  nlohmann::ordered_json dropped = {{"sounds", sounds.dropped},
                                    {"log", services.log ? services.log->droppedRecent() : 0},
                                    {"messages", runtime.dialogs().droppedMessages()},
                                    {"sdk", services.sdks ? services.sdks->droppedCalls() : 0}};
  out["sounds"] = sounds.played;
  out["log"] = services.log ? services.log->takeRecent() : std::vector<std::string>();
  out["messages"] = runtime.dialogs().takeMessages();
  out["clipboard"] = runtime.clipboard().text();
  const Camera& cam = runtime.camera();
  out["view"] = {{"x", cam.view.x}, {"y", cam.view.y}, {"w", cam.view.w}, {"h", cam.view.h}};
  out["gui"] = {{"w", drawn.guiWidth()}, {"h", drawn.guiHeight()}};
  // A report whose key is already in the object replaces that value in its old position, while
  // "texts", "sdk" and "dropped" below would replace a report of the same name.
  for (const auto& [key, report] : runtime.reports()) out[key] = report();
  nlohmann::ordered_json texts = nlohmann::ordered_json::array();
  for (const DrawnText& t : drawn.lastFrameTexts())
    texts.push_back({{"text", t.text}, {"x", t.x}, {"y", t.y}, {"font", fontName(t.font)}});
  out["texts"] = std::move(texts);
  nlohmann::ordered_json calls = nlohmann::ordered_json::array();
  if (services.sdks)
    for (SdkCall& c : services.sdks->takeCalls())
      calls.push_back({{"sdk", c.sdk}, {"call", c.call}, {"args", c.args}});
  out["sdk"] = std::move(calls);
  out["dropped"] = std::move(dropped);
  for (const auto& [key, report] : runtime.trailingReports()) out[key] = report();
  return out;
}
