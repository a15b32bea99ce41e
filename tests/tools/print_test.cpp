/*
 * Prints the figure table as numbered contact sheets and checks them at two levels: the recorded
 * drawing calls, which give exact labels and coordinates, and real PNG files read back pixel by
 * pixel. Pages hold 10 columns of 300 by 10 rows of 400, so 141 level figures need two sheets and
 * the 88 others one. The last test covers the batch PNG writer apart from the sheets.
 */
#include <cairo.h>

#include "figures/figure_table.h"
#include "presentation/palette.h"
#include "tools/figure_render.h"
#include "tools_world.h"

namespace {

using tools_test::Drawn;
using tools_test::World;

TEST(PrintTest, SheetsOfTheLevelOrderAndTheOthers) {
  World w({.files = true});
  // Takes and drops waiting messages, so that the comparison further down sees only those of the
  // print run.
  w.messages();
  // The key runs one frame, and the recording is cleared at its start. The whole print happens
  // within it, so the recording holds all the sheets together.
  w.key('P');
  auto& saved = w.rec().savedPaths();
  ASSERT_EQ(saved.size(), 3u);
  const auto sheets = w.folder() / "sheets";
  EXPECT_EQ(saved[0], (sheets / "Game1.png").string());
  EXPECT_EQ(saved[1], (sheets / "Game2.png").string());
  EXPECT_EQ(saved[2], (sheets / "Others1.png").string());
  EXPECT_EQ(w.messages(), (std::vector<std::string>{"Print All DONE\nSheets in " + sheets.string()}));
  // The "140 DONE" and "87 DONE" lines carry the last position of each list, one less than the
  // sizes 141 and 88.
  for (const char* line : {"Figures Games:141", "Figures Ignored:88", "Page: 1", "Page: 2", "Game DONE",
                           "Others DONE", "140 DONE", "87 DONE"})
    EXPECT_TRUE(w.log().contains(line)) << line;

  // Every slot's label names its position and figure; the twice-used figure is printed twice.
  std::vector<std::string> labels;
  // Target 0 is the visible frame. Sheet labels are drawn into images, so this leaves out the
  // creator's own screen texts.
  for (const Drawn& d : w.rec().of(Drawn::Text))
    if (d.target != 0) labels.push_back(d.text);
  ASSERT_EQ(labels.size(), 141u + 88u);
  const auto& order = figures::Figures_Order_Array();
  for (std::size_t i = 0; i < order.size(); ++i)
    EXPECT_EQ(labels[i], std::to_string(i) + ") -> " + std::to_string(order[i]));
  EXPECT_EQ(labels[59], "59) -> 15");
  EXPECT_EQ(labels[68], "68) -> 15");
  // Numbering starts again at 0 for the second list, while the recording runs on: index 141 is the
  // first label after the level order.
  EXPECT_EQ(labels[141], "0) -> " + std::to_string(Cretor_Figures_Lists().list_others[0]));

  // Slot 23 of the first page: row 2, column 3.
  auto frames = w.rec().of(Drawn::Rectangle);
  // 141 + 88 = 229, one rectangle for each slot. Column 3 starts at 3 * 300 = 900 and row 2 at 2 *
  // 400 = 800.
  ASSERT_EQ(frames.size(), 229u);
  EXPECT_EQ(std::tie(frames[23].x1, frames[23].y1, frames[23].x2, frames[23].y2),
            std::make_tuple(900.0, 800.0, 1200.0, 1200.0));
  EXPECT_TRUE(frames[23].outline);
  auto images = w.rec().of(Drawn::Image);
  // The figure starts 50 below the top of its slot, which leaves a strip for the label.
  EXPECT_EQ(std::tie(images[23].x1, images[23].y1), std::make_tuple(900.0, 850.0));
  // The palette stays at the one of the last slot: position 87 of the others.
  EXPECT_EQ(colors(), paletteAt(87));
}

TEST(PrintTest, AFigureWithoutAnImageIsSkipped) {
  World w({.files = true});
  // Called directly, with no frame between, so the recording is not cleared. Ids 300 and 301 have
  // no figure, one in the middle and one at the end.
  w.creator()->printPage({0, 300, 69, 301}, "Test");
  std::vector<std::string> labels;
  for (const Drawn& d : w.rec().of(Drawn::Text))
    if (d.target != 0) labels.push_back(d.text);
  // A skipped figure still uses up its position: 69 keeps number 2 and does not move up to 1.
  EXPECT_EQ(labels, (std::vector<std::string>{"0) -> 0", "2) -> 69"}));
  EXPECT_TRUE(w.log().contains("printPage: figure 300 at 1 gives no image and is skipped"));
  EXPECT_TRUE(w.log().contains("printPage: figure 301 at 3 gives no image and is skipped"));
  EXPECT_EQ(w.rec().savedPaths().size(), 1u);
  // An empty list gives no page.
  w.creator()->printPage({}, "None");
  EXPECT_EQ(w.rec().savedPaths().size(), 1u);
  EXPECT_TRUE(w.log().contains("None DONE"));
}

TEST(PrintTest, RealSheetsAre3000By4000WithFramesAndTheMark) {
  World w({.cairo = true, .files = true});
  w.key('P');
  const auto sheets = w.folder() / "sheets";
  for (const char* name : {"Game1.png", "Game2.png", "Others1.png"}) {
    SCOPED_TRACE(name);
    cairo_surface_t* png = cairo_image_surface_create_from_png((sheets / name).string().c_str());
    // cairo returns a surface object even when reading fails, so the status has to be checked
    // before size and pixels mean anything.
    ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(cairo_image_surface_get_width(png), 3000);
    EXPECT_EQ(cairo_image_surface_get_height(png), 4000);
    // cairo asks for a flush before the pixel memory is read directly.
    cairo_surface_flush(png);
    const unsigned char* data = cairo_image_surface_get_data(png);
    const int stride = cairo_image_surface_get_stride(png);
    // Rows are `stride` bytes apart, which may exceed width * 4. The mask drops the top byte, so
    // opaque black compares as 0.
    auto px = [&](int x, int y) {
      return *reinterpret_cast<const std::uint32_t*>(data + y * stride + x * 4) & 0xffffff;
    };
    EXPECT_EQ(px(3, 3), 0x000000u);      // the page mark
    EXPECT_EQ(px(300, 200), 0x000000u);  // the frame between slots 0 and 1
    EXPECT_EQ(px(280, 25), 0xffffffu);   // above the first figure, right of its label
    if (std::string(name) == "Game2.png") {
      // 141 - 100 = 41 figures fill slots 0 to 40 of the second sheet. The point is the middle of
      // column 5 on the lower edge of row 4, where a frame line would show.
      EXPECT_EQ(px(1650, 2000), 0xffffffu);  // slot 45: no figure left to print
    }
    cairo_surface_destroy(png);
  }
}

}  // namespace

