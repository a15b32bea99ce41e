#pragma once
#include <span>
#include <string>
#include <vector>

#include "platform/core/svg_sprite_table.h"

class Log;

// The game's SVG art as the build converted it (scripts/svg_art.py): for every file of
// assets/art, its viewBox's size and a stream of drawing operations in viewBox units. Cairo
// plays the stream on the desktop, the page's canvas in the browser; neither parses SVG.
struct VectorArt {
  const char* name;  // the file's name without ".svg"
  float w, h;        // its viewBox
  std::span<const float> ops;
};

// Every converted file, in file-name order (generated at build time).
std::span<const VectorArt> vectorArtTable();

// The stream: an operation code, then its numbers. Colours are 0-255 per channel with an alpha
// of 0-1. The current matrix (art units to the item's units) and the current path are state;
// a fill or stroke keeps the path for the next one; a restore leaves the matrix as it is.
// Layers, masks and saves nest; a mask sits inside a layer, a blur or shadow applies to the
// innermost layer.
//
//   Matrix a b c d e f         the current matrix, as SVG's matrix(a b c d e f)
//   Path n seg...              the current path: n numbers of Move x y | Line x y |
//                              Curve x1 y1 x2 y2 x y | Close
//   Fill rule compose paint    rule 0 nonzero, 1 even-odd
//   Stroke width cap join miter n dash... offset compose paint
//                              cap butt/round/square, join miter/round/bevel (0, 1, 2)
//   Layer                      drawing goes into a new transparent layer
//   Blur sx sy                 blurs the current layer (standard deviations in item units)
//   Shadow dx dy sx sy r g b a puts a blurred, offset copy of the layer's coverage under it
//   Mask                       drawing goes into a mask of the current layer...
//   EndMask                    ...which then keeps the layer only where the mask covers
//   EndLayer opacity           the layer goes onto the one below
//   Save, Restore              keep and bring back the clip
//   Clip rule                  narrows the clip to the current path (rule as for Fill)
//
// compose: 0 over, 1 out (clears where it covers, the black of a mask), 2 in (keeps only where
// it covers). paint: Solid r g b a | Linear x1 y1 x2 y2 n (offset r g b a)... |
// Radial cx cy r fx fy fr a b c d e f n (offset r g b a)... (the matrix maps the gradient's
// circles to item units).
namespace vector_art {
inline constexpr int Matrix = 1, Path = 2, Fill = 3, Stroke = 4, Layer = 5, Blur = 6, Shadow = 7, Mask = 8,
                     EndMask = 9, EndLayer = 10, Save = 11, Restore = 12, Clip = 13;
inline constexpr int Move = 0, Line = 1, Curve = 2, Close = 3;  // path segments
inline constexpr int Solid = 0, Linear = 1, Radial = 2;         // paints
inline constexpr int Over = 0, Out = 1, In = 2;                 // how a fill or stroke composes
}  // namespace vector_art

// Whether a stream is complete and nests properly; `why` names the first fault.
bool vectorArtWellFormed(std::span<const float> ops, std::string* why = nullptr);

// An SVG sprite of the sprite table with the converted art of each of its frames.
struct SvgSpriteArt {
  SvgSpriteEntry entry;
  std::vector<const VectorArt*> frames;
};

// The sprites of the table whose every frame has art of the box's shape in `table`; any other
// is left out with one log line naming the file it lacks (log may be null).
std::vector<SvgSpriteArt> svgSpriteArt(std::span<const VectorArt> table, Log* log);
std::vector<SvgSpriteArt> svgSpriteArt(Log* log);  // from the game's own table
