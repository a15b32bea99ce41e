/*
 * Takes figure records through the compact text and back, checking the stages on the way as well
 * as the whole trip. Export turns a record into JSON text, cuts its coordinates to four decimals,
 * drops edge values equal to the defaults and swaps the keys for single characters. Loading
 * restores the keys and defaults but not the cut digits, and coordinates come back as whole
 * ten-thousandths, 0.5 as 5000. The clipboard form is the table form inside quotes.
 */
#include "figures/compact_text.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>

#include "figures/capture.h"
#include "figures/figure_export.h"
#include "figures/figure_json.h"
#include "figures/figure_table.h"

namespace {

using figures::ExportRecord;
using figures::FigureEdge;
using figures::TextForm;

ExportRecord oneNode(double x, double y) {
  ExportRecord r;
  r.nodes[1] = {x, y};
  return r;
}

TEST(CompactText, CodeCharactersAreElevenDistinctSafePunctuation) {
  namespace c = figures::code;
  const std::string codes = {c::kX,     c::kY,  c::kStepsStart, c::kFix,   c::kDiode, c::kNodes,
                             c::kEdges, c::kP1, c::kP2,         c::kQuote, c::kSeam};
  EXPECT_EQ(std::set<char>(codes.begin(), codes.end()).size(), 11u);
  for (char ch : codes) {
    EXPECT_TRUE(std::ispunct(static_cast<unsigned char>(ch))) << ch;
    // Encoded text still contains these characters, so a code equal to one of them could not be
    // told apart when decoding.
    EXPECT_EQ(std::string("\\\":,.-{}[]").find(ch), std::string::npos) << ch;
  }
}

TEST(CompactText, WriterForm) {
  // Keys are out of order and whole numbers lack decimals on purpose: the writer has to sort nodes
  // by number, 2 before 10 where text order would put 10 first, put nodes, edges and fix in that
  // order, and add the .0.
  nlohmann::json record = nlohmann::json::parse(
      R"({"fix":[1,2],"edges":[{"p2":2,"p1":1}],"nodes":{"10":{"Y":0.0,"X":0.5},"2":{"X":1.25,"Y":1}}})");
  EXPECT_EQ(figures::writeFigureJson(record),
            R"({ "nodes": { "2": { "X": 1.25, "Y": 1.0 }, "10": { "X": 0.5, "Y": 0.0 } }, )"
            R"("edges": [ { "p1": 1.0, "p2": 2.0 } ], "fix": [ 1.0, 2.0 ] })");
}

TEST(CompactText, WriterNumbers) {
  // Very small and very large values are written out without an exponent, and 0.1 + 0.2 keeps all
  // the digits needed to read back the same double.
  const std::pair<double, const char*> cases[] = {
      {1, "1.0"},
      {12, "12.0"},
      {0, "0.0"},
      {100, "100.0"},
      {0.5, "0.5"},
      {0.052, "0.052"},
      {1.25, "1.25"},
      {-0.25, "-0.25"},
      {1e-7, "0.0000001"},
      {0.1 + 0.2, "0.30000000000000004"},
      {1e21, "1000000000000000000000.0"},
  };
  for (auto [value, text] : cases) EXPECT_EQ(figures::writeFigureNumber(value), text) << value;
}

TEST(CompactText, CoordinatesAreCutToFourDecimals) {
  // Value in the export record, its written form, and what the loader reads back.
  const struct {
    double value;
    const char* written;
    double readBack;
  } cases[] = {
      {0.5, "5000", 5000},    {0.052, "0520", 520}, {0.123456, "1234", 1234}, {0.0, "0", 0},
      {0.9999, "9999", 9999}, {0.00005, "0000", 0}, {0.1, "1000", 1000},      {0.25, "2500", 2500},
  };
  // The leading zero and dot go and four digits stay, so 0.052 is written 0520 and read as 520.
  // Digits beyond are cut, not rounded: 0.00005 gives 0000, and 0.123456 gives 1234.
  for (const auto& c : cases) {
    std::string table = figures::encodeFigure(oneNode(c.value, 0.5), TextForm::Table);
    EXPECT_EQ(table, std::string("{({@1@:{#") + c.written + ",%5000}},)[],_[]}") << c.value;
    auto record = figures::loadFigureSource(table);
    ASSERT_TRUE(record) << table;
    EXPECT_EQ(record->nodes.at(1).X, c.readBack) << c.value;
  }
}

TEST(CompactText, TextReductionOutsideTheWorkArea) {
  // What the text steps make of coordinates from 1 to 2 and below 0; export itself keeps
  // nodes inside, but the reduction is plain text work.
  const std::pair<const char*, const char*> cases[] = {
      {R"({ "X": 1.25, "Y": -0.25 })", "\"{#12500,%-2500}\""},
      {R"({ "X": -1.5, "Y": 1.0 })", "\"{#-15000,%1}\""},
      {R"({ "X": 2.5, "Y": -1.0 })", "\"{#2.5000,%-1}\""},
  };
  for (auto [json, compact] : cases)
    EXPECT_EQ(figures::data_reduction_text(figures::TextToString(json)), compact) << json;
}

TEST(CompactText, ExportWritesNodesOutsideTheWorkAreaWhereTheyWere) {
  // Value in the export record, what the loader reads back, and whether export had to hold it.
  const struct {
    double value;
    double readBack;
    bool held;
  } cases[] = {
      {-1.5, -15000, false},    {-0.25, -2500, false}, {1.25, 12500, false},  {1.9999, 19999, false},
      {-1.0001, -10001, false}, {1.0, 9999, true},     {-1.0, -9999, true},   {2.5, 19999, true},
      {-3.0, -19999, true},     {2.0, 19999, true},    {0.9999, 9999, false}, {0.0, 0, false},
  };
  for (const auto& c : cases) {
    // Made anew for each case and before the export, so the count below holds one line if this
    // value was moved and none otherwise.
    CapturedDiagnostics captured;
    auto record = figures::loadFigureSource(figures::encodeFigure(oneNode(c.value, 0.5), TextForm::Table));
    ASSERT_TRUE(record) << c.value;
    EXPECT_EQ(record->nodes.at(1), (figures::FigureNode{c.readBack, 5000})) << c.value;
    EXPECT_EQ(captured.lines.size(), c.held ? 1u : 0u) << c.value;
  }
}

TEST(CompactText, EdgesKeepOnlyWhatDiffersFromTheDefaults) {
  ExportRecord r;
  r.nodes = {{1, {0.5, 0.5}}, {2, {0.25, 0.5}}};
  r.edges = {{1, 2, 1, false}, {2, 1, 3, true}};
  r.fix = {1, 2, 1, 2, 1};
  std::string table = figures::encodeFigure(r, TextForm::Table);
  // The first edge has one traversal and both directions, the defaults, so only its ends are
  // written; the second also needs ^3 and =true. The loader fills in what is missing.
  EXPECT_EQ(table, "{({@1@:{#5000,%5000},@2@:{#2500,%5000}},)[{+1,/2~+2,/1,^3,=true}],_[1,2,1,2,1]}");
  auto back = figures::loadFigureSource(table);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->edges, (std::vector<FigureEdge>{{1, 2, 1, false}, {2, 1, 3, true}}));
}

