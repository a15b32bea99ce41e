#include <gtest/gtest.h>

#include <sstream>

#include "platform/headless/dialogs_headless.h"
#include "platform/headless_driver.h"

namespace {

// A test screen's entity: counts presses, plays a sound and logs on each, asks for a name on
// a key and keeps the answer.
class Clicker : public Entity {
 public:
  int presses = 0, heldFrames = 0, keys = 0;
  std::string answer;
  std::string_view kind() const override { return "Clicker"; }
  void dumpFields(nlohmann::ordered_json& out) const override {
    out["presses"] = presses;
    out["heldFrames"] = heldFrames;
    out["keys"] = keys;
    out["answer"] = answer;
  }
  void onLeftPressed() override {
    ++presses;
    x = runtime().mouseX();
    y = runtime().mouseY();
    runtime().audio().play(2, 1, false);
    runtime().log("pressed");
  }
  void onLeftHeld() override { ++heldFrames; }
  void onStep() override {
    if (runtime().keyPressed('Q')) {
      ++keys;
      runtime().dialogs().askText("Name?", "x");
    }
    if (runtime().keyPressed(Key_Enter)) runtime().dialogs().message("hello");
  }
  void onAsync(const AsyncEvent& e) override {
    if (e.name == "dialog") answer = e.dialog.confirmed ? e.dialog.text : "(cancelled)";
  }
};

void rooms(Runtime& r) {
  r.addRoom({"Test_One", 1080, 1920, [](Runtime& rr) { rr.create<Clicker>(0, 0, 3); }, {}});
  r.addRoom({"Test_Two", 1080, 1920, [](Runtime&) {}, {}});
}

HeadlessOptions options() {
  HeadlessOptions o;
  o.draw = false;
  o.windowW = 540;  // a half-size window: the script still speaks world units
  o.windowH = 960;
  return o;
}

std::vector<nlohmann::json> run(const std::string& script, int* code = nullptr, std::string* err = nullptr) {
  HeadlessDriver d(options(), rooms, "Test_One");
  std::istringstream in(script);
  std::ostringstream out, errs;
  int c = d.runScript(in, out, errs);
  if (code) *code = c;
  if (err) *err = errs.str();
  std::vector<nlohmann::json> dumps;
  std::istringstream lines(out.str());
  for (std::string l; std::getline(lines, l);) dumps.push_back(nlohmann::json::parse(l));
  return dumps;
}

}  // namespace

TEST(Script, PressesAreSeenByTheNextFrameInWorldUnits) {
  auto dumps =
      run("# a comment\n\n"
          "press 300 400\n"
          "dump\n"
          "frames 3\n"
          "release 300 400\n"
          "frames 1\n"
          "dump\n"
          "quit\n"
          "dump\n");
  ASSERT_EQ(dumps.size(), 2u);
  EXPECT_EQ(dumps[0]["frame"], 0);
  EXPECT_EQ(dumps[0]["entities"][0]["presses"], 0);
  const auto& d = dumps[1];
  EXPECT_EQ(d["frame"], 4);
  EXPECT_EQ(d["room"], "Test_One");
  const auto& e = d["entities"][0];
  EXPECT_EQ(e["kind"], "Clicker");
  EXPECT_EQ(e["presses"], 1);
  EXPECT_EQ(e["heldFrames"], 3);
  EXPECT_DOUBLE_EQ(e["x"].get<double>(), 300);
  EXPECT_DOUBLE_EQ(e["y"].get<double>(), 400);
  EXPECT_EQ(e["depth"], 3);
  EXPECT_EQ(d["sounds"], nlohmann::json::array({2}));
  EXPECT_EQ(d["log"], nlohmann::json::array({"pressed"}));
}

TEST(Script, KeysDialogsMessagesGotoAndLevel) {
  auto dumps =
      run("key q\n"
          "frames 2\n"
          "answer Ada Lovelace\n"
          "frames 1\n"
          "key enter\n"
          "frames 1\n"
          "set level 7\n"
          "dump\n"
          "goto Test_Two\n"
          "frames 1\n"
          "dump\n");
  ASSERT_EQ(dumps.size(), 2u);
  const auto& e = dumps[0]["entities"][0];
  EXPECT_EQ(e["keys"], 1);  // down for one frame only
  EXPECT_EQ(e["answer"], "Ada Lovelace");
  EXPECT_EQ(dumps[0]["messages"], nlohmann::json::array({"hello"}));
  EXPECT_EQ(dumps[0]["level"], 7);
  EXPECT_EQ(dumps[1]["room"], "Test_Two");
  EXPECT_TRUE(dumps[1]["entities"].empty());
  EXPECT_TRUE(dumps[1]["messages"].empty());
}

TEST(Script, BadLinesStopWithCodeTwoAndNameTheLine) {
  struct Case {
    const char* script;
    const char* named;
  } cases[] = {
      {"frames 1\nfly 1 2\n", "line 2"}, {"press 1\n", "line 1"},     {"key nosuchkey\n", "line 1"},
      {"goto Room_Nowhere\n", "line 1"}, {"frames many\n", "line 1"},
  };
  for (const auto& c : cases) {
    int code = 0;
    std::string err;
    run(c.script, &code, &err);
    EXPECT_EQ(code, 2) << c.script;
    EXPECT_NE(err.find(c.named), std::string::npos) << err;
  }
}
