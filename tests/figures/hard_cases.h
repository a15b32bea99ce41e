#pragma once
// Figures that kept earlier solvers busy for seconds to minutes: 48 traversals over four to six
// nodes, with one-way and two-way edges mixed between the same nodes. One figure a line,
// "name: edges" in list order, a-b two-way, a>b one-way from a to b, a-a or a>a a loop.
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "figures/solver.h"

namespace hard_cases {

inline constexpr std::string_view kText = R"(
4n_loops: 2-4 2-1 1>2 1-2 1>2 2-1 1-4 1-2 1-4 1-4 3>4 3>4 3>4 3-4 4>2 4>2 1-4 2>3 1-4 2>4 1>1 1>4 1>4 3>4 3>4 3>4 4>4 1-3 1-3 1-1 1-1 1-1 3>2 3>2 2-1 2-1 2-1 2>3 2>3 2-3 2-3 3-3 3>3 3-3 3-1 3-1 3-1 1>4
5n_noloops: 5>4 4>5 3>5 5>1 5>1 4>2 4>2 2>3 5>3 4-1 4-1 1-3 3>4 3>4 2>5 3-4 4>1 4>1 1-5 4-2 4-2 2>5 2>5 2>5 2-5 2-5 5>1 4>5 3>5 4>2 1>4 5-4 5-4 5-4 4>2 2>5 2>5 3>4 5-1 4-2 4>3 4>3 5>1 5>1 1>5 4>5 3>5 2>5
6n_noloops: 5>1 6>5 5>1 4>3 4>3 3>5 1-4 1>4 6-2 3>5 6-2 6-2 6-2 5-3 5-3 3>5 4-1 5>3 4>2 2-5 4>2 1-4 5-1 3>1 6-3 6-3 3-2 3-4 4-3 1>2 4-6 6>4 4>6 4-2 2>5 3>1 4-1 3-1 3>5 3>5 6-2 3>2 3>1 3>1 3>1 4>5 2-6 4>5
4n_noloops: 3-2 2-4 2>3 4>3 1-2 2>4 2-4 4-2 1>4 2-4 2-4 3>4 2>3 3>2 4-3 4-3 4>3 1-3 4>3 4-3 4-2 1>3 3-1 3-4 3>2 4-2 2>3 4-3 4>3 3-1 1>3 2-4 1>4 4-2 1-2 2-1 1-2 1>2 2>4 1-2 2-3 4>2 4>2 4>2 3>2 2>3 1-4 4-2
)";

struct Case {
  std::string name;
  figures::EdgeList edges;
};

// "3-2" two-way, "2>3" one-way.
inline figures::EdgeList parseEdges(std::string_view text) {
  figures::EdgeList out;
  std::istringstream in{std::string(text)};
  for (std::string token; in >> token;) {
    const size_t join = token.find_first_of("->");
    out.push_back({std::stoi(token.substr(0, join)), std::stoi(token.substr(join + 1)), token[join] == '>'});
  }
  return out;
}

inline std::vector<Case> all() {
  std::vector<Case> out;
  std::istringstream in{std::string(kText)};
  for (std::string line; std::getline(in, line);) {
    const size_t colon = line.find(':');
    if (colon == std::string::npos) continue;
    out.push_back({line.substr(0, colon), parseEdges(std::string_view(line).substr(colon + 1))});
  }
  return out;
}

}  // namespace hard_cases
