#include "board/figure_load.h"

namespace figure_load_detail {

std::string describeSource(int id) {
  return "figure id " + std::to_string(id);
}

std::string describeSource(std::string_view source) {
  // A figure text is long and says nothing to a reader of the log; a name is worth quoting.
  constexpr std::size_t kShown = 50;
  if (source.size() > kShown)
    return "the figure text given (" + std::to_string(source.size()) + " characters)";
  return "\"" + std::string(source) + "\"";
}

}  // namespace figure_load_detail
