#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/core/async_event.h"
#include "platform/desktop/graphics_cairo.h"
#include "platform/headless/dialogs_headless.h"
#include "platform/headless/headless_driver.h"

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
    if (runtime().keyPressed(kKeyEnter)) runtime().dialogs().message("hello");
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
  o.graphics = makeCairoGraphics;
  o.draw = false;
  o.windowW = 540;  // a half-size window: the script still speaks world units
  o.windowH = 960;
  return o;
}

std::vector<nlohmann::json> run(const std::string& script, int* code = nullptr, std::string* err = nullptr,
                                HeadlessOptions o = options()) {
  HeadlessDriver d(o, rooms, "Test_One");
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

// Lines that once crashed, wrapped or hung: each is bad input, stops the script with code 2 and
// a one-line message naming the line, and runs nothing.
TEST(Script, HostileLinesStopWithCodeTwoAndRunNothing) {
  const std::string cases[] = {
      "\v",                    // nothing but a vertical tab: once an empty word list indexed
      "\f",                    // a form feed
      " \v\t\f ",              // a mix
      "frames 1e308",          // out of range for int: once undefined behaviour
      "frames nan",            // once ran 0 frames with exit 0
      "frames 3e9",            //
      "frames 20000000",       // past the bound: once a long hang
      "frames 4294967297",     // once wrapped to 1 frame
      "frames -1",             //
      "frames 2.5",            // counts are whole
      "frames 0x10",           //
      "set level 4294967296",  // once set level -2147483648
      "set level -1",          //
      "set level 1e3",         //
      "set",                   //
      "set colour 3",          //
      "press nan 5",           // coordinates are finite and bounded
      "press 5 inf",           //
      "mouse 1e7 0",           //
      "mouse 1 2 3",           //
      "release 1",             //
      "cancel now",            //
      "dump all",              //
      "quit later",            //
      "key",                   //
      "goto",                  //
      "screenshot",            //
      "screenshot  \t ",       //
      "\xff\xfe",              // not UTF-8
      "frames\v\v",            // a word list that is there but names no count
  };
  for (const std::string& line : cases) {
    int code = 0;
    std::string err;
    auto dumps = run("frames 1\n" + line + "\ndump\n", &code, &err);
    EXPECT_EQ(code, 2) << line;
    EXPECT_TRUE(dumps.empty()) << line;
    EXPECT_NE(err.find("script line 2: "), std::string::npos) << err;
    EXPECT_EQ(err.find('\n'), err.size() - 1) << "one line: " << err;
  }
}

TEST(Script, NumbersAtTheirBoundsAndOtherBlankLinesRun) {
  auto dumps =
      run(" \t \r\n"
          "\t# an indented comment\n"
          "frames 0\n"
          "frames\t2 \r\n"
          "set level 1000000\n"
          "press -1000000 1000000\n"
          "dump\n");
  ASSERT_EQ(dumps.size(), 1u);
  EXPECT_EQ(dumps[0]["frame"], 2);
  EXPECT_EQ(dumps[0]["level"], 1000000);
}

// A megabyte line once came back whole in its message.
TEST(Script, MessagesQuoteAtMostTwoHundredCharactersOfTheLine) {
  for (const std::string& line : {"press " + std::string(1 << 20, '7') + " 1", std::string(1 << 20, 'w'),
                                  "goto " + std::string(1 << 20, 'R')}) {
    int code = 0;
    std::string err;
    run("frames 1\n" + line + "\n", &code, &err);
    EXPECT_EQ(code, 2);
    EXPECT_LT(err.size(), 400u) << err.substr(0, 400);
    EXPECT_NE(err.find("..."), std::string::npos) << err.substr(0, 400);
  }
}

// Text from outside that is not UTF-8 (a data folder's name, an answer, the clipboard) once made
// the dump's JSON writer throw and the game abort.
TEST(Script, DumpWritesTextThatIsNotUtf8) {
  namespace fs = std::filesystem;
  fs::path tmp = fs::temp_directory_path() / ("zerindel-script-" + std::to_string(::getpid()));
  fs::remove_all(tmp);
  fs::create_directories(tmp);
  std::ofstream(tmp / "file") << "in the way";
  HeadlessOptions o = options();
  o.dataDir = tmp / "file" / "\xff\xc0\x80";  // cannot be made: its parent is a file
  int code = 0;
  auto dumps = run("key q\nframes 2\nanswer caf\xe9 \xed\xa0\x80\nframes 1\ndump\n", &code, nullptr, o);
  fs::remove_all(tmp);
  EXPECT_EQ(code, 0);
  ASSERT_EQ(dumps.size(), 1u);
  EXPECT_EQ(dumps[0]["entities"][0]["answer"], "caf\xef\xbf\xbd \xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd");
  bool named = false;
  for (const auto& l : dumps[0]["log"])
    named = named || l.get<std::string>().find("\xef\xbf\xbd") != std::string::npos;
  EXPECT_TRUE(named) << dumps[0]["log"];
}

TEST(Script, ScreenshotThatCannotBeWrittenStopsWithCodeTwo) {
  HeadlessOptions o = options();
  o.draw = true;
  o.assets = ZERINDEL_TEST_ASSETS;
  int code = 0;
  std::string err;
  run("frames 1\nscreenshot /no/such/folder/shot.png\ndump\n", &code, &err, o);
  EXPECT_EQ(code, 2);
  EXPECT_EQ(err, "script line 2: cannot write the screenshot: screenshot /no/such/folder/shot.png\n");
}
