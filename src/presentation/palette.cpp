#include "presentation/palette.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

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

namespace {

double channel(std::uint8_t v) {
  const double c = v / 255.0;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(Color c) {
  return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b);
}

// The lightest scaling of `c` (in steps of 1/200) that `enough` accepts.
template <class Pred>
Color darkenUntil(Color c, Pred enough) {
  for (int step = 200; step >= 0; --step) {
    const Color d = scaledColor(c, step / 200.0);
    if (enough(d)) return d;
  }
  return scaledColor(c, 0);
}
}  // namespace

PaletteState& paletteState(Runtime& runtime) {
  return runtime.game().part<PaletteState>();
}

Colors& colors() {
  return paletteState(rt()).colors;
}

bool paletteContrastHigh() {
  return paletteState(rt()).contrastHigh;
}

int paletteIndexInForce() {
  return paletteState(rt()).inForce;
}

double contrastRatio(Color a, Color b) {
  const double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

Color scaledColor(Color c, double k) {
  auto s = [k](std::uint8_t v) {
    return static_cast<std::uint8_t>(std::lround(v * std::clamp(k, 0.0, 1.0)));
  };
  return Color{s(c.r), s(c.g), s(c.b)};
}

Colors contrastHigh(Colors p) {
  const Color white = colors_basic::white;
  Colors out;
  out.c1 = darkenUntil(p.c1, [&](Color c) { return contrastRatio(white, c) >= 4.5; });
  out.c2 = darkenUntil(p.c2, [&](Color c) { return contrastRatio(white, c) >= 4.5; });
  // A path colour light enough for 4.5:1 under white text stands out from black edges
  // (at least 4.4:1), so the grey goes below the path: dark, yet still a grey of its own.
  out.gray = darkenUntil(
      p.gray, [&](Color c) { return contrastRatio(white, c) >= 3 && contrastRatio(out.c1, c) >= 3; });
  return out;
}

Colors paletteAt(int index) {
  // Callers pass whole numbers from 0 up; a negative one still lands on a palette.
  int i = ((index % kPaletteCount) + kPaletteCount) % kPaletteCount;
  return Colors{kPalettes[i][0], kPalettes[i][1], kPaletteGray};
}

void Figures_Color(std::optional<int> index) {
  Runtime& r = rt();
  PaletteState& s = paletteState(r);
  s.inForce = index ? *index : r.irandom(kPaletteCount - 1);
  s.colors = paletteAt(s.inForce);
  if (s.contrastHigh) s.colors = contrastHigh(s.colors);
}

nlohmann::ordered_json colorToJson(Color c) {
  return nlohmann::ordered_json::array({c.r, c.g, c.b});
}
