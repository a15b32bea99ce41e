/*
 * Checks how figures are found by id, level position, name or full text, and which reading a given
 * string gets. A string of up to 50 characters leads to a table entry through its digits, while a
 * longer one is parsed as a quoted figure. A lookup that misses gives an empty result and no
 * diagnostic, whereas text that is parsed and found broken writes one line. CapturedDiagnostics
 * collects those lines, so it has to exist before the calls whose output a test counts.
 */
#include "figures/figure_table.h"

#include <gtest/gtest.h>

#include "figures/capture.h"
#include "figures/compact_text.h"

namespace {

using figures::Figures_Get;
using figures::LoadDataByFilenameOrIndex;

// A quoted figure text padded with spaces to the given length.
std::string quotedFigure(size_t length) {
  // Nodes run 1, 2, 4 with no 3, which NodeGapsAreKept relies on. The text has 103 characters, 105
  // with its quotes, so even a length of 0 gives something too long to be taken as a name.
  std::string json =
      R"({"nodes":{"1":{"X":1,"Y":2},"2":{"X":3,"Y":4},"4":{"X":5,"Y":6}},"edges":[{"p1":1,"p2":4}],"fix":[1,4]})";
  std::string text = "\"" + json + "\"";
  // The spaces go between the closing brace and the closing quote, where JSON allows them. The
  // condition keeps the unsigned subtraction from wrapping when the text is already long enough; a
  // length of 120 adds 15 spaces.
  if (text.size() < length) text.insert(text.size() - 1, length - text.size(), ' ');
  return text;
}

TEST(FigureTable, IdsOutsideTheTableGiveNothingSilently) {
  CapturedDiagnostics captured;
  for (int id : {228, -1, 100000}) {
    EXPECT_EQ(figures::FigureData(id), "") << id;
    EXPECT_FALSE(Figures_Get(id)) << id;
  }
  EXPECT_EQ(figures::FigureData("228"), "");
  EXPECT_EQ(figures::FigureData("twelve"), "");
  EXPECT_FALSE(Figures_Get("-1"));
  EXPECT_TRUE(captured.lines.empty());
}

TEST(FigureTable, EveryEntryIsATableFormTextThatLoads) {
  CapturedDiagnostics captured;
  for (int id = 0; id < figures::kFigureCount; ++id) {
    std::string_view text = figures::FigureData(id);
    // front and back are undefined on an empty view, so the test must stop here if an entry is
    // missing.
    ASSERT_FALSE(text.empty()) << id;
    EXPECT_EQ(text.front(), '{') << id;
    EXPECT_EQ(text.back(), '}') << id;
    EXPECT_TRUE(Figures_Get(id)) << id;
  }
  EXPECT_TRUE(captured.lines.empty());
}

// Two empty results would also compare equal, so these checks lean on
// EveryEntryIsATableFormTextThatLoads to show that the entries exist.
TEST(FigureTable, NumbersAndTheirTextMeanTheSameEntry) {
  EXPECT_EQ(figures::FigureData("12"), figures::FigureData(12));
  EXPECT_EQ(Figures_Get("50"), Figures_Get(50));
  EXPECT_EQ(figures::Figures_Order_ByIndex("71"), figures::Figures_Order_ByIndex(71));
  EXPECT_EQ(LoadDataByFilenameOrIndex("7"), Figures_Get(7));
  EXPECT_EQ(LoadDataByFilenameOrIndex(7), Figures_Get(7));
}

TEST(FigureTable, EveryCallGivesARecordOfItsOwn) {
  auto first = Figures_Get(3);
  ASSERT_TRUE(first);
  first->edges.clear();
  first->fix.push_back(99);
  auto second = Figures_Get(3);
  ASSERT_TRUE(second);
  EXPECT_FALSE(second->edges.empty());
  // Records compare by content. Had both calls handed out one shared record, the cleared edges and
  // the extra 99 would show in second too, and the two would be equal.
  EXPECT_NE(first, second);
}

TEST(LevelOrder, FixedRows) {
  const auto& order = figures::Figures_Order_Array();
  // Stops on a wrong size, because the loop over positions 126 to 140 indexes the array without a
  // bounds check.
  ASSERT_EQ(order.size(), 141u);
  const std::pair<int, int> rows[] = {{0, 0},   {1, 69},  {2, 209},   {3, 2},    {59, 15},
                                      {68, 15}, {71, 50}, {126, 144}, {140, 158}};
  for (auto [position, id] : rows) EXPECT_EQ(figures::Figures_Order_ByIndex(position), id) << position;
  // The last 15 positions rise in step with the ids: 126 gives 144, and 140 gives 144 + 140 - 126
  // = 158.
  for (int p = 126; p <= 140; ++p) EXPECT_EQ(order[static_cast<size_t>(p)], 144 + p - 126);
  // Levels 60 and 69 play the very same figure.
  EXPECT_EQ(Figures_Get(*figures::Figures_Order_ByIndex(59)),
            Figures_Get(*figures::Figures_Order_ByIndex(68)));
  // Positions count from 0, so 141 is the first one past the end.
  EXPECT_FALSE(figures::Figures_Order_ByIndex(141));
  EXPECT_FALSE(figures::Figures_Order_ByIndex(-1));
  EXPECT_FALSE(figures::Figures_Order_ByIndex("x"));
}

// The digits are joined into one number wherever they stand: "Figure01" gives 1 and "1a2" gives
// 12. A minus sign is not skipped as a letter is, so "-1" finds nothing instead of figure 1.
TEST(LoadDataByFilenameOrIndex, NamesUseTheirDigits) {
  CapturedDiagnostics captured;
  EXPECT_EQ(LoadDataByFilenameOrIndex("Figure01"), Figures_Get(1));
  EXPECT_EQ(LoadDataByFilenameOrIndex("Figure01"), LoadDataByFilenameOrIndex(1));
  EXPECT_EQ(LoadDataByFilenameOrIndex("Figure12"), Figures_Get(12));
  EXPECT_EQ(LoadDataByFilenameOrIndex("1a2"), Figures_Get(12));
  EXPECT_FALSE(LoadDataByFilenameOrIndex("Figure"));
  EXPECT_FALSE(LoadDataByFilenameOrIndex(""));
  EXPECT_FALSE(LoadDataByFilenameOrIndex("Figure999"));
  EXPECT_FALSE(LoadDataByFilenameOrIndex("-1"));
  EXPECT_TRUE(captured.lines.empty());
}

TEST(LoadDataByFilenameOrIndex, FiftyCharactersAreANameFiftyOneAFigureText) {
  CapturedDiagnostics captured;
  std::string name50 = "Figure" + std::string(42, 'x') + "12";
  ASSERT_EQ(name50.size(), 50u);
  EXPECT_EQ(LoadDataByFilenameOrIndex(name50), Figures_Get(12));

  std::string name51 = "Figure" + std::string(43, 'x') + "12";
  ASSERT_EQ(name51.size(), 51u);
  EXPECT_FALSE(LoadDataByFilenameOrIndex(name51));
  // Exactly one line shows that the 50-character name above was not tried as JSON, and it makes
  // reading lines[0] valid.
  ASSERT_EQ(captured.lines.size(), 1u);
  EXPECT_EQ(captured.lines[0], "LoadDataByFilenameOrIndex: figure text does not parse as JSON");

  // Characters, not bytes: 48 Cyrillic letters (96 bytes) and two digits make a name.
  std::string cyrillic;
  for (int i = 0; i < 48; ++i) cyrillic += "\u0444";
  EXPECT_EQ(LoadDataByFilenameOrIndex(cyrillic + "12"), Figures_Get(12));
  // The third digit brings the count to 51 characters, so this is parsed, fails and adds the
  // second captured line.
  EXPECT_FALSE(LoadDataByFilenameOrIndex(cyrillic + "123"));
  EXPECT_EQ(captured.lines.size(), 2u);

  // The same quoted figure at 51 characters or more is parsed.
  auto parsed = LoadDataByFilenameOrIndex(quotedFigure(120));
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->nodes.size(), 3u);
}

