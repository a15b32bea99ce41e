#pragma once
#include <string>

#include "board/hint_hand.h"
#include "board/pointer.h"
#include "figures/figure_table.h"
#include "platform/core/runtime.h"

// The menu's demonstration: a pointer that walks a figure's stored solution by itself, drawn
// with the hint's hand. It sits above the path and the hint, which know nothing of it; what a
// reload does after each solve, and whether a popup hides the hand, it asks of the menu
// through the board's hooks.

// The demonstration's pointer. Alarm 1 is its reload one second after it solves the figure:
// the menu rebuilds the figure (the board's demonstration reload hook) and this pointer goes.
class Menu_Pointer : public Pointer {
 public:
  static constexpr int kReload = 60;

  static constexpr double kStepGain = 0.35;  // the demonstration steps in the background

  std::string_view kind() const override { return "Menu_Pointer"; }
  void onCreate() override;
  void onAlarm(int index) override;
  void onDrawEnd() override;

 private:
  SpriteId hand_ = 0;

 protected:
  void onSolved() override;
  double stepGain() const override { return kStepGain; }
};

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
