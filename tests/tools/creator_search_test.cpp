// The creator's long solves and exports: they run a slice per frame behind a panel that shows
// how far they got, can be stopped, and hold the editing back until they are over.
#include <algorithm>
#include <cmath>
#include <functional>

#include "../figures/hard_cases.h"
#include "../figures/reference_walk.h"
#include "figures/compact_text.h"
#include "figures/figure_export.h"
#include "figures/figure_table.h"
#include "figures/solution_check.h"
#include "text/translator.h"
#include "tools/creator_search.h"
#include "tools/creator_texts.h"
#include "tools_world.h"

namespace {

using tools_test::Drawn;
using tools_test::World;

// 47 traversals over five nodes that take the solver some 400 000 positions for all solutions
// and 200 000 for the first of the export's list: many frames' slices, well under the bound.
constexpr std::string_view kSlowFigure =
    "2>1 2-3 1-5 2>3 2-1 5>1 3-2 3-1 1-4 3>2 5>2 4-5 3-1 5>2 5>2 5>3 1>5 3>1 2>1 3>4 4>3 3-1 4>5 1-5 "
    "3>1 5-1 1>3 5>4 1>4 4>1 5-3 5-4 5>3 4>2 3>5 1>5 5>3 1-5 5-1 5-1 1>3 5>2 5-1 5>4 1-2 3-2 5>3";

double nodeX(int n) {
  return 540 + 350 * std::cos((n - 1) * 3.14159265358979 / 3);
}
double nodeY(int n) {
  return 1000 + 350 * std::sin((n - 1) * 3.14159265358979 / 3);
}

// Draws the figure with the mouse: its nodes (up to six) round a circle, then each edge in list
// order.
figures::EdgeList drawFigure(World& w, std::string_view text) {
  const figures::EdgeList edges = hard_cases::parseEdges(text);
  int nodes = 0;
  for (const auto& e : edges) nodes = std::max({nodes, e.p1, e.p2});
  for (int n = 1; n <= nodes; ++n) w.click(nodeX(n), nodeY(n));
  for (const auto& e : edges) {
    if (e.diode)
      w.rdrag(nodeX(e.p1), nodeY(e.p1), nodeX(e.p2), nodeY(e.p2));
    else
      w.drag(nodeX(e.p1), nodeY(e.p1), nodeX(e.p2), nodeY(e.p2));
  }
  return edges;
}

// Frames until the search is over; how many it took.
int framesUntilDone(World& w) {
  int frames = 0;
  while (creatorSearching() && frames < 10'000) {
    w.frames();
    ++frames;
  }
  return frames;
}

TEST(CreatorSearchTest, ALongSolveRunsBehindAPanelAndEndsWithTheVerdict) {
  World w;
  const figures::EdgeList edges = drawFigure(w, kSlowFigure);
  ASSERT_EQ(creatorEdgeList(), edges);
  const auto expected = figures::SolveIt(edges, false, false, {CreatorSearch::kMaxPositions});
  ASSERT_EQ(expected.size(), 2u);
  w.log().lines.clear();
  w.messages();

  w.key(' ');
  ASSERT_TRUE(creatorSearching());
  EXPECT_TRUE(w.messages().empty());
  const CreatorSearch* panel = w.r().first<CreatorSearch>();
  EXPECT_LE(panel->search->positions(), CreatorSearch::kSlicePositions);
  // The panel: its title, the start being searched with the positions so far, and its button.
  w.frames();
  EXPECT_LE(panel->search->positions(), 2 * CreatorSearch::kSlicePositions);
  std::vector<std::string> texts;
  for (const Drawn& d : w.rec().of(Drawn::Text)) texts.push_back(d.text);
  EXPECT_NE(std::find(texts.begin(), texts.end(), "Solving…"), texts.end());
  EXPECT_NE(std::find(texts.begin(), texts.end(), "Stop (Esc)"), texts.end());
  EXPECT_NE(std::find(texts.begin(), texts.end(),
                      "Start " + std::to_string(panel->search->startsDone() + 1) + " of 5 · " +
                          std::to_string(panel->search->positions()) + " positions"),
            texts.end());

  EXPECT_GT(framesUntilDone(w), 1);
  EXPECT_EQ(w.messages(), std::vector<std::string>{"POSSIBLE: " + figures::resultsToText(expected)});
  EXPECT_TRUE(w.log().contains("Results: "));
  EXPECT_FALSE(ItsPopupOn());
}

TEST(CreatorSearchTest, EditingWaitsWhileASearchRuns) {
  World w;
  drawFigure(w, kSlowFigure);
  const auto nodes = w.nodeNumbers();
  const auto edges = w.edges();
  const struct {
    const char* name;
    std::function<void()> act;
  } actions[] = {
      {"M", [&] { w.key('M'); }},
      {"R", [&] { w.key('R'); }},
      {"Z", [&] { w.key('Z'); }},
      {"a press far from the nodes", [&] { w.click(100, 1700); }},
      {"a drag between nodes", [&] { w.drag(nodeX(1), nodeY(1), nodeX(4), nodeY(4)); }},
      {"Space again", [&] { w.key(' '); }},
  };
  for (const auto& a : actions) {
    SCOPED_TRACE(a.name);
    w.key(' ');
    ASSERT_TRUE(creatorSearching());
    a.act();
    ASSERT_TRUE(creatorSearching());
    EXPECT_EQ(w.r().count<CreatorSearch>(), 1);
    EXPECT_EQ(w.creator()->mode, "");
    EXPECT_EQ(w.nodeNumbers(), nodes);
    EXPECT_EQ(w.edges(), edges);
    w.key(kKeyEscape);
    ASSERT_FALSE(creatorSearching());
  }
  // A dialog answered during a search is taken once the search is over.
  w.key('L');
  w.key(' ');
  w.answer("12");
  ASSERT_TRUE(creatorSearching());
  EXPECT_EQ(w.nodeNumbers(), nodes);
  framesUntilDone(w);
  w.frames();
  EXPECT_EQ(w.r().count<Creator_Node>(), figures::Figures_Get(12)->nodes.size());
}

TEST(CreatorSearchTest, EscOrTheButtonStopsASearch) {
  for (const bool button : {false, true}) {
    SCOPED_TRACE(button ? "button" : "Esc");
    World w;
    drawFigure(w, kSlowFigure);
    w.messages();
    w.key(' ');
    ASSERT_TRUE(creatorSearching());
    w.frames(3);  // past the popup's first frames, which take no press
    const CreatorSearch* panel = w.r().first<CreatorSearch>();
    if (button)
      w.click(panel->buttonX(), panel->buttonY());
    else
      w.key(kKeyEscape);
    EXPECT_FALSE(creatorSearching());
    EXPECT_TRUE(w.messages().empty());
    EXPECT_TRUE(w.log().contains("Solve stopped after "));
    // The editor is the editor again.
    w.key('M');
    EXPECT_EQ(w.creator()->mode, "Move");
  }
}

TEST(CreatorSearchTest, ALongExportFillsTheClipboardWhenItsSearchIsOver) {
  World w;
  const figures::EdgeList edges = drawFigure(w, kSlowFigure);
  w.clipboard().value = "before";
  w.messages();
  w.key('S');
  w.answer("Figure01");
  ASSERT_TRUE(creatorSearching());
  EXPECT_EQ(w.clipboard().value, "before");
  EXPECT_TRUE(w.messages().empty());
  w.frames();
  bool titled = false;
  for (const Drawn& d : w.rec().of(Drawn::Text)) titled = titled || d.text == "Exporting…";
  EXPECT_TRUE(titled);
  framesUntilDone(w);
  EXPECT_EQ(w.messages(), std::vector<std::string>{"Saved in clipboard"});
  auto record = figures::loadFigureSource(w.clipboard().value);
  ASSERT_TRUE(record) << w.clipboard().value;
  // The fix walks the exported figure (directions aside, as the solution check reads it).
  EXPECT_EQ(record->fix.size(), edges.size() + 1);
  EXPECT_TRUE(figures::confirmIfSolved(*record));
}

TEST(CreatorSearchTest, AStoppedExportLeavesTheClipboardAsItWas) {
  World w;
  drawFigure(w, kSlowFigure);
  w.clipboard().value = "before";
  w.messages();
  w.key('S');
  w.answer("Figure01");
  ASSERT_TRUE(creatorSearching());
  w.key(kKeyEscape);
  EXPECT_FALSE(creatorSearching());
  w.frames(3);
  EXPECT_EQ(w.clipboard().value, "before");
  EXPECT_TRUE(w.messages().empty());
  EXPECT_TRUE(w.log().contains("Export stopped after "));
}

// A figure whose solutions take the solver more than the creator's bound: the search gives up
// there and says so in the author's language, with the solutions found before, if any (the
// figures' tests check which those are).
TEST(CreatorSearchTest, ASearchBeyondTheBoundGivesUpAndSaysSo) {
  World w;
  drawFigure(
      w,
      "5-6 2-4 2-1 3-2 6-5 4>6 2>1 4>3 3-4 4-2 6>5 5>6 4>2 2-3 1-3 4-6 2>5 5>1 1>5 1>3 2-6 1-3 1-2 2-3 4>1 "
      "4>5 1>3 4-3 4-3 2-4 4>6 6-1 5>6 1-4 3>1 3>6 3-5 3-5 4>3 5>2 4-5 1>2 5>6 4-1 4>2 3>2 1-3 5-3");
  w.messages();
  w.key(' ');
  const int frames = framesUntilDone(w);
  EXPECT_GE(frames, static_cast<int>(CreatorSearch::kMaxPositions / CreatorSearch::kSlicePositions) - 1);
  const auto messages = w.messages();
  ASSERT_EQ(messages.size(), 1u);
  const std::string so =
      "Search cut off after " + std::to_string(CreatorSearch::kMaxPositions) + " positions. ";
  EXPECT_TRUE(messages[0] == so + "No solution found so far." ||
              messages[0].rfind(so + "Solutions so far: [[", 0) == 0)
      << messages[0];
  EXPECT_TRUE(w.log().contains(": Cut off"));
}

TEST(CreatorSearchTest, ShortSearchesEndInTheirOwnFrame) {
  World w;
  w.click(300, 700);
  w.click(800, 700);
  w.drag(300, 700, 800, 700);
  w.key(' ');
  EXPECT_FALSE(creatorSearching());
  EXPECT_EQ(w.messages(), std::vector<std::string>{"POSSIBLE: [[1,2],[2,1]]"});
}

// Every text of the panel and of its messages in every language, with the same values to fill.
TEST(CreatorTextsTest, EveryLanguageHasEveryTextWithItsValues) {
  const std::vector<std::string> values = {"<0>", "<1>", "<2>"};
  for (std::string_view code : kLanguageCodes) {
    SCOPED_TRACE(std::string(code));
    for (CreatorText t : kCreatorTexts) {
      const std::string english = creatorTextIn("en", t, values), text = creatorTextIn(code, t, values);
      EXPECT_FALSE(text.empty());
      EXPECT_EQ(text.find('{'), std::string::npos) << text;
      for (const std::string& v : values)
        EXPECT_EQ(text.find(v) != std::string::npos, english.find(v) != std::string::npos) << text;
      if (code != "en") {
        EXPECT_NE(text, english);
      }
    }
  }
  EXPECT_EQ(creatorTextIn("xx", CreatorText::Stop), "Stop (Esc)");
}

}  // namespace
