#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/graphics.h"

// Figures drawn off screen: any figure, given by id, by a name whose digits are its id, or by
// quoted figure text (what LoadDataByFilenameOrIndex takes). Edges 5 wide in the palette's c2,
// black where an edge must be traversed more than once, a black arrow from p1 to the middle of
// a one-way edge; nodes as dots of radius 10 in c2 on top. (X, Y) lands at (X·w, Y·h) / 10000.

// A w × h image on white, or 0 when the source gives no figure or one without nodes. The
// caller frees the image.
ImageId FigureToSurface(std::string_view source, int w, int h);
ImageId FigureToSurface(int id, int w, int h);

// The same as a sprite with its origin at its centre, or 0. The caller frees the sprite.
SpriteId FigureToSprite(std::string_view source, int w, int h);
SpriteId FigureToSprite(int id, int w, int h);

// Renders the figure that the digits of `name` select into the PNG file `name` in the data
// folder's sheets/ (Figure12.png draws figure 12). The name must be a plain file name ending
// in ".png"; anything else is refused with a log line. False when nothing was written.
bool FigureSaveImage(const std::string& name, int w, int h);

// The figure ids of the level order, in order and with its repeats, and every other id of the
// figure table, ascending.
struct FiguresLists {
  std::vector<int> list_game;
  std::vector<int> list_others;
};
FiguresLists Cretor_Figures_Lists();
// The same over a table of `count` texts and an order: the scan stops at the first id with
// empty text ("Figure error at: " and the id in the log).
FiguresLists figuresLists(const std::function<std::string_view(int)>& text, int count,
                          const std::vector<int>& order);
