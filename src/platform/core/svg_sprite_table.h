#pragma once
#include <filesystem>
#include <string>
#include <vector>

// A sprite whose art is SVG under the asset folder's art/: NAME.svg, or NAME_0.svg, NAME_1.svg
// and so on for a sprite of several frames. Each file's viewBox is the sprite's box, so one SVG
// unit is one world unit at scale 1.
struct SvgSpriteEntry {
  std::string name;
  double w = 0, h = 0;              // the box in world units at scale 1
  double originX = 0, originY = 0;  // the point drawn at the sprite's position, in the box
  int frames = 1;
};

// Every SVG sprite of the game with its box, origin and frames.
const std::vector<SvgSpriteEntry>& svgSpriteTable();

// The file that holds one frame, relative to the asset folder.
std::filesystem::path svgSpriteFile(const SvgSpriteEntry& entry, int frame);