namespace {

// The batch mixes two good entries with an unknown image id and a missing folder. Results come
// back in the order of the requests, and a failed entry does not stop those after it.
TEST(PrintTest, SeveralImagesAreWrittenAtOnceEachToItsOwnFile) {
  World w({.cairo = true, .files = true});
  Graphics& g = w.graphics();
  ImageId a = g.createImage(40, 30), b = g.createImage(20, 10);
  // The writer does not create folders, as the last entry shows, so the target folder must exist
  // first.
  std::filesystem::create_directories(w.folder());
  const std::string pa = (w.folder() / "a.png").string(), pb = (w.folder() / "b.png").string();
  auto written = g.saveImagesPng({{a, pa},
                                  {999, (w.folder() / "none.png").string()},
                                  {b, pb},
                                  {a, (w.folder() / "no" / "such" / "folder.png").string()}});
  EXPECT_EQ(written, (std::vector<bool>{true, false, true, false}));
  cairo_surface_t* png = cairo_image_surface_create_from_png(pb.c_str());
  // The images differ in size on purpose: width 20 proves that b.png holds the second image and
  // not the first, which is 40 wide.
  EXPECT_EQ(cairo_image_surface_get_width(png), 20);
  cairo_surface_destroy(png);
  EXPECT_TRUE(w.log().contains("no image 999"));
  EXPECT_TRUE(w.log().contains("cannot write"));
  g.freeImage(a);
  g.freeImage(b);
}

}  // namespace
