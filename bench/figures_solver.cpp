// The solver against the plain walk it must agree with, on the hardest figures we could make
// for the plain walk that it still finishes: 33 to 39 traversals, with and without one-way
// edges, first-only and all solutions. Then the figures that used to hang it (48 traversals,
// one-way and two-way edges mixed between the same nodes), the worst of many random figures of
// up to 48 traversals in which no pair of nodes mixes one-way and two-way edges, and what
// reading a played figure (--figure, a link, the creator's test play) costs at its limits,
// solving included.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <random>
#include <sstream>
#include <string>

#include "../tests/figures/hard_cases.h"
#include "../tests/figures/reference_walk.h"
#include "figure_maker.h"
#include "figures/custom_figure.h"
#include "figures/diagnostics.h"
#include "figures/figure_table.h"
#include "figures/solver.h"

namespace {

using figures::EdgeList;

class Quiet final : public figures::Diagnostics {
 public:
  void logLine(std::string_view) override {}
  void message(std::string_view) override {}
};

// "1-5x3 4>3": an edge 1 to 5 standing three times, then a one-way edge from 4 to 3.
EdgeList edges(const std::string& text) {
  EdgeList out;
  std::istringstream in(text);
  for (std::string token; in >> token;) {
    size_t join = token.find_first_of("->");
    size_t times = token.find('x');
    int a = std::stoi(token.substr(0, join));
    int b =
        std::stoi(token.substr(join + 1, times == std::string::npos ? std::string::npos : times - join - 1));
    int count = times == std::string::npos ? 1 : std::stoi(token.substr(times + 1));
    for (int i = 0; i < count; ++i) out.push_back({a, b, token[join] == '>'});
  }
  return out;
}

// Found by searching random strokes for the ones that keep the plain walk busiest.
const EdgeList kUndirected33 = edges("1-5x3 5-4x3 4-3x5 3-2x3 2-1x4 1-4x4 3-1x7 3-5 2-5x3");
const EdgeList kOneWay39 =
    edges("1-3x6 3-6x4 6>1x3 1-2 2-3x2 6-4x3 4-1x2 1>7 7-5 5-1x3 4-5x2 3>4x3 5-3x5 6-2x2 5-2");
const EdgeList kOneWay36 = edges(
    "1-5x2 5-8 8-6x2 6-5x2 5-4x2 4>3 3>5 5-7x3 7-8 8>3x2 3>7x2 7-1 1>4 4-8x4 6-7x3 7>2x2 2-5 4>6x2 7-4x2 "
    "6-1");
// One-way edges both ways between the same nodes, and loops: what the creator's edges may hold
// before export merges them. The plain walk never finishes this one.
const EdgeList kMixedPairs40 = edges(
    "2>1 1>2 4>3x2 3>3x2 4>3 3>3 4>1 3>3 2>1 4>1 1>4 1>3 1>2 1>4 4>3x2 2>2 3>2 1>1 4>2 4>3 4>4 4>2 3>3 3>4 "
    "2>2 "
    "1>2 2>4 2>2 4>1 1>2 1>3 2>1x2 4>2 3>1 3>3 3>2");

void solver(benchmark::State& state, const EdgeList* list, bool firstOnly) {
  Quiet quiet;
  figures::setDiagnostics(&quiet);
  for (auto _ : state) benchmark::DoNotOptimize(figures::SolveIt(*list, firstOnly));
  figures::setDiagnostics(nullptr);
  state.counters["traversals"] = static_cast<double>(list->size());
}

void plainWalk(benchmark::State& state, const EdgeList* list, bool firstOnly) {
  for (auto _ : state) benchmark::DoNotOptimize(reference::solve(*list, firstOnly, false));
  state.counters["traversals"] = static_cast<double>(list->size());
}

// Random figures of 8 to 48 traversals over 2 to 10 nodes: each pair of nodes two-way, or
// one-way (each of its edges either way round, or all the same way), edges standing once to
// three times, loops now and then, in shuffled order.
std::vector<EdgeList> noMixedPairFigures(int count) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> chance(0, 1);
  std::vector<EdgeList> out;
  while (static_cast<int>(out.size()) < count) {
    const int nodes = std::uniform_int_distribution<int>(2, 10)(rng);
    const int traversals = std::uniform_int_distribution<int>(8, 48)(rng);
    const double oneWay = chance(rng);
    const bool bothWays = chance(rng) < 0.5, loops = chance(rng) < 0.3;
    std::uniform_int_distribution<int> pick(1, nodes);
    std::map<std::pair<int, int>, figures::SolverEdge> pairs;
    EdgeList edges;
    while (static_cast<int>(edges.size()) < traversals) {
      int a = pick(rng), b = pick(rng);
      if (a == b && !loops) continue;
      auto it = pairs.find(std::minmax(a, b));
      if (it == pairs.end())
        it =
            pairs.emplace(std::minmax(a, b), figures::SolverEdge{a, b, a != b && chance(rng) < oneWay}).first;
      figures::SolverEdge e = it->second;
      if (e.diode && bothWays && chance(rng) < 0.5) std::swap(e.p1, e.p2);
      for (int t = std::uniform_int_distribution<int>(1, 3)(rng);
           t > 0 && static_cast<int>(edges.size()) < traversals; --t)
        edges.push_back(e);
    }
    std::shuffle(edges.begin(), edges.end(), rng);
    out.push_back(std::move(edges));
  }
  return out;
}

