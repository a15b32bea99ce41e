#pragma once
#include <vector>

#include "platform/core/builtin_sprites.h"
#include "platform/core/vector_art.h"

class Log;

// The SVG sprites as cairo art: the converted vector table played at whatever scale the
// graphics service asks for, every frame of a sprite in its box. A sprite whose art is missing
// or of another shape than its box is left out with one log line (log may be null).
std::vector<VectorSpriteArt> svgSprites(Log* log);
std::vector<VectorSpriteArt> svgSprites(const std::vector<SvgSpriteArt>& sprites);
