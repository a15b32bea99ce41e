// The creator's test play (key T) and its way back, and the export's link in a browser.
#include <functional>

#include "board/custom_figure.h"
#include "figures/custom_figure.h"
#include "figures/figure_link.h"
#include "figures/figure_table.h"
#include "presentation/palette.h"
#include "tools_world.h"

namespace {

using tools_test::World;

// A triangle 1-2-3 with a one-way edge from 3 to 1 and edge 1-2 drawn twice, node 4 apart.
void drawFigure(World& w) {
  // Nodes are numbered in the order of the clicks, so the drags below depend on this sequence. The
  // figure can be drawn in one stroke, for example 1-2-3-1-2, which uses edge 1-2 twice and takes
  // 3 to 1 in its allowed direction.
  w.click(300, 700);
  w.click(800, 700);
  w.click(550, 1100);
  w.drag(300, 700, 800, 700);
  w.drag(800, 700, 550, 1100);
  // A drag with the right button makes the one-way edge, running from where it starts to where it
  // ends.
  w.rdrag(550, 1100, 300, 700);
  // Joining the same two nodes again, in the other direction, raises the count of the existing
  // edge.
  w.drag(800, 700, 300, 700);
  w.click(900, 1300);
}

// A copy of what a node shows. Instances do not outlive a change of room, so before and after are
// compared by value.
struct Shown {
  int ind;
  double x, y;
  Color color;
  bool operator==(const Shown&) const = default;
};
std::vector<Shown> shownNodes(World& w) {
  std::vector<Shown> out;
  for (Creator_Node* n : w.r().each<Creator_Node>()) out.push_back({n->ind, n->x, n->y, n->color});
  return out;
}
// Fields are p1, p2, steps, one-way and colour. The comparison is sensitive to order, so edges
// must also come back in the same sequence.
std::vector<std::tuple<int, int, int, bool, Color>> shownEdges(World& w) {
  std::vector<std::tuple<int, int, int, bool, Color>> out;
  for (Creator_Edge* e : w.r().each<Creator_Edge>())
    out.emplace_back(e->p1, e->p2, e->stepsStart, e->diode, e->color);
  return out;
}

}  // namespace

TEST(TestPlay, KeyTPlaysTheExportedFigureAndTheCreatorComesBackAsItWas) {
  World w;
  drawFigure(w);
  // Mode and lines_h are changed before the test play so that the return is checked for editor
  // settings as well as for the drawing.
  w.key('M');
  w.creator()->lines_h = 5;
  const auto nodes = shownNodes(w);
  const auto edges = shownEdges(w);
  const Colors palette = colors();
  // Taken before leaving, because the export text is built from the creator's current drawing.
  const std::string exported = creatorFigureText();

  w.key('T');
  // The key press has run one frame; this one lets the game room take over.
  w.frames();
  ASSERT_EQ(w.r().roomName(), "Room_Game");
  CustomFigure* custom = customFigure();
  ASSERT_NE(custom, nullptr);
  EXPECT_EQ(custom->backTo, "Room_Creator");
  EXPECT_EQ(custom->record, *figures::readCustomFigure(exported).record) << "what export writes is played";
  // Node 4 has no edge and is still part of the figure that is played.
  EXPECT_EQ(custom->record.nodes.size(), 4u);
  EXPECT_TRUE(w.messages().empty());
  EXPECT_TRUE(w.clipboard().value.empty()) << "a test play leaves the clipboard alone";

  Figures_Color(5);  // the game screen plays in a palette of its own
  w.r().gotoRoom("Room_Creator");
  w.frames();
  EXPECT_EQ(shownNodes(w), nodes);
  EXPECT_EQ(shownEdges(w), edges);
  EXPECT_EQ(colors(), palette);
  EXPECT_EQ(w.creator()->mode, "Move");
  EXPECT_EQ(w.creator()->lines_h, 5);
  EXPECT_EQ(w.creator()->ind_index, 4);
  // Both carriers are used up by the return: the custom figure is gone, and so is the kept state.
  // A leftover would affect the next visit to the creator.
  EXPECT_EQ(customFigure(), nullptr);
  EXPECT_EQ(w.r().count<CreatorKeep>(), 0);
  // The numbering goes on where it was.
  w.key('M');
  w.click(200, 1500);
  EXPECT_EQ(w.nodeNumbers(), (std::vector<int>{1, 2, 3, 4, 5}));

  // Starting over (R) after coming back is a fresh creator.
  w.key('R');
  w.frames();
  EXPECT_TRUE(w.nodeNumbers().empty());
}

// Each case names a reason for refusal. The key must then leave the room, the nodes and the
// absence of a custom figure as they were, and give exactly one message.
TEST(TestPlay, AFigureThatCannotBePlayedStaysWithTheReason) {
  struct Case {
    const char* what;
    std::function<void(World&)> draw;
    std::string message;
  };
  const Case cases[] = {
      {"nothing drawn", [](World&) {}, "Test play: the figure has no edge to draw"},
      {"a star",
       [](World& w) {
         // Three arms from one centre give four nodes with an odd number of edges: 3 at the centre
         // and 1 at each tip. A single stroke allows at most two.
         w.click(550, 900);
         for (auto [x, y] : {std::pair{300.0, 600.0}, {800, 600}, {550, 1300}}) {
           w.click(x, y);
           w.drag(550, 900, x, y);
         }
       },
       "Test play: no solution: no single stroke draws every edge as often as it asks"},
      {"nodes close together",
       [](World& w) {
         // Only 60 pixels apart: the edge itself could be drawn in one stroke, so the distance
         // alone is the reason here.
         w.click(300, 700);
         w.click(360, 700);
         w.drag(300, 700, 360, 700);
       },
       "Test play: unreadable: nodes 1 and 2 stand on top of each other (nearer than 1250 of 10000)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    World w;
    c.draw(w);
    const auto nodes = shownNodes(w);
    w.key('T');
    w.frames();
    EXPECT_EQ(w.r().roomName(), "Room_Creator");
    EXPECT_EQ(w.messages(), std::vector<std::string>{c.message});
    EXPECT_EQ(shownNodes(w), nodes);
    EXPECT_EQ(customFigure(), nullptr);
  }
}

TEST(TestPlay, InABrowserTheExportOffersALinkThatPlaysTheFigure) {
  World w;
  // The page address has to be set before exporting, since the link is built on it.
  w.browser().page = "https://example.org/zerindel/index.html";
  drawFigure(w);
  w.key('S');
  // The export waits for a name. The clipboard is filled once this answer has been handled in the
  // next frame.
  w.answer("Figure01");
  const std::string link = w.clipboard().value;
  ASSERT_TRUE(link.starts_with("https://example.org/zerindel/index.html#figure=")) << link;
  EXPECT_EQ(w.messages(), std::vector<std::string>{"Saved in clipboard, as a link that plays it:\n" + link});
  // The fragment is passed with its leading '#', as a browser gives it.
  auto fragment = figures::readLinkFragment(link.substr(link.find('#')));
  ASSERT_TRUE(fragment.figure);
  EXPECT_TRUE(fragment.figure->starts_with("{(")) << "the table form, without the clipboard's quotes";
  auto read = figures::readCustomFigure(*fragment.figure);
  ASSERT_TRUE(read.record) << read.fault;
  // `solved` would tell that a solution had to be searched for on reading.
  EXPECT_FALSE(read.solved) << "the link carries its solution";
  EXPECT_EQ(*read.record, *figures::readCustomFigure(creatorFigureText()).record)
      << "the figure on the screen";
}
