#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "platform/builtin_sprites.h"

class Log;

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

// The sprites of the table whose every frame file reads, parses and renders, drawn by librsvg at
// whatever scale the graphics service asks for. A missing or broken file leaves its sprite out
// with one log line (log may be null); so does a missing art folder, with one line for all; an
// empty asset path gives no sprites and no line. A file is parsed
// once per process while it stays unchanged, however many services ask for it.
std::vector<VectorSpriteArt> svgSprites(const std::filesystem::path& assets, Log* log);