TEST(CompactText, LargeNodeNumbersComeBackUnchanged) {
  for (int last : {1, 10}) {
    ExportRecord r;
    for (int n : {1, 10, 11, 20, 100}) r.nodes[n] = {0.5, 0.5};
    r.edges = {{10, 11}, {11, 20}, {20, 100}, {100, 1}, {1, 10}};
    r.fix = last == 1 ? std::vector<int>{10, 11, 20, 100, 1} : std::vector<int>{1, 100, 20, 11, 10};
    // Without the edge 1 to 10 the list ends in {100, 1}, so edges and fix both end in the same
    // number, 1 in one round and 10 in the other.
    if (last == 1) r.edges.pop_back();
    auto back = figures::loadFigureSource(figures::encodeFigure(r, TextForm::Clipboard));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->edges, r.edges);
    EXPECT_EQ(back->fix, r.fix);
    EXPECT_EQ(back->fix.back(), last);
  }
}

TEST(CompactText, EmptyFixReadsBackAsEmptyList) {
  ExportRecord r;
  r.nodes = {{1, {0.5, 0.5}}, {2, {0.1, 0.1}}, {3, {0.2, 0.2}}, {4, {0.3, 0.3}}};
  // All four nodes are joined to the three others. Four nodes with an odd number of edges allow no
  // single path over every edge, so fillFix finds none.
  r.edges = {{1, 2}, {1, 3}, {1, 4}, {2, 3}, {3, 4}, {4, 2}};
  figures::fillFix(r);
  EXPECT_TRUE(r.fix.empty());
  auto back = figures::loadFigureSource(figures::encodeFigure(r, TextForm::Table));
  ASSERT_TRUE(back);
  // hasFix tells a list that is present but empty from one that is absent.
  EXPECT_TRUE(back->hasFix);
  EXPECT_TRUE(back->fix.empty());
}

