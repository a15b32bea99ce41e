// A figure given by its text (command line, link, the creator's test play): what is played,
// and one line for everything that is not.
#include "figures/custom_figure.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "figures/figure_export.h"
#include "figures/figure_link.h"
#include "figures/figure_lint.h"
#include "figures/figure_table.h"
#include "figures/solution_check.h"
#include "figures/solver.h"

namespace {

using figures::readCustomFigure;

// A triangle with its solution, as compact text and as the record form of decode.
const std::string kTriangle =
    "{({@1@:{#5000,%1000},@2@:{#1000,%9000},@3@:{#9000,%9000}},)[{+1,/2~+2,/3~+3,/1}],_[1,2,3,1]}";
// The edges leave out stepsStart and diode, which then read as 1 and false.
const std::string kTriangleJson =
    R"({"nodes":{"1":{"X":5000,"Y":1000},"2":{"X":1000,"Y":9000},"3":{"X":9000,"Y":9000}},)"
    R"("edges":[{"p1":1,"p2":2},{"p1":2,"p2":3},{"p1":3,"p2":1}],"fix":[1,2,3,1]})";

// A record as JSON text: nodes "n:X:Y"; edges "a-b", "a>b" (one-way), "a-bxk" (k traversals).
std::string recordJson(const std::vector<std::string>& nodes, const std::vector<std::string>& edges,
                       const std::string& fix = "") {
  // The pieces are pasted in unchecked, so a test can pass a bad key such as 01 or a coordinate
  // such as 1e300 straight through to the reader.
  std::string out = R"({"nodes":{)";
  for (size_t i = 0; i < nodes.size(); ++i) {
    const std::string& n = nodes[i];
    // The two colons split the node: "2:1000:9000" gives key 2, X 1000 and Y 9000.
    const size_t a = n.find(':'), b = n.find(':', a + 1);
    out += (i ? "," : "") + std::string("\"") + n.substr(0, a) + "\":{\"X\":" + n.substr(a + 1, b - a - 1) +
           ",\"Y\":" + n.substr(b + 1) + "}";
  }
  out += R"(},"edges":[)";
  for (size_t i = 0; i < edges.size(); ++i) {
    const std::string& e = edges[i];
    // find_first_of looks for either character, not for the arrow as a whole. In "3-1x100" join is
    // 1 and times is 3, so p2 is the 3 - 1 - 1 = 1 character after the join.
    const size_t join = e.find_first_of("->"), times = e.find('x');
    out += (i ? "," : "") + std::string("{\"p1\":") + e.substr(0, join) +
           ",\"p2\":" + e.substr(join + 1, times == std::string::npos ? std::string::npos : times - join - 1);
    // Without an x the member is left out, so the reader's default is exercised too.
    if (times != std::string::npos) out += ",\"stepsStart\":" + e.substr(times + 1);
    if (e[join] == '>') out += ",\"diode\":true";
    out += "}";
  }
  out += "]";
  // An empty string leaves the member out, while "[]" writes an empty list; the reader has to cope
  // with both.
  if (!fix.empty()) out += ",\"fix\":" + fix;
  return out + "}";
}

const std::vector<std::string> kTriangleNodes = {"1:5000:1000", "2:1000:9000", "3:9000:9000"};

// A square lattice of k × k nodes 1250 apart, each joined to its neighbours `times` times.
std::string lattice(int k, int times) {
  std::vector<std::string> nodes, edges;
  // Ids run row by row from 1, because 0 is not a valid node key. With k = 9 the last one is 8 * 9
  // + 8 + 1 = 81.
  auto id = [&](int i, int j) { return std::to_string(i * k + j + 1); };
  const std::string x = "x" + std::to_string(times);
  for (int i = 0; i < k; ++i)
    for (int j = 0; j < k; ++j) {
      // With k = 9 the last row and column stand at 8 * 1250 = 10000, still on the board; a larger
      // k would leave it. 1250 is also the smallest gap at which nodes do not count as standing on
      // each other.
      nodes.push_back(id(i, j) + ":" + std::to_string(j * 1250) + ":" + std::to_string(i * 1250));
      // Joining only to the right and downwards gives each neighbouring pair one edge, 2 * k * (k
      // - 1) in all.
      if (j + 1 < k) edges.push_back(id(i, j) + "-" + id(i, j + 1) + x);
      if (i + 1 < k) edges.push_back(id(i, j) + "-" + id(i + 1, j) + x);
    }
  return recordJson(nodes, edges);
}

}  // namespace

