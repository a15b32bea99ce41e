#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/builtin_sprites.h"
#include "platform/core/svg_sprite_table.h"

class Log;

// The sprites of the table whose every frame file reads, parses and renders, drawn by librsvg at
// whatever scale the graphics service asks for. A missing or broken file leaves its sprite out
// with one log line (log may be null); so does a missing art folder, with one line for all; an
// empty asset path gives no sprites and no line. A file is parsed
// once per process while it stays unchanged, however many services ask for it.
std::vector<VectorSpriteArt> svgSprites(const std::filesystem::path& assets, Log* log);
