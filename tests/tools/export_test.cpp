/*
 * Follows a figure out of the editor and back in: it is drawn with the mouse, exported to the
 * clipboard through a dialog, decoded for checking, and loaded again from text. The two helpers
 * answer the export and load dialogs and check their prompts, but leave the messages for the
 * calling test to read. Coordinates pass through whole units of a ten-thousandth of the work area,
 * so positions return only within one unit, while the exported text has to match exactly.
 */
#include "board/work_space.h"
#include "figures/compact_text.h"
#include "figures/figure_export.h"
#include "figures/figure_table.h"
#include "presentation/palette.h"
#include "tools_world.h"

namespace {

using tools_test::World;

// Exports under the prefilled name and returns the clipboard at once. This works for figures whose
// solution search ends in its own frame; during a longer one the clipboard would still hold its
// earlier text.
std::string exportNow(World& w) {
  w.key('S');
  auto prompts = w.dialogs().pendingPrompts();
  EXPECT_EQ(prompts, (std::vector<std::string>{"Figure Name:"}));
  EXPECT_EQ(w.dialogs().pending().front().prefilled, "Figure01");
  w.answer("Figure01");
  return w.clipboard().value;
}

// Success or failure shows only in the editor's content and its messages, which the caller checks.
void load(World& w, const std::string& answer) {
  w.key('L');
  EXPECT_EQ(w.dialogs().pendingPrompts(), (std::vector<std::string>{"File Name:"}));
  EXPECT_EQ(w.dialogs().pending().front().prefilled, "Figure");
  w.answer(answer);
}

// Without edges there is no solution to store, so the fix is empty and the verdict comes before
// the usual message. The export still goes through.
TEST(ExportTest, AnEmptyEditorExportsAnEmptyFigureAfterImpossible) {
  World w;
  const std::string text = exportNow(w);
  EXPECT_EQ(w.messages(), (std::vector<std::string>{"IMPOSSIBLE", "Saved in clipboard"}));
  // Decoding takes two steps: first the clipboard form is undone, then the string is turned into
  // JSON text.
  auto json = nlohmann::json::parse(figures::StringToText(figures::Data_Decode(text)));
  EXPECT_EQ(json, nlohmann::json::parse(R"({"nodes":{},"edges":[],"fix":[]})"));
  // Shorter than 51 characters and without a digit, the load takes it for a name: no figure,
  // and the editor keeps what it has.
  w.click(300, 700);
  load(w, text);
  EXPECT_EQ(w.nodeNumbers(), (std::vector<int>{1}));
  auto messages = w.messages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].rfind("Load: no figure", 0), 0u);
}

