/*
 * Renders figures into images, sprites and PNG files, and splits the table into level figures and
 * the rest. Figures come in as compact text, as a name such as "Figure12" or as a number, and a
 * source that yields no figure gives 0 or false. Node coordinates run from 0 to 10000 on both axes
 * and are scaled separately to the image's width and height. The drawing is checked through
 * recorded shapes, the files through cairo.
 */
#include <cairo.h>

#include "figures/compact_text.h"
#include "figures/figure_table.h"
#include "presentation/palette.h"
#include "tools/figure_render.h"
#include "tools_world.h"

namespace {

using tools_test::Drawn;
using tools_test::World;

// Lets the tests state figures in readable JSON while the renderer receives the compact text it
// expects.
std::string figureText(const std::string& json) {
  return figures::TextToString(json);
}

TEST(RenderTest, EdgesInC2OrBlackWithArrowsAtTheMiddleAndNodesOnTop) {
  World w;
  // The palette is shared state, set before rendering because the recording keeps the colour in
  // force at each call.
  Figures_Color(3);
  const std::string text = figureText(
      R"({"nodes":{"1":{"X":0,"Y":0},"2":{"X":10000,"Y":0},"3":{"X":5000,"Y":10000}},)"
      R"("edges":[{"p1":1,"p2":2,"stepsStart":2},{"p1":2,"p2":3,"diode":true},{"p1":3,"p2":1}],"fix":[]})");
  // No frame runs in this test, so the recording is emptied by hand.
  w.rec().drawn.clear();
  ImageId image = FigureToSurface(text, 300, 200);
  ASSERT_NE(image, 0);
  EXPECT_EQ(w.graphics().imageWidth(image), 300);
  EXPECT_EQ(w.graphics().imageHeight(image), 200);
  const Color c2 = paletteAt(3).c2;
  auto lines = w.rec().of(Drawn::Line, image);
  ASSERT_EQ(lines.size(), 3u);
  // Edge 1-2 has stepsStart 2 and is black; the two edges without that value take c2.
  EXPECT_EQ(lines[0].color, colors_basic::black);  // traversed twice
  EXPECT_EQ(std::tie(lines[0].x1, lines[0].y1, lines[0].x2, lines[0].y2),
            std::make_tuple(0.0, 0.0, 300.0, 0.0));
  EXPECT_EQ(lines[0].size, 5);
  EXPECT_EQ(lines[1].color, c2);
  EXPECT_EQ(lines[2].color, c2);
  auto arrows = w.rec().of(Drawn::Arrow, image);
  // Only the edge marked as diode gets an arrow, drawn in black over its c2 line.
  ASSERT_EQ(arrows.size(), 1u);
  EXPECT_EQ(arrows[0].color, colors_basic::black);
  // From the p1 end to the middle, pointing toward p2.
  EXPECT_EQ(std::tie(arrows[0].x1, arrows[0].y1, arrows[0].x2, arrows[0].y2),
            std::make_tuple(300.0, 0.0, 225.0, 100.0));
  EXPECT_EQ(arrows[0].size, 20);
  auto circles = w.rec().of(Drawn::Circle, image);
  ASSERT_EQ(circles.size(), 3u);
  for (const auto& c : circles) {
    EXPECT_EQ(c.color, c2);
    // For a circle, x2 holds the radius.
    EXPECT_EQ(c.x2, 10);
    EXPECT_FALSE(c.outline);
  }
  // Node 3 at (5000, 10000) becomes 5000 * 300 / 10000 = 150 and 10000 * 200 / 10000 = 200.
  EXPECT_EQ(std::tie(circles[2].x1, circles[2].y1), std::make_tuple(150.0, 200.0));
  // Nodes come after every edge.
  std::size_t lastEdge = 0, firstNode = w.rec().drawn.size();
  for (std::size_t i = 0; i < w.rec().drawn.size(); ++i) {
    const Drawn& d = w.rec().drawn[i];
    if (d.kind == Drawn::Line || d.kind == Drawn::Arrow) lastEdge = i;
    if (d.kind == Drawn::Circle) firstNode = std::min(firstNode, i);
  }
  // Comparing the last edge with the first node is enough to show that no node lies beneath a line
  // or an arrow.
  EXPECT_LT(lastEdge, firstNode);
  w.graphics().freeImage(image);
}

// The ids are 1, 2 and 4. A loop from 1 to the node count would miss node 4, so the third circle
// must be at its place: (5000, 9000) in a 100 pixel image is (50, 90).
TEST(RenderTest, NodesWithGapsAllRender) {
  World w;
  const std::string text =
      figureText(R"({"nodes":{"1":{"X":1000,"Y":1000},"2":{"X":9000,"Y":1000},"4":{"X":5000,"Y":9000}},)"
                 R"("edges":[{"p1":1,"p2":4},{"p1":4,"p2":2}],"fix":[1,4,2]})");
  w.rec().drawn.clear();
  ImageId image = FigureToSurface(text, 100, 100);
  ASSERT_NE(image, 0);
  auto circles = w.rec().of(Drawn::Circle, image);
  ASSERT_EQ(circles.size(), 3u);
  EXPECT_EQ(std::tie(circles[2].x1, circles[2].y1), std::make_tuple(50.0, 90.0));
  EXPECT_EQ(w.rec().of(Drawn::Line, image).size(), 2u);
}

TEST(RenderTest, SourcesWithoutAFigureGiveNothing) {
  World w;
  const std::string noNodes =
      figureText(R"({"nodes":{},"edges":[],"fix":[],"pad":"to make it long enough"})");
  // The pad keeps this source above 50 characters, and the test stops here if the compact form
  // ever becomes shorter.
  ASSERT_GT(noNodes.size(), 50u);
  for (const std::string& source :
       {std::string("Figure"), std::string("abc"), std::string("Figure999"), noNodes}) {
    SCOPED_TRACE(source);
    EXPECT_EQ(FigureToSurface(source, 100, 100), 0);
    EXPECT_EQ(FigureToSprite(source, 100, 100), 0);
  }
  EXPECT_EQ(FigureToSurface(-1, 100, 100), 0);
  SpriteId s = FigureToSprite("Figure12", 100, 80);
  ASSERT_NE(s, 0);
  EXPECT_EQ(w.graphics().spriteWidth(s), 100);
  // The sprite's origin is its centre, 100 / 2 and 80 / 2, so it is placed by its middle.
  EXPECT_EQ(w.graphics().spriteOriginX(s), 50);
  EXPECT_EQ(w.graphics().spriteOriginY(s), 40);
  w.graphics().freeSprite(s);
}

TEST(RenderTest, FigureSaveImageWritesPlainPngNamesIntoSheets) {
  World w({.cairo = true, .files = true});
  // The file name does two jobs: its number picks the figure, and the whole name is used inside
  // the sheets folder.
  ASSERT_TRUE(FigureSaveImage("Figure12.png", 300, 300));
  const auto path = w.folder() / "sheets" / "Figure12.png";
  ASSERT_TRUE(std::filesystem::exists(path));
  cairo_surface_t* png = cairo_image_surface_create_from_png(path.string().c_str());
  EXPECT_EQ(cairo_image_surface_get_width(png), 300);
  cairo_surface_destroy(png);
  // Path separators of either style, a drive prefix, a control character, another extension and
  // names made of dots alone are all turned down with a log line.
  for (const char* bad : {"../Figure12.png", "a/Figure12.png", "Figure12.txt", "Fig\n12.png", ".png",
                          "C:Figure12.png", "..png", "a\\Figure12.png"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(FigureSaveImage(bad, 300, 300));
    EXPECT_TRUE(w.log().contains("refused the file name"));
  }
  EXPECT_FALSE(FigureSaveImage("Figure.png", 300, 300));  // no digits, no figure
  // "../Figure12.png" seen from sheets would have landed here.
  EXPECT_FALSE(std::filesystem::exists(w.folder() / "Figure12.png"));
}

TEST(RenderTest, FiguresListsSplitTheTableByTheLevelOrder) {
  World w;
  FiguresLists lists = Cretor_Figures_Lists();
  // The level list keeps order and repeats: 141 entries with figure 15 twice are 140 different
  // figures, and 140 + 88 = 228 is the whole table.
  EXPECT_EQ(lists.list_game, figures::Figures_Order_Array());
  EXPECT_EQ(lists.list_game.size(), 141u);
  EXPECT_EQ(std::count(lists.list_game.begin(), lists.list_game.end(), 15), 2);
  EXPECT_EQ(lists.list_others.size(), 88u);
  EXPECT_TRUE(std::is_sorted(lists.list_others.begin(), lists.list_others.end()));
  // No figure may be in both lists, or the sheets would print it once as a level and again among
  // the others.
  for (int id : lists.list_others)
    EXPECT_EQ(std::count(lists.list_game.begin(), lists.list_game.end(), id), 0) << id;
  EXPECT_TRUE(w.log().contains("Figures Total:228"));
}

TEST(RenderTest, FiguresListsStopAtAnEmptyText) {
  World w;
  // Ids 0 to 9, 4 without text; the order names 1, 3 twice and 7.
  auto text = [](int id) -> std::string_view { return id == 4 ? "" : "{}"; };
  // The walk over the ids ends at 4, so the total is 4 and the others are 0 and 2; ids 5, 6, 8 and
  // 9 are never listed. The level list is passed on whole, including 7, which the walk did not
  // reach.
  FiguresLists lists = figuresLists(text, 10, {1, 3, 3, 7});
  EXPECT_EQ(lists.list_game, (std::vector<int>{1, 3, 3, 7}));
  EXPECT_EQ(lists.list_others, (std::vector<int>{0, 2}));
  EXPECT_TRUE(w.log().contains("Figure error at: 4"));
  EXPECT_TRUE(w.log().contains("Figures Total:4"));
}

}  // namespace