TEST(CustomFigure, TheThreeFormsGiveTheSameFigureWithItsFix) {
  // The last entry is the compact text again with white space around it, which has to be ignored.
  const std::string forms[] = {kTriangle, figures::tableToClipboard(kTriangle), kTriangleJson,
                               "  \n" + kTriangle + "\r\n"};
  for (const std::string& text : forms) {
    SCOPED_TRACE(text);
    auto read = readCustomFigure(text);
    // Asserted because the record is dereferenced below; the fault is printed to tell why none
    // came.
    ASSERT_TRUE(read.record) << read.fault;
    EXPECT_TRUE(read.fault.empty());
    // solved tells that the fix came from the solver and not from the text.
    EXPECT_FALSE(read.solved) << "its own fix draws it";
    EXPECT_EQ(read.record->nodes.size(), 3u);
    EXPECT_EQ(read.record->nodes.at(2), (figures::FigureNode{1000, 9000}));
    EXPECT_EQ(read.record->fix, (std::vector<int>{1, 2, 3, 1}));
  }
}

TEST(CustomFigure, EveryFigureOfTheTablePlaysAsItIs) {
  for (int id = 0; id < figures::kFigureCount; ++id) {
    SCOPED_TRACE(id);
    auto read = readCustomFigure(figures::FigureData(id));
    ASSERT_TRUE(read.record) << read.fault;
    // The comparison includes the fix, so the limits and readability rules for custom figures must
    // not turn away or alter a built-in figure.
    EXPECT_EQ(*read.record, *figures::Figures_Get(id));
    EXPECT_FALSE(read.solved);
  }
}

TEST(CustomFigure, AFigureWithoutAFixThatDrawsItGetsTheSolversFirst) {
  // No fix, an empty one, one that walks the one-way edge backwards, one that stops short.
  const std::vector<std::string> edges = {"1-2", "2-3", "3>1"};
  // [1,3,2,1] fails at its first step, as 3>1 cannot be walked from 1 to 3; [1,2,3] leaves that
  // edge undrawn. From node 1 the one full stroke is 1, 2, 3, 1, so the four inputs end with the
  // same fix.
  for (const std::string fix : {"", "[]", "[1,3,2,1]", "[1,2,3]"}) {
    SCOPED_TRACE(fix);
    auto read = readCustomFigure(recordJson(kTriangleNodes, edges, fix));
    ASSERT_TRUE(read.record) << read.fault;
    EXPECT_TRUE(read.solved);
    // Set even when the text had no fix, so a reader of the record need not tell the cases apart.
    EXPECT_TRUE(read.record->hasFix);
    EXPECT_EQ(read.record->fix, (std::vector<int>{1, 2, 3, 1}));
  }
}

