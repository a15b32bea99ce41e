#include "figures/custom_figure.h"

#include "figures/compact_text.h"
#include "figures/figure_json.h"
#include "figures/figure_lint.h"
#include "figures/solution_check.h"
#include "figures/solver.h"

namespace figures {
namespace {

constexpr double kBoardSide = 10000;
constexpr std::size_t kFaultBytes = 240;

// The fault quotes parts of the text (a node key): one line, cut at a character boundary.
std::string oneLine(std::string text) {
  for (char& c : text)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
  if (text.size() > kFaultBytes) {
    std::size_t cut = kFaultBytes;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    text = text.substr(0, cut) + "...";
  }
  return text;
}

CustomFigureRead refused(std::string fault) {
  return {std::nullopt, oneLine(std::move(fault)), false};
}

std::string_view trimmed(std::string_view text) {
  constexpr std::string_view kSpace = " \t\r\n\f\v";
  const std::size_t a = text.find_first_not_of(kSpace);
  if (a == std::string_view::npos) return {};
  return text.substr(a, text.find_last_not_of(kSpace) - a + 1);
}

// The JSON text of the figure, or none when the text has none of the three forms. A figure's
// JSON is read as it stands (decoding would take the + of an exponent for a code character);
// compact text is never JSON, since its first member begins with a code character.
std::optional<std::string> figureJson(std::string_view text) {
  if (text.front() == '{') {
    if (readFigureJson(text)) return std::string(text);
    return Data_Decode(text);
  }
  if (text.front() == '"' && text.size() >= 2 && text.back() == '"') return StringToText(Data_Decode(text));
  return std::nullopt;
}

// A coordinate as the record writes it: 12000, -5, 0.5.
std::string number(double value) {
  std::string text = writeFigureNumber(value);
  if (text.ends_with(".0")) text.resize(text.size() - 2);
  return text;
}

}  // namespace

CustomFigureRead readCustomFigure(std::string_view text) {
  if (text.size() > kMaxFigureTextBytes) return refused("the figure text is over 64 KB");
  text = trimmed(text);
  if (text.empty()) return refused("the figure text is empty");
  auto json = figureJson(text);
  if (!json)
    return refused(
        "not a figure text: give compact figure text ({...} or \"...\") or a figure record as JSON");
  FigureParse parse = figureFromText(*json);
  if (!parse.record) return refused("not a figure: " + parse.fault);
  FigureRecord record = std::move(*parse.record);

  if (record.nodes.size() > static_cast<std::size_t>(kMaxCustomNodes))
    return refused("too many nodes: " + std::to_string(record.nodes.size()) + ", at most " +
                   std::to_string(kMaxCustomNodes));
  const int traversals = traversalCount(record);
  if (traversals == 0) return refused("the figure has no edge to draw");
  if (traversals > kMaxCustomTraversals)
    return refused("too many traversals: " + std::to_string(traversals) + ", at most " +
                   std::to_string(kMaxCustomTraversals));
  for (const auto& [key, node] : record.nodes)
    for (auto [axis, value] : {std::pair{"X", node.X}, std::pair{"Y", node.Y}})
      if (!(value >= 0 && value <= kBoardSide))
        return refused("node " + std::to_string(key) + " stands off the board: " + axis + " " +
                       number(value) + ", not 0 to 10000");
  if (auto problems = readabilityProblems(record); !problems.empty())
    return refused("unreadable: " + problems.front());

  const EdgeList edges = solverEdges(record);
  if (record.hasFix && drawsEveryTraversal(edges, record.fix)) return {std::move(record), {}, false};
  // Within the limits the solver never nears its bound; should a figure take it there, the
  // figure is refused rather than called unsolvable.
  PathSearch search(edges, true, false);
  while (!search.advance(SolveLimits::kDefaultPositions)) {
  }
  if (search.cutOff())
    return refused("the solver gave up after " + std::to_string(search.positions()) +
                   " positions without finding a stroke");
  if (search.results().empty())
    return refused("no solution: no single stroke draws every edge as often as it asks");
  record.fix = search.results().front();
  record.hasFix = true;
  return {std::move(record), {}, true};
}

}  // namespace figures
