/*
 * Runs the figure linter on text and compares the problems it returns, wording and order included.
 * A broken table and a broken level order are read from fixture files; the table is split into
 * lines, and the index of a line is the figure id in the messages. Short order texts given inline
 * test its length and form, and the last test expects no problem from the compiled table and
 * order.
 */
#include "figures/figure_lint.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

// A file that cannot be opened gives an empty text and no error here; for the table, the size
// check in the test catches it.
std::string fixture(const char* name) {
  std::ifstream in(std::string(ZERINDEL_TEST_FIXTURES) + "/figures/" + name);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// An empty line between others stays as an empty entry, so later figures keep their ids; a final
// line break adds none.
std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

TEST(FigureLint, BrokenFixtureTableAndOrder) {
  auto table = lines(fixture("broken_table.txt"));
  ASSERT_EQ(table.size(), 10u);
  EXPECT_EQ(figures::lintFigures(table, fixture("broken_order.txt")),
            (std::vector<std::string>{
                "table: 10 entries, expected 228",
                "figure 1: node key \"01\" is not a whole number of 1 or more",
                "figure 2: edges[1] names missing node 7",
                "figure 3: figure text does not parse as JSON",
                "figure 4: figure record is empty",
                "figure 5: stored solution [1,2,1] fails the check",
                "figure 6: no stored solution",
                "figure 7: empty entry",
                "figure 8: not in table form (it must begin with { and end with })",
                "order: position 5 holds 300, outside 0 to 215",
                "order: figure 69 stands at positions 1 and 6",
                "order: figure 51 stands at positions 51 and 71",
                "order: figure 157 stands at positions 139 and 140",
                "order: position 71 holds 51, expected 50",
                "order: position 140 holds 157, expected 158",
            }));
}

TEST(FigureLint, OrderLengthAndForm) {
  std::vector<std::string> none;
  // With an empty table the first problem is the table's size, so those of the order start at
  // index 1. The four entries match the first telling rows, which makes position 59 the first one
  // missing.
  auto problems = figures::lintFigures(none, "[0,69,209,2]");
  EXPECT_EQ(problems.at(1), "order: 4 entries, expected 141");
  EXPECT_EQ(problems.at(2), "order: position 59 missing, expected 15");
  EXPECT_EQ(figures::lintFigures(none, "0,69").at(1), "order: not a bracketed list of whole numbers");
}

TEST(FigureLint, CompiledTableAndOrderAreClean) {
  EXPECT_EQ(figures::lintCompiledFigures(), std::vector<std::string>{});
}

}  // namespace
