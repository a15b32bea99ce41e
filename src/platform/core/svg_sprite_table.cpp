#include "platform/core/svg_sprite_table.h"

#include <string>

namespace fs = std::filesystem;

// The table and the file names are plain data, kept apart from the rendering, so a service that
// draws the files another way (the browser's canvas) shares them without librsvg.
namespace {

std::vector<SvgSpriteEntry> makeTable() {
  std::vector<SvgSpriteEntry> t = {
      // The hint and demonstration hand: the index finger points up, the pivot is its tip.
      {"Spr_Hand", 120, 150, 39, 5, 1},
      // Button images. Round ones are drawn at 4 x 4 (120 across); wide ones at 10 x 4
      // (500 x 120), their corners drawn for that stretch.
      {"Spr_Button", 30, 30, 15, 15, 1},
      {"Spr_Button_Wide", 50, 30, 25, 15, 1},
      {"Spr_Button_Creator", 50, 30, 25, 15, 1},
      {"Spr_Button_Order", 50, 30, 25, 15, 1},
      {"Spr_Button_Menu", 30, 30, 15, 15, 1},
      // White icons drawn at scale 1 over a round button.
      {"Spr_Icon_Back", 72, 72, 36, 36, 1},
      {"Spr_Icon_Undo", 72, 72, 36, 36, 1},
      {"Spr_Icon_Restart", 72, 72, 36, 36, 1},
      {"Spr_Icon_Hint", 72, 72, 36, 36, 1},
      {"Spr_Icon_Options", 72, 72, 36, 36, 1},
      {"Spr_Icon_Share", 72, 72, 36, 36, 1},
      {"Spr_Icon_Settings", 72, 72, 36, 36, 1},
      {"Spr_Icon_Credits", 72, 72, 36, 36, 1},
      {"Spr_Icon_Creator", 72, 72, 36, 36, 1},
      {"Spr_Icon_Order", 72, 72, 36, 36, 1},
      {"Spr_Play", 64, 64, 32, 32, 1},
      // The level-complete popup, in their own colours.
      {"Spr_Game_Star", 260, 260, 130, 130, 1},
      {"Spr_Game_Title", 640, 140, 320, 70, 1},
      // The levels screen: the tile frame is drawn at 6 x 7 (180 x 210).
      {"Spr_Levels_Tile", 30, 30, 15, 15, 1},
      {"Spr_Levels_Star", 80, 80, 40, 40, 1},
      {"Spr_Levels_Lock", 80, 80, 40, 40, 1},
      {"Spr_Levels_Arrow", 100, 100, 50, 50, 1},
      // Settings rows: frame 0 of the sound icon is off, frame 1 on.
      {"Spr_Sound", 64, 64, 32, 32, 2},
      {"Spr_Privacy", 64, 64, 32, 32, 1},
      {"Spr_Languaje", 64, 64, 32, 32, 1},
      // Game options rows.
      {"Spr_Directions", 64, 64, 32, 32, 1},
      {"Spr_Contrast", 64, 64, 32, 32, 1},
      {"Spr_Review_star", 150, 150, 75, 75, 1},
  };
  // The language chooser's flags, in their own colours, in the chooser's order.
  for (const char* iso :
       {"en", "es", "ru", "pt", "de", "fr", "it", "pl", "ar", "id", "no", "tl", "sv", "fi", "hr"})
    t.push_back({std::string("Spr_Flag_") + iso, 120, 80, 60, 40, 1});
  // The ring round the current language's flag, white to take the chooser's colour.
  t.push_back({"Spr_Flag_Ring", 136, 96, 68, 48, 1});
  return t;
}

}  // namespace

const std::vector<SvgSpriteEntry>& svgSpriteTable() {
  static const std::vector<SvgSpriteEntry> table = makeTable();
  return table;
}

fs::path svgSpriteFile(const SvgSpriteEntry& entry, int frame) {
  const std::string stem = entry.frames > 1 ? entry.name + "_" + std::to_string(frame) : entry.name;
  return fs::path("art") / (stem + ".svg");
}
