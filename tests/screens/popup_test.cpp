#include <gtest/gtest.h>

#include <algorithm>

#include <cairo.h>

#include <cmath>
#include <filesystem>

#include "app/figures_bridge.h"
#include "board/choose_node.h"
#include "board/figure_load.h"
#include "board/game_edge.h"
#include "board/game_node.h"
#include "board/work_space.h"
#include "figures/compact_text.h"
#include "platform/desktop/graphics_cairo.h"
#include "platform/headless/headless_driver.h"
#include "presentation/palette.h"
#include "presentation/particles.h"
#include "presentation/view_scaler.h"
#include "records/sound_switch.h"
#include "screens/game_options_popup.h"
#include "screens/popup.h"
#include "text/translator.h"

namespace {

// A derived kind that counts its reactions to closing.
class CountingPopup : public Popup {
 public:
  static inline int closings = 0;
  std::string_view kind() const override { return "CountingPopup"; }
  void onCreate() override {
    Popup::onCreate();
    text = "Counting";
    text_button = "Go";
  }

 protected:
  void onClose() override { ++closings; }
};

class BoardOwner : public Entity {
 public:
  std::string_view kind() const override { return "BoardOwner"; }
  void onCleanUp() override { particles_delete(); }
};

// A board on a test screen (a house with a roof and a cross) under the game's view scaler and
// text table, palette 2.
const char* kHouse =
    R"({"nodes":{"1":{"X":0,"Y":3500},"2":{"X":5000,"Y":0},"3":{"X":10000,"Y":3500},"4":{"X":10000,"Y":10000},)"
    R"("5":{"X":0,"Y":10000}},"edges":[{"p1":1,"p2":2},{"p1":2,"p2":3},{"p1":3,"p2":4},{"p1":4,"p2":5},)"
    R"({"p1":5,"p2":1},{"p1":1,"p2":3},{"p1":1,"p2":4},{"p1":3,"p2":5}]})";

struct Screen {
  explicit Screen(int w = 1080, int h = 1920, bool draw = false, std::string language = "en") {
    HeadlessOptions o;
    o.graphics = makeCairoGraphics;
    o.assets = ZERINDEL_TEST_ASSETS;
    o.draw = draw;
    o.windowW = w;
    o.windowH = h;
    driver = std::make_unique<HeadlessDriver>(
        o,
        [language](Runtime& r) {
          installFiguresDiagnostics(r);
          installTranslator(r);
          if (language != "en") Translator_setidiom(language);
          installViewScaler(r);
          r.addRoom({"Room_Test", 1080, 1920,
                     [](Runtime& rr) {
                       Figures_Color(2);
                       particles_init();
                       rr.create<BoardOwner>(0, 0, 0);
                       WorkSpaceRect ws = WorkSpace();
                       Figure_Load<Game_Node, Game_Edge>(figures::TextToString(kHouse), ws.left, ws.up, ws.W,
                                                         ws.H, 0.1);
                       rr.create<Game_ChooseNode>(0, 0, 0);
                     },
                     colors_basic::white});
          r.addRoom({"Room_Other", 1080, 1920, [](Runtime&) {}, colors_basic::white});
        },
        "Room_Test");
    CountingPopup::closings = 0;
  }
  Runtime& r() { return driver->runtime(); }
  void frames(int n = 1) { driver->frames(n); }
  // A press that begins in the next frame, released one frame later.
  void tap(double x, double y) {
    driver->press(x, y);
    frames();
    driver->release(x, y);
    frames();
  }
  std::vector<int> sounds() {
    std::vector<int> out;
    for (const HeadlessAudio::Call& c : driver->audio().callsSince(seen)) out.push_back(c.sound);
    return out;
  }
  template <class P = Game_Options_Popup>
  P* open() {
    P* p = r().create<P>(0, 0, 0);
    return p;
  }
  std::unique_ptr<HeadlessDriver> driver;
  std::size_t seen = 0;
};

}  // namespace

TEST(Popup, TheBaseGivesPlaceDepthColourAndFrame) {
  Screen s;
  Popup* p = s.open();
  EXPECT_DOUBLE_EQ(p->x, 540);
  EXPECT_DOUBLE_EQ(p->y, 960);
  EXPECT_EQ(p->depth, -10);
  EXPECT_EQ(p->color, paletteAt(2).c1);
  EXPECT_EQ(p->inputGuard, 3);
  EXPECT_EQ(p->text, "Game Options");
  EXPECT_EQ(p->text_button, "Close");
  // The frame image is 32 units square, scaled 28: a box of 896 around the centre.
  EXPECT_EQ(p->frameBox(), (Rect{540 - 448, 960 - 448, 896, 896}));
  EXPECT_DOUBLE_EQ(p->buttonY(), 960 + 448 - 150);
  p->frameYscale = 37;
  EXPECT_DOUBLE_EQ(p->frameTop(), 960 - 16 * 37);
}