// Each figure solved once per round, timed on its own: the worst and the 99th percentile.
void worstOfMany(benchmark::State& state, bool firstOnly) {
  Quiet quiet;
  figures::setDiagnostics(&quiet);
  const std::vector<EdgeList> figures = noMixedPairFigures(2000);
  std::vector<double> times;
  int solvable = 0;
  for (auto _ : state) {
    times.clear();
    solvable = 0;
    for (const auto& list : figures) {
      const auto began = std::chrono::steady_clock::now();
      const auto results = figures::SolveIt(list, firstOnly);
      times.push_back(
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count());
      solvable += !results.empty();
    }
  }
  figures::setDiagnostics(nullptr);
  std::sort(times.begin(), times.end());
  state.counters["figures"] = static_cast<double>(figures.size());
  state.counters["solvable"] = solvable;
  state.counters["p99_ms"] = times[times.size() * 99 / 100];
  state.counters["worst_ms"] = times.back();
}

// One of the figures that used to hang the solver, solved with the default bound; `cut` says
// whether it gave up (0: answered in full).
void hardCase(benchmark::State& state, const hard_cases::Case* c, bool firstOnly) {
  Quiet quiet;
  figures::setDiagnostics(&quiet);
  bool cut = false;
  std::uint64_t positions = 0;
  for (auto _ : state) {
    figures::PathSearch search(c->edges, firstOnly);
    search.advance(figures::SolveLimits::kDefaultPositions);
    cut = search.cutOff();
    positions = search.positions();
    benchmark::DoNotOptimize(search.results());
  }
  figures::setDiagnostics(nullptr);
  state.counters["cut"] = cut;
  state.counters["positions"] = static_cast<double>(positions);
}

// What the lint and the export do for every figure of the table.
void wholeTableFirstOnly(benchmark::State& state) {
  Quiet quiet;
  figures::setDiagnostics(&quiet);
  std::vector<EdgeList> lists;
  for (int id = 0; id < figures::kFigureCount; ++id)
    if (auto record = figures::Figures_Get(id)) lists.push_back(figures::solverEdges(*record));
  for (auto _ : state)
    for (const auto& list : lists) benchmark::DoNotOptimize(figures::SolveIt(list, true));
  figures::setDiagnostics(nullptr);
}

