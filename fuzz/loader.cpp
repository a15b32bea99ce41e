// The one loading entry point, with whatever a player pastes or a file holds: an id, a name or
// a quoted figure text. Whatever it gives is a record the board can lay out.
#include <string>

#include "figures/figure_record.h"
#include "figures/figure_table.h"
#include "figures_quiet.h"
#include "fuzz_check.h"

namespace {

void checkRecord(const std::optional<figures::FigureRecord>& r) {
  if (!r) return;
  FUZZ_CHECK(!r->nodes.empty() || r->edges.empty(), "no edge without nodes");
  for (const auto& e : r->edges) {
    FUZZ_CHECK(r->nodes.count(e.p1) && r->nodes.count(e.p2), "edges name nodes of the record");
    FUZZ_CHECK(e.stepsStart >= 0 && e.stepsStart <= figures::kMaxStepsStart, "stepsStart bounded");
  }
  FUZZ_CHECK(figures::traversalCount(*r) <= figures::kMaxTraversalCount, "traversals bounded");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static QuietFigures quiet;
  std::string_view text = fuzzText(data, size);
  checkRecord(figures::LoadDataByFilenameOrIndex(text));
  checkRecord(figures::loadFigureSource(text));
  if (size >= 4) {
    std::uint32_t bits = 0;
    for (int i = 0; i < 4; ++i) bits = bits * 256u + data[i];
    checkRecord(figures::LoadDataByFilenameOrIndex(static_cast<int>(bits)));
  }
  figures::parseIdList(text);
  return 0;
}
