#include "presentation/palette.h"

#include "platform/core/runtime.h"

namespace {

constexpr std::array<std::array<Color, 2>, kPaletteCount> kPalettes = {{
    {{{56, 229, 77}, {255, 211, 132}}},
    {{{255, 136, 75}, {255, 87, 127}}},
    {{{224, 20, 76}, {255, 211, 132}}},
    {{{129, 198, 232}, {88, 55, 208}}},
    {{{255, 211, 110}, {159, 180, 255}}},
    {{{121, 120, 255}, {196, 122, 255}}},
    {{{255, 116, 177}, {71, 181, 255}}},
}};

}  // namespace

Colors colors = paletteAt(0);

Colors paletteAt(int index) {
  // Callers pass whole numbers from 0 up; a negative one still lands on a palette.
  int i = ((index % kPaletteCount) + kPaletteCount) % kPaletteCount;
  return Colors{kPalettes[i][0], kPalettes[i][1], kPaletteGray};
}

void Figures_Color(std::optional<int> index) {
  colors = paletteAt(index ? *index : rt().irandom(kPaletteCount - 1));
}

nlohmann::ordered_json colorToJson(Color c) {
  return nlohmann::ordered_json::array({c.r, c.g, c.b});
}