TEST(CompactText, ClipboardAndTableForms) {
  ExportRecord r = oneNode(0.5, 0.5);
  std::string clipboard = figures::encodeFigure(r, TextForm::Clipboard);
  std::string table = figures::encodeFigure(r, TextForm::Table);
  EXPECT_EQ(clipboard.front(), '"');
  EXPECT_EQ(clipboard.back(), '"');
  EXPECT_EQ(table.front(), '{');
  EXPECT_EQ(table.back(), '}');
  EXPECT_EQ(figures::tableToClipboard(table), clipboard);
  EXPECT_EQ(figures::clipboardToTable(clipboard), table);
  // Table form decodes to plain JSON, clipboard form to the same wrapped in quotes.
  EXPECT_EQ(figures::Data_Decode(table), R"({"nodes":{"1":{"X":5000,"Y":5000}},"edges":[],"fix":[]})");
  EXPECT_EQ(figures::Data_Decode(clipboard), "\"" + figures::Data_Decode(table) + "\"");
}

TEST(CompactText, EmptyFigureIsTakenForANameWithoutDigits) {
  CapturedDiagnostics captured;
  std::string quoted = figures::Data_Decode(figures::encodeFigure(ExportRecord{}, TextForm::Clipboard));
  // Decoded text of up to 50 characters is taken for a name, and an empty figure is that short;
  // the load then fails without a log line.
  EXPECT_LT(quoted.size(), 51u);
  EXPECT_FALSE(figures::LoadDataByFilenameOrIndex(quoted));
  EXPECT_TRUE(captured.lines.empty());
}

