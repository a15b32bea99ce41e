// zerindel-figuregen: makes the game's figure table and level order from the drawings in the
// families, and draws contact sheets and a difficulty plot of the result to look at.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <string>

#include "families.h"
#include "figure.h"
#include "pool.h"
#include "selection.h"
#include "sheets.h"
#include "table_entry.h"

using namespace figuregen;

namespace {

constexpr const char* kUsage =
    "usage: zerindel-figuregen [--seed N] [--report DIR] --out DIR\n"
    "       zerindel-figuregen --drawings DIR\n"
    "--out DIR      writes DIR/table.txt and DIR/order.txt (the repository's assets/figures)\n"
    "--report DIR   also writes contact sheets, a difficulty plot and report.txt there\n"
    "--drawings DIR draws every drawing of the families, before variants, with its readability\n";

// An empty string means the option was not given; main tests for that to decide which outputs to
// make.
struct Options {
  uint64_t seed = 1;
  std::string out, report, drawings;
};

// Reads the arguments strictly in pairs, so an option without a value fails, and so does an
// unknown name. A repeated option keeps its last value. --report alone is refused, because the
// report describes a table that needs --out.
bool parse(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (i + 1 >= argc) return false;
    std::string v = argv[++i];
    if (a == "--seed") {
      // stoull throws on text that does not start with a number and on values too large for it;
      // both end in the usage text instead of an abort.
      try {
        o.seed = std::stoull(v);
      } catch (...) {
        return false;
      }
    } else if (a == "--out") {
      o.out = v;
    } else if (a == "--report") {
      o.report = v;
    } else if (a == "--drawings") {
      o.drawings = v;
    } else {
      return false;
    }
  }
  return !o.out.empty() || !o.drawings.empty();
}

// One caption line for the sheets and the report. The x2 count takes in each edge with more than
// one step, so an edge drawn three times counts there too.
std::string describe(const Candidate& c) {
  char text[160];
  std::snprintf(text, sizeof text, "%s n%zu T%d x2:%d ow%d | D %.1f dead %.3f", kindName(c.figure.kind()),
                c.figure.points.size(), c.figure.traversals(),
                static_cast<int>(std::count_if(c.figure.links.begin(), c.figure.links.end(),
                                               [](const Link& e) { return e.steps > 1; })),
                c.figure.oneWays(), c.difficulty.score, c.difficulty.deadEndShare);
  return text;
}

// Shows the drawings before buildPool filters them: unreadable ones are drawn as well and marked,
// so a family can be corrected by eye.
int drawDrawings(const std::string& dir) {
  std::vector<SheetEntry> entries;
  for (const Shape& s : allShapes()) {
    Figure f = layOut(s);
    Readability r = measure(f.points, f.links);
    char detail[160];
    std::snprintf(detail, sizeof detail, "n%zu e%zu gap %.0f clear %.0f angle %.0f%s", f.points.size(),
                  f.links.size(), r.nodeGap, r.clearance, r.angle, r.good() ? "" : " UNREADABLE");
    entries.push_back({f, s.name, detail});
  }
  for (const auto& file : writeSheets(entries, dir + "/drawings", 6, 5, 300)) std::cout << file << "\n";
  return 0;
}

}  // namespace

