/*
 * Checks the figure table and the level order and gathers a line for each problem, carrying on
 * after one so that a single run can show many. Table entries are decoded and parsed first; an
 * entry that fails there gets no further checks, since the later ones need a record. The
 * readability check can also be called alone, on a record whose edges name nodes it holds. Table
 * and order are checked apart: neither check looks at the other's data.
 */
#include "figures/figure_lint.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <map>
#include <optional>
#include <set>

#include "figures/compact_text.h"
#include "figures/embedded_figures.h"
#include "figures/figure_record.h"
#include "figures/figure_table.h"
#include "figures/solution_check.h"
#include "figures/solver.h"

namespace figures {
namespace {

constexpr int kHighestLevelFigure = 215;
constexpr int kRepeatedFigure = 15;  // levels 60 and 69 play the same figure
// Positions count from 0, so they are one less than the level numbers.
constexpr int kRepeatAt[] = {59, 68};

// Rows of the level order that other parts of the game count on: the first levels, the
// repeated figure, the menu's demonstration figure and the closing run of 144 to 158.
std::vector<std::pair<int, int>> fixedRows() {
  // Each row is a position and the figure id that must stand there.
  std::vector<std::pair<int, int>> rows = {{0, 0},   {1, 69},  {2, 209},         {3, 2},
                                           {59, 15}, {68, 15}, {71, kDemoFigure}};
  // Position 126 holds 144 and position 140 holds 158, both rising in step.
  for (int p = 126; p <= 140; ++p) rows.push_back({p, 144 + (p - 126)});
  return rows;
}

void lintTable(const std::vector<std::string>& table, std::vector<std::string>& problems) {
  // A wrong length is reported, yet the entries present are still checked.
  if (table.size() != static_cast<size_t>(kFigureCount))
    problems.push_back("table: " + std::to_string(table.size()) + " entries, expected " +
                       std::to_string(kFigureCount));
  for (size_t id = 0; id < table.size(); ++id) {
    std::string name = "figure " + std::to_string(id) + ": ";
    const std::string& text = table[id];
    if (text.empty()) {
      problems.push_back(name + "empty entry");
      continue;
    }
    // The test for an empty entry has to come first: front and back need at least one character.
    if (text.front() != '{' || text.back() != '}') {
      problems.push_back(name + "not in table form (it must begin with { and end with })");
      continue;
    }
    FigureParse parse = figureFromText(Data_Decode(text));
    if (!parse.record) {
      problems.push_back(name + parse.fault);
      continue;
    }
    const FigureRecord& record = *parse.record;
    for (const std::string& problem : readabilityProblems(record)) problems.push_back(name + problem);
    // confirmIfSolved is reached only with a non-empty fix, so a missing solution and a wrong one
    // get different lines.
    if (!record.hasFix || record.fix.empty())
      problems.push_back(name + "no stored solution");
    else if (!confirmIfSolved(record))
      problems.push_back(name + "stored solution " + sequenceToText(record.fix) + " fails the check");
  }
}

void lintOrder(std::string_view text, std::vector<std::string>& problems) {
  auto parsed = parseIdList(text);
  if (!parsed) {
    problems.push_back("order: not a bracketed list of whole numbers");
    return;
  }
  const std::vector<int>& order = *parsed;
  if (order.size() != static_cast<size_t>(kLevelCount))
    problems.push_back("order: " + std::to_string(order.size()) + " entries, expected " +
                       std::to_string(kLevelCount));

  // Where each id was first met. A repeat does not change it, so further copies are reported
  // against the first.
  std::map<int, int> firstAt;
  for (size_t p = 0; p < order.size(); ++p) {
    int id = order[p];
    std::string at = "order: position " + std::to_string(p) + " ";
    // An id out of range gets this one line and stays out of firstAt, so it is not reported as a
    // repeat as well.
    if (id < 0 || id > kHighestLevelFigure) {
      problems.push_back(at + "holds " + std::to_string(id) + ", outside 0 to " +
                         std::to_string(kHighestLevelFigure));
      continue;
    }
    auto [it, added] = firstAt.try_emplace(id, static_cast<int>(p));
    // Figure 15 at 59 and then 68 passes, while a third copy, say at 100, is still reported.
    bool allowedRepeat =
        id == kRepeatedFigure && it->second == kRepeatAt[0] && static_cast<int>(p) == kRepeatAt[1];
    if (!added && !allowedRepeat)
      problems.push_back("order: figure " + std::to_string(id) + " stands at positions " +
                         std::to_string(it->second) + " and " + std::to_string(p));
  }
  for (auto [position, id] : fixedRows()) {
    // A short order gets a line for each fixed row beyond its end, and the index below stays in
    // range.
    if (static_cast<size_t>(position) >= order.size()) {
      problems.push_back("order: position " + std::to_string(position) + " missing, expected " +
                         std::to_string(id));
    } else if (order[static_cast<size_t>(position)] != id) {
      problems.push_back("order: position " + std::to_string(position) + " holds " +
                         std::to_string(order[static_cast<size_t>(position)]) + ", expected " +
                         std::to_string(id));
    }
  }
}

std::string pairName(int a, int b) {
  return std::to_string(a) + "-" + std::to_string(b);
}

// Distance from p to the segment a-b, or none when p's foot lies beyond either end.
std::optional<double> besideSegment(const FigureNode& p, const FigureNode& a, const FigureNode& b) {
  const double dx = b.X - a.X, dy = b.Y - a.Y;
  const double length2 = dx * dx + dy * dy;
  // Two nodes on one spot give the edge no direction, and t would divide by zero; the spacing
  // check reports such a pair.
  if (length2 == 0) return std::nullopt;
  // How far along a-b the foot of p lies, 0 at a and 1 at b. With a (0, 0), b (4000, 0) and p
  // (1000, 300), t is 0.25 and the distance 300, which is under kEdgeClearance.
  const double t = ((p.X - a.X) * dx + (p.Y - a.Y) * dy) / length2;
  // Beyond an end, the nearest point of the edge is the end node itself, and that distance belongs
  // to the node spacing check.
  if (t <= 0 || t >= 1) return std::nullopt;
  return std::hypot(p.X - (a.X + t * dx), p.Y - (a.Y + t * dy));
}

}  // namespace

std::vector<std::string> readabilityProblems(const FigureRecord& record) {
  std::vector<std::string> problems;
  std::set<std::pair<int, int>> pairs;
  for (const FigureEdge& e : record.edges) {
    if (e.p1 == e.p2) {
      problems.push_back("edge " + pairName(e.p1, e.p2) + " joins a node to itself");
      continue;
    }
    // minmax puts the smaller number first, so 1-2 and 2-1 are one pair, whichever way a one-way
    // edge points.
    if (!pairs.insert(std::minmax(e.p1, e.p2)).second)
      problems.push_back("two edges join nodes " + std::to_string(std::min(e.p1, e.p2)) + " and " +
                         std::to_string(std::max(e.p1, e.p2)) +
                         ", drawn one over the other (an edge drawn more often says so in stepsStart)");
  }
  // b starts after a, so each pair is measured once and no node against itself.
  for (auto a = record.nodes.begin(); a != record.nodes.end(); ++a)
    for (auto b = std::next(a); b != record.nodes.end(); ++b)
      if (std::hypot(a->second.X - b->second.X, a->second.Y - b->second.Y) < kNodeSpacing)
        problems.push_back("nodes " + std::to_string(a->first) + " and " + std::to_string(b->first) +
                           " stand on top of each other (nearer than " +
                           std::to_string(static_cast<int>(kNodeSpacing)) + " of 10000)");
  for (const FigureEdge& e : record.edges) {
    if (e.p1 == e.p2) continue;
    // at throws for a node that is not there. figureFromJson lets no such edge through, and a
    // record built otherwise must keep the same rule.
    const FigureNode& a = record.nodes.at(e.p1);
    const FigureNode& b = record.nodes.at(e.p2);
    for (const auto& [number, node] : record.nodes) {
      if (number == e.p1 || number == e.p2) continue;
      auto distance = besideSegment(node, a, b);
      if (distance && *distance < kEdgeClearance)
        problems.push_back("edge " + pairName(e.p1, e.p2) + " passes over node " + std::to_string(number));
    }
  }
  return problems;
}

std::vector<std::string> lintFigures(const std::vector<std::string>& table, std::string_view order) {
  std::vector<std::string> problems;
  lintTable(table, problems);
  lintOrder(order, problems);
  return problems;
}

std::vector<std::string> lintCompiledFigures() {
  // The compiled entries are views and lintFigures takes strings, so they are copied here.
  std::vector<std::string> table(figures_embedded::kTable.begin(), figures_embedded::kTable.end());
  return lintFigures(table, figures_embedded::kOrder);
}

}  // namespace figures
