#pragma once
#include <array>
#include <optional>

#include <nlohmann/json.hpp>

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

// The palette in force. Entities copy what they need from it when they are made.
extern Colors colors;

// Replaces `colors` with palette `index` mod 7, or a random one (0 to 6) when none is given.
void Figures_Color(std::optional<int> index = {});

// A colour as the headless dump writes it: [r, g, b].
nlohmann::ordered_json colorToJson(Color c);
