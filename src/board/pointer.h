#pragma once
#include <optional>
#include <vector>

#include "board/game_node.h"
#include "platform/core/entity.h"

// The path being drawn: the nodes visited (and any chosen but not yet reached), the glide from
// node to node, the counting down of edges, the feedback at each node, undo and the solved
// figure. The player's pointer and the menu's demonstration (Menu_Pointer, with the
// demonstration) differ only where noted. The path knows a hint only as a PathGuide and the
// screens above only through the board's hooks.
class Pointer : public NodeHolder {
 public:
  static constexpr int kMoveFrames = 20;  // `moving` at the start of a move; it completes at 1
  static constexpr int kFirstPulse = 3 * 60;
  static constexpr int kPulse = 60;
  static constexpr double kLineWidth = 20;

  void dumpFields(nlohmann::ordered_json& out) const override;
  void onCreate() override;
  void onStep() override;
  void onDraw() override;
  void onAlarm(int index) override;

  // Appends `node` to the path and starts a move toward it; nothing without a node.
  void AddMove(Game_Node* node);
  // Completes the running move: the pointer lands on its target and the edge is counted.
  void MoveDone();
  // One undo on this pointer: queued while a move runs, a back move when idle, the start-node
  // choice again when the path is only the start node.
  void undo();

  // Whether the path or the drag options hold `node`.
  bool holdsNode(const Game_Node* node) const override;

  // The node at `moves_ind`, which a move heads for, or null when there is none.
  Game_Node* target() const;
  // A move toward moves[moves_ind] from where the pointer stands, appending nothing: how a
  // queued node is continued to, and how the demonstration sets off along its whole path.
  void startMoveToTarget();

  std::vector<Game_Node*> moves;
  int moves_ind = 1;
  int moving = 0;
  Game_Node* moving_from = nullptr;
  bool backing = false;
  int backing_count = 0;
  double dif_x = 0, dif_y = 0;
  Color color;
  std::vector<Game_Node*> next_options;

 protected:
  // What a step does while the pointer has drag options (the player's drag).
  virtual void dragStep() {}
  // Whether the idle pulse is held back this second.
  virtual bool holdPulse() const { return false; }
  // How loud this pointer's steps are.
  virtual double stepGain() const { return 1; }
  // What this kind does once the solved sound and burst have gone out.
  virtual void onSolved() = 0;
  // The pointer shares the nodes' depth but comes after them; nodes its lines reach are
  // drawn again over the line so the path runs under them like the edges do.
  void redrawNode(Game_Node* node);

 private:
  // Sets off toward a node: the glide covers the distance in the frames of one move.
  void glideTo(const Game_Node& to);
  void solved();
};

// The player's pointer: made by the start-node chooser and driven by drags, taps and swipes.
class Game_Pointer : public Pointer {
 public:
  static constexpr double kDragEnter = 75;  // press to the pointer, to enter drag mode
  static constexpr int kPulseFrames = 90;   // one slow pulse of the ring at the path's end
  static constexpr double kStartRing = 58;  // the start's ring, just outside the node
  static constexpr double kRingWidth = 8;

  std::string_view kind() const override { return "Game_Pointer"; }
  void dumpFields(nlohmann::ordered_json& out) const override;
  void onLeftPressed() override;
  void onLeftReleased() override;
  void onDraw() override;

  struct Point {
    double x = 0, y = 0;
  };
  std::optional<Point> pressed;

  // The node the path stands on, or last reached while a move runs.
  Game_Node* endNode() const;
  // A move to `wanted` is not allowed from the path's end: the end shakes, the dead-end sound
  // says so, and a one-way edge that runs the other way shows its direction.
  void refuse(Game_Node* wanted);

 protected:
  void dragStep() override;
  bool holdPulse() const override { return !next_options.empty(); }
  void onSolved() override;

 private:
  void drawMarks(Graphics& g);
  // Whether a move from the path's end to `node` is allowed now.
  bool reachable(const Game_Node* node) const;
  // The node refused last in this gesture: each refusal is said once, until the pointer leaves it.
  Game_Node* refused_ = nullptr;
};

// Undo one move on every player's pointer; nothing when there is none. A running hint ends
// first, so the hand never shows a path other than the player's.
void Game_Pointer_Back();
// Ends a running hint where the path stands (an undo during the hint): every guide goes, and
// the player's pointers drop the drag options a guide gave them.
void endHint();
// Back to the start-node choice: choosers and hint hands go, every edge is reset, a new
// chooser waits, and every player's pointer goes (the menu's pointer stays).
void Game_Pointer_Restart();
