/*
 * Tests the path from figure text to record and back. The JSON reader comes first, with the
 * numbers it accepts beyond strict JSON and the texts it refuses. Then whole records are read
 * through figureFromText, which yields either a record or one fault text, and the tests check its
 * defaults, its exact faults and the ceiling on traversals. Last, a record is written with
 * figureToJson and read back, which must give an equal record.
 */
#include "figures/figure_record.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "figures/figure_json.h"

namespace {

using figures::FigureEdge;
using figures::FigureNode;

// Strict JSON forbids leading zeros, but figure texts may have them. They are decimal: 0520 must
// read as 520, not as the octal 336.
TEST(FigureJson, ReadsNumbersWithLeadingZeros) {
  const std::pair<const char*, double> cases[] = {
      {"0520", 520},    {"-0500", -500}, {"0000", 0},     {"0", 0},       {"0.5", 0.5},
      {"-0.25", -0.25}, {"007.5", 7.5},  {"1.5e3", 1500}, {"1E-2", 0.01}, {"12", 12},
  };
  for (auto [text, value] : cases) {
    // Wrapped in a list so that the number is read inside a document, with a bracket on either
    // side.
    auto json = figures::readFigureJson(std::string("[") + text + "]");
    ASSERT_TRUE(json) << text;
    EXPECT_EQ((*json)[0].get<double>(), value) << text;
  }
  // Digits inside strings are text, not numbers.
  EXPECT_EQ(figures::readFigureJson(R"({"0520":"0520"})")->at("0520"), "0520");
  EXPECT_EQ(*figures::readFigureJson("[true,false]"), nlohmann::json::parse("[true,false]"));
}

TEST(FigureJson, RejectsWhatIsNotJson) {
  // Accepting leading zeros must not loosen the rest: 01x, a doubled minus and a point without
  // digits after it are still refused.
  for (const char* text : {"", "{", "[1,]", "01x", "{\"a\":}", "nodes", "[--1]", "[1.]", "\"open"})
    EXPECT_FALSE(figures::readFigureJson(text)) << text;
}

TEST(FigureRecord, ReadsDefaultsGapsAndOrder) {
  auto parse = figures::figureFromText(
      R"({"nodes":{"4":{"X":100,"Y":200},"1":{"X":0520,"Y":0},"2":{"X":-0500,"Y":9999}},)"
      R"("edges":[{"p1":1,"p2":4},{"p1":4,"p2":2,"stepsStart":3,"diode":true},{"p2":1,"p1":2.0}],"color":7})");
  ASSERT_TRUE(parse.record) << parse.fault;
  const auto& r = *parse.record;
  ASSERT_EQ(r.nodes.size(), 3u);
  // The text lists the nodes as 4, 1, 2, but the record keeps them by key, so iteration gives 1,
  // 2, 4.
  EXPECT_EQ(r.nodes.begin()->first, 1);
  EXPECT_EQ(std::next(r.nodes.begin(), 2)->first, 4);  // the third node is node 4
  EXPECT_EQ(r.nodes.at(1), (FigureNode{520, 0}));
  EXPECT_EQ(r.nodes.at(2), (FigureNode{-500, 9999}));
  // Edges keep the order of the text and the direction from p1 to p2, whichever member is written
  // first. A whole number written as 2.0 is accepted, a missing stepsStart reads as 1, a missing
  // diode as false, and the unknown member color is ignored.
  EXPECT_EQ(r.edges, (std::vector<FigureEdge>{{1, 4, 1, false}, {4, 2, 3, true}, {2, 1, 1, false}}));
  EXPECT_FALSE(r.hasFix);
  // 1 + 3 + 1: the sum of stepsStart over the edges.
  EXPECT_EQ(figures::traversalCount(r), 5);
}

TEST(FigureRecord, FaultsGiveNoRecord) {
  // The fault is compared in full, so a changed wording fails here. Limits are tried from just
  // outside: stepsStart -1 and 101 are refused where 0 to 100 is allowed. An empty object has its
  // own fault, different from the one for missing nodes.
  const std::pair<const char*, const char*> cases[] = {
      {"{}", "figure record is empty"},
      {"[]", "figure record is not a JSON object"},
      {"{\"nodes\":", "figure text does not parse as JSON"},
      {R"({"edges":[]})", "figure record has no nodes"},
      {R"({"nodes":[],"edges":[]})", "nodes is not an object"},
      {R"({"nodes":{"01":{"X":1,"Y":1}},"edges":[]})", R"(node key "01" is not a whole number of 1 or more)"},
      {R"({"nodes":{"0":{"X":1,"Y":1}},"edges":[]})", R"(node key "0" is not a whole number of 1 or more)"},
      {R"({"nodes":{"-1":{"X":1,"Y":1}},"edges":[]})", R"(node key "-1" is not a whole number of 1 or more)"},
      {R"({"nodes":{"1.5":{"X":1,"Y":1}},"edges":[]})",
       R"(node key "1.5" is not a whole number of 1 or more)"},
      {R"({"nodes":{"a":{"X":1,"Y":1}},"edges":[]})", R"(node key "a" is not a whole number of 1 or more)"},
      {R"({"nodes":{"1":{"Y":1}},"edges":[]})", "node 1 has no numeric X"},
      {R"({"nodes":{"1":{"X":1,"Y":"2"}},"edges":[]})", "node 1 has no numeric Y"},
      {R"({"nodes":{"1":{"X":1,"Y":1}}})", "figure record has no edges"},
      {R"({"nodes":{"1":{"X":1,"Y":1}},"edges":[{"p1":1,"p2":7}]})", "edges[0] names missing node 7"},
      {R"({"nodes":{"1":{"X":1,"Y":1}},"edges":[{"p1":1}]})", "edges[0] has no p2"},
      {R"({"nodes":{"1":{"X":1,"Y":1}},"edges":[{"p1":1.5,"p2":1}]})", "edges[0].p1 is not a whole number"},
      {R"({"nodes":{"1":{"X":1,"Y":1}},"edges":[{"p1":1,"p2":1,"stepsStart":-1}]})",
       "edges[0].stepsStart is not a whole number from 0 to 100"},
      {R"({"nodes":{"1":{"X":1,"Y":1}},"edges":[{"p1":1,"p2":1,"stepsStart":101}]})",
       "edges[0].stepsStart is not a whole number from 0 to 100"},
      {R"({"nodes":{"1":{"X":1,"Y":1}},"edges":[{"p1":1,"p2":1,"diode":1}]})",
       "edges[0].diode is not true or false"},
      {R"({"nodes":{"1":{"X":1,"Y":1}},"edges":[],"fix":1})", "fix is not a list"},
      {R"({"nodes":{"1":{"X":1,"Y":1}},"edges":[],"fix":[1,"2"]})", "fix[1] is not a whole number"},
  };
  for (auto [text, fault] : cases) {
    auto parse = figures::figureFromText(text);
    EXPECT_FALSE(parse.record) << text;
    EXPECT_EQ(parse.fault, fault) << text;
  }
}

// The solver walks every traversal in turn and the check scans the list for each stop, so a
// record far past any figure would hang or crash them: the count has a ceiling.
TEST(FigureRecord, TraversalsHaveACeiling) {
  // The ceiling itself is still read; one traversal more is not.
  const std::pair<int, bool> cases[] = {{figures::kMaxTraversalCount, true},
                                        {figures::kMaxTraversalCount + 1, false}};
  for (auto [count, read] : cases) {
    std::string edges;
    // One edge may carry at most kMaxStepsStart, so the count is spread over several edges;
    // otherwise the fault for a single edge would come instead. With a step limit of 100, a count
    // of 250 becomes 100, 100 and 50. That they join the same two nodes does not trouble the
    // reader, as overlap is judged elsewhere.
    for (int left = count; left > 0; left -= figures::kMaxStepsStart)
      edges += std::string(edges.empty() ? "" : ",") + R"({"p1":1,"p2":2,"stepsStart":)" +
               std::to_string(std::min(left, figures::kMaxStepsStart)) + "}";
    auto parse =
        figures::figureFromText(R"({"nodes":{"1":{"X":1,"Y":1},"2":{"X":2,"Y":2}},"edges":[)" + edges + "]}");
    EXPECT_EQ(parse.record.has_value(), read) << count;
    if (!read) {
      EXPECT_EQ(parse.fault,
                "figure record has more than " + std::to_string(figures::kMaxTraversalCount) + " traversals");
    }
  }
}

TEST(FigureRecord, WritesEveryMember) {
  figures::FigureRecord r;
  // Keys 2 and 10 show that nodes are written in numeric order; sorted as text, "10" would come
  // first. The coordinates show that 5000 is written without a decimal point and 0.5 keeps its
  // fraction.
  r.nodes = {{2, {5000, 0.5}}, {10, {0, 9999}}};
  // Only the ends are given, yet stepsStart and diode must appear in the output with their
  // defaults.
  r.edges = {{2, 10}};
  r.fix = {2, 10};
  r.hasFix = true;
  EXPECT_EQ(
      figures::figureToJson(r).dump(),
      R"({"nodes":{"2":{"X":5000,"Y":0.5},"10":{"X":0,"Y":9999}},"edges":[{"p1":2,"p2":10,"stepsStart":1,"diode":false}],"fix":[2,10]})");
  // It reads back as the same record.
  EXPECT_EQ(figures::figureFromText(figures::figureToJson(r).dump()).record, r);
  // Without a fix the member is left out and not written as an empty list. The path is cleared as
  // well, because the record read back has none and the two must be equal.
  r.hasFix = false;
  r.fix.clear();
  EXPECT_FALSE(figures::figureToJson(r).contains("fix"));
  EXPECT_EQ(figures::figureFromText(figures::figureToJson(r).dump()).record, r);
}

}  // namespace
