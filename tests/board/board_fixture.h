#pragma once
// A board on a test screen of its own, driven frame by frame through the headless driver.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/figures_bridge.h"
#include "board/choose_node.h"
#include "board/figure_load.h"
#include "board/game_edge.h"
#include "board/game_node.h"
#include "board/node_options.h"
#include "board/pointer.h"
#include "board/solved_listener.h"
#include "board/work_space.h"
#include "figures/compact_text.h"
#include "platform/desktop/graphics_cairo.h"
#include "platform/headless/headless_driver.h"
#include "presentation/palette.h"
#include "presentation/particles.h"

namespace board_test {

struct NodeAt {
  int ind;
  double X, Y;
};
struct EdgeOf {
  int p1, p2;
  int stepsStart = 1;
  bool diode = false;
};

// A figure as the quoted text a load dialog would hand over.
inline std::string figureText(const std::vector<NodeAt>& nodes, const std::vector<EdgeOf>& edges) {
  nlohmann::json j;
  j["nodes"] = nlohmann::json::object();
  for (const NodeAt& n : nodes) j["nodes"][std::to_string(n.ind)] = {{"X", n.X}, {"Y", n.Y}};
  j["edges"] = nlohmann::json::array();
  for (const EdgeOf& e : edges)
    j["edges"].push_back({{"p1", e.p1}, {"p2", e.p2}, {"stepsStart", e.stepsStart}, {"diode", e.diode}});
  return figures::TextToString(j.dump());
}

// A square, 2 to 3 traversed twice: solved from 2 by 2 1 4 3 2 3.
inline std::string squareFigure() {
  return figureText({{1, 0, 0}, {2, 10000, 0}, {3, 10000, 10000}, {4, 0, 10000}},
                    {{1, 2}, {2, 3, 2}, {3, 4}, {4, 1}});
}
// A chain 1 2 3 4 5, zigzagging down the board.
inline std::string chainFigure() {
  return figureText({{1, 0, 0}, {2, 10000, 0}, {3, 10000, 5000}, {4, 0, 5000}, {5, 0, 10000}},
                    {{1, 2}, {2, 3}, {3, 4}, {4, 5}});
}
// One-way 1 to 2 and 1 to 4, both ways 2 3 and 3 1.
inline std::string oneWayFigure() {
  return figureText({{1, 0, 0}, {2, 10000, 0}, {3, 5000, 10000}, {4, 0, 10000}},
                    {{1, 2, 1, true}, {2, 3}, {3, 1}, {1, 4, 1, true}});
}

struct BoardSetup {
  std::string source = squareFigure();
  int palette = 1;
  bool controller = true;
  std::string room = "Room_Game";
  std::string os = "linux";
  int level = 1;
  bool draw = false;
  int windowW = 1080, windowH = 1920;
};

// Stands in for the screen controller's particle lifetime: deleted when the screen ends.
class TestBoardOwner : public Entity {
 public:
  std::string_view kind() const override { return "TestBoardOwner"; }
  void onCleanUp() override { particles_delete(); }
};

// Stands in for the game screen's controller: counts the solves it hears of.
class TestSolvedListener : public SolvedListener {
 public:
  std::string_view kind() const override { return "TestSolvedListener"; }
  void onFigureSolved() override { ++heard; }
  int heard = 0;
};

class Board {
 public:
  explicit Board(BoardSetup setup = {}) : setup_(std::move(setup)) {
    HeadlessOptions o;
    o.graphics = makeCairoGraphics;
    o.assets = ZERINDEL_TEST_ASSETS;
    o.os = setup_.os;
    o.draw = setup_.draw;
    o.windowW = setup_.windowW;
    o.windowH = setup_.windowH;
    BoardSetup s = setup_;
    driver_ = std::make_unique<HeadlessDriver>(
        o,
        [s](Runtime& r) {
          installFiguresDiagnostics(r);
          r.game().level = s.level;
          r.addRoom({s.room, 1080, 1920,
                     [s](Runtime& rr) {
                       if (s.controller) rr.create<TestSolvedListener>(0, 0, 1);
                       Figures_Color(s.palette);
                       particles_init();
                       rr.create<TestBoardOwner>(0, 0, 0);
                       WorkSpaceRect w = WorkSpace();
                       Figure_Load<Game_Node, Game_Edge>(s.source, w.left, w.up, w.W, w.H, 0.1);
                       rr.create<Game_ChooseNode>(0, 0, 0);
                     },
                     colors_basic::white});
          r.addRoom({"Room_Other", 1080, 1920, [](Runtime&) {}, colors_basic::white});
        },
        setup_.room);
  }

  HeadlessDriver& d() { return *driver_; }
  Runtime& r() { return driver_->runtime(); }
  void frames(int n = 1) { driver_->frames(n); }

  Game_Node* node(int ind) {
    return r().first<Game_Node>([&](const Game_Node& n) { return n.ind == ind; });
  }
  Game_Edge* edge(int a, int b) {
    return r().first<Game_Edge>([&](const Game_Edge& e) { return edgeJoins(e, a, b); });
  }
  Game_Pointer* pointer() { return r().first<Game_Pointer>(); }
  int choosers() { return r().count<Game_ChooseNode>(); }

  // Sounds played since the last call.
  std::vector<int> sounds() {
    std::vector<int> out;
    for (const HeadlessAudio::Call& c : driver_->audio().callsSince(soundsSeen_)) out.push_back(c.sound);
    return out;
  }

  // Runs frames until the player's pointer exists, at most `limit` of them (the chooser makes
  // it within a few), so a broken chooser fails the test instead of hanging it.
  bool waitForPointer(int limit = 40) {
    for (int i = 0; i < limit && !pointer(); ++i) frames();
    return pointer() != nullptr;
  }
  // Holds the button on a node until the chooser starts the path there, then lets go.
  void pick(int ind, double offsetX = 0) {
    Game_Node* n = node(ind);
    ASSERT_NE(n, nullptr);
    driver_->press(n->x + offsetX, n->y);
    ASSERT_TRUE(waitForPointer()) << "no start on node " << ind;
    driver_->release(n->x + offsetX, n->y);
    frames();
  }
  // Press and release on the same point, one frame each.
  void tapAt(double x, double y) {
    driver_->press(x, y);
    frames();
    driver_->release(x, y);
    frames();
  }
  void tap(int ind) {
    Game_Node* n = node(ind);
    ASSERT_NE(n, nullptr);
    tapAt(n->x, n->y);
  }
  // Runs frames until no move runs and nothing is queued.
  void settle() {
    for (int i = 0; i < 400 && pointer() && (pointer()->moving != 0); ++i) frames();
  }
  std::vector<int> path() {
    std::vector<int> out;
    if (Game_Pointer* p = pointer())
      for (Game_Node* n : p->moves) out.push_back(n->ind);
    return out;
  }

 private:
  BoardSetup setup_;
  std::unique_ptr<HeadlessDriver> driver_;
  std::size_t soundsSeen_ = 0;
};

}  // namespace board_test
