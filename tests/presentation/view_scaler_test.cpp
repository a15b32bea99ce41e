#include <gtest/gtest.h>

#include <sstream>

#include "platform/desktop/graphics_cairo.h"
#include "platform/headless/dialogs_headless.h"
#include "platform/headless/headless_driver.h"
#include "presentation/view_scaler.h"

namespace {

// A screen of the given canvas in a host of the given size, with the controller installed.
struct Host {
  Host(int hostW, int hostH, int canvasW = 1000, int canvasH = 2000) {
    HeadlessOptions o;
    o.graphics = makeCairoGraphics;
    o.draw = false;
    o.windowW = hostW;
    o.windowH = hostH;
    driver = std::make_unique<HeadlessDriver>(
        o,
        [=](Runtime& r) {
          installViewScaler(r);
          r.addRoom({"Room_A", canvasW, canvasH, [](Runtime&) {}, {}});
          r.addRoom({"Room_B", canvasW, canvasH, [](Runtime&) {}, {}});
        },
        "Room_A");
  }
  Runtime& r() { return driver->runtime(); }
  const Rect& view() { return r().camera().view; }
  const Rect& port() { return r().camera().port; }
  std::unique_ptr<HeadlessDriver> driver;
};

}  // namespace

// The whole canvas stays visible and centred; the spare room of the host shows as equal margins.
TEST(ViewScaler, ScreenStartFitsTheWholeCanvasToTheHostsShape) {
  struct Case {
    int hostW, hostH;
    Rect view;
  } cases[] = {
      {800, 800, {-500, 0, 2000, 2000}},     // square: margins left and right
      {500, 2000, {0, -1000, 1000, 4000}},   // four times as tall as wide: above and below
      {2000, 1000, {-1500, 0, 4000, 2000}},  // wide
      {400, 800, {0, 0, 1000, 2000}},        // the canvas's own shape: exactly the canvas
      {1000, 2000, {0, 0, 1000, 2000}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.hostW) + "x" + std::to_string(c.hostH));
    Host h(c.hostW, c.hostH);
    EXPECT_EQ(h.view(), c.view);
    // The view fills the host's window; one GUI unit is one world unit.
    EXPECT_EQ(h.port(), (Rect{0, 0, double(c.hostW), double(c.hostH)}));
    EXPECT_DOUBLE_EQ(h.r().graphics().guiWidth(), c.view.w);
    EXPECT_DOUBLE_EQ(h.r().graphics().guiHeight(), c.view.h);
    EXPECT_DOUBLE_EQ(X_toGUI(ViewScaler_getLeft()), 0);
    EXPECT_DOUBLE_EQ(Y_toGUI(ViewScaler_getBottom()), h.r().graphics().guiHeight());
    EXPECT_DOUBLE_EQ(X_fromGUI(0), c.view.x);
    EXPECT_DOUBLE_EQ(Y_fromGUI(h.r().graphics().guiHeight() / 2), ViewScaler_getMiddle());
    EXPECT_DOUBLE_EQ(ViewScaler_getCenter(), 500);
    EXPECT_DOUBLE_EQ(ViewScaler_getMiddle(), 1000);
    EXPECT_DOUBLE_EQ(ViewScaler_getRight(), c.view.x + c.view.w);
    EXPECT_DOUBLE_EQ(ViewScaler_getTop(), c.view.y);
    EXPECT_LE(ViewScaler_getLeft(), 0);
    EXPECT_LE(ViewScaler_getTop(), 0);
    ASSERT_NE(ViewScaler_Tessaro(), nullptr);
    EXPECT_EQ(h.r().count<ViewScaler>(), 1);
    EXPECT_DOUBLE_EQ(*ViewScaler_Tessaro()->K_WH, double(c.hostW) / c.hostH);
  }
}

TEST(ViewScaler, TheGameCanvasInASquareHostIs1920Square) {
  Host h(1000, 1000, 1080, 1920);
  EXPECT_EQ(h.view(), (Rect{-420, 0, 1920, 1920}));
}

TEST(ViewScaler, EveryScreenStartMakesOneFreshScaler) {
  Host h(800, 800);
  const std::uint64_t first = ViewScaler_Tessaro()->serial();
  ViewScaler_move(0, 0);
  h.r().graphics().setGuiSize(10, 10);
  h.r().gotoRoom("Room_B");
  h.driver->frames(1);
  EXPECT_EQ(h.r().count<ViewScaler>(), 1);
  ASSERT_NE(ViewScaler_Tessaro(), nullptr);
  EXPECT_NE(ViewScaler_Tessaro()->serial(), first);
  EXPECT_EQ(ViewScaler_Tessaro()->fixed, "safeZone");
  EXPECT_EQ(h.view(), (Rect{-500, 0, 2000, 2000}));
  EXPECT_DOUBLE_EQ(h.r().graphics().guiWidth(), 2000);
}