TEST(Popup, NothingIsTestedInTheFirstThreeFramesAndAHeldPressDoesNotCountLater) {
  Screen s;
  s.open();
  s.frames(1);              // the frame it opens in passes
  s.driver->press(20, 20);  // outside the frame
  s.frames(3);
  EXPECT_TRUE(ItsPopupOn());
  s.driver->release(20, 20);
  s.frames(1);
  EXPECT_TRUE(ItsPopupOn());
  s.tap(20, 20);
  EXPECT_FALSE(ItsPopupOn());
  EXPECT_TRUE(s.sounds().empty());  // outside: closed without a sound
}

TEST(Popup, ThePressesThatCloseAndThoseThatDoNot) {
  const double bx = 540, by = 960 + 448 - 150;
  struct Case {
    const char* what;
    double x, y;
    bool closes, clicks;
  } cases[] = {
      {"inside, far from the button", 540, 700, false, false},
      {"inside, 201 from the button", bx, by - 201, false, false},
      {"on the button's edge, 199 from its centre", bx + 199, by, true, true},
      {"on the button's centre", bx, by, true, true},
      {"outside the frame", 1050, 300, true, false},
      {"outside the frame but near the button: one click, closed once", bx, 960 + 448 + 40, true, true},
      {"in the margin beyond the canvas", -300, 960, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Screen s(1920, 1080);  // a wide window: margins left and right of the canvas
    s.open<CountingPopup>();
    s.frames(4);
    s.sounds();
    s.tap(c.x, c.y);
    EXPECT_EQ(ItsPopupOn(), !c.closes);
    EXPECT_EQ(CountingPopup::closings, c.closes ? 1 : 0);
    EXPECT_EQ(s.sounds(), c.clicks ? std::vector<int>{2} : std::vector<int>{});
  }
}

// A derived kind's own presses count from the same frame as the base's tests.
TEST(Popup, ADerivedKindTestsItsPressesWhenTheBaseDoes) {
  Screen s;
  Popup* p = s.open();
  std::vector<bool> open;
  for (int i = 0; i < 5; ++i) {
    s.frames(1);
    open.push_back(p->inputOpen());
  }
  EXPECT_EQ(open, (std::vector<bool>{false, false, false, true, true}));
  s.tap(p->buttonX(), p->buttonY());
  // The button closed it: the popup is gone, so nothing of it may be read any more.
  EXPECT_FALSE(ItsPopupOn());
}

TEST(Popup, WithoutAButtonOnlyAPressOutsideCloses) {
  Screen s;
  Popup* p = s.open<CountingPopup>();
  p->text_button = "";
  s.frames(4);
  s.tap(p->buttonX(), p->buttonY());
  s.tap(p->x, p->y);
  EXPECT_TRUE(ItsPopupOn());
  auto d = s.driver->dump();
  for (auto& t : d["texts"]) EXPECT_NE(t["text"], "Go");
  s.tap(540, 1700);
  EXPECT_FALSE(ItsPopupOn());
  EXPECT_EQ(CountingPopup::closings, 1);
  EXPECT_TRUE(s.sounds().empty());
}

TEST(Popup, TheClickFollowsTheSoundSwitch) {
  Screen s;
  Sound_Adapter_set(false);
  Popup* p = s.open();
  s.frames(4);
  s.tap(p->buttonX(), p->buttonY());
  EXPECT_FALSE(ItsPopupOn());
  EXPECT_TRUE(s.sounds().empty());
}

TEST(Popup, ItsPopupOnSeesDerivedKindsAlone) {
  Screen s;
  EXPECT_FALSE(ItsPopupOn());
  CountingPopup* a = s.open<CountingPopup>();
  EXPECT_TRUE(ItsPopupOn());
  Game_Options_Popup* b = s.open();
  a->close();
  EXPECT_TRUE(ItsPopupOn());
  b->close();
  EXPECT_FALSE(ItsPopupOn());
}

// The reaction to closing runs once whatever closes the popup, and never when the screen ends
// with the popup still open.
TEST(Popup, TheReactionToClosingRunsExactlyOnce) {
  Screen s;
  CountingPopup* p = s.open<CountingPopup>();
  s.frames(4);
  p->close();
  p->close();
  s.tap(p->buttonX(), p->buttonY());
  EXPECT_EQ(CountingPopup::closings, 1);

  s.open<CountingPopup>();
  s.frames(4);
  s.driver->press(20, 20);
  s.r().gotoRoom("Room_Other");  // the press and the screen's end fall in the same frame
  s.frames(2);
  EXPECT_EQ(CountingPopup::closings, 2);

  s.r().gotoRoom("Room_Test");
  s.frames(1);
  s.open<CountingPopup>();
  s.r().gotoRoom("Room_Other");
  s.frames(2);
  EXPECT_FALSE(ItsPopupOn());
  EXPECT_EQ(CountingPopup::closings, 2);
}

// What the popup draws, read from the dump: its title and button in front of the board, in the
// current language, placed by the frame.
TEST(Popup, DrawsTitleAndButtonInFrontOfTheBoardInTheCurrentLanguage) {
  for (const auto& [code, title, button] :
       {std::tuple{"en", "Game Options", "Close"}, std::tuple{"de", "Spieloptionen", "Schließen"},
        std::tuple{"ar", "خيارات اللعبة", "إغلاق"}}) {
    SCOPED_TRACE(code);
    Screen s(1080, 1920, false, code);
    s.open();
    s.frames(1);
    auto d = s.driver->dump();
    EXPECT_EQ(d["language"], code);
    // The rows draw their labels after the frame's own texts.
    auto texts = d["texts"];
    auto drawn = [&](const nlohmann::ordered_json& t) {
      return std::find(texts.begin(), texts.end(), t) != texts.end();
    };
    EXPECT_TRUE(drawn(nlohmann::ordered_json::parse(std::string(R"({"text":")") + title +
                                                    R"(","x":540.0,"y":612.0,"font":"Font_50"})")));
    EXPECT_TRUE(drawn(nlohmann::ordered_json::parse(std::string(R"({"text":")") + button +
                                                    R"(","x":540.0,"y":1258.0,"font":"Font_50"})")));
  }
}

namespace {
struct Px {
  int r, g, b;
};
Px pixel(Screen& s, double wx, double wy) {
  auto& g = dynamic_cast<CairoGraphics&>(s.driver->graphics());
  const Camera& c = s.r().camera();
  const int x = static_cast<int>(std::lround(c.toWindowX(wx))),
            y = static_cast<int>(std::lround(c.toWindowY(wy)));
  const auto v = *reinterpret_cast<const std::uint32_t*>(g.frameData() + y * g.frameStride() + x * 4);
  return {int(v >> 16 & 255), int(v >> 8 & 255), int(v & 255)};
}
bool near(Px p, Color c, int tol = 4) {
  return std::abs(p.r - c.r) <= tol && std::abs(p.g - c.g) <= tol && std::abs(p.b - c.b) <= tol;
}
Color over(Color back, Color front, double a) {
  auto mix = [&](int b, int f) { return static_cast<std::uint8_t>(std::lround(b + (f - b) * a)); };
  return {mix(back.r, front.r), mix(back.g, front.g), mix(back.b, front.b)};
}
}  // namespace

// Game_Options_Popup over a board in a wide and a tall window, and in Arabic, written to
// build/screens/popup_wide.png, popup_tall.png and popup_ar.png for a person to look at.
TEST(PopupScreens, OptionsOverABoardInAWideAndATallWindow) {
  const auto dir = std::filesystem::path(ZERINDEL_BINARY_DIR) / "screens";
  std::filesystem::create_directories(dir);
  struct Window {
    int w, h;
    const char* name;
    double marginX, marginY;  // a world point of bare background (beyond the canvas where there is room)
    const char* language = "en";
  } windows[] = {{1600, 900, "popup_wide.png", -300, 960},
                 {900, 2000, "popup_tall.png", 540, -60},
                 {720, 1280, "popup_ar.png", 540, 1700, "ar"}};
  for (const Window& win : windows) {
    SCOPED_TRACE(win.name);
    Screen s(win.w, win.h, true, win.language);
    s.frames(2);
    // The middle of the roof's base lies under the frame: an edge before, the white panel after.
    Game_Edge* base = s.r().first<Game_Edge>([](const Game_Edge& e) { return e.p1 == 1 && e.p2 == 3; });
    ASSERT_NE(base, nullptr);
    const double ex = (base->X1 + base->X2) / 2, ey = (base->Y1 + base->Y2) / 2;
    ASSERT_GT(ey, 960 - 448 + 120);
    EXPECT_FALSE(near(pixel(s, ex, ey), colors_basic::white));
    s.open();
    s.frames(Popup::kOpeningFrames);  // grown into place
    EXPECT_TRUE(near(pixel(s, ex, ey), colors_basic::white));
    ASSERT_TRUE(s.driver->screenshot((dir / win.name).string()));
    const Color c1 = paletteAt(2).c1;
    // The dimming reaches over the margins beyond the canvas.
    EXPECT_TRUE(near(pixel(s, win.marginX, win.marginY), over(colors_basic::white, c1, 0.3)));
    // The frame's panel is white; the button is the popup's colour.
    EXPECT_TRUE(near(pixel(s, 540, 800), colors_basic::white));
    EXPECT_TRUE(near(pixel(s, 540 - 170, 1258), c1));
    // Outside the frame, the board shows through the dimming: the view is the whole window.
    EXPECT_EQ(s.r().camera().port, (Rect{0, 0, double(win.w), double(win.h)}));
  }
}
