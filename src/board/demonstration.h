#pragma once
#include <functional>
#include <string>

#include "board/hint_hand.h"
#include "board/pointer.h"
#include "figures/figure_table.h"
#include "platform/core/runtime.h"

// The menu's demonstration reloads its figure one second after each solve. The board cannot
// rebuild the menu itself, so the menu installs what a reload does while it is shown.
using DemonstrationReloadHook = std::function<void()>;
DemonstrationReloadHook& demonstrationReloadHook();

// Whether a popup covers the screen; the demonstration hides its hand then. The screens
// install the query; without one no popup is open.
using PopupOpenQuery = std::function<bool()>;
PopupOpenQuery& popupOpenQuery();
bool boardPopupOpen();

// Starts the demonstration of figure `id` on the board that was just loaded: the path starts
// over and a pointer of kind PointerKind walks the figure's stored solution by itself, one
// move of 19 steps after another. A solution of fewer than two nodes shows no demonstration
// (one log line).
template <class PointerKind = Menu_Pointer>
void Game_SolveThePuzzle(int id) {
  Runtime& r = rt();
  Game_Pointer_Restart();
  const auto record = figures::Figures_Get(id);
  std::vector<Game_Node*> nodes = record ? solutionNodes(record->fix) : std::vector<Game_Node*>{};
  if (nodes.size() < 2) {
    r.log("Game_SolveThePuzzle: figure " + std::to_string(id) + " has no stored solution to play");
    return;
  }
  Game_Node* first = nodes.front();
  PointerKind* p = r.template create<PointerKind>(first->x, first->y, -1, [&](PointerKind& k) {
    k.moves = std::move(nodes);
    k.next_options.clear();
  });
  if (p->alive()) p->startMoveToTarget();
}