TEST(ViewScaler, MoveChangesThePositionAndNeverTheSize) {
  Host h(800, 800);
  ViewScaler_move(700, 300);
  EXPECT_EQ(h.view(), (Rect{700 - 1000, 300 - 1000, 2000, 2000}));
  EXPECT_DOUBLE_EQ(ViewScaler_getX(), 700);
  EXPECT_DOUBLE_EQ(ViewScaler_getY(), 300);
  // After the host changed shape the view refitted; a move keeps that size.
  h.driver->host(300, 900);
  const Rect refitted = h.view();
  ViewScaler_move(0, 0);
  EXPECT_DOUBLE_EQ(h.view().w, refitted.w);
  EXPECT_DOUBLE_EQ(h.view().h, refitted.h);
}

TEST(ViewScaler, FitModesAndAlignments) {
  Host h(800, 400);  // K_WH 2
  ViewScaler_customWidth(100, 50, 2, 2, 600);
  EXPECT_EQ(h.view(), (Rect{100 - 600, 50 - 300, 600, 300}));
  ViewScaler_resize(1000);
  EXPECT_EQ(h.view(), (Rect{100 - 1000, 50 - 500, 1000, 500}));
  EXPECT_DOUBLE_EQ(ViewScaler_getFixedValue(), 1000);
  ViewScaler_align(1, 0);
  EXPECT_EQ(h.view(), (Rect{100 - 500, 50, 1000, 500}));
  ViewScaler_customHeight(0, 0, 0, 1, 300);
  EXPECT_EQ(h.view(), (Rect{0, -150, 600, 300}));
  // The room modes take the canvas's side whatever fixed_value held.
  ViewScaler_resize(12345);
  ViewScaler_roomWidth();
  EXPECT_EQ(h.view(), (Rect{0, 0, 1000, 500}));
  EXPECT_DOUBLE_EQ(ViewScaler_getFixedValue(), 1000);
  ViewScaler_roomHeight();
  EXPECT_EQ(h.view(), (Rect{0, 0, 4000, 2000}));
  ViewScaler_customSafeZone(500, 500, 100, 100);
  EXPECT_EQ(h.view(), (Rect{400, 450, 200, 100}));
  // An alignment outside the table keeps the offsets.
  ViewScaler_align(3, 0);
  EXPECT_EQ(h.view(), (Rect{400, 450, 200, 100}));
}

TEST(ViewScaler, AWrongFitModeShowsTheErrorOncePerRefitAndChangesNothing) {
  Host h(800, 800);
  const Rect before = h.view();
  ViewScaler_Tessaro()->fixed = "roomWidth";
  ViewScaler_refresh();
  EXPECT_EQ(h.view(), before);
  auto messages = h.driver->dialogs().takeMessages();
  EXPECT_EQ(messages, std::vector<std::string>{"ScalerError: fixed wrong value"});
  ViewScaler_refresh();
  ViewScaler_align(2, 2);
  EXPECT_EQ(h.view(), before);
  EXPECT_EQ(h.driver->dialogs().takeMessages().size(), 2u);
}

TEST(ViewScaler, WithoutAScalerAdjustingDoesNothing) {
  Host h(800, 800);
  const Rect before = h.view();
  ViewScaler_Tessaro()->destroy();
  ViewScaler_refresh();
  ViewScaler_move(5, 5);
  ViewScaler_resize(10);
  ViewScaler_align(0, 0);
  EXPECT_EQ(h.view(), before);
  EXPECT_EQ(ViewScaler_getX(), 0);
  EXPECT_EQ(ViewScaler_getFixedValue(), 0);
  // The edge queries read the camera and need no scaler.
  EXPECT_DOUBLE_EQ(ViewScaler_getLeft(), -500);
  h.driver->frames(1);
  EXPECT_EQ(ViewScaler_Tessaro(), nullptr);
  ViewScaler_roomSafeZone();  // a fitting makes a new one
  EXPECT_EQ(h.r().count<ViewScaler>(), 1);
}

TEST(ViewScaler, AHostOfNoHeightKeepsTheView) {
  Host h(800, 800);
  h.driver->host(800, 0);
  ViewScaler_refresh();
  EXPECT_EQ(h.view(), (Rect{-500, 0, 2000, 2000}));
  h.r().gotoRoom("Room_B");
  h.driver->frames(1);
  EXPECT_EQ(h.view(), (Rect{-500, 0, 2000, 2000}));
  EXPECT_FALSE(ViewScaler_Tessaro()->K_WH.has_value());
}

