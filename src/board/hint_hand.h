#pragma once
#include <vector>

#include "board/game_node.h"
#include "board/path_guide.h"
#include "platform/core/entity.h"

// The hint hand: it glides ahead of the player along the level's stored solution. While it
// is present only the solution's first node can start the path and only the node it shows
// can be dragged onto; taps wait, and an undo ends the hint. It sits above the path: it reads
// the player's pointer and the chooser, and they know it only as a PathGuide.
class Game_PathPointer_Hand : public PathGuide {
 public:
  static constexpr double kLand = 10;  // closer than this to its target, the hand lands on it
  static constexpr double kEase = 10;  // each step covers 1/kEase of what is left

  std::string_view kind() const override { return "Game_PathPointer_Hand"; }
  void dumpFields(nlohmann::ordered_json& out) const override;
  void onCreate() override;
  void onStep() override;
  void onDrawEnd() override;

  void trigger_move() override;

  std::vector<Game_Node*> moves;
  int moves_ind = 0;
  bool moving = false;

 private:
  // Leaves the player's pointer as a press would find it: no drag options of the hand's.
  void leave();
  SpriteId hand_ = 0;
};

// The nodes of the board for a stored solution, each the first node with that number; empty
// when a number has no node.
std::vector<Game_Node*> solutionNodes(const std::vector<int>& numbers);

// Starts the hint for the current level: the path starts over and the hand sets off from the
// world's top left corner. A level whose stored solution is empty gets no hand (one log line).
void Game_PointThePath_Hand();

// Draws the hand sprite as the hint and the demonstration show it.
void drawHand(Graphics& g, SpriteId hand, double x, double y);
