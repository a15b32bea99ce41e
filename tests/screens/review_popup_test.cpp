/*
 * Runs the game on a headless driver to check the review popup: which presses ask for a review,
 * what they store, when closing a level's popup opens it, and how its title reads and is drawn.
 * Tests that need a running game build a ReviewWorld, which settles on the menu, then open the
 * popup directly or through a level, send presses and advance frames. Outcomes are read from
 * entity counts, the stored marker, the recorded SDK calls and, for drawing, the pixels of a
 * screenshot.
 */
#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <set>

#include "app/screen_table.h"
#include "platform/core/storage.h"
#include "platform/desktop/graphics_cairo.h"
#include "platform/headless/headless_driver.h"
#include "records/record_files.h"
#include "screens/game_controller.h"
#include "screens/game_options_popup.h"
#include "screens/review_popup.h"
#include "text/translator.h"

namespace {

struct ReviewWorld {
  std::unique_ptr<HeadlessDriver> driver;
  // The platform stays Android for every config, so a difference between configs in these tests
  // comes from the config string.
  explicit ReviewWorld(bool draw = false, const std::string& config = "Mobile") {
    HeadlessOptions o;
    o.graphics = makeCairoGraphics;
    o.assets = ZERINDEL_TEST_ASSETS;
    o.draw = draw;
    o.config = config;
    o.os = "android";
    driver = std::make_unique<HeadlessDriver>(o, registerScreens, kFirstScreen);
    // The language was asked at an earlier start: no chooser stands on the menu.
    driver->storage().saveMap(kLanguageAskedFile, nlohmann::json::object());
    driver->frames(3);  // on the menu
    // Drops the SDK calls made during startup, so that reviewCalls() reports just what a test
    // causes.
    driver->sdks().takeCalls();
  }
  Runtime& runtime() { return driver->runtime(); }
  // Waits one frame past the input guard so the next press counts. When the marker is stored the
  // popup is already gone on return, and the pointer must not be used.
  Popup_Review* open() {
    Popup_Review* p = runtime().create<Popup_Review>(0, 0, 0);
    driver->frames(Popup::kInputGuard + 1);
    return p;
  }
  // Taking the calls empties the log, calls to other SDKs included, so a second call reports only
  // what came later.
  std::vector<std::string> reviewCalls() {
    std::vector<std::string> out;
    for (const SdkCall& c : driver->sdks().takeCalls())
      if (c.sdk == "review") out.push_back(c.call);
    return out;
  }
  void click(double x, double y) {
    driver->press(x, y);
    driver->frames(1);
    driver->release(x, y);
    driver->frames(1);
  }
};

TEST(ReviewPopup, APressOnAStarWritesTheMarkerAndAsksForTheReview) {
  // Each star needs a fresh world, because a press closes the popup and leaves a marker that stops
  // the next one from showing.
  for (const Popup_Review::Offset& star : Popup_Review::kStars) {
    SCOPED_TRACE(star.dx);
    ReviewWorld w;
    Popup_Review* p = w.open();
    // The position is copied first because the popup no longer exists after the click.
    const double px = p->x, py = p->y;
    w.click(px + star.dx, py + star.dy);
    EXPECT_EQ(w.runtime().count<Popup_Review>(), 0);
    EXPECT_TRUE(w.driver->storage().exists(kReviewFile));
    EXPECT_EQ(w.driver->storage().loadMap(kReviewFile),
              std::optional<nlohmann::json>(nlohmann::json::object()));
    EXPECT_EQ(w.reviewCalls(), std::vector<std::string>{"requestReview"});
  }
}

TEST(ReviewPopup, APressOutsideClosesItWithoutAReview) {
  ReviewWorld w;
  w.open();
  w.click(30, 30);
  EXPECT_EQ(w.runtime().count<Popup_Review>(), 0);
  EXPECT_FALSE(w.driver->storage().exists(kReviewFile));
  EXPECT_EQ(w.reviewCalls(), std::vector<std::string>{});
}

TEST(ReviewPopup, APressInsideBetweenTheStarsDoesNothing) {
  ReviewWorld w;
  Popup_Review* p = w.open();
  // A point 150 below the centre lies inside the frame but on no star, so the popup must stay
  // open.
  w.click(p->x, p->y + 150);
  EXPECT_EQ(w.runtime().count<Popup_Review>(), 1);
  EXPECT_FALSE(w.driver->storage().exists(kReviewFile));
}

TEST(ReviewPopup, TheMarkerKeepsItFromEverShowing) {
  ReviewWorld w;
  w.driver->storage().saveMap(kReviewFile, nlohmann::json::object());
  w.open();
  EXPECT_EQ(w.runtime().count<Popup_Review>(), 0);
  EXPECT_EQ(w.reviewCalls(), std::vector<std::string>{});
}

TEST(ReviewPopup, OpensWhenTheTenthLevelsPopupClosesOnMobileBuilds) {
  struct Case {
    const char* config;
    int level;
    bool marker;
    bool opens;
  };
  // Levels 9 and 11 bracket the tenth, and the marker case shows that a stored marker wins over
  // the right level. A config with a further word after "Mobile" still counts as mobile.
  for (Case c : {Case{"Mobile", 10, false, true}, Case{"Mobile Quorvane", 10, false, true},
                 Case{"Mobile", 10, true, false}, Case{"Mobile", 9, false, false},
                 Case{"Mobile", 11, false, false}, Case{"Poki", 10, false, false},
                 Case{"InstantGames", 10, false, false}, Case{"Desktop", 10, false, false}}) {
    SCOPED_TRACE(std::string(c.config) + " level " + std::to_string(c.level) +
                 (c.marker ? " with marker" : ""));
    ReviewWorld w(false, c.config);
    if (c.marker) w.driver->storage().saveMap(kReviewFile, nlohmann::json::object());
    w.runtime().game().level = c.level;
    w.runtime().gotoRoom("Room_Game");
    w.driver->frames(3);
    // The level's popup is created directly instead of solving the figure, and waits out its guard
    // before closing.
    Game_DONE* done = w.runtime().create<Game_DONE>(0, 0, Popup::kDepth);
    w.driver->frames(Popup::kInputGuard + 1);
    done->close();
    w.driver->frames(1);
    // Closing moves the level on, yet the finished level decides: finishing 9 leaves the level at
    // 10 and opens nothing, while finishing 10 leaves 11 and opens the popup.
    EXPECT_EQ(w.runtime().game().level, c.level + 1);
    EXPECT_EQ(w.runtime().count<Popup_Review>(), c.opens ? 1 : 0);
  }
}

TEST(ReviewPopup, ItsTitleIsItsOwnInEveryLanguage) {
  std::set<std::string_view> seen;
  for (std::string_view code : kLanguageCodes) {
    std::string_view t = reviewPopupTitle(code);
    EXPECT_FALSE(t.empty()) << code;
    seen.insert(t);
  }
  // Two languages sharing a title would make the set smaller than the list of codes.
  EXPECT_EQ(seen.size(), std::size(kLanguageCodes));
  EXPECT_EQ(reviewPopupTitle("xx"), reviewPopupTitle("en"));
  // The shared table keeps `review_us` without text.
  for (const auto& [code, record] : Translator_Source()) {
    auto it = record.find("review_us");
    EXPECT_TRUE(it == record.end() || it->second.empty()) << code;
  }
}

// The title stands 200 above the popup's centre, 100 below the frame's top edge as every popup's
// title does, in the popup's colour on the white frame.
TEST(ReviewPopup, DrawsItsTitleAboveTheStarsReadableLikeEveryPopupsTitle) {
  ReviewWorld w(true);
  // Every popup's own title, for its margin below the frame's top.
  Game_Options_Popup* options = w.runtime().create<Game_Options_Popup>(0, 0, 0);
  w.driver->frames(1);
  // Stays negative if the options title was not drawn, which the assertion below catches before
  // the margin is used.
  double optionsMargin = -1;
  for (const DrawnText& t : w.driver->drawnTexts())
    if (t.text == options->text) optionsMargin = t.y - options->frameTop();
  ASSERT_GT(optionsMargin, 0);
  options->close();
  Popup_Review* p = w.open();
  const double py = p->y;
  w.driver->frames(1);
  bool found = false;
  for (const DrawnText& t : w.driver->drawnTexts())
    if (t.text == reviewPopupTitle(Translator_ISO_639())) {
      found = true;
      EXPECT_NEAR(t.y, py - Popup_Review::kTitleAbove, 1);
      EXPECT_NEAR(t.y - p->frameTop(), optionsMargin, 1);
    }
  EXPECT_TRUE(found);
  const std::string out = std::getenv("ZERINDEL_SHOTS") ? std::string(std::getenv("ZERINDEL_SHOTS"))
                                                        : std::string(ZERINDEL_BINARY_DIR) + "/test_data";
  std::filesystem::create_directories(out);
  const std::string shot = out + "/review_popup.png";
  ASSERT_TRUE(w.driver->screenshot(shot));
  // Around the title the frame is white, and the title's letters take the popup's colour.
  cairo_surface_t* png = cairo_image_surface_create_from_png(shot.c_str());
  ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
  cairo_surface_flush(png);
  const unsigned char* data = cairo_image_surface_get_data(png);
  const int stride = cairo_image_surface_get_stride(png);
  // Cairo keeps each pixel as a native-endian 32-bit word with red in bits 16 to 23, so 0x00FF8000
  // gives 255, 128, 0. Rows are a stride apart, which may exceed the width times four.
  auto at = [&](int x, int y) {
    const auto v = *reinterpret_cast<const std::uint32_t*>(data + y * stride + x * 4);
    return Color{static_cast<std::uint8_t>(v >> 16 & 255), static_cast<std::uint8_t>(v >> 8 & 255),
                 static_cast<std::uint8_t>(v & 255)};
  };
  const int ty = static_cast<int>(py - Popup_Review::kTitleAbove);
  const int left = static_cast<int>(p->frameLeft() + 60);
  EXPECT_EQ(at(left, ty), colors_basic::white) << "the frame behind the title is white";
  EXPECT_EQ(at(static_cast<int>(p->x), static_cast<int>(p->frameTop() + 30)), colors_basic::white);
  // Counts matching pixels in a box 600 wide and 41 high around the title. The tolerance of 8 per
  // channel admits slight blending, and blended letter edges beyond it are not counted.
  int inColour = 0;
  for (int x = static_cast<int>(p->x - 300); x < static_cast<int>(p->x + 300); ++x)
    for (int y = ty - 20; y <= ty + 20; ++y) {
      const Color c = at(x, y);
      inColour += std::abs(c.r - p->color.r) <= 8 && std::abs(c.g - p->color.g) <= 8 &&
                  std::abs(c.b - p->color.b) <= 8;
    }
  EXPECT_GT(inColour, 500) << "the title is drawn in the popup's colour";
  // Released last, because the pixel lambda reads memory owned by this surface.
  cairo_surface_destroy(png);
}

}  // namespace