// Edges between the same two nodes become one entry of the form (p1, p2, count, one-way),
// whichever way they were drawn. The first one drawn decides: plain 2-1 followed by one-way 1-2
// gives (2, 1, 2, false). The fix still walks both traversals, hence three nodes for a count of 2.
TEST(ExportTest, RepeatedEdgesMergeAndTheFirstFixesDirectionAndOneWay) {
  const struct {
    const char* name;
    bool firstOneWay, firstForward;
    bool secondOneWay, secondForward;
    figures::FigureEdge expected;
    std::vector<int> fix;
  } cases[] = {
      {"one-way 1-2 then plain 2-1", true, true, false, false, {1, 2, 2, true}, {1, 2, 1}},
      {"two plain drags 1-2", false, true, false, true, {1, 2, 2, false}, {1, 2, 1}},
      {"plain 2-1 then one-way 1-2", false, false, true, true, {2, 1, 2, false}, {2, 1, 2}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    World w;
    w.click(300, 700);
    w.click(800, 700);
    auto drag = [&](bool oneWay, bool forward) {
      const double a = forward ? 300 : 800, b = forward ? 800 : 300;
      if (oneWay)
        w.rdrag(a, 700, b, 700);
      else
        w.drag(a, 700, b, 700);
    };
    drag(c.firstOneWay, c.firstForward);
    drag(c.secondOneWay, c.secondForward);
    const std::string text = exportNow(w);
    EXPECT_EQ(w.messages(), (std::vector<std::string>{"Saved in clipboard"}));
    auto record = figures::loadFigureSource(text);
    ASSERT_TRUE(record) << text;
    EXPECT_EQ(record->edges, (std::vector<figures::FigureEdge>{c.expected}));
    EXPECT_EQ(record->fix, c.fix);
    // Nodes as fractions of the work area, cut to four decimals.
    const WorkSpaceRect ws = WorkSpace(1080, 1920);
    // The fraction is cut, not rounded: a node 200 into a width of 880 gives 2272.7 and is stored
    // as 2272.
    EXPECT_EQ(record->nodes.at(1).X, std::floor((300 - ws.left) / ws.W * 10000));
    EXPECT_EQ(record->nodes.at(2).Y, std::floor((700 - ws.up) / ws.H * 10000));
  }
}

// Loading and exporting again must not let the cut coordinates drift, and the merged edge has to
// lead to the same fix as the separate drags did.
TEST(ExportTest, DrawExportLoadExportGivesTheSameText) {
  World w;
  const WorkSpaceRect ws = WorkSpace(1080, 1920);
  // A node a little left of the work area and one a little below it come back where they were.
  const std::vector<std::pair<double, double>> at = {
      {300, 700}, {812.5, 703.25}, {555.5, 1200.125}, {20, 1000}, {700, ws.bottom + 40}};
  for (auto [x, y] : at) w.click(x, y);
  w.drag(300, 700, 812.5, 703.25);
  w.drag(812.5, 703.25, 555.5, 1200.125);
  w.drag(555.5, 1200.125, 300, 700);
  w.drag(300, 700, 812.5, 703.25);     // a double edge
  w.rdrag(555.5, 1200.125, 20, 1000);  // one-way
  w.drag(20, 1000, 700, ws.bottom + 40);
  w.drag(700, ws.bottom + 40, 555.5, 1200.125);
  const std::string first = exportNow(w);
  auto record = figures::loadFigureSource(first);
  ASSERT_TRUE(record);
  // Nodes outside the work area keep values below 0 or above 10000; clamping them would shift them
  // on load.
  EXPECT_LT(record->nodes.at(4).X, 0);
  EXPECT_GT(record->nodes.at(5).Y, 10000);
  EXPECT_FALSE(record->fix.empty());

  load(w, first);
  EXPECT_EQ(w.nodeNumbers(), (std::vector<int>{1, 2, 3, 4, 5}));
  for (std::size_t i = 0; i < at.size(); ++i) {
    Creator_Node* n = w.node(static_cast<int>(i) + 1);
    EXPECT_NEAR(n->x, at[i].first, ws.W / 10000) << i;
    EXPECT_NEAR(n->y, at[i].second, ws.H / 10000) << i;
  }
  // The double edge comes back as one editor edge that stands for both traversals.
  EXPECT_EQ(w.edges().size(), 6u);
  EXPECT_EQ(w.r().first<Creator_Edge>()->stepsStart, 2);
  const std::string second = exportNow(w);
  EXPECT_EQ(second, first);
  EXPECT_EQ(w.creator()->ind_index, 5);
}

// All five answers lead to figure 12: its name, its bare number, its text in clipboard or table
// form, and the name with white space around it.
TEST(ExportTest, LoadTakesANameTheClipboardFormOrTheTableForm) {
  auto table = std::string(figures::FigureData(12));
  auto twelve = figures::Figures_Get(12);
  ASSERT_TRUE(twelve);
  for (const std::string& answer : {std::string("Figure12"), std::string("12"),
                                    figures::tableToClipboard(table), table, std::string(" Figure12\n")}) {
    SCOPED_TRACE(answer.substr(0, 30));
    World w;
    w.click(300, 700);
    // Released on its own start, this drag adds no edge. The node from the click has to disappear
    // with the load, or the node count below would be too high.
    w.drag(300, 700, 300, 700);
    load(w, answer);
    EXPECT_TRUE(w.messages().empty());
    ASSERT_EQ(w.nodeNumbers().size(), twelve->nodes.size());
    EXPECT_EQ(w.edges().size(), twelve->edges.size());
    const WorkSpaceRect ws = WorkSpace(1080, 1920);
    const auto& [firstKey, firstNode] = *twelve->nodes.begin();
    EXPECT_DOUBLE_EQ(w.node(firstKey)->x, ws.left + firstNode.X / 10000 * ws.W);
    // The counter continues from the highest number loaded; the nodes are ordered by number, so
    // that is the last one.
    EXPECT_EQ(w.creator()->ind_index, twelve->nodes.rbegin()->first);
  }
}

// The counter follows the highest number and not the number of nodes. With 1, 2 and 4 loaded,
// counting nodes would give the next one number 4 a second time; it gets 5 and the gap at 3 stays.
TEST(ExportTest, NodeNumbersStayUniqueAfterLoadingAFigureWithGaps) {
  World w;
  const std::string gaps = figures::TextToString(
      R"({"nodes":{"1":{"X":1000,"Y":1000},"2":{"X":9000,"Y":1000},"4":{"X":5000,"Y":9000}},)"
      R"("edges":[{"p1":1,"p2":2},{"p1":2,"p2":4},{"p1":4,"p2":1}],"fix":[1,2,4,1]})");
  load(w, gaps);
  EXPECT_EQ(w.nodeNumbers(), (std::vector<int>{1, 2, 4}));
  EXPECT_EQ(w.creator()->ind_index, 4);
  w.click(100, 1700);
  EXPECT_EQ(w.nodeNumbers(), (std::vector<int>{1, 2, 4, 5}));
  auto record = figures::loadFigureSource(exportNow(w));
  ASSERT_TRUE(record);
  // Node 5 has no edge and is exported all the same.
  EXPECT_EQ(record->nodes.size(), 4u);
}

// Each answer fails in its own way: a name without a number, a number with no figure, a line break
// inside, a long run of accents, and a quoted text of 55 characters, too long to be taken for a
// name. The message quotes the answer on one line and shortens it between characters.
TEST(ExportTest, ALoadThatFindsNoFigureChangesNothing) {
  std::string accents = "x";  // then two-byte characters, so byte 40 falls inside one
  for (int i = 0; i < 30; ++i) accents += "é";
  for (const std::string& answer :
       {std::string("Figure"), std::string("Figure999"), std::string("Figure\nname"), accents,
        std::string("\"{this is no figure text at all, only a long sentence}\"")}) {
    SCOPED_TRACE(answer);
    World w;
    w.click(300, 700);
    w.click(800, 700);
    w.drag(300, 700, 800, 700);
    load(w, answer);
    EXPECT_EQ(w.nodeNumbers(), (std::vector<int>{1, 2}));
    EXPECT_EQ(w.edges().size(), 1u);
    auto messages = w.messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].find('\n'), std::string::npos);
    EXPECT_EQ(messages[0].rfind("Load: no figure", 0), 0u);
    // In UTF-8 "é" is C3 A9 and "…" begins with E2, so C3 directly before E2 would mean half a
    // character was left.
    EXPECT_EQ(messages[0].find("\xc3\xe2"), std::string::npos);  // no character cut before the "…"
  }
}

