#pragma once
#include "board/game_node.h"
#include "platform/core/entity.h"

// An edge of the board: the traversals it still needs (`steps`) and its ends, fixed where
// their nodes stood when it was made. Its colour tells how much of it is left.
class Game_Edge : public Entity {
 public:
  std::string_view kind() const override { return "Game_Edge"; }
  void dumpFields(nlohmann::ordered_json& out) const override;
  void onCreate() override;
  void onStep() override;
  void onDraw() override;

  // Black while two or more traversals remain, color_back with one left, color when done.
  Color drawColor() const;
  // Whether the arrow head of a one-way edge is drawn this frame: always while directions are
  // shown, and for a moment after a move against it was refused.
  bool arrow() const { return diode && (directions || arrowShown > 0); }
  // A move against this one-way edge was refused: its direction shows for a moment.
  void showDirection() { arrowShown = kArrowShownFrames; }

  static constexpr double kWidth = 20;
  static constexpr double kArrowHead = 56;
  static constexpr double kArrowRim = 6;
  static constexpr int kArrowShownFrames = 30;

  int p1 = 0, p2 = 0;
  Game_Node* p1_ins = nullptr;
  Game_Node* p2_ins = nullptr;
  int stepsStart = 1;
  bool diode = false;
  int steps = 1;
  double X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
  Color color, color_back;
  bool directions = false;  // one-way edges carry their arrow head (a game option)
  int arrowShown = 0;       // frames left of a refused move's arrow head
};

// Whether an edge joins two node numbers, in either orientation.
inline bool edgeJoins(const Game_Edge& e, int a, int b) {
  return (e.p1 == a && e.p2 == b) || (e.p1 == b && e.p2 == a);
}