// The window changes shape in the middle of a screen: the view refits to the new shape at once,
// as the next screen start would fit it, about the anchor it had (a scrolled view stays scrolled).
TEST(ViewScaler, AResizedHostRefitsTheViewAtOnce) {
  Host h(800, 800);
  h.driver->host(1600, 400);
  EXPECT_EQ(h.view(), (Rect{-3500, 0, 8000, 2000}));
  EXPECT_EQ(h.port(), (Rect{0, 0, 1600, 400}));
  EXPECT_DOUBLE_EQ(h.r().graphics().guiWidth(), 8000);
  EXPECT_DOUBLE_EQ(h.r().graphics().guiHeight(), 2000);
  EXPECT_DOUBLE_EQ(*ViewScaler_Tessaro()->K_WH, 4);
  h.r().gotoRoom("Room_B");
  h.driver->frames(1);
  EXPECT_EQ(h.view(), (Rect{-3500, 0, 8000, 2000}));
  // Back and forth: the zone is fitted each time, not the last view.
  ViewScaler_move(700, 1000);
  h.driver->host(800, 800);
  EXPECT_EQ(h.view(), (Rect{700 - 1000, 0, 2000, 2000}));
  h.driver->host(400, 1600);
  EXPECT_EQ(h.view(), (Rect{700 - 500, -1000, 1000, 4000}));
  // A minimised window keeps the view until it has an area again.
  h.driver->host(0, 0);
  EXPECT_EQ(h.view(), (Rect{700 - 500, -1000, 1000, 4000}));
  h.driver->host(800, 800);
  EXPECT_EQ(h.view(), (Rect{700 - 1000, 0, 2000, 2000}));
}

TEST(ViewScaler, TheHostsResizeRequest) {
  Host h(800, 800);
  const Rect view = h.view();
  struct Case {
    std::string text;
    bool applies;
    bool logs;
  } cases[] = {
      {R"({"w": 600, "h": 300, "x": 10, "y": 20})", true, false},
      {R"({"w": 600.4, "h": 300, "x": -10.5, "y": 0})", true, false},
      {R"({"h": 300, "x": 10, "y": 20})", false, false},  // "w" missing
      {"not json", false, false},
      {"[600, 300, 0, 0]", false, false},
      {R"({"w": 0, "h": 300, "x": 0, "y": 0})", false, true},
      {R"({"w": 20000, "h": 300, "x": 0, "y": 0})", false, true},
      {R"({"w": "600", "h": 300, "x": 0, "y": 0})", false, true},
      {R"({"w": 600, "h": -1, "x": 0, "y": 0})", false, true},
      {R"({"w": 600, "h": 300, "x": null, "y": 0})", false, true},
      {R"({"w": 1e400, "h": 300, "x": 0, "y": 0})", false, false},  // beyond a number: not JSON
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    h.driver->host(800, 800);
    h.driver->log().takeRecent();
    ASSERT_TRUE(h.r().hostCall("window_set_size_callback", c.text));
    const int w = h.driver->window().width(), hh = h.driver->window().height();
    if (c.applies) {
      EXPECT_EQ(w, 600);
      EXPECT_EQ(hh, 300);
      // The view refits to the new shape at once and fills the new window.
      EXPECT_EQ(h.view(), (Rect{-1500, 0, 4000, 2000}));
      EXPECT_EQ(h.port(), (Rect{0, 0, 600, 300}));
    } else {
      EXPECT_EQ(w, 800);
      EXPECT_EQ(hh, 800);
      EXPECT_EQ(h.view(), view);
      EXPECT_EQ(h.port(), (Rect{0, 0, 800, 800}));
    }
    EXPECT_EQ(h.driver->log().takeRecent().size(), c.logs ? 1u : 0u);
  }
  h.r().hostCall("window_set_size_callback", R"({"w": 600, "h": 300, "x": 10, "y": 20})");
  EXPECT_EQ(h.driver->window().positionX(), 10);
  EXPECT_EQ(h.driver->window().positionY(), 20);
}

