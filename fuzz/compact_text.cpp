// Compact figure text from anywhere (a paste, an edited table): decoding never crashes, and a
// figure that decodes, encoded again, comes back the same.
#include <cmath>

#include "figures/compact_text.h"
#include "figures/figure_export.h"
#include "figures/figure_table.h"
#include "figures_quiet.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static QuietFigures quiet;
  std::string_view text = fuzzText(data, size);

  std::string decoded = figures::Data_Decode(text);
  std::string quoted = figures::TextToString(text);
  FUZZ_CHECK(quoted.size() >= 2 && quoted.front() == '"' && quoted.back() == '"', "TextToString quotes");
  std::string unquoted = figures::StringToText(quoted);
  std::string plain;
  for (char c : text)
    if (c != '\\') plain += c;
  FUZZ_CHECK(unquoted == plain, "StringToText undoes TextToString, less backslashes");

  auto record = figures::loadFigureSource(text);
  if (!record) return 0;
  // Export holds positions to the work area and cuts them to four decimals: whole fixed-point
  // positions inside it come back exactly.
  for (const auto& [n, node] : record->nodes)
    if (!(node.X >= 0 && node.X <= 9999 && node.Y >= 0 && node.Y <= 9999) || node.X != std::floor(node.X) ||
        node.Y != std::floor(node.Y))
      return 0;
  std::string again = figures::encodeFigure(figures::exportFromFigure(*record), figures::TextForm::Table);
  auto back = figures::loadFigureSource(again);
  FUZZ_CHECK(back.has_value(), again.c_str());
  FUZZ_CHECK(back->nodes == record->nodes, again.c_str());
  FUZZ_CHECK(back->edges == record->edges, again.c_str());
  FUZZ_CHECK(back->fix == record->fix, again.c_str());
  return 0;
}
