// The loading entry points, with whatever a player pastes or a file holds: an id, a name, a
// level position or a figure text in either form (the creator's paste turns a table form into
// the clipboard form first). Whatever loads is a record the board can lay out; an id that
// names a table entry loads it, and a level position names a figure of the table.
#include <string>

#include "figures/compact_text.h"
#include "figures/figure_export.h"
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

std::string idListText(const std::vector<int>& ids) {
  std::string out = "[";
  for (std::size_t i = 0; i < ids.size(); ++i) out += (i ? "," : "") + std::to_string(ids[i]);
  return out + "]";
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

  // An id given as text: a table entry there loads, and nothing loads where there is none.
  const std::optional<figures::FigureRecord> byId = figures::Figures_Get(text);
  checkRecord(byId);
  FUZZ_CHECK(byId.has_value() == !figures::FigureData(text).empty(), "a table entry loads, and only one");
  // A level position names a figure of the table.
  if (const std::optional<int> figure = figures::Figures_Order_ByIndex(text))
    FUZZ_CHECK(*figure >= 0 && *figure < figures::kFigureCount && !figures::FigureData(*figure).empty(),
               "a level position names a table figure");

  // The creator's paste of a table form, and the clipboard form decoded and read again.
  if (!text.empty() && text.front() == '{')
    checkRecord(figures::loadFigureSource(figures::tableToClipboard(text)));
  checkRecord(figures::LoadDataByFilenameOrIndex(figures::Data_Decode(text)));

  // A list of ids reads back from its own writing.
  if (const std::optional<std::vector<int>> ids = figures::parseIdList(text)) {
    const std::optional<std::vector<int>> again = figures::parseIdList(idListText(*ids));
    FUZZ_CHECK(again && *again == *ids, "an id list reads back the same");
  }
  return 0;
}