// A refused request is logged on one line of shown text, however the page wrote it: a
// pretty-printed request breaks its lines, and a long one is cut.
TEST(ViewScaler, ARefusedRequestIsLoggedOnOneLine) {
  Host h(800, 800);
  const std::string pretty =
      "{\n  \"w\": 0,\r\n\t\"h\": 300,\n  \"x\": 0,\n  \"y\": 0" + std::string(400, ' ') + "\n}";
  h.driver->log().takeRecent();
  ASSERT_TRUE(h.r().hostCall("window_set_size_callback", pretty));
  const std::vector<std::string> lines = h.driver->log().takeRecent();
  ASSERT_EQ(lines.size(), 1u);
  const std::string& line = lines[0];
  for (unsigned char c : line) EXPECT_GE(c, 0x20) << line;
  EXPECT_NE(line.find(R"({\x0a  "w": 0,\x0d\x0a\x09"h": 300,)"), std::string::npos) << line;
  const std::string prefix =
      "window_set_size_callback: ignored a request without a size from 1 to 16384 and a finite position: ";
  ASSERT_EQ(line.substr(0, prefix.size()), prefix);
  EXPECT_LE(line.size() - prefix.size(), 200u);
  EXPECT_TRUE(line.ends_with("...")) << "a cut is marked";
  EXPECT_EQ(h.driver->window().width(), 800);
}

TEST(ViewScaler, MouseInGuiCoordinates) {
  Host h(800, 800);
  h.driver->mouse(-500 + 1000, 500);  // the view's middle column, a quarter down
  EXPECT_NEAR(mouse_gui_x(), 1000, 1e-9);
  EXPECT_NEAR(mouse_gui_y(), 500, 1e-9);
}

namespace {
// Draws one text in the world and one in the GUI layer.
class Labeller : public Entity {
 public:
  std::string_view kind() const override { return "Labeller"; }
  void onDraw() override { runtime().graphics().text(300, 400, "world", Font::Font_30); }
  void onDrawGui() override {
    runtime().graphics().text(100, 50, "gui", Font::Font_50, HAlign::Center, VAlign::Middle);
  }
};
}  // namespace

// The dump's texts are in world units: a GUI text at (100, 50) in a view whose top-left is
// (-500, 0) and whose GUI layer has the view's size lies at world (-400, 50).
TEST(ViewScaler, DrawnTextsAreReportedInWorldUnits) {
  for (bool draw : {false, true}) {
    SCOPED_TRACE(draw ? "drawn" : "not drawn");
    HeadlessOptions o;
    o.graphics = makeCairoGraphics;
    o.assets = ZERINDEL_TEST_ASSETS;
    o.draw = draw;
    o.windowW = 800;
    o.windowH = 800;
    HeadlessDriver d(
        o,
        [](Runtime& r) {
          installViewScaler(r);
          r.addRoom({"Room_A", 1000, 2000, [](Runtime& rr) { rr.create<Labeller>(0, 0, 0); }, {}});
        },
        "Room_A");
    d.frames(1);
    auto texts = d.dump()["texts"];
    EXPECT_EQ(texts,
              nlohmann::ordered_json::parse(R"([{"text":"world","x":300.0,"y":400.0,"font":"Font_30"},)"
                                            R"({"text":"gui","x":-400.0,"y":50.0,"font":"Font_50"}])"));
    // Only the last frame's texts.
    d.frames(2);
    EXPECT_EQ(d.dump()["texts"].size(), 2u);
  }
}

// The script mode: host size from --window, `host`, `hostcall` and the dump's view and gui.
TEST(ViewScaler, ScriptLinesAndDump) {
  HeadlessOptions o;
  o.graphics = makeCairoGraphics;
  o.draw = false;
  o.windowW = 1000;
  o.windowH = 1000;
  HeadlessDriver d(
      o,
      [](Runtime& r) {
        installViewScaler(r);
        r.addRoom({"Room_A", 1080, 1920, [](Runtime&) {}, {}});
      },
      "Room_A");
  std::istringstream in(
      "frames 1\ndump\nhost 500 1000\nhostcall window_set_size_callback {\"w\": 300, \"h\": 300, \"x\": 0, "
      "\"y\": 0}\ngoto Room_A\nframes 1\ndump\n");
  std::ostringstream out, err;
  ASSERT_EQ(d.runScript(in, out, err), 0) << err.str();
  std::istringstream lines(out.str());
  std::string first, second;
  std::getline(lines, first);
  std::getline(lines, second);
  auto a = nlohmann::json::parse(first), b = nlohmann::json::parse(second);
  EXPECT_EQ(a["view"], nlohmann::json::parse(R"({"x": -420.0, "y": 0.0, "w": 1920.0, "h": 1920.0})"));
  EXPECT_EQ(a["gui"], nlohmann::json::parse(R"({"w": 1920.0, "h": 1920.0})"));
  EXPECT_EQ(b["view"], a["view"]);  // a square host again after the request
  std::istringstream bad("hostcall nothing_such {}\n");
  EXPECT_EQ(d.runScript(bad, out, err), 2);
  std::istringstream badHost("host 12\n");
  EXPECT_EQ(d.runScript(badHost, out, err), 2);
}
