// Any bytes as the value of --figure, the way the game reads it: as the text itself and from a
// file (@FILE), and as the figure of a page's link. Either a figure the board can play (on the
// board, readable, within the limits, with a fix that draws it by the move rules) or one short
// line saying why not; the file and the link give what the text gives. A value naming no
// readable file (none, a folder, a missing one) is refused with its one line too.
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "app/figure_argument.h"
#include "figures/custom_figure.h"
#include "figures/figure_link.h"
#include "figures/figure_lint.h"
#include "figures/solution_check.h"
#include "figures/solver.h"
#include "figures_quiet.h"
#include "fuzz_check.h"

namespace {

void checkRead(const figures::CustomFigureRead& read) {
  if (!read.record) {
    FUZZ_CHECK(!read.fault.empty(), "a refusal says why");
    const std::string line = figureRefusal(read.fault);
    FUZZ_CHECK(line.find('\n') == std::string::npos && line.find('\r') == std::string::npos, line.c_str());
    FUZZ_CHECK(line.size() < 1000, "a short line, whatever the text");
    return;
  }
  const figures::FigureRecord& r = *read.record;
  FUZZ_CHECK(read.fault.empty(), "no fault with a figure");
  FUZZ_CHECK(r.nodes.size() <= static_cast<std::size_t>(figures::kMaxCustomNodes), "nodes bounded");
  const int traversals = figures::traversalCount(r);
  FUZZ_CHECK(traversals > 0 && traversals <= figures::kMaxCustomTraversals, "traversals bounded");
  for (const auto& [key, node] : r.nodes)
    FUZZ_CHECK(node.X >= 0 && node.X <= 10000 && node.Y >= 0 && node.Y <= 10000, "every node on the board");
  FUZZ_CHECK(figures::readabilityProblems(r).empty(), "readable");
  FUZZ_CHECK(r.hasFix && figures::drawsEveryTraversal(figures::solverEdges(r), r.fix), "its fix draws it");
}

// A file of the harness's own, written afresh for every input.
const std::string& scratchFile() {
  static const std::string path = [] {
    std::string name = "/tmp/zerindel-fuzz-figure-" + std::to_string(getpid());
    std::atexit([] { std::remove(scratchFile().c_str()); });
    return name;
  }();
  return path;
}

// The file forms no fuzzed bytes may name: none, a folder, a file that is not there.
bool unreadableFilesAreRefused() {
  for (const std::string value : {"@", "@/", "@/nonexistent/zerindel-fuzz-figure"}) {
    const figures::CustomFigureRead read = figureArgument(value);
    FUZZ_CHECK(!read.record && read.fault.starts_with("cannot read the file"), value.c_str());
    checkRead(read);
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static QuietFigures quiet;
  static const bool refused = unreadableFilesAreRefused();
  (void)refused;
  const std::string text(fuzzText(data, size));

  // As the value itself; one that begins with @ would name a file, which the bytes must not.
  const figures::CustomFigureRead direct = figures::readCustomFigure(text);
  checkRead(direct);
  if (!text.starts_with('@')) {
    const figures::CustomFigureRead argument = figureArgument(text);
    FUZZ_CHECK(argument.record == direct.record && argument.fault == direct.fault,
               "--figure TEXT reads the text");
  }

  {
    std::ofstream out(scratchFile(), std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
  }
  const figures::CustomFigureRead fromFile = figureArgument("@" + scratchFile());
  checkRead(fromFile);
  FUZZ_CHECK(fromFile.record == direct.record && fromFile.fault == direct.fault,
             "@FILE reads what the text reads");

  // The creator's link carries the text there and back; any fragment reads without a crash.
  const figures::LinkFragment link = figures::readLinkFragment("#figure=" + figures::percentEncoded(text));
  FUZZ_CHECK(link.figure && *link.figure == text && link.fault.empty(), "the link carries the text");
  const figures::LinkFragment any = figures::readLinkFragment(text);
  if (any.figure) checkRead(figures::readCustomFigure(*any.figure));
  return 0;
}