// Reading a figure at the limits: kMaxCustomTraversals steps over the most nodes the board
// holds apart. The seeds are the slowest of the first 150 of each kind measured here; with
// one-way edges the solver's flow test runs at every step, so those are the slowest.
void customFigure(benchmark::State& state, figure_maker::Layout layout, std::uint64_t seed, int oneWayOneIn) {
  Quiet quiet;
  figures::setDiagnostics(&quiet);
  const std::string text =
      figure_maker::walkedFigure(layout, seed, figures::kMaxCustomTraversals, oneWayOneIn);
  size_t nodes = 0;
  for (auto _ : state) {
    auto read = figures::readCustomFigure(text);
    if (!read.record) {
      state.SkipWithError(read.fault.c_str());
      break;
    }
    nodes = read.record->nodes.size();
  }
  figures::setDiagnostics(nullptr);
  state.counters["nodes"] = static_cast<double>(nodes);
  state.counters["bytes"] = static_cast<double>(text.size());
}

const bool registered = [] {
  struct Entry {
    const char* name;
    const EdgeList* list;
    bool firstOnly;
    bool plainFinishes;
  };
  const Entry entries[] = {
      {"Undirected33/first", &kUndirected33, true, true}, {"Undirected33/all", &kUndirected33, false, true},
      {"OneWay36/first", &kOneWay36, true, true},         {"OneWay39/all", &kOneWay39, false, true},
      {"OneWay39/first", &kOneWay39, true, true},         {"MixedPairs40/all", &kMixedPairs40, false, false},
  };
  for (const auto& e : entries) {
    benchmark::RegisterBenchmark((std::string("Solver/") + e.name).c_str(), solver, e.list, e.firstOnly)
        ->Unit(benchmark::kMillisecond);
    if (e.plainFinishes)
      benchmark::RegisterBenchmark((std::string("PlainWalk/") + e.name).c_str(), plainWalk, e.list,
                                   e.firstOnly)
          ->Unit(benchmark::kMillisecond)
          ->Iterations(2);
  }
  benchmark::RegisterBenchmark("Solver/WholeTable/first", wholeTableFirstOnly)->Unit(benchmark::kMillisecond);
  static const std::vector<hard_cases::Case> hard = hard_cases::all();
  for (const auto& c : hard)
    for (bool firstOnly : {true, false})
      benchmark::RegisterBenchmark(("Solver/Hard/" + c.name + (firstOnly ? "/first" : "/all")).c_str(),
                                   hardCase, &c, firstOnly)
          ->Unit(benchmark::kMillisecond);
  // The plain walk finishes one of them: 4n_noloops, whose first start has a solution.
  for (const auto& c : hard)
    if (c.name == "4n_noloops")
      benchmark::RegisterBenchmark("PlainWalk/Hard/4n_noloops/first", plainWalk, &c.edges, true)
          ->Unit(benchmark::kMillisecond)
          ->Iterations(2);
  benchmark::RegisterBenchmark("Solver/NoMixedPairs48x2000/first", worstOfMany, true)
      ->Unit(benchmark::kMillisecond)
      ->Iterations(1);
  benchmark::RegisterBenchmark("Solver/NoMixedPairs48x2000/all", worstOfMany, false)
      ->Unit(benchmark::kMillisecond)
      ->Iterations(1);

  struct Custom {
    const char* name;
    figure_maker::Layout layout;
    std::uint64_t seed;
    int oneWayOneIn;
  };
  using L = figure_maker::Layout;
  const Custom custom[] = {
      {"Lattice81/two-way", L::Lattice, 30, 0}, {"Lattice81/one-way-1-in-4", L::Lattice, 76, 4},
      {"Scatter/two-way", L::Scatter, 38, 0},   {"Scatter/one-way-1-in-4", L::Scatter, 20, 4},
      {"Wheel/two-way", L::Wheel, 49, 0},       {"Wheel/one-way-1-in-2", L::Wheel, 83, 2},
  };
  for (const auto& c : custom)
    benchmark::RegisterBenchmark((std::string("CustomFigure/") + c.name).c_str(), customFigure, c.layout,
                                 c.seed, c.oneWayOneIn)
        ->Unit(benchmark::kMillisecond);
  return true;
}();

}  // namespace

BENCHMARK_MAIN();