TEST(CustomFigure, EachBadTextGetsItsOneLine) {
  struct Case {
    const char* what;
    std::string text;
    std::string fault;  // how the line begins
  };
  std::vector<std::string> crowd;  // more nodes than a figure may have
  // Nodes only 90 apart would also count as standing on each other, so the limit has to be tested
  // before readability for the expected line to come out.
  for (int i = 1; i <= figures::kMaxCustomNodes + 1; ++i)
    crowd.push_back(std::to_string(i) + ":" + std::to_string(i * 90) + ":0");
  // Several texts have more than one thing wrong, and the expected line fixes which check speaks
  // first. The 600 traversals, for instance, also put two edges on each pair, yet the limit is
  // reported. For 1e300 the expected beginning stops after the first digits, as the number itself
  // is very long.
  const Case cases[] = {
      {"empty", "", "the figure text is empty"},
      {"white space", " \t\r\n ", "the figure text is empty"},
      {"over 64 KB", std::string(figures::kMaxFigureTextBytes + 1, ' '), "the figure text is over 64 KB"},
      {"a word", "hello", "not a figure text:"},
      {"a figure id", "12", "not a figure text:"},
      {"a name", "Figure12", "not a figure text:"},
      {"one quote", "\"", "not a figure text:"},
      {"a list", "[1,2,3]", "not a figure text:"},
      {"no JSON", "{hello}", "not a figure: figure text does not parse as JSON"},
      {"half a figure", kTriangle.substr(0, 40), "not a figure: figure text does not parse as JSON"},
      {"a bad key", recordJson({"01:0:0"}, {}), "not a figure: node key \"01\""},
      {"a missing node", recordJson({"1:0:0"}, {"1-2"}), "not a figure: edges[0] names missing node 2"},
      {"no edges", recordJson(kTriangleNodes, {}), "the figure has no edge to draw"},
      {"edges of no traversal", recordJson(kTriangleNodes, {"1-2x0"}), "the figure has no edge to draw"},
      {"over the node limit", recordJson(crowd, {"1-2"}), "too many nodes: 101, at most 100"},
      {"over the traversal limit",
       recordJson(kTriangleNodes, {"1-2x100", "2-3x100", "3-1x100", "1-2x100", "2-3x100", "3-1x100"}),
       "too many traversals: 600, at most 500"},
      {"off the right edge", recordJson({"1:10001:0", "2:0:5000"}, {"1-2"}),
       "node 1 stands off the board: X 10001, not 0 to 10000"},
      {"above the top", recordJson({"1:0:0", "2:5000:-0.5"}, {"1-2"}),
       "node 2 stands off the board: Y -0.5, not 0 to 10000"},
      {"far away", recordJson({"1:0:0", "2:5000:1e300"}, {"1-2"}), "node 2 stands off the board: Y 1000"},
      {"nodes on top of each other", recordJson({"1:5000:5000", "2:5500:5400", "3:0:0"}, {"1-3", "3-2"}),
       "unreadable: nodes 1 and 2 stand on top of each other"},
      {"two edges on one pair", recordJson({"1:0:0", "2:9000:0"}, {"1-2", "2>1"}),
       "unreadable: two edges join nodes 1 and 2"},
      {"an edge to its own node", recordJson({"1:0:0", "2:9000:0"}, {"1-2", "2-2"}),
       "unreadable: edge 2-2 joins a node to itself"},
      {"an edge over a node", recordJson({"1:0:0", "2:5000:200", "3:9000:0"}, {"1-3", "3-2"}),
       "unreadable: edge 1-3 passes over node 2"},
      {"no solution", recordJson({"1:5000:5000", "2:0:0", "3:9000:0", "4:5000:9000"}, {"1-2", "1-3", "1-4"}),
       "no solution: no single stroke draws every edge"},
      {"one-way edges that meet", recordJson({"1:0:0", "2:9000:0", "3:4500:9000"}, {"1>2", "3>2"}),
       "no solution:"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto read = readCustomFigure(c.text);
    EXPECT_FALSE(read.record);
    // Only the beginning is compared, so the rest of a line may carry details; comparing strings
    // prints both when they differ.
    EXPECT_EQ(read.fault.substr(0, c.fault.size()), c.fault) << read.fault;
    EXPECT_EQ(read.fault.find('\n'), std::string::npos);
    EXPECT_LE(read.fault.size(), 250u);
  }
  // The corners of the board are on it.
  EXPECT_TRUE(readCustomFigure(recordJson({"1:0:0", "2:10000:10000"}, {"1-2"})).record);
}

TEST(CustomFigure, AFaultQuotingTheTextStaysOneShortLine) {
  // The text holds a backslash and an n, which JSON decodes to a real line break inside the key.
  // The fault must show a space in its place and cut the 500 letters down.
  const std::string key = "a\\nb" + std::string(500, 'k');
  auto read = readCustomFigure("{\"nodes\":{\"" + key + "\":{\"X\":0,\"Y\":0}},\"edges\":[]}");
  ASSERT_FALSE(read.record);
  EXPECT_TRUE(read.fault.starts_with("not a figure: node key \"a b")) << read.fault;
  EXPECT_LE(read.fault.size(), 250u);
}

TEST(CustomFigure, LargeFiguresWithinTheLimitsPlay) {
  // 81 nodes, 144 edges walked twice each: 288 traversals and every node even.
  auto read = readCustomFigure(lattice(9, 2));
  ASSERT_TRUE(read.record) << read.fault;
  EXPECT_TRUE(read.solved);
  // A path has one stop more than it has steps.
  EXPECT_EQ(read.record->fix.size(), 289u);
  // Many strokes draw this lattice, so the path is checked by the move rules and not against a
  // fixed list.
  EXPECT_TRUE(figures::drawsEveryTraversal(figures::solverEdges(*read.record), read.record->fix));
}

TEST(CustomFigure, DrawsEveryTraversalFollowsTheMoveRules) {
  using figures::EdgeList;
  // Each entry is one traversal: its two ends, then whether it may be walked only from the first
  // to the second.
  const EdgeList triangle = {{1, 2, false}, {2, 3, false}, {3, 1, true}};
  EXPECT_TRUE(figures::drawsEveryTraversal(triangle, {1, 2, 3, 1}));
  // A stroke may start at any node: 3 to 1 goes with the one-way edge, then 1-2 and 2-3 follow.
  EXPECT_TRUE(figures::drawsEveryTraversal(triangle, {3, 1, 2, 3}));
  EXPECT_FALSE(figures::drawsEveryTraversal(triangle, {1, 3, 2, 1})) << "the one-way edge walked back";
  EXPECT_FALSE(figures::drawsEveryTraversal(triangle, {1, 2, 3})) << "an edge left";
  // Three steps for three traversals, so counting alone would pass it; the second step needs 1-2
  // again, which is already used up.
  EXPECT_FALSE(figures::drawsEveryTraversal(triangle, {1, 2, 1, 2})) << "an edge walked twice";
  // Of two traversals between a pair a step uses up the first, one-way or not: after 2 to 1 on
  // the plain one has used up the one-way edge, 1 to 2 is still open on the plain edge.
  const EdgeList pair = {{1, 2, true}, {1, 2, false}};
  EXPECT_TRUE(figures::drawsEveryTraversal(pair, {2, 1, 2}));
  // The step from 1 to 2 takes the one-way traversal, as it comes first in the list; the way back
  // takes the plain one.
  EXPECT_TRUE(figures::drawsEveryTraversal(pair, {1, 2, 1}));
  // The first two steps use up both traversals, so nothing is left for the third.
  EXPECT_FALSE(figures::drawsEveryTraversal(pair, {2, 1, 2, 1}));
}

TEST(FigureLink, CarriesFiguresOfTheTableThereAndBack) {
  // Every seventh figure is a sample; figure 0 is always in it.
  for (int id = 0; id < figures::kFigureCount; id += 7) {
    SCOPED_TRACE(id);
    const std::string text(figures::FigureData(id));
    // The address already has a fragment, which must be replaced and not added to.
    const std::string link = figures::figureLink("https://example.org/zerindel/index.html#old", text);
    const std::string head = "https://example.org/zerindel/index.html#figure=";
    ASSERT_TRUE(link.starts_with(head)) << link;
    // Only the part after the head is searched, since the head has its own # and = signs.
    EXPECT_EQ(link.substr(head.size()).find_first_of("#+/@=\"{}^"), std::string::npos)
        << "what a browser may change is escaped";
    // The fragment is handed over with its leading #; the reader takes it with or without.
    auto fragment = figures::readLinkFragment(link.substr(link.find('#')));
    ASSERT_TRUE(fragment.figure);
    EXPECT_EQ(*fragment.figure, text);
    EXPECT_TRUE(fragment.fault.empty());
  }
}

TEST(FigureLink, ReadsItsParametersAndSaysWhatDoesNotDecode) {
  struct Case {
    std::string fragment;
    // An empty optional means the parameter was not given.
    std::optional<std::string> figure, room;
    bool fault;
  };
  // A parameter with an unknown name is skipped, and a later bare "figure" without a value does
  // not replace x. The last three have an escape that is cut short or not hexadecimal: they give a
  // fault and no figure.
  const Case cases[] = {
      {"", {}, {}, false},
      {"#", {}, {}, false},
      {"#figure=%7B%2B1%7D", "{+1}", {}, false},
      {"figure=a+b", "a+b", {}, false},  // a plus is a code character, never a space
      {"#room=Room_Creator", {}, "Room_Creator", false},
      {"#other=1&figure=x&room=Room_Menu&figure", "x", "Room_Menu", false},
      {"#figure=%7", {}, {}, true},
      {"#figure=%zz1", {}, {}, true},
      {"#figure=%", {}, {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fragment);
    auto read = figures::readLinkFragment(c.fragment);
    EXPECT_EQ(read.figure, c.figure);
    EXPECT_EQ(read.room, c.room);
    EXPECT_EQ(!read.fault.empty(), c.fault) << read.fault;
  }
  // The accented letter is two bytes in UTF-8 and each byte gets its own escape. Encoding writes
  // capital hex digits, while decoding below also takes small ones.
  EXPECT_EQ(figures::percentEncoded("a b#%+\xC3\xA9"), "a%20b%23%25%2B%C3%A9");
  EXPECT_EQ(figures::percentDecoded("a%20b%23%25%2B%c3%A9"), "a b#%+\xC3\xA9");
}

TEST(FigureLint, ReadabilityProblemsNameWhatOverlaps) {
  // Dereferences the record without a check, so the JSON passed in must parse.
  auto record = [](const std::string& json) { return *figures::figureFromText(json).record; };
  EXPECT_TRUE(figures::readabilityProblems(record(kTriangleJson)).empty());
  // Nodes 1 and 2 are 1249 apart, one below the limit. Node 3 lies 200 off the line of the long
  // edges, near enough to count as passed over.
  const auto problems = figures::readabilityProblems(
      record(recordJson({"1:0:0", "2:1249:0", "3:5000:200", "4:9000:0"}, {"2-4", "4-1", "4>1", "3-3"})));
  // The order is part of the expectation: edge pairs and loops first, then close nodes, then edges
  // over nodes. The two edges between 4 and 1 are judged separately, so their lines appear twice.
  EXPECT_EQ(problems, (std::vector<std::string>{
                          "two edges join nodes 1 and 4, drawn one over the other (an edge drawn more "
                          "often says so in stepsStart)",
                          "edge 3-3 joins a node to itself",
                          "nodes 1 and 2 stand on top of each other (nearer than 1250 of 10000)",
                          "edge 2-4 passes over node 3",
                          "edge 4-1 passes over node 2",
                          "edge 4-1 passes over node 3",
                          "edge 4-1 passes over node 2",
                          "edge 4-1 passes over node 3",
                      }));
}
