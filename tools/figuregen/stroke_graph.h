#pragma once
#include <cstdint>
#include <vector>

#include "figure.h"
#include "rng.h"

namespace figuregen {

// The figure as the player meets it: for each edge, the traversals still owed.
class StrokeGraph {
 public:
  explicit StrokeGraph(const Figure& figure);

  int nodes() const { return n_; }
  const std::vector<Link>& links() const { return links_; }

  // Can every traversal still owed be made by one stroke from start? With start -1, from
  // some node.
  bool completable(const std::vector<int>& left, int start) const;
  bool solvable() const { return completable(full(), -1); }
  std::vector<int> full() const;

  // The moves the board allows from v: each neighbour once, with the edge it would use.
  struct Move {
    int to;
    int link;
  };
  void moves(const std::vector<int>& left, int v, std::vector<Move>& out) const;

  // One complete stroke, as the links it takes in turn and the node it starts from. At each
  // node it takes, of the moves that still let it finish, the edge it first took earliest,
  // else the first untouched one: the order in which the library's search tries moves once
  // the edges are listed by first use, so that search walks straight along this stroke.
  struct Stroke {
    int start = -1;
    std::vector<int> links;  // link index per step
    std::vector<int> nodes;  // start, then every node reached
  };
  Stroke stroke() const;

  // Nodes of odd degree in the whole figure.
  int oddNodes() const;
  bool connected() const;

 private:
  int n_ = 0;
  std::vector<Link> links_;
  std::vector<std::vector<int>> incident_;
  bool anyDiode_ = false;
};

// How hard a figure is for someone who draws without planning: p is the chance that a walk
// from a random node, taking a random allowed move each time, uses up every edge. It is
// estimated by walks that only take moves after which the figure can still be finished,
// each weighted by the share of allowed moves that were safe, so tiny chances come out
// as precisely as large ones.
struct Difficulty {
  double log2InverseP = 0;  // bits of luck a random scribbler needs
  double deadEndShare = 0;  // share of plain random walks that get stuck (0 to 1)
  int traversals = 0;
  int oneWays = 0;
  double score = 0;
};
Difficulty measureDifficulty(const Figure& figure, uint64_t seed, int walks);

// The score: the bits of luck, plus a little for length and for every hidden one-way edge.
double difficultyScore(double log2InverseP, int traversals, int oneWays);

}  // namespace figuregen
