// The figure JSON reader and the figure record: any text reads or is refused without a crash;
// what reads writes back in the writer form and reads again as the same value, and a record
// built from it survives its own JSON.
#include "figures/figure_json.h"
#include "figures/figure_record.h"
#include "figures_quiet.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static QuietFigures quiet;
  auto value = figures::readFigureJson(fuzzText(data, size));
  if (!value) return 0;

  // Whole numbers past 2^53 read back as the nearest double, so the writer form settles after
  // one round: from then on it reads and writes to itself.
  std::string written = figures::writeFigureJson(*value);
  auto again = figures::readFigureJson(written);
  FUZZ_CHECK(again.has_value(), written.c_str());
  std::string settled = figures::writeFigureJson(*again);
  auto third = figures::readFigureJson(settled);
  FUZZ_CHECK(third.has_value(), settled.c_str());
  FUZZ_CHECK(figures::writeFigureJson(*third) == settled, settled.c_str());

  figures::FigureParse parsed = figures::figureFromJson(*value);
  FUZZ_CHECK(parsed.record.has_value() == parsed.fault.empty(), "a record or a fault, never both");
  if (!parsed.record) return 0;
  const figures::FigureRecord& r = *parsed.record;
  FUZZ_CHECK(figures::traversalCount(r) <= figures::kMaxTraversalCount, "traversals bounded");
  for (const auto& e : r.edges) {
    FUZZ_CHECK(r.nodes.count(e.p1) && r.nodes.count(e.p2), "edges name nodes of the record");
    FUZZ_CHECK(e.stepsStart >= 0 && e.stepsStart <= figures::kMaxStepsStart, "stepsStart bounded");
  }
  for (const auto& [n, node] : r.nodes) FUZZ_CHECK(n >= 1, "node numbers from 1");

  nlohmann::ordered_json out = figures::figureToJson(r);
  figures::FigureParse back = figures::figureFromText(out.dump());
  FUZZ_CHECK(back.record.has_value(), back.fault.c_str());
  FUZZ_CHECK(*back.record == r, out.dump().c_str());
  return 0;
}