// Runs in a fixed order: build the pool, sharpen the top scores, select, measure the chosen again,
// export, then report. Returns 2 for bad arguments, 1 when a figure has problems or the output
// cannot be written, and 0 otherwise.
int main(int argc, char** argv) {
  Options o;
  if (!parse(argc, argv, o)) {
    std::cerr << kUsage;
    return 2;
  }
  std::error_code made;
  // With an error code passed in, a directory that cannot be made does not throw; for --out the
  // stream check after writing reports it.
  for (const std::string& dir : {o.out, o.report, o.drawings})
    if (!dir.empty()) std::filesystem::create_directories(dir, made);
  // --drawings takes precedence: no pool is built and no table is written, even if --out is given
  // too.
  if (!o.drawings.empty()) return drawDrawings(o.drawings);

  std::vector<std::string> rejected;
  std::vector<Candidate> pool = buildPool(o.seed, 200, rejected);
  std::cout << pool.size() << " candidates from the drawings; " << rejected.size() << " drawings left out"
            << std::endl;
  // Near the top the quick estimate is too rough to tell the closing fifteen from the rest:
  // everything that could reach them is measured again, as the report measures.
  constexpr int kReportWalks = 3000;
  // Shared by both later measurements, along with the walk count, so candidates near the top are
  // ranked on the same terms as the report's final figures.
  const uint64_t reportSeed = o.seed + 1;
  {
    std::vector<double> mixed;
    for (const Candidate& c : pool)
      if (c.figure.kind() == Kind::Mixed) mixed.push_back(c.difficulty.score);
    std::sort(mixed.rbegin(), mixed.rend());
    // The scores are sorted from high to low, so this is the 31st best mixed score less a margin
    // of 6: if that score is 40, everything from 34 up is measured again. With 30 or fewer mixed
    // candidates the threshold is 0.
    double near = mixed.size() > 30 ? mixed[30] - 6 : 0;
    std::vector<size_t> again;
    // Kind is not tested here, because selectContent compares candidates of all kinds with the
    // ceiling that the closing fifteen set.
    for (size_t i = 0; i < pool.size(); ++i)
      if (pool[i].difficulty.score >= near) again.push_back(i);
    // The indices in again are distinct, so no two threads write the same candidate.
    parallelFor(again.size(), [&](size_t k) {
      pool[again[k]].difficulty = measureDifficulty(pool[again[k]].figure, reportSeed, kReportWalks);
    });
    std::cout << again.size() << " candidates near the top measured again" << std::endl;
  }
  Content content = selectContent(pool);

  // The chosen figures measured again with more walks, for the report.
  std::vector<Candidate> chosen;
  // Copies in id order, which makes the index into chosen the figure id from here on: if table[50]
  // is 812, chosen[50] is pool[812]. The table holds pool indices, so the pool must not be
  // reordered between selection and this loop.
  for (int c : content.table) chosen.push_back(pool[static_cast<size_t>(c)]);
  parallelFor(chosen.size(), [&](size_t i) {
    chosen[i].difficulty = measureDifficulty(chosen[i].figure, reportSeed, kReportWalks);
  });

  // Sized beforehand so that each worker writes just its own slot and needs no lock.
  std::vector<TableEntry> entries(chosen.size());
  std::vector<double> solveMs(chosen.size());
  parallelFor(chosen.size(), [&](size_t i) {
    auto start = std::chrono::steady_clock::now();
    entries[i] = makeTableEntry(chosen[i].figure);
    // This is elapsed time, not processor time, and other exports run alongside, so it can vary
    // from run to run. It feeds messages and never the files.
    solveMs[i] = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (solveMs[i] > 200)
      std::cerr << "slow export: figure " << i << " (" << chosen[i].figure.label << ") " << solveMs[i]
                << " ms\n";
  });
  // Every problem is printed before giving up, and this happens before the output files are
  // opened, so a failed run leaves an earlier table and order untouched.
  int bad = 0;
  for (size_t id = 0; id < entries.size(); ++id)
    for (const auto& problem : entries[id].problems) {
      std::cerr << "figure " << id << " (" << chosen[id].figure.label << "): " << problem << "\n";
      ++bad;
    }
  if (bad) return 1;
  size_t slowest = static_cast<size_t>(std::max_element(solveMs.begin(), solveMs.end()) - solveMs.begin());
  std::cout << "slowest export: figure " << slowest << " (" << chosen[slowest].figure.label << ") "
            << solveMs[slowest] << " ms\n";

  {
    // Binary mode keeps line ends as a single newline on every platform, so the same content gives
    // the same bytes.
    std::ofstream table(o.out + "/table.txt", std::ios::binary);
    for (const auto& e : entries) table << e.text << "\n";
    std::ofstream order(o.out + "/order.txt", std::ios::binary);
    // One bracketed, comma-separated list of figure ids by level position; with the ids fixed in
    // selectContent it begins [0,69,209,2.
    order << "[";
    for (size_t p = 0; p < content.order.size(); ++p) order << (p ? "," : "") << content.order[p];
    order << "]\n";
    if (!table || !order) {
      std::cerr << "zerindel-figuregen: cannot write to " << o.out << "\n";
      return 1;
    }
  }
  std::cout << "wrote " << o.out << "/table.txt and " << o.out << "/order.txt\n";
  if (o.report.empty()) return 0;

  // Level numbers count from 1, so 0 can mean outside the order.
  std::vector<int> levelOf(chosen.size(), 0);
  // Runs backwards so that the earliest level wins for a figure met twice: figure 15 stands at
  // positions 68 and 59, is set to 69 first and ends as 60.
  for (size_t p = content.order.size(); p-- > 0;)
    levelOf[static_cast<size_t>(content.order[p])] = static_cast<int>(p) + 1;
  std::vector<SheetEntry> levels, others;
  std::vector<PlotBar> bars;
  std::ofstream report(o.report + "/report.txt");
  report << "level  id  target  score  log2(1/p)  dead-end  kind      nodes  T  x2  most  one-way  drawing\n";
  // Positions count from 0, so 59 is level 60. These are the ones before the closing fifteen whose
  // ids selectContent fixes; change them together with its fixedAt map.
  const std::set<int> fixedPositions{0, 1, 2, 3, 59, 68, 71};
  // The target was set during selection, while the score comes from the later measurement in
  // chosen, so the two columns can differ even for the closing levels.
  for (size_t p = 0; p < content.order.size(); ++p) {
    int id = content.order[p];
    const Candidate& c = chosen[static_cast<size_t>(id)];
    levels.push_back({c.figure,
                      "level " + std::to_string(p + 1) + "  #" + std::to_string(id) + "  " + c.figure.name,
                      describe(c)});
    bars.push_back({c.difficulty.score, static_cast<int>(c.figure.kind()),
                    fixedPositions.count(static_cast<int>(p)) > 0 || p >= 126});
    char line[300];
    // The column widths follow the header line written above the loop; change both together.
    std::snprintf(line, sizeof line, "%5zu %3d %7.2f %6.2f %10.2f %9.4f  %-8s %6zu %2d %3d %5d %8d  %s\n",
                  p + 1, id, content.target[p], c.difficulty.score, c.difficulty.log2InverseP,
                  c.difficulty.deadEndShare, kindName(c.figure.kind()), c.figure.points.size(),
                  c.figure.traversals(),
                  static_cast<int>(std::count_if(c.figure.links.begin(), c.figure.links.end(),
                                                 [](const Link& e) { return e.steps > 1; })),
                  c.figure.maxSteps(), c.figure.oneWays(), c.figure.label.c_str());
    report << line;
  }
  report << "\noutside the order:\n";
  for (size_t id = 0; id < chosen.size(); ++id) {
    if (levelOf[id]) continue;
    const Candidate& c = chosen[id];
    others.push_back({c.figure, "#" + std::to_string(id) + "  " + c.figure.name, describe(c)});
    report << "  #" << id << "  " << c.figure.label << "  " << describe(c) << "\n";
  }
  report << "\ndrawings left out:\n";
  for (const auto& r : rejected) report << "  " << r << "\n";
  // The telling rows, large: the first levels, the repeated figure, the menu's, the last.
  std::vector<SheetEntry> telling;
  // Indexes levels by position, so it relies on the loop above having added one entry per level.
  // Position 68 is left out because it repeats the figure at 59.
  for (size_t p : {0, 1, 2, 3, 59, 71, 140}) telling.push_back(levels[p]);
  for (const auto& f : writeSheets(telling, o.report + "/telling", 4, 2, 560)) std::cout << f << "\n";
  for (const auto& f : writeSheets(levels, o.report + "/levels", 6, 5, 300)) std::cout << f << "\n";
  for (const auto& f : writeSheets(others, o.report + "/others", 6, 5, 300)) std::cout << f << "\n";
  writePlot(bars, o.report + "/difficulty.png",
            "Difficulty along the level order (bits of luck a random scribbler needs + 0.1 per traversal + "
            "0.25 per one-way edge)");
  std::cout << "wrote " << o.report << "/difficulty.png and report.txt\n";
  return 0;
}
