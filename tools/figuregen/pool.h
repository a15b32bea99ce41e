#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "figure.h"
#include "stroke_graph.h"

namespace figuregen {

// A candidate for the table: a readable, solvable figure with its measured difficulty.
struct Candidate {
  Figure figure;
  Difficulty difficulty;
  Readability readability;
  int shape = 0;  // which drawing it comes from
};

// Every drawing laid out and checked, every variant measured, and no two candidates the same
// puzzle: the first of a kind wins, so the drawing listed first is the one kept.
std::vector<Candidate> buildPool(uint64_t seed, int walks, std::vector<std::string>& rejected);

// Runs work(i) for i in 0..n-1 on all cores; results must not depend on the order.
void parallelFor(size_t n, const std::function<void(size_t)>& work);

}  // namespace figuregen
