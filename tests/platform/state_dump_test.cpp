#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/graphics_recorder.h"
#include "platform/core/log_file.h"
#include "platform/core/runtime.h"
#include "platform/core/state_dump.h"
#include "platform/headless/clipboard_headless.h"
#include "platform/headless/dialogs_headless.h"
#include "platform/headless/graphics_null.h"
#include "platform/sim/sdk_simulated.h"

namespace {

// An entity with a field of its own, a title in the world and a score on the GUI layer.
class Sign : public Entity {
 public:
  std::string_view kind() const override { return "Sign"; }
  void dumpFields(nlohmann::ordered_json& out) const override { out["label"] = "north"; }
  void onDraw() override { runtime().graphics().text(x, y, "Title", Font::Font_50); }
  void onDrawGui() override { runtime().graphics().text(270, 480, "Score", Font::Font_30); }
};

// A runtime with the stand-ins a host that dumps gives it, on one small screen.
struct DumpWorld {
  NullGraphics graphics;
  GraphicsRecorder recorder{graphics};
  MemoryLog log;
  ScriptedDialogs dialogs;
  HeadlessClipboard clipboard;
  FixedHostWindow window{1080, 1920};
  SimulatedSdks sdks{SdkSimSettings{}, nullptr, &log, nullptr, false};
  std::unique_ptr<Runtime> rt;

  DumpWorld() {
    Services s;
    s.graphics = &recorder;
    s.log = &log;
    s.dialogs = &dialogs;
    s.clipboard = &clipboard;
    s.window = &window;
    s.sdks = &sdks;
    rt = std::make_unique<Runtime>(s, 3);
    rt->addRoom({"Room_Sign", 1080, 1920, [](Runtime& r) {
                   Sign* sign = r.create<Sign>(100, 200, -1);
                   sign->keyFocus = true;
                   sign->keyFocusPart = "left";
                 }});
    rt->addReport("language", [] { return nlohmann::ordered_json("en"); });
    rt->addTrailingReport("options", [] { return nlohmann::ordered_json{{"contrast", "normal"}}; });
    rt->fitCameraToWindow();
    rt->startRoom("Room_Sign");
    recorder.setGuiSize(540, 960);
  }
};

std::vector<std::string> keysOf(const nlohmann::ordered_json& j) {
  std::vector<std::string> keys;
  for (auto it = j.begin(); it != j.end(); ++it) keys.push_back(it.key());
  return keys;
}

}  // namespace

// Every key the README documents for `dump`, in its order: the reports where the runtime keeps
// them, each list as it stood, fonts by their names, GUI texts in world units.
TEST(StateDump, WritesTheDocumentedKeysInOrder) {
  DumpWorld w;
  w.rt->game().level = 4;
  w.rt->frame();
  w.rt->log("a line");
  w.rt->dialogs().message("a message");
  w.rt->clipboard().setText("Done 1 2");
  w.sdks.analytics().logEvent("level_start", "{}");
  DumpSounds sounds{{0, 4}, 2};

  const nlohmann::ordered_json d = stateDump(*w.rt, w.recorder, sounds);
  EXPECT_EQ(keysOf(d), (std::vector<std::string>{"frame", "room", "level", "entities", "sounds", "log",
                                                 "messages", "clipboard", "view", "gui", "language", "texts",
                                                 "sdk", "dropped", "options"}));
  EXPECT_EQ(d["frame"], 1);
  EXPECT_EQ(d["room"], "Room_Sign");
  EXPECT_EQ(d["level"], 4);
  EXPECT_EQ(d["entities"], nlohmann::ordered_json::parse(R"([{"kind":"Sign","x":100.0,"y":200.0,"depth":-1,
                                                              "label":"north","focus":true,"focus_part":"left"}])"));
  EXPECT_EQ(d["sounds"], nlohmann::ordered_json::parse("[0,4]"));
  EXPECT_EQ(d["log"], nlohmann::ordered_json::parse(R"(["a line"])"));
  EXPECT_EQ(d["messages"], nlohmann::ordered_json::parse(R"(["a message"])"));
  EXPECT_EQ(d["clipboard"], "Done 1 2");
  EXPECT_EQ(d["view"], nlohmann::ordered_json::parse(R"({"x":0.0,"y":0.0,"w":1080.0,"h":1920.0})"));
  EXPECT_EQ(d["gui"], nlohmann::ordered_json::parse(R"({"w":540.0,"h":960.0})"));
  EXPECT_EQ(d["language"], "en");
  EXPECT_EQ(d["texts"],
            nlohmann::ordered_json::parse(R"([{"text":"Title","x":100.0,"y":200.0,"font":"Font_50"},
                                                           {"text":"Score","x":540.0,"y":960.0,"font":"Font_30"}])"));
  ASSERT_EQ(d["sdk"].size(), 1u);
  EXPECT_EQ(d["sdk"][0]["call"], "logEvent");
  EXPECT_EQ(keysOf(d["sdk"][0]), (std::vector<std::string>{"sdk", "call", "args"}));
  EXPECT_EQ(d["dropped"], nlohmann::ordered_json::parse(R"({"sounds":2,"log":0,"messages":0,"sdk":0})"));
  EXPECT_EQ(d["options"], nlohmann::ordered_json::parse(R"({"contrast":"normal"})"));
}

// The log lines, messages and SDK calls are taken, so the next dump shows only what came after;
// the clipboard is a value, not a list, and stays.
TEST(StateDump, TakesItsListsSoTheNextDumpStartsAfresh) {
  DumpWorld w;
  w.rt->log("first");
  w.rt->dialogs().message("shown once");
  w.sdks.analytics().logEvent("level_start", "{}");
  w.rt->clipboard().setText("kept");
  stateDump(*w.rt, w.recorder, {});
  w.rt->log("second");
  const nlohmann::ordered_json d = stateDump(*w.rt, w.recorder, {});
  EXPECT_EQ(d["log"], nlohmann::ordered_json::parse(R"(["second"])"));
  EXPECT_TRUE(d["messages"].empty());
  EXPECT_TRUE(d["sdk"].empty());
  EXPECT_TRUE(d["sounds"].empty());
  EXPECT_EQ(d["clipboard"], "kept");
}

// What a list had to drop before the dump is counted under "dropped", per list, and the count
// restarts once the dump has taken it.
TEST(StateDump, CountsWhatEachListDropped) {
  DumpWorld w;
  for (std::size_t i = 0; i < Dialogs::kRecentMessages + 3; ++i)
    w.rt->dialogs().message("m" + std::to_string(i));
  nlohmann::ordered_json d = stateDump(*w.rt, w.recorder, {});
  EXPECT_EQ(d["messages"].size(), Dialogs::kRecentMessages);
  EXPECT_EQ(d["messages"].back(), "m" + std::to_string(Dialogs::kRecentMessages + 2));
  EXPECT_EQ(d["dropped"]["messages"], 3);
  d = stateDump(*w.rt, w.recorder, {});
  EXPECT_EQ(d["dropped"]["messages"], 0);
}