TEST(LoadDataByFilenameOrIndex, ExactlyFiftyOneCharacters) {
  std::string text = R"("{"nodes":{"1":{"X":1,"Y":2}},"edges":[],"fix":[]}")";
  ASSERT_EQ(text.size(), 51u);
  auto record = LoadDataByFilenameOrIndex(text);
  ASSERT_TRUE(record);
  EXPECT_EQ(record->nodes.size(), 1u);
  // An empty fix list still counts as present.
  EXPECT_TRUE(record->hasFix);
  // One character less and it is a name: its digits 1, 1 and 2 make figure 112.
  std::string shorter = text.substr(0, 49) + "\"";
  // Losing the last brace makes the JSON invalid, yet a figure comes back: the length is judged
  // before any parsing.
  ASSERT_EQ(shorter.size(), 50u);
  EXPECT_EQ(LoadDataByFilenameOrIndex(shorter), Figures_Get(112));
}

TEST(LoadDataByFilenameOrIndex, NodeGapsAreKept) {
  auto record = LoadDataByFilenameOrIndex(quotedFigure(0));
  ASSERT_TRUE(record);
  std::vector<int> keys;
  for (const auto& [key, node] : record->nodes) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<int>{1, 2, 4}));
  EXPECT_EQ(record->edges.at(0).p2, 4);
  EXPECT_EQ(record->nodes.at(4), (figures::FigureNode{5, 6}));
  // An edge that names only its two ends is walked once and in either direction.
  EXPECT_EQ(record->edges.at(0).stepsStart, 1);
  EXPECT_FALSE(record->edges.at(0).diode);
}