// Case and a trailing space don't matter for the choice of palette, yet the editor keeps the
// answer as typed. An unknown colour such as green recolours nothing, so the figure stays in
// palette 5, but the export happens all the same.
TEST(ExportTest, TheColourCommandRecoloursBlueOrRedAndExports) {
  const struct {
    const char* answer;
    std::optional<int> palette;
  } cases[] = {{"blue", kBluePalette}, {"red", kRedPalette}, {"Red ", kRedPalette}, {"green", std::nullopt}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    World w;
    Figures_Color(5);
    w.click(300, 700);
    w.click(800, 700);
    w.drag(300, 700, 800, 700);
    w.key('C');
    EXPECT_EQ(w.dialogs().pendingPrompts(), (std::vector<std::string>{"color:"}));
    EXPECT_EQ(w.dialogs().pending().front().prefilled, "blue");
    w.answer(c.answer);
    EXPECT_EQ(w.creator()->color, c.answer);
    const Colors expected = paletteAt(c.palette.value_or(5));
    // Nodes take the palette's c2 and edges its c1.
    EXPECT_EQ(w.node(1)->color, expected.c2);
    EXPECT_EQ(w.r().first<Creator_Edge>()->color, expected.c1);
    EXPECT_EQ(w.messages(), (std::vector<std::string>{"Saved in clipboard"}));
    auto record = figures::loadFigureSource(w.clipboard().value);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->nodes.size(), 2u);
  }
}

}  // namespace
