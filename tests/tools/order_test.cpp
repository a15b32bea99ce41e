/*
 * Drives the level order editor and the screenshot key through simulated frames, then checks the
 * instances on screen, the controller's list, the log and the files written. A test builds a
 * World, finds labels and thumbnails by position, and acts through mouse and key helpers that run
 * the frames themselves. A drop on a label rebuilds the whole list, so instance pointers taken
 * before it are stale and slots are looked up again. Expected orders after a drag are computed
 * from the shipped table, while slot counts and a few figure ids are fixed numbers tied to that
 * table.
 */
#include "figures/figure_table.h"
#include "presentation/view_scaler.h"
#include "tools/screenshot.h"
#include "tools_world.h"

namespace {

using tools_test::Drawn;
using tools_test::World;

// The World is returned as a temporary and so built directly in the caller's variable. That
// matters because its dialog callback holds its address.
World orderEditor() {
  return World({.room = "Room_Creator_Order"});
}

// Matches on the slot's position, counted from 0, not on the figure in it, so the same call finds
// another figure after a move.
Creator_Order_Level* label(World& w, int position) {
  return w.r().first<Creator_Order_Level>([&](const Creator_Order_Level& l) { return l.level == position; });
}
Creator_Order_Figure* thumbnail(World& w, int position) {
  return w.r().first<Creator_Order_Figure>(
      [&](const Creator_Order_Figure& t) { return t.level == position; });
}
// Aims at the middle of the label's image box, in room coordinates. The click takes two frames,
// and the label must exist because the pointer is not checked.
void pressOnLabel(World& w, int position) {
  const Rect b = *label(w, position)->imageBox();
  w.click(b.x + b.w / 2, b.y + b.h / 2);
}
// Picks up the thumbnail at `from` and lets go over the label at `to`.
void dragThumbnail(World& w, int from, int to) {
  // This pointer is good only up to the release, since a drop on a label replaces the thumbnails.
  Creator_Order_Figure* t = thumbnail(w, from);
  ASSERT_NE(t, nullptr);
  // Ten pixels off the centre still hits the 100 pixel wide image, so the grab does not depend on
  // an exact hit.
  w.press(t->x + 10, t->y - 10);
  EXPECT_TRUE(t->pressed);
  const Rect b = *label(w, to)->imageBox();
  w.mouse(b.x + 5, b.y + 5);
  // One frame with the button held at the new place, so the drag is seen moving before it ends.
  w.frames();
  w.release(b.x + 5, b.y + 5);
}

// Builds the log format without spaces: {4, 7} gives "[4,7]" and an empty list gives "[]".
std::string orderText(const std::vector<int>& ids) {
  std::string s = "[";
  for (std::size_t i = 0; i < ids.size(); ++i) s += (i ? "," : "") + std::to_string(ids[i]);
  return s + "]";
}

TEST(OrderEditorTest, SpaceLogsTheLevelOrderOnOneLine) {
  World w = orderEditor();
  // Opening the editor already logs a line for slots, so the log is emptied to leave just what the
  // space key writes.
  w.log().lines.clear();
  w.key(' ');
  const auto& order = figures::Figures_Order_Array();
  ASSERT_EQ(w.log().lines.size(), 1u);
  EXPECT_EQ(w.log().lines[0], orderText(order));
  // 140 commas separate 141 entries, which ties the line to the length of the shipped order.
  EXPECT_EQ(std::count(w.log().lines[0].begin(), w.log().lines[0].end(), ','), 140);
}

TEST(OrderEditorTest, SlotsRunDownInColumnsWithThumbnailsBeside) {
  World w = orderEditor();
  EXPECT_EQ(w.r().count<Creator_Order_Level>(), 141);
  EXPECT_EQ(w.r().count<Creator_Order_Figure>(), 141);
  // These lines read "position: figure", so the last slot, 140, holds figure 158.
  EXPECT_TRUE(w.log().contains("0: 0"));
  EXPECT_TRUE(w.log().contains("140: 158"));
  // 16 slots a column: y 200 to 1700 on a canvas 1920 high.
  const struct {
    int position;
    double x, y;
  } at[] = {{0, 100, 200}, {15, 100, 1700}, {16, 300, 200}, {140, 1700, 1400}};
  // A slot lies at x = 100 + 200 * (position / 16) and y = 200 + 100 * (position % 16). Position
  // 140 is column 8, row 12, hence 1700 and 1400. The thumbnail sits 50 to the right on the same
  // row.
  for (const auto& a : at) {
    SCOPED_TRACE(a.position);
    EXPECT_EQ(label(w, a.position)->x, a.x);
    EXPECT_EQ(label(w, a.position)->y, a.y);
    EXPECT_EQ(thumbnail(w, a.position)->x, a.x + 50);
    EXPECT_EQ(thumbnail(w, a.position)->y, a.y);
  }
  // Figure 15 stands twice, each slot with an image of its own.
  EXPECT_EQ(thumbnail(w, 59)->figure, 15);
  EXPECT_EQ(thumbnail(w, 68)->figure, 15);
  EXPECT_NE(thumbnail(w, 59)->sprite, 0);
  EXPECT_NE(thumbnail(w, 59)->sprite, thumbnail(w, 68)->sprite);
  EXPECT_EQ(w.graphics().spriteWidth(thumbnail(w, 0)->sprite), 100);
  // Every shipped solution checks out: white numbers; the first reads 0.
  for (Creator_Order_Level* l : w.r().each<Creator_Order_Level>()) EXPECT_TRUE(l->solved) << l->level;
  // Running a frame empties the recording first, so the texts counted below come from a single
  // frame.
  w.frames();
  std::vector<Drawn> texts = w.rec().of(Drawn::Text, 0);
  ASSERT_EQ(texts.size(), 141u);
  EXPECT_EQ(texts[0].text, "0");
  EXPECT_EQ(texts[0].color, colors_basic::white);
}

TEST(OrderEditorTest, ALabelPlaysItsPositionAsALevel) {
  for (int position : {0, 71}) {
    // A new World for each position, because the press leaves the editor and its labels behind.
    // Levels count from 1, so position 71 opens level 72.
    World w = orderEditor();
    pressOnLabel(w, position);
    EXPECT_EQ(w.r().game().level, position + 1);
    EXPECT_EQ(w.r().roomName(), "Room_Game");
  }
}

TEST(OrderEditorTest, DraggingMovesAFigureAndShiftsTheOnesBetween) {
  const auto& order = figures::Figures_Order_Array();
  // Turns a list of old positions into the figure ids expected there, then appends the rest of the
  // order untouched. The list must be a permutation of 0 up to its length less one, or ids would
  // be lost or doubled.
  auto byOldPositions = [&](std::vector<int> positions) {
    std::vector<int> ids;
    for (int p : positions) ids.push_back(order[p]);
    for (std::size_t p = positions.size(); p < order.size(); ++p) ids.push_back(order[p]);
    return ids;
  };
  // The figure lands exactly on the target position and those between close the gap. Moving 5 onto
  // 2 pushes 2, 3 and 4 one down; moving 2 onto 5 pulls 3, 4 and 5 one up.
  const struct {
    int from, to;
    std::vector<int> start;
  } cases[] = {
      {5, 2, {0, 1, 5, 2, 3, 4, 6}},
      {2, 5, {0, 1, 3, 4, 5, 2, 6}},
      {3, 3, {0, 1, 2, 3, 4, 5, 6}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + " onto " + std::to_string(c.to));
    World w = orderEditor();
    // Position 0 keeps its figure in all three cases, so a new serial there shows that the whole
    // list was built again and not just the moved slots.
    const std::uint64_t before = thumbnail(w, 0)->serial();
    dragThumbnail(w, c.from, c.to);
    EXPECT_EQ(*w.order()->list_game, byOldPositions(c.start));
    EXPECT_NE(thumbnail(w, 0)->serial(), before);  // rebuilt, even for its own label
    EXPECT_EQ(thumbnail(w, c.to)->figure, order[c.from]);
    EXPECT_EQ(label(w, c.to)->figure, order[c.from]);
    // The space key must report the edited order, not the table's. Clearing first keeps lines from
    // the rebuild out of the way.
    w.log().lines.clear();
    w.key(' ');
    EXPECT_EQ(w.log().lines.back(), orderText(byOldPositions(c.start)));
  }
}

TEST(OrderEditorTest, ADropAwayFromEveryLabelChangesNothing) {
  World w = orderEditor();
  Creator_Order_Figure* t = thumbnail(w, 4);
  // An unchanged serial at the end proves the slot is the same instance, so no rebuild took place
  // and `t` stays usable throughout.
  const std::uint64_t serial = t->serial();
  w.press(t->x, t->y);
  // Labels end at y 1700, so this point lies 150 below the bottom of the column at x 700.
  w.mouse(700, 1850);
  w.frames();
  // While held, a line runs from the thumbnail to the mouse.
  bool line = false;
  for (const Drawn& d : w.rec().of(Drawn::Line, 0))
    line = line || (d.x1 == t->x && d.x2 == 700 && d.y2 == 1850);
  EXPECT_TRUE(line);
  w.release(700, 1850);
  EXPECT_EQ(*w.order()->list_game, figures::Figures_Order_Array());
  EXPECT_EQ(thumbnail(w, 4)->serial(), serial);
  EXPECT_FALSE(thumbnail(w, 4)->pressed);
}

TEST(OrderEditorTest, ABrokenOrMissingSolutionShowsARedNumber) {
  World w = orderEditor();
  // Figure 300 is not in the table: no solution to check, and no image.
  w.order()->list_game = std::vector<int>{0, 300, 69};
  // create_list replaces the 141 slots with three, as the count below shows. Only position 1,
  // whose figure has no solution, turns red.
  w.order()->create_list();
  w.frames();
  EXPECT_EQ(w.r().count<Creator_Order_Level>(), 3);
  std::vector<Drawn> texts = w.rec().of(Drawn::Text, 0);
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_EQ(texts[0].color, colors_basic::white);
  EXPECT_EQ(texts[1].text, "1");
  EXPECT_EQ(texts[1].color, (Color{255, 0, 0}));
  EXPECT_EQ(texts[2].color, colors_basic::white);
  EXPECT_EQ(thumbnail(w, 1)->sprite, 0);
  EXPECT_TRUE(w.log().contains("figure 300 gives no image"));
  // Its slot still works.
  pressOnLabel(w, 1);
  EXPECT_EQ(w.r().game().level, 2);
}

TEST(OrderEditorTest, ArrowsScrollTheViewTenPixelsAFrame) {
  World w = orderEditor();
  ASSERT_NE(ViewScaler_Tessaro(), nullptr);
  // The start values are kept so that the checks measure the distance scrolled and do not depend
  // on where the view begins.
  const double x0 = w.r().camera().view.x, y0 = w.r().camera().view.y;
  const double anchor0 = ViewScaler_getX();
  w.keyDown(kKeyRight);
  w.frames(30);
  // Released before the press below: a key still held would scroll the view between aiming and
  // clicking.
  w.keyUp(kKeyRight);
  EXPECT_EQ(w.r().camera().view.x, x0 + 300);
  EXPECT_EQ(w.r().camera().view.y, y0);
  EXPECT_EQ(ViewScaler_getX(), anchor0 + 300);
  // The seventh column, off the canvas at first, now lies inside the window and takes presses.
  const Rect b = *label(w, 96)->imageBox();
  // 96 / 16 = 6, so the column is at 100 + 6 * 200 = 1300, beyond a window 1080 wide until the
  // view has moved.
  EXPECT_EQ(label(w, 96)->x, 1300);
  EXPECT_LT(w.r().camera().toWindowX(b.x + b.w), 1080);
  EXPECT_GT(w.r().camera().toWindowX(b.x), 0);
  pressOnLabel(w, 96);
  EXPECT_EQ(w.r().game().level, 97);
  World back = orderEditor();
  back.keyDown(kKeyLeft);
  back.frames(5);
  // Five frames to the left give 50 pixels below the start value, so the view is not held at its
  // first position.
  EXPECT_EQ(back.r().camera().view.x, x0 - 50);
}

// Needs real drawing and a real folder, because the checks look for files on disk.
TEST(ScreenshotTest, ThreePressesWriteThreeNumberedFiles) {
  World w({.cairo = true, .files = true, .room = "Room_Start"});
  ASSERT_EQ(w.r().count<Screenshot>(), 1);
  w.frames();  // a frame to take
  for (int i = 0; i < 3; ++i) {
    w.key('P');
    w.frames();
  }
  for (int i = 0; i < 3; ++i) {
    const auto path = w.folder() / "screenshots" / ("Screenshoot_" + std::to_string(i) + ".png");
    EXPECT_TRUE(std::filesystem::exists(path)) << path;
  }
  EXPECT_FALSE(std::filesystem::exists(w.folder() / "screenshots" / "Screenshoot_3.png"));
  // `ind` is the number the next file will get, so after files 0, 1 and 2 it is 3.
  EXPECT_EQ(w.r().first<Screenshot>()->ind, 3);
  // It stays from screen to screen and goes on counting.
  w.r().gotoRoom("Room_Creator_Order");
  w.frames();
  EXPECT_EQ(w.r().count<Screenshot>(), 1);
  w.key('P');
  w.frames();
  EXPECT_TRUE(std::filesystem::exists(w.folder() / "screenshots" / "Screenshoot_3.png"));
}

// The system name reaches the runtime through the World's setup, and the Screenshot instance must
// be absent, not merely idle, on web, android and ios.
TEST(ScreenshotTest, OnlyDesktopBuildsHaveTheKey) {
  for (const char* os : {"windows", "linux", "macos", "web", "android", "ios"}) {
    World w({.os = os, .room = "Room_Start"});
    const bool desktop =
        std::string(os) == "windows" || std::string(os) == "linux" || std::string(os) == "macos";
    EXPECT_EQ(w.r().count<Screenshot>(), desktop ? 1 : 0) << os;
  }
}

}  // namespace