// Each text must exceed 50 characters, or it would be read as a name and miss silently; that is
// why the empty record is padded with spaces.
TEST(LoadDataByFilenameOrIndex, BrokenRecordsGiveNothingAndOneLine) {
  const std::pair<const char*, const char*> cases[] = {
      {R"("{"nodes":{"1":{"X":1,"Y":2},"x2":{"X":3,"Y":4}},"edges":[],"fix":[1]}")", "node key \"x2\""},
      {R"("{"nodes":{"1":{"X":1,"Y":2},"2":{"X":3,"Y":4}},"edges":[{"p1":1,"p2":3}],"fix":[1]}")",
       "names missing node 3"},
      {R"("{"nodes":{"1":{"X":1,"Y":2},"2":{"X":3,"Y":4}},"edges":[{"p1":1,"p2":2}],"fix":[1,2]")",
       "does not parse"},
      {R"("{}                                                   ")", "figure record is empty"},
  };
  for (auto [text, fault] : cases) {
    // A fresh capture for each case keeps the count at one line per fault.
    CapturedDiagnostics captured;
    EXPECT_FALSE(LoadDataByFilenameOrIndex(text)) << text;
    ASSERT_EQ(captured.lines.size(), 1u) << text;
    EXPECT_NE(captured.lines[0].find(fault), std::string::npos) << captured.lines[0];
  }
}

// The same figure must come out equal whether given as table text, bare, quoted or surrounded by
// blanks, as a name, as a number or as decoded JSON.
TEST(LoadFigureSource, TakesEveryForm) {
  std::string table(figures::FigureData(5));
  auto expected = Figures_Get(5);
  ASSERT_TRUE(expected);
  EXPECT_EQ(figures::loadFigureSource(table), expected);
  EXPECT_EQ(figures::loadFigureSource("\"" + table + "\""), expected);
  EXPECT_EQ(figures::loadFigureSource("  " + table + "\n"), expected);
  EXPECT_EQ(figures::loadFigureSource("Figure05"), expected);
  EXPECT_EQ(figures::loadFigureSource("5"), expected);
  EXPECT_EQ(figures::loadFigureSource(figures::Data_Decode(table)), expected);  // plain JSON too
}

TEST(ParseIdList, Forms) {
  EXPECT_EQ(figures::parseIdList("[0,69, 209 ,2]"), (std::vector<int>{0, 69, 209, 2}));
  // An empty list is a successful result, unlike the empty string below, which gives none.
  EXPECT_EQ(figures::parseIdList(" [] \n"), std::vector<int>{});
  EXPECT_EQ(figures::parseIdList("[-3]"), std::vector<int>{-3});
  // The last entry is well formed but too large for an int, so it is refused rather than wrapped
  // or clamped.
  for (const char* bad : {"", "[", "0,1", "[1,]", "[1 2]", "[a]", "[1.5]", "[99999999999]"})
    EXPECT_FALSE(figures::parseIdList(bad)) << bad;
}

}  // namespace
