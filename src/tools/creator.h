#pragma once
#include <string>
#include <vector>

#include "figures/solver.h"
#include "platform/core/async_event.h"
#include "platform/core/entity.h"
#include "presentation/palette.h"

// The figure creator's screen, Room_Creator: an author places numbered nodes with the mouse,
// draws edges between them (a right-button drag draws a one-way edge), moves, aligns, deletes
// and scales them, solves the figure, loads one and exports it as compact figure text.

// A node being edited: its number and where it stands, in the palette's c2 of its making.
class Creator_Node : public Entity {
 public:
  std::string_view kind() const override { return "Creator_Node"; }
  void dumpFields(nlohmann::ordered_json& out) const override;
  void onCreate() override;
  void onDraw() override;
  void onCleanUp() override;

  static constexpr double kRadius = 30;

  int ind = 0;
  Color color;
};

// One traversal between two nodes; it follows its nodes when they move. Two editor edges on
// the same pair export as one edge traversed twice. A loaded edge keeps the record's
// stepsStart and stands for that many traversals when the figure is solved or exported, so a
// loaded figure keeps its repeated edges.
class Creator_Edge : public Entity {
 public:
  std::string_view kind() const override { return "Creator_Edge"; }
  void dumpFields(nlohmann::ordered_json& out) const override;
  void onCreate() override;
  void onDraw() override;

  static constexpr double kWidth = 20;

  int p1 = 0, p2 = 0;
  Creator_Node* p1_ins = nullptr;
  Creator_Node* p2_ins = nullptr;
  int stepsStart = 1;
  bool diode = false;  // true: only from p1 to p2
  Color color;
};

// The circle placement tool: its radius follows the mouse until the first press fixes it;
// every later press puts a node on the circle in the mouse's direction.
class Creator_Circle : public Entity {
 public:
  std::string_view kind() const override { return "Creator_Circle"; }
  void dumpFields(nlohmann::ordered_json& out) const override;
  // Asks "Divitions" and "centered?"; a cancelled answer removes the tool again.
  void onCreate() override;
  void onStep() override;
  void onLeftPressed() override;
  void onDraw() override;

  // Where the next node goes: on the circle, in the direction of (mx, my).
  void pointOnCircle(double mx, double my, double& px, double& py) const;

  static constexpr int kMaxSpokes = 360;

  bool set = false;
  double R = 0;
  double offset = 0;  // degrees, counterclockwise with y down
  int divs = 6;
};

class Creator_Controller : public Entity {
 public:
  std::string_view kind() const override { return "Creator_Controller"; }
  void dumpFields(nlohmann::ordered_json& out) const override;
  void onCreate() override;
  void onCleanUp() override;
  void onStep() override;
  void onLeftPressed() override;
  void onRightPressed() override;
  void onLeftReleased() override;
  void onRightReleased() override;
  void onLeftHeld() override;
  void onDraw() override;
  void onDrawEnd() override;
  void onAsync(const AsyncEvent& event) override;

  int NewNodeIndex();
  Creator_Node* createNode();
  Creator_Node* createNode(double px, double py);
  void deleteNode(Creator_Node* node);
  // The node nearest to (px, py), or none when there is no node.
  Creator_Node* nearestNode(double px, double py) const;
  // Renders the figure ids of `list` onto sheets of 10 × 10 slots, prefix + page + ".png".
  // With `pending`, the finished pages are handed over there (image and path) instead of
  // being written at once, so that several can be written side by side.
  using PendingPages = std::vector<std::pair<ImageId, std::string>>;
  void printPage(const std::vector<int>& list, const std::string& prefix, PendingPages* pending = nullptr);
  // Key P: the level order's figures, then the others.
  void printAll();
  // Key A: nodes on the inner crossings of a lines_h × lines_v grid.
  void allSquares();
  // Key E: every node about the work area's top-left corner.
  void scaleNodes(double k);
  // Key T: plays the figure on the game screen as a player would; Escape comes back to it.
  // A figure that cannot be played stays, with a message saying why.
  void testPlay();

  static constexpr double kPickDistance = 50;

  std::string mode;
  bool diode = false;
  Creator_Node* p1_ins = nullptr;
  Creator_Node* move_alone_ins = nullptr;
  int ind_index = 0;
  int lines_h = 3, lines_v = 3;
  int save_request = 0, load_request = 0, color_request = 0, delete_request = 0;
  double mouse_x_prev = 0, mouse_y_prev = 0;
  std::string color;

 private:
  std::vector<AsyncEvent> waiting_;  // dialog answers that came during a search
  void toggle(const std::string& name);
  void load(const std::string& answer);
  void recolor(const std::string& answer);
  void deleteByAnswer(const std::string& answer);
};

// The editor's edges in creation order, as the solver takes them: a drawn edge once, a loaded
// one as often as its record's stepsStart.
figures::EdgeList creatorEdgeList();

// Mouse handling in the controller's context.
void Creator_Pressed(bool oneWay);
void Creator_Release();

// Exports the editor's figure: compact figure text to the clipboard and "Saved in clipboard",
// once the solver has found the fix. In a browser (the page has an address) the clipboard gets
// a link that plays the figure instead, and the message shows it. `name` is not used. Returns
// the text, or "" while a long search for the fix goes on (the clipboard gets the text when it
// is over).
std::string Figure_Save(const std::string& name);

// The editor's figure as export writes it (table form) but without its fix, and without the
// clipboard or a message: the test play's reading solves what passes its limits itself.
std::string creatorFigureText();

// The creator's figure and settings while its figure is test-played: the next creator screen
// takes them back, so the author returns to the figure as it was. It lasts until then, through
// the game screen, and ends if any other screen starts first.
class CreatorKeep : public Entity {
 public:
  std::string_view kind() const override { return "CreatorKeep"; }
  void onCreate() override;
  void onRoomStart() override;

  struct Node {
    int ind;
    double x, y;
    Color color;
  };
  struct Edge {
    int p1, p2, stepsStart;
    bool diode;
    Color color;
  };
  std::vector<Node> nodes;
  std::vector<Edge> edges;  // in creation order, which export and the solver follow
  std::string mode, color;
  int ind_index = 0, lines_h = 3, lines_v = 3;
  Colors palette;
};

// The help lines the creator shows under its mode.
const std::vector<std::string>& creatorHelpLines();

// The palettes the colour command names: blue is palette 3, red palette 2.
inline constexpr int kBluePalette = 3;
inline constexpr int kRedPalette = 2;
