// The view refits at once when the host changes shape (a turned phone, a resized window): what
// a screen started at the new shape shows is what the running screen shows after the change,
// and nothing but the view-anchored entities moves.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "board/game_node.h"
#include "board/pointer.h"
#include "presentation/view_scaler.h"
#include "screens/game_controller.h"
#include "screens/menu_screen.h"
#include "screens_fixture.h"

using namespace screens_test;

namespace {

struct Shape {
  int w, h;
};

std::string name(const Shape& s) {
  return std::to_string(s.w) + "x" + std::to_string(s.h);
}

struct Placed {
  std::string kind;
  double x, y;
  bool operator==(const Placed&) const = default;
};
void PrintTo(const Placed& p, std::ostream* os) {
  *os << p.kind << " (" << p.x << ", " << p.y << ")";
}

// Everything that stands against the view's edges, in creation order.
std::vector<Placed> anchored(Game& g) {
  std::vector<Placed> out;
  for (Entity* e : g.r().all())
    if (dynamic_cast<ViewAnchored*>(e)) out.push_back({std::string(e->kind()), e->x, e->y});
  return out;
}

std::vector<Placed> nodes(Game& g) {
  std::vector<Placed> out;
  for (Game_Node* n : g.r().each<Game_Node>()) out.push_back({std::to_string(n->ind), n->x, n->y});
  return out;
}

std::vector<int> path(Game& g) {
  std::vector<int> out;
  if (Game_Pointer* p = g.r().first<Game_Pointer>())
    for (Game_Node* n : p->moves) out.push_back(n ? n->ind : -1);
  return out;
}

Game startedAt(const std::string& room, Shape shape) {
  GameSetup s;
  s.room = room;
  s.windowW = shape.w;
  s.windowH = shape.h;
  return Game(s);
}

// The first moves of level 1's stored solution, the press still held.
void drawSomeOfThePath(Game& g) {
  const auto fix = figures::Figures_Get(*figures::Figures_Order_ByIndex(0))->fix;
  Game_Node* start = g.node(fix[0]);
  ASSERT_NE(start, nullptr);
  g.d().press(start->x, start->y);
  for (int i = 0; i < 40 && !g.r().first<Game_Pointer>(); ++i) g.frames();
  for (std::size_t i = 1; i < 3; ++i) {
    Game_Node* n = g.node(fix[i]);
    ASSERT_NE(n, nullptr);
    g.d().mouse(n->x, n->y);
    g.frames(2);
  }
}

const Shape kShapes[] = {{1080, 1920}, {1920, 1080}, {1000, 1000}, {720, 1600}, {2560, 1080}, {390, 844}};
const char* kRooms[] = {"Room_Game", "Room_Menu", "Room_Levels", "Room_Creator_Order"};

}  // namespace

TEST(ViewRefit, AfterAHostChangeTheScreenShowsWhatAScreenStartedAtThatShapeShows) {
  for (const char* room : kRooms)
    for (const Shape& to : kShapes) {
      SCOPED_TRACE(std::string(room) + " turned to " + name(to));
      Game fresh = startedAt(room, to);
      fresh.frames(5);  // past the delay of the game's header buttons

      Game turned = startedAt(room, {1080, 1920});
      turned.frames(5);
      const bool game = std::string(room) == "Room_Game";
      if (game) drawSomeOfThePath(turned);
      const std::vector<Placed> boardBefore = nodes(turned);
      const std::vector<int> pathBefore = path(turned);
      if (game) {
        EXPECT_EQ(pathBefore.size(), 3u);
      }

      turned.d().host(to.w, to.h);
      // At once, before any frame runs.
      EXPECT_EQ(turned.r().camera().view, fresh.r().camera().view);
      turned.frames(1);
      EXPECT_EQ(turned.r().camera().view, fresh.r().camera().view);
      EXPECT_EQ(turned.r().camera().port, fresh.r().camera().port);
      EXPECT_DOUBLE_EQ(turned.r().graphics().guiWidth(), fresh.r().graphics().guiWidth());
      EXPECT_DOUBLE_EQ(turned.r().graphics().guiHeight(), fresh.r().graphics().guiHeight());
      EXPECT_EQ(anchored(turned), anchored(fresh));
      EXPECT_FALSE(anchored(turned).empty());
      EXPECT_EQ(nodes(turned), boardBefore);
      EXPECT_EQ(path(turned), pathBefore);
      EXPECT_EQ(turned.r().roomName(), room) << "no screen change";
    }
}

// A phone turned to landscape and back mid-level: the view is the portrait one again, and the
// player's path and the pressed button go on.
TEST(ViewRefit, PortraitLandscapePortraitKeepsThePathAndThePortraitView) {
  Game g = startedAt("Room_Game", {1080, 1920});
  g.frames(5);
  drawSomeOfThePath(g);
  const Rect portrait = g.r().camera().view;
  const std::vector<int> before = path(g);
  g.d().host(1920, 1080);
  g.frames(3);
  EXPECT_GT(g.r().camera().view.w, g.r().camera().view.h);
  g.d().host(1080, 1920);
  g.frames(3);
  EXPECT_EQ(g.r().camera().view, portrait);
  EXPECT_EQ(path(g), before);
  EXPECT_NE(g.r().first<Game_Pointer>(), nullptr);
}

// The level order editor keeps its scroll: the view refits about the scrolled anchor.
TEST(ViewRefit, AScrolledOrderEditorStaysScrolled) {
  Game g = startedAt("Room_Creator_Order", {1080, 1920});
  g.frames(2);
  g.d().keyDown(kKeyRight);
  g.frames(30);
  g.d().keyUp(kKeyRight);
  const double scrolled = ViewScaler_getX() - g.r().roomWidth() / 2.0;
  ASSERT_GT(scrolled, 0);
  g.d().host(1920, 1080);
  EXPECT_DOUBLE_EQ(ViewScaler_getCenter(), g.r().roomWidth() / 2.0 + scrolled);
  g.frames(1);
  Goto_menu* back = g.get<Goto_menu>();
  ASSERT_NE(back, nullptr);
  EXPECT_DOUBLE_EQ(back->x, ViewScaler_getRight() - Goto_menu::kInset);
  EXPECT_DOUBLE_EQ(back->y, ViewScaler_getBottom() - Goto_menu::kInset);
}

// In script mode the dump right after `host W H` shows the new view, and the next frame's too.
TEST(ViewRefit, ScriptModeShowsTheNewViewInTheNextDump) {
  Game g = startedAt("Room_Levels", {1920, 1080});
  std::istringstream in("frames 5\nhost 1080 1920\ndump\nframes 1\ndump\n");
  std::ostringstream out, err;
  ASSERT_EQ(g.d().runScript(in, out, err), 0) << err.str();
  std::istringstream lines(out.str());
  std::string first, second;
  std::getline(lines, first);
  std::getline(lines, second);
  const nlohmann::json expected = nlohmann::json::parse(R"({"x": 0.0, "y": 0.0, "w": 1080.0, "h": 1920.0})");
  EXPECT_EQ(nlohmann::json::parse(first)["view"], expected);
  EXPECT_EQ(nlohmann::json::parse(second)["view"], expected);
  EXPECT_EQ(nlohmann::json::parse(second)["gui"], nlohmann::json::parse(R"({"w": 1080.0, "h": 1920.0})"));
}
