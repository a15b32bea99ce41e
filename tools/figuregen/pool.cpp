/*
 * Turns the drawings into a list of distinct, measured candidates. Each drawing is laid out and
 * checked, the usable ones are expanded into variants, and the variants are measured and then
 * stripped of duplicates. The slow steps run in parallel but write to slots fixed by index, while
 * filtering and merging stay sequential, so thread timing does not affect the order.
 */
#include "pool.h"

#include <atomic>
#include <map>
#include <thread>

#include "families.h"
#include "isomorphism.h"
#include "variants.h"

namespace figuregen {

void parallelFor(size_t n, const std::function<void(size_t)>& work) {
  std::atomic<size_t> next{0};
  unsigned threads = std::max(1u, std::thread::hardware_concurrency());
  std::vector<std::thread> pool;
  for (unsigned t = 0; t < threads; ++t)
    pool.emplace_back([&] {
      // The atomic counter hands out each index once, so uneven jobs balance themselves. An
      // exception leaving work would end the program.
      for (size_t i = next++; i < n; i = next++) work(i);
    });
  for (auto& th : pool) th.join();
}

std::vector<Candidate> buildPool(uint64_t seed, int walks, std::vector<std::string>& rejected) {
  std::vector<Shape> shapes = allShapes();
  std::vector<Figure> bases(shapes.size());
  std::vector<bool> usable(shapes.size(), false);
  for (size_t i = 0; i < shapes.size(); ++i) {
    Figure f = layOut(shapes[i]);
    Readability r = measure(f.points, f.links);
    StrokeGraph g(f);
    std::string why;
    // Later checks overwrite earlier ones, so a drawing with several faults is reported with the
    // last.
    if (!r.good()) why = "not readable";
    if (r.crossings > kMaxCrossings) why = "too many crossings";
    if (static_cast<int>(f.points.size()) > kMaxNodes) why = "too many nodes";
    if (!g.connected()) why = "not connected";
    if (static_cast<int>(f.links.size()) > kMaxTraversals) why = "too many edges";
    if (!why.empty()) {
      rejected.push_back(shapes[i].name + ": " + why);
      continue;
    }
    bases[i] = f;
    usable[i] = true;
  }

  std::vector<std::vector<Figure>> variants(shapes.size());
  parallelFor(shapes.size(), [&](size_t i) {
    if (usable[i]) variants[i] = makeVariants(bases[i], seed);
  });
  std::vector<Candidate> all;
  // Joining in drawing order lets the earlier drawing win when duplicates are dropped.
  for (size_t i = 0; i < shapes.size(); ++i)
    for (Figure& f : variants[i]) {
      Candidate c;
      c.readability = measure(f.points, f.links);
      c.figure = std::move(f);
      c.shape = static_cast<int>(i);
      all.push_back(std::move(c));
    }
  parallelFor(all.size(),
              [&](size_t i) { all[i].difficulty = measureDifficulty(all[i].figure, seed, walks); });

  // One candidate per puzzle.
  std::vector<Candidate> pool;
  std::multimap<uint64_t, LabelledGraph> seen;
  for (Candidate& c : all) {
    LabelledGraph g(c.figure);
    auto range = seen.equal_range(g.invariant());
    bool known = false;
    // Equal invariants make two figures possible matches; sameAs decides.
    for (auto it = range.first; it != range.second && !known; ++it) known = it->second.sameAs(g);
    if (known) continue;
    seen.emplace(g.invariant(), g);
    pool.push_back(std::move(c));
  }
  return pool;
}

}  // namespace figuregen
