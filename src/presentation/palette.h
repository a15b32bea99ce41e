#pragma once
#include <array>
#include <optional>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/color.h"

// The colours every screen draws with: two of the chosen palette and the grey all share.
struct Colors {
  Color c1, c2, gray;
  friend bool operator==(const Colors&, const Colors&) = default;
};

inline constexpr int kPaletteCount = 7;
inline constexpr Color kPaletteGray{201, 192, 221};

// The palette of an index, taken modulo the number of palettes.
Colors paletteAt(int index);

class Runtime;

// The palette in force and how it was chosen: a part of each runtime's game state.
struct PaletteState {
  Colors colors = paletteAt(0);
  // Whether the player's screens take each palette in its high-contrast form (a game option).
  bool contrastHigh = false;
  int inForce = 0;  // the palette index `colors` was last taken from
};
PaletteState& paletteState(Runtime& runtime);

// The palette in force, the running runtime's. Entities copy what they need from it when they
// are made.
Colors& colors();

// Replaces `colors` with palette `index` mod 7, or a random one (0 to 6) when none is given;
// the high-contrast form of it while the palette state's `contrastHigh` is set.
void Figures_Color(std::optional<int> index = {});

bool paletteContrastHigh();
// The palette index `colors` was last taken from.
int paletteIndexInForce();

// The contrast ratio of two colours, 1 to 21, from their relative luminance.
double contrastRatio(Color a, Color b);
// A colour with its red, green and blue scaled by `k` (0 to 1): darker, the same hue.
Color scaledColor(Color c, double k);
// The palette darkened, hue kept, each colour no more than it must: white text on c1 and c2 at
// least 4.5:1, c2 (the nodes) and the grey (undrawn edges) at least 3:1 on the white
// background, and c1 (the drawn path) at least 3:1 against the grey and against black edges.
Colors contrastHigh(Colors palette);

// A colour as the headless dump writes it: [r, g, b].
nlohmann::ordered_json colorToJson(Color c);
