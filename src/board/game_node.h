#pragma once
#include "platform/core/entity.h"

// How near a press, a release or the pointer must come to a node to mean that node: the
// start-node choice, taps, swipes and drags all use this one reach.
inline constexpr double kNear = 50;

// A node of the board: its number from the figure record, standing where the loader put it,
// drawn in the palette's second colour.
class Game_Node : public Entity {
 public:
  static constexpr int kShakeFrames = 18;    // a refused move shakes the path's end this long
  static constexpr double kShakeReach = 14;  // at most this far to either side

  std::string_view kind() const override { return "Game_Node"; }
  void dumpFields(nlohmann::ordered_json& out) const override;
  void onCreate() override;
  void onStep() override;
  void onDraw() override;
  void onCleanUp() override;
  // The board reads presses by distance (the chooser and the pointer), never on a node's image.
  std::optional<Rect> pressArea() const override { return std::nullopt; }

  // Shakes the node's drawing side to side (the node itself stays where it stands).
  void startShake() { shake = kShakeFrames; }
  // How far to the side the node is drawn this frame.
  double shakeOffset() const;

  int ind = 0;
  Color color;
  int shake = 0;  // frames of shaking left
};

// An entity that holds nodes of the board by address (a path pointer). It cannot outlive a
// node it holds: a node that ends takes every holder of it along.
class NodeHolder : public Entity {
 public:
  virtual bool holdsNode(const Game_Node* node) const = 0;
};