TEST(CompactText, Quoting) {
  EXPECT_EQ(figures::TextToString(R"({"a":1})"), R"("{\"a\":1}")");
  EXPECT_EQ(figures::TextToString(""), "\"\"");
  EXPECT_EQ(figures::StringToText(R"("{\"a\":1}")"), R"({"a":1})");
  // The first and last characters are dropped whatever they are, so text of two characters or
  // fewer comes out empty.
  EXPECT_EQ(figures::StringToText("x"), "");
  EXPECT_EQ(figures::StringToText(""), "");
  EXPECT_EQ(figures::StringToText("ab"), "");
  // Not a general unescaping: every backslash goes.
  EXPECT_EQ(figures::StringToText(R"("a\\b")"), "ab");
}

TEST(CompactText, RecordReduction) {
  nlohmann::json record = nlohmann::json::parse(R"({"name":"Star","color":3,"nodes":{},"fix":[],
    "edges":[{"p1":1,"p2":2,"stepsStart":1,"diode":false},{"p1":2,"p2":3,"stepsStart":2,"diode":true},
             {"p1":3,"p2":1,"stepsStart":1.0}]})");
  // Works in place: name and color go, as do stepsStart 1, also when written 1.0, and diode false.
  // Values that differ from the defaults stay.
  figures::data_reduction_struct(record);
  EXPECT_EQ(record, nlohmann::json::parse(R"({"nodes":{},"fix":[],
    "edges":[{"p1":1,"p2":2},{"p1":2,"p2":3,"stepsStart":2,"diode":true},{"p1":3,"p2":1}]})"));
}

TEST(CompactText, EncodeAndDecodeStepByStep) {
  // Quoted text as it stands after the number steps: four decimals everywhere.
  std::string quoted = figures::TextToString(
      R"({ "nodes": { "1": { "X": 0.5000, "Y": 1.2500 }, "12": { "X": -0.0520, "Y": 0 } }, )"
      R"("edges": [ { "p1": 1, "p2": 12 }, { "p1": 12, "p2": 1, "stepsStart": 2, "diode": true } ], "fix": [ 1, 12, 1, 12 ] })");
  std::string encoded = figures::Data_Encode(quoted);
  EXPECT_EQ(encoded, "\"{({@1@:{#5000,%12500},@12@:{#-0520,%0}},)[{+1,/12~+12,/1,^2,=true}],_[1,12,1,12]}\"");
  // Decoding brings back keys and quotes but neither spaces nor dots. -0520 keeps its leading
  // zero, which JSON does not allow in a number, so this text is not yet ready for a strict
  // parser.
  EXPECT_EQ(figures::Data_Decode(encoded),
            "\"{\"nodes\":{\"1\":{\"X\":5000,\"Y\":12500},\"12\":{\"X\":-0520,\"Y\":0}},"
            "\"edges\":[{\"p1\":1,\"p2\":12},{\"p1\":12,\"p2\":1,\"stepsStart\":2,\"diode\":true}],"
            "\"fix\":[1,12,1,12]}\"");
}

// Random figures through export and back: positions cut to four decimals, everything else
// as it was.
TEST(CompactText, RoundTrip) {
  // The fixed seed repeats the same figures on every run, so a failing one can be found again.
  std::mt19937 rng(77);
  for (int round = 0; round < 300; ++round) {
    ExportRecord r;
    std::vector<int> numbers;
    int count = std::uniform_int_distribution<int>(1, 12)(rng);
    for (int i = 1, n = 1; i <= count; ++i, ++n) {
      if (rng() % 5 == 0) ++n;  // a gap
      numbers.push_back(n);
    }
    // Kept as integers so that the expected cut is exact: 123456 divided by 100 gives 1234, with
    // no rounding from a double.
    std::map<int, std::pair<int, int>> micro;  // millionths of the side
    for (int n : numbers) {
      int x = std::uniform_int_distribution<int>(0, 999999)(rng),
          y = std::uniform_int_distribution<int>(0, 999999)(rng);
      micro[n] = {x, y};
      r.nodes[n] = {x / 1e6, y / 1e6};
    }
    std::uniform_int_distribution<size_t> pick(0, numbers.size() - 1);
    // Ends are drawn freely, so an edge may join a node to itself or repeat another, and fix need
    // not be a real path; the text has to carry them all the same.
    for (int e = std::uniform_int_distribution<int>(0, 10)(rng); e > 0; --e)
      r.edges.push_back({numbers[pick(rng)], numbers[pick(rng)],
                         std::uniform_int_distribution<int>(1, 3)(rng), rng() % 3 == 0});
    for (int s = std::uniform_int_distribution<int>(0, 6)(rng); s > 0; --s)
      r.fix.push_back(numbers[pick(rng)]);

    for (TextForm form : {TextForm::Clipboard, TextForm::Table}) {
      std::string text = figures::encodeFigure(r, form);
      auto back = form == TextForm::Table ? figures::loadFigureSource(text)
                                          : figures::LoadDataByFilenameOrIndex(figures::Data_Decode(text));
      // Such a text is looked up as a name and returns no figure, so it is skipped before the
      // result is checked.
      if (form == TextForm::Clipboard && figures::Data_Decode(text).size() <= 50) continue;  // a name, then
      ASSERT_TRUE(back) << text;
      ASSERT_EQ(back->nodes.size(), r.nodes.size());
      for (const auto& [n, xy] : micro)
        EXPECT_EQ(back->nodes.at(n), (figures::FigureNode{double(xy.first / 100), double(xy.second / 100)}))
            << text;
      EXPECT_EQ(back->edges, r.edges);
      EXPECT_EQ(back->fix, r.fix);
    }
  }
}

}  // namespace
