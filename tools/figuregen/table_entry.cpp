/*
 * Turns a figure into its stored text and checks that text by reading it back. makeTableEntry
 * fills an export record with numbered nodes and edges in stroke order, encodes it, then parses
 * the text and compares the outcome with the record. Differences are collected as messages in
 * problems; only text that cannot be parsed ends the checks early.
 */
#include "table_entry.h"

#include <algorithm>
#include <cmath>

#include "figures/compact_text.h"
#include "figures/figure_export.h"
#include "figures/solution_check.h"
#include "figures/solver.h"
#include "stroke_graph.h"

namespace figuregen {

TableEntry makeTableEntry(const Figure& f) {
  std::vector<int> number = nodeNumbers(f.points);
  figures::ExportRecord record;
  for (size_t i = 0; i < f.points.size(); ++i)
    record.nodes[number[i]] = {f.points[i].x / 10000.0, f.points[i].y / 10000.0};
  // Edges in the order a stroke first takes them, each written from the end the stroke
  // first leaves it by (a one-way edge from its tail in any case): the solver then starts
  // where a stroke can start, and finds its way without trying much else.
  StrokeGraph graph(f);
  StrokeGraph::Stroke stroke = graph.stroke();
  std::vector<bool> listed(f.links.size(), false);
  for (size_t k = 0; k < stroke.links.size(); ++k) {
    size_t i = static_cast<size_t>(stroke.links[k]);
    // A link walked several times is written once, at its first use; steps carries the count.
    if (listed[i]) continue;
    listed[i] = true;
    const Link& e = f.links[i];
    int from = stroke.nodes[k];
    // A two-way link stored as 3 to 5 but first left from 5 is written as 5 to 3.
    int a = e.diode || from == e.a ? e.a : e.b, b = a == e.a ? e.b : e.a;
    record.edges.push_back(
        {number[static_cast<size_t>(a)], number[static_cast<size_t>(b)], e.steps, e.diode});
  }
  // Picks up links the stroke did not cover, which is all of them when no stroke exists.
  for (size_t i = 0; i < f.links.size(); ++i)
    if (!listed[i])
      record.edges.push_back({number[static_cast<size_t>(f.links[i].a)],
                              number[static_cast<size_t>(f.links[i].b)], f.links[i].steps, f.links[i].diode});
  // Runs once the edge order is final and before encoding, so its result reaches the text.
  figures::fillFix(record);

  TableEntry entry;
  entry.text = figures::encodeFigure(record, figures::TextForm::Table);
  figures::FigureParse parse = figures::figureFromText(figures::Data_Decode(entry.text));
  if (!parse.record) {
    entry.problems.push_back("does not read back: " + parse.fault);
    return entry;
  }
  entry.record = *parse.record;
  const figures::FigureRecord& back = entry.record;
  if (back.nodes.size() != record.nodes.size()) entry.problems.push_back("node count changed");
  // The record holds fractions and the parsed figure whole units, hence the scaling: 0.33334 is
  // expected back as 3333.
  for (const auto& [key, node] : record.nodes) {
    auto it = back.nodes.find(key);
    if (it == back.nodes.end() || std::abs(it->second.X - std::round(node.X * 10000)) > 0.5 ||
        std::abs(it->second.Y - std::round(node.Y * 10000)) > 0.5)
      entry.problems.push_back("node " + std::to_string(key) + " moved");
  }
  if (back.edges != record.edges) entry.problems.push_back("edges changed");
  if (back.fix.empty()) entry.problems.push_back("no solution");
  if (!figures::confirmIfSolved(back)) entry.problems.push_back("stored solution fails the check");
  auto again = figures::SolveIt(figures::solverEdges(back), true, false);
  // The empty test must come first, as front needs an element.
  if (again.empty() || again.front() != back.fix)
    entry.problems.push_back("stored solution is not the solver's first");
  return entry;
}

}  // namespace figuregen
